import { describe, expect, it } from 'vitest';
import { stripHeading, stripMeta } from './callStrip';

describe('the call strip heading', () => {
  it.each([
    [true, 'The latest day of calls'],
    [false, 'The last 24 hours of calls'],
  ])('latest day %s', (latest, heading) => expect(stripHeading(latest)).toBe(heading));

  it.each([
    [1, '2026-12-15T17:00:00+13:00', '1 call, Tuesday, 15 December'],
    [0, '2026-12-15T17:00:00+13:00', '0 calls, Tuesday, 15 December'],
    [5, '2026-06-30T23:30:00Z', '5 calls, Wednesday, 1 July'],
  ])('%i calls ending %s', (count, end, meta) => expect(stripMeta(count, end)).toBe(meta));
});
