import { describe, expect, it } from 'vitest';
import { digitsOnly, passwordProblem, ruleLine } from './signInRules';

describe('passwordProblem', () => {
  it.each([
    ['short', 'short', 'aroha@kauri.nz', 'Use at least 10 characters.'],
    ['Aroha-likes-pipes', 'Aroha-likes-pipes', ' aroha@kauri.nz ', "Don't use your email name in your password."],
    ['jo-fixes-pipes', 'jo-fixes-pipes', 'jo@kauri.nz', ''], // a name of two letters is never tested
    ['aaaaaaaaaaaa', 'aaaaaaaaaaaa', 'aroha@kauri.nz', 'Use something harder to guess.'],
    ['🦜🦜🦜🦜🦜🦜', '🦜🦜🦜🦜🦜🦜', 'aroha@kauri.nz', 'Use something harder to guess.'],
    ['tui sings at dawn', 'tui sings at dusk', 'aroha@kauri.nz', 'The two passwords are different.'],
    ['tui sings at dawn', 'tui sings at dawn', 'aroha@kauri.nz', ''],
    ['tui sings at dawn', 'tui sings at dawn', '', ''],
  ])('%j and %j for %j', (password, again, email, problem) => {
    expect(passwordProblem(password, again, email)).toBe(problem);
  });
});

describe('digitsOnly', () => {
  it.each([
    ['12a3-45 6', 10, '123456'],
    ['123456789012345', 10, '1234567890'],
    ['123456789', 6, '123456'],
    ['abc', 6, ''],
    ['１２３', 6, ''], // full-width digits are not the digits a code uses
  ])('%j keeping %i', (text, limit, digits) => expect(digitsOnly(text, limit)).toBe(digits));
});

describe('ruleLine', () => {
  it.each([
    ['', '', false, 'At least 10 characters. A short sentence works well.', false],
    ['short', '', false, 'At least 10 characters. A short sentence works well.', false],
    ['short', '', true, 'At least 10 characters. A short sentence works well.', true],
    ['short', 'short', false, 'Use at least 10 characters.', true],
    ['tui sings at dawn', 'tui sings at dawn', false, 'Good.', false],
  ])('%j %j eager %s', (password, again, eager, text, problem) => {
    expect(ruleLine(password, again, 'aroha@kauri.nz', eager)).toEqual({ text, problem });
  });
});
