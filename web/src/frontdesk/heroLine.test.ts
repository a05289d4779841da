import { describe, expect, it } from 'vitest';
import { heroLine } from './heroLine';

const stages = (counts: Record<string, number>) =>
  Object.entries(counts).map(([stage, count]) => ({ stage, label: stage, count }));

describe('heroLine', () => {
  it.each([
    [{}, 'Ready for your first call.'],
    [{ calls: 0, waiting: 3 }, 'Ready for your first call.'],
    [{ calls: 5, waiting: 2 }, '5 calls. 2 waiting for you.'],
    [{ calls: 7, needs: 3, waiting: 4 }, '7 calls. 4 waiting for you.'],
    [{ calls: 7, needs: 3, waiting: 0 }, '7 calls. 3 need a follow-up.'],
    [{ calls: 7, needs: 0, waiting: 0 }, '7 calls. All handled.'],
    [{ calls: 1 }, '1 call. All handled.'],
    [{ calls: 1, needs: 1 }, '1 call. 1 need a follow-up.'],
  ])('%o gives %s', (counts, line) => expect(heroLine(stages(counts))).toBe(line));
});
