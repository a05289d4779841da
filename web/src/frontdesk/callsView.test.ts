import { describe, expect, it } from 'vitest';
import { callDirection, draftCaption, firstReasons, importedLine, importFailure, tabCalls } from './callsView';
import type { Call } from './records';

const call = (id: string, needs: boolean): Call => ({
  id,
  source_timestamp: '2026-12-15T09:05:00+13:00',
  direction: 'inbound',
  external_id: id,
  contact_name: null,
  outcome: 'booked',
  summary: '',
  needs_follow_up: needs,
});

describe('tabCalls', () => {
  const calls = [call('1', true), call('2', false), call('3', true)];
  it.each([
    ['all', ['1', '2', '3']],
    ['follow_up', ['1', '3']],
    ['no_follow_up', ['2']],
  ] as const)('%s', (tab, ids) => expect(tabCalls(calls, tab).map((c) => c.id)).toEqual(ids));
});

describe('draftCaption', () => {
  it.each([
    [undefined, 'Draft follow-ups'],
    [0, 'Draft follow-ups'],
    [1, 'Draft 1 follow-up'],
    [4, 'Draft 4 follow-ups'],
  ])('%s ready', (ready, caption) => expect(draftCaption(ready)).toBe(caption));
});

describe('importedLine', () => {
  it.each([
    [null, null, '0 imported'],
    [{}, null, '0 imported'],
    [{ total: 12 }, { provider: 'brask', mode: 'mock' }, '12 imported from your phone (demo data)'],
    [{ total: 12 }, { provider: 'brask', mode: 'mock', last_synced_at: null }, '12 imported from your phone (demo data)'],
    [
      { total: 3 },
      { provider: 'brask', mode: 'live', last_synced_at: '2026-12-14T20:05:00Z' },
      '3 imported, last checked 15 Dec, 9:05 am from your phone',
    ],
    [{ total: 3 }, { provider: 'brask' }, '3 imported from your phone (demo data)'],
  ])('%o %o', (summary, phone, line) => expect(importedLine(summary, phone)).toBe(line));
});

describe('importFailure', () => {
  it.each([
    [null, null],
    [{ provider: 'brask', last_sync_status: 'ok', last_sync_error: 'old' }, null],
    [{ provider: 'brask', last_sync_status: 'failed', last_sync_error: '' }, null],
    [{ provider: 'brask', last_sync_status: 'failed', last_sync_error: null }, null],
    [
      { provider: 'brask', last_sync_status: 'failed', last_sync_error: 'The phone side timed out.' },
      'Last import failed: The phone side timed out.',
    ],
  ])('%o', (phone, alert) => expect(importFailure(phone)).toBe(alert));
});

describe('callDirection', () => {
  it.each([
    ['inbound', 'They called, call #4411'],
    ['outbound', 'We called, call #4411'],
    ['campaign', 'We called, call #4411'],
  ])('%s', (direction, line) => expect(callDirection({ direction, external_id: '4411' })).toBe(line));
});

describe('firstReasons', () => {
  it.each([
    [null, ''],
    [{ level: 'hot' }, ''],
    [{ level: 'hot', reasons: ['Wants a quote'] }, 'Wants a quote'],
    [{ level: 'hot', reasons: ['Wants a quote', 'Called twice', 'New customer'] }, 'Wants a quote. Called twice'],
  ])('%o', (priority, text) => expect(firstReasons(priority)).toBe(text));
});
