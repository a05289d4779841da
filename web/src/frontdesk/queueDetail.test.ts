import { describe, expect, it } from 'vitest';
import { queueDetail } from './queueDetail';

describe('queueDetail', () => {
  it.each([
    [['Asked for a quote', 'Called twice'], 3.5, 'Asked for a quote, waiting 3 h'],
    [['Urgent leak'], 0.2, 'Urgent leak, waiting under an hour'],
    [[], 50, 'waiting 2 days'],
    [undefined, 1, 'waiting 1 h'],
  ])('%o for %f hours', (reasons, hours, detail) =>
    expect(queueDetail({ priority: { level: 'hot', reasons }, waiting_hours: hours })).toBe(detail),
  );
});

it('a request without a priority still says how long it waited', () => {
  expect(queueDetail({ priority: null, waiting_hours: 30 })).toBe('waiting 30 h');
});
