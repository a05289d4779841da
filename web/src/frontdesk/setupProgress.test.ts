import { describe, expect, it } from 'vitest';
import { openSetup, setupPercent } from './setupProgress';

describe('openSetup', () => {
  const step = { id: 'phone', title: 'Your phone', detail: 'Pick a number', screen: 'brask', done: false };

  it.each([
    ['a failed or odd answer', null],
    ['every step done', { done: 4, total: 4, next: null, steps: [] }],
    ['no steps at all', { done: 0, total: 0, steps: [] }],
    ['counts that are not numbers', { done: '1', total: '4' }],
  ])('hides the panel for %s', (_, answer) => expect(openSetup(answer)).toBeNull());

  it('keeps the steps it can read, in order', () => {
    expect(openSetup({ done: 1, total: 3, next: 'phone', steps: [step, { title: 'no id' }, { ...step, id: 'brand', done: true }] })).toEqual({
      done: 1,
      total: 3,
      next: 'phone',
      steps: [step, { ...step, id: 'brand', done: true }],
    });
  });

  it('has no next step when the service names none', () => {
    expect(openSetup({ done: 0, total: 2, next: { id: 'x' }, steps: [] })?.next).toBeNull();
  });

  it.each([
    [0, 3, 0],
    [1, 3, 33],
    [2, 3, 67],
    [5, 8, 63],
  ])('%i of %i fills %i %%', (done, total, percent) => expect(setupPercent({ done, total })).toBe(percent));
});
