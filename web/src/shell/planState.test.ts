import { describe, expect, it } from 'vitest';
import { billingReturn, billingReturnNotice, mayChoose, paysOffline, planCase, type PlanState } from './planState';

describe('planCase', () => {
  it.each([
    [{ run_by_orvik: true, active: true, set_up_needed: true }, 'run_by_orvik'],
    [{ active: true, set_up_needed: true }, 'active'],
    [{ set_up_needed: true }, 'set_up_needed'],
    [{}, 'no_plan'],
    [{ online: true, manage: true }, 'no_plan'],
  ] as Array<[PlanState, string]>)('%o is %s', (state, shown) => expect(planCase(state)).toBe(shown));
});

describe('choosing a plan', () => {
  const open: PlanState = { online: true, active: false, set_up_needed: false };
  it.each([
    [open, true, null, true],
    [open, false, null, false],
    [open, true, 'growth', false],
    [open, true, 'portal', false],
    [{ ...open, online: false }, true, null, false],
    [{ ...open, active: true }, true, null, false],
    [{ ...open, set_up_needed: true }, true, null, false],
  ] as Array<[PlanState, boolean, string | null, boolean]>)('%o admin %s running %s: %s', (state, isAdmin, running, may) =>
    expect(mayChoose(state, isAdmin, running)).toBe(may),
  );

  it.each([
    [{ online: false }, true],
    [{}, true],
    [{ online: true }, false],
    [{ online: false, active: true }, false],
    [{ online: false, set_up_needed: true }, false],
  ] as Array<[PlanState, boolean]>)('%o pays offline: %s', (state, offline) => expect(paysOffline(state)).toBe(offline));
});

describe('billingReturn', () => {
  it.each([
    ['?billing=done', 'done'],
    ['?billing=cancelled', 'cancelled'],
    ['?x=1&billing=done', 'done'],
    ['?billing=DONE', null],
    ['?billing=', null],
    ['', null],
    ['?code=abc', null],
  ])('%s', (search, outcome) => expect(billingReturn(search)).toBe(outcome));

  it.each([
    ['done', 'Thanks. Your plan is being switched on; it can take a minute to show here.'],
    ['cancelled', 'Checkout was cancelled. Nothing was charged.'],
  ] as const)('notice for %s', (outcome, notice) => expect(billingReturnNotice(outcome)).toBe(notice));
});
