import { describe, expect, it } from 'vitest';
import { importSummary } from './importSummary';

const report = { imported: 0, updated: 0, in_progress: 0, skipped_practice: 0, abandoned: 0, more_to_fetch: false };

describe('importSummary', () => {
  it.each([
    [{ imported: 3, updated: 1 }, 'Imported 3 new, updated 1. Read only: nothing was sent anywhere.'],
    [{}, 'Imported 0 new, updated 0. Read only: nothing was sent anywhere.'],
    [
      { imported: 2, in_progress: 1 },
      'Imported 2 new, updated 0, 1 still in progress (picked up next time). Read only: nothing was sent anywhere.',
    ],
    [{ skipped_practice: 1 }, 'Imported 0 new, updated 0, 1 practice call left out. Read only: nothing was sent anywhere.'],
    [{ skipped_practice: 2 }, 'Imported 0 new, updated 0, 2 practice calls left out. Read only: nothing was sent anywhere.'],
    [{ abandoned: 1 }, 'Imported 0 new, updated 0, 1 unfinished call left out. Read only: nothing was sent anywhere.'],
    [{ abandoned: 4 }, 'Imported 0 new, updated 0, 4 unfinished calls left out. Read only: nothing was sent anywhere.'],
    [
      { imported: 50, more_to_fetch: true },
      'Imported 50 new, updated 0, there are more: press Check for new calls again. Read only: nothing was sent anywhere.',
    ],
    [
      { imported: 5, updated: 2, in_progress: 3, skipped_practice: 1, abandoned: 2, more_to_fetch: true },
      'Imported 5 new, updated 2, 3 still in progress (picked up next time), 1 practice call left out, ' +
        '2 unfinished calls left out, there are more: press Check for new calls again. Read only: nothing was sent anywhere.',
    ],
  ])('%o', (fields, sentence) => expect(importSummary({ ...report, ...fields })).toBe(sentence));

  it('reads a report with fields left out as zeros', () => {
    expect(importSummary({ imported: 1 })).toBe('Imported 1 new, updated 0. Read only: nothing was sent anywhere.');
  });
});
