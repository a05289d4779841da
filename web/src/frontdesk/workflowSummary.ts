import type { WorkflowRun } from '../api/types';

const stateTexts: Record<string, string> = {
  waiting_for_zanter: 'Your team is writing drafts',
  retryable: 'Some requests for drafts failed and will be retried',
  awaiting_review: 'Drafts ready for review',
  completed_with_failures: 'Done, but some drafts could not be written',
  failed: 'These drafts could not be written',
  completed_no_candidates: 'Nothing needed a draft',
  running: 'Starting',
};

/** A follow-up drafting run in one sentence: its state, then the counts that are above 0. */
export function workflowSummary(run: Pick<WorkflowRun, 'state' | 'step_counts'>): string {
  const state = run.state ?? '';
  const text = Object.hasOwn(stateTexts, state) ? stateTexts[state] : state;
  const counts = run.step_counts ?? {};
  const count = (key: string) => counts[key] ?? 0;
  const counted: Array<[number, string]> = [
    [count('done'), 'ready'],
    [count('submitted') + count('pending'), 'being written'],
    [count('retryable'), 'to retry'],
    [count('failed'), 'failed'],
  ];
  const pieces = counted.filter(([n]) => n > 0).map(([n, words]) => `${n} ${words}`);
  return pieces.length > 0 ? `${text} (${pieces.join(', ')}).` : `${text}.`;
}

/** The notice after asking for drafts: how many, how far along, and that nothing went out. */
export function draftRequestSentence(run: WorkflowRun): string {
  const n = run.steps?.length ?? 0;
  return `Asked the office for ${n} draft${n === 1 ? '' : 's'}. ${workflowSummary(run)} Nothing is sent.`;
}
