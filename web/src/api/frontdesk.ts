/** The daily front desk: the day, approvals, follow-up drafting runs, the audit log and Ask. */
import { get, post } from './requests';
import type { SetupProgress, TodaySummary } from '../frontdesk/records';
import type { Approval, Execution, Policy, WorkflowRun } from './types';

export type Rating = 'up' | 'down';

/** The filter's non-empty entries, in order, as a query; nothing when none is left. */
export function auditQuery(filter: Record<string, string | null | undefined>): string {
  const entries = Object.entries(filter).filter((entry): entry is [string, string] => !!entry[1]);
  const query = new URLSearchParams(entries).toString();
  return query ? `?${query}` : '';
}

export const frontdesk = {
  today: () => get<TodaySummary>('/v1/today'),
  onboarding: () => get<SetupProgress>('/v1/onboarding'),
  policy: () => get<Policy>('/v1/policy'),

  approvals: () => get<{ approvals: Approval[] }>('/v1/approvals'),
  approve: (approvalId: string, actionDigest: string, keepalive = false) =>
    post(`/v1/approvals/${approvalId}/approve`, { action_digest: actionDigest }, { keepalive }),
  reject: (approvalId: string, keepalive = false) => post(`/v1/approvals/${approvalId}/reject`, {}, { keepalive }),
  execute: (approvalId: string) => post<{ execution: Execution }>(`/v1/approvals/${approvalId}/execute`),

  workflows: () => get<{ workflows: WorkflowRun[] }>('/v1/workflows?limit=5'),
  draftFollowUps: (idempotencyKey: string) =>
    post<WorkflowRun>('/v1/workflows/follow-up-drafts', {}, { headers: { 'Idempotency-Key': idempotencyKey } }),
  resumeWorkflow: (runId: string, force = false) =>
    post<WorkflowRun>(`/v1/workflows/${runId}/resume${force ? '?force=true' : ''}`),

  audit: (filter: Record<string, string | null | undefined> = {}) =>
    get<{ events: unknown[]; categories: unknown[] }>(`/v1/audit-events${auditQuery(filter)}`),

  coreStatus: () => get('/v1/core/status'),
  coreConversation: () => get<{ messages: unknown[]; conversation_id: string | null }>('/v1/core/conversation'),
  coreAsk: (question: string, conversationId: string | null) =>
    post('/v1/core/ask', { question, conversation_id: conversationId }),
  rateCoreAnswer: (messageId: string, rating: Rating) => post(`/v1/core/messages/${messageId}/feedback`, { rating }),
  coreNotes: () => get<{ notes: unknown[] }>('/v1/core/notes'),
  addCoreNote: (text: string) => post<{ notes: unknown[] }>('/v1/core/notes', { text }),
  forgetCoreNote: (noteId: string) => post<{ notes: unknown[] }>(`/v1/core/notes/${noteId}/forget`),
};
