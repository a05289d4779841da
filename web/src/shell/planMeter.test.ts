import { describe, expect, it } from 'vitest';
import { meterPercent } from './planMeter';

describe('meterPercent', () => {
  it.each([
    [30, 100, 30],
    [150, 100, 100],
    [100, 100, 100],
    [0, 100, 0],
    [1, 3, 100 / 3],
    [10, 0, 0],
    [10, undefined, 0],
    [undefined, 100, 0],
  ])('%s of %s minutes fills %d %%', (used, minutes, percent) => expect(meterPercent(used, minutes)).toBeCloseTo(percent, 9));
});
