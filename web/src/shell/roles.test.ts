import { describe, expect, it } from 'vitest';
import { initials, roleFlags, roleLine } from './roles';

describe('roles', () => {
  it.each([
    ['admin', true, true, true, 'You are an admin'],
    ['approver', true, true, false, 'You are an approver'],
    ['operator', true, false, false, 'You are an operator'],
    ['viewer', false, false, false, 'You are a viewer'],
    ['owner', false, false, false, 'You are an owner'],
    ['', false, false, false, 'You are a viewer'],
  ])('%s', (role, canOperate, canDecide, isAdmin, line) => {
    expect(roleFlags(role)).toEqual({ canOperate, canDecide, isAdmin });
    expect(roleLine(role)).toBe(line);
  });
});

describe('initials', () => {
  it.each([
    ['Aroha Ngata', 'AN'],
    ['aroha  te  ngata', 'AT'],
    ['Mere (Office)', 'MO'],
    ['Mere(Office) Smith', 'MO'],
    ['  Solo  ', 'S'],
    ['Ōtaki Ōwhiro', 'ŌŌ'],
    ['', ''],
  ])('%j', (name, letters) => expect(initials(name)).toBe(letters));
});
