import { describe, expect, it } from 'vitest';
import { pipelineBars, stageCount } from './pipeline';

const stages = (counts: Record<string, number>) =>
  Object.entries(counts).map(([stage, count]) => ({ stage, label: `Label ${stage}`, count }));

describe('stageCount', () => {
  it.each([
    [{ calls: 4, needs: 2 }, 'calls', 4],
    [{ calls: 4, needs: 2 }, 'needs', 2],
    [{ calls: 4 }, 'waiting', 0],
  ])('%o %s is %i', (counts, stage, count) => expect(stageCount(stages(counts), stage)).toBe(count));
});

describe('pipelineBars', () => {
  it('is empty when every count is 0', () => {
    expect(pipelineBars(stages({ calls: 0, needs: 0, waiting: 0 }))).toEqual([]);
    expect(pipelineBars([])).toEqual([]);
  });

  it('fills each bar against the largest count, in service order', () => {
    const bars = pipelineBars(stages({ calls: 8, needs: 4, waiting: 2, drafted: 0, other: 1 }));
    expect(bars.map((bar) => [bar.stage, bar.percent])).toEqual([
      ['calls', 100],
      ['needs', 50],
      ['waiting', 25],
      ['drafted', 0],
      ['other', 12.5],
    ]);
  });

  it.each([
    [{ calls: 3, waiting: 1 }, true],
    [{ calls: 3, waiting: 0 }, false],
  ])('highlights a waiting stage only above 0: %o', (counts, highlighted) => {
    const waiting = pipelineBars(stages(counts)).find((bar) => bar.stage === 'waiting');
    expect(waiting?.highlighted).toBe(highlighted);
    expect(pipelineBars(stages(counts)).filter((bar) => bar.stage !== 'waiting').every((bar) => !bar.highlighted)).toBe(true);
  });
});
