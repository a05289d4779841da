import { describe, expect, it } from 'vitest';
import { draftRequestSentence, workflowSummary } from './workflowSummary';

describe('workflowSummary', () => {
  it.each([
    ['waiting_for_zanter', {}, 'Your team is writing drafts.'],
    ['waiting_for_zanter', { done: 0, submitted: 0, pending: 0, retryable: 0, failed: 0 }, 'Your team is writing drafts.'],
    ['waiting_for_zanter', { done: 2, submitted: 1, pending: 2 }, 'Your team is writing drafts (2 ready, 3 being written).'],
    ['waiting_for_zanter', { pending: 2 }, 'Your team is writing drafts (2 being written).'],
    ['retryable', { retryable: 1, failed: 2 }, 'Some requests for drafts failed and will be retried (1 to retry, 2 failed).'],
    ['awaiting_review', { done: 4 }, 'Drafts ready for review (4 ready).'],
    ['completed_with_failures', { done: 1, failed: 1 }, 'Done, but some drafts could not be written (1 ready, 1 failed).'],
    ['failed', { failed: 3 }, 'These drafts could not be written (3 failed).'],
    ['completed_no_candidates', {}, 'Nothing needed a draft.'],
    ['running', { submitted: 5 }, 'Starting (5 being written).'],
    ['paused_by_admin', {}, 'paused_by_admin.'],
    ['constructor', {}, 'constructor.'],
  ])('%s %o', (state, step_counts, sentence) => expect(workflowSummary({ state, step_counts })).toBe(sentence));

  it('reads a run without counts', () => {
    expect(workflowSummary({ state: 'awaiting_review' })).toBe('Drafts ready for review.');
  });
});

describe('draftRequestSentence', () => {
  it.each([
    [[], 'completed_no_candidates', {}, 'Asked the office for 0 drafts. Nothing needed a draft. Nothing is sent.'],
    [
      ['a'],
      'waiting_for_zanter',
      { pending: 1 },
      'Asked the office for 1 draft. Your team is writing drafts (1 being written). Nothing is sent.',
    ],
    [
      ['a', 'b', 'c'],
      'waiting_for_zanter',
      { done: 1, submitted: 2 },
      'Asked the office for 3 drafts. Your team is writing drafts (1 ready, 2 being written). Nothing is sent.',
    ],
  ])('%o steps in %s', (steps, state, step_counts, sentence) =>
    expect(draftRequestSentence({ steps, state, step_counts })).toBe(sentence),
  );

  it('counts a run without steps as none', () => {
    expect(draftRequestSentence({ state: 'running' })).toBe('Asked the office for 0 drafts. Starting. Nothing is sent.');
  });
});
