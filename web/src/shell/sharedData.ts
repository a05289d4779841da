import { api, type Approval, type Connection, type Policy, type ServiceRecord, type WorkflowRun } from '../api';
import type { Call, CallSummary, TodaySummary } from '../frontdesk/records';

/** The business data several screens share, replaced as a whole on each load. */
export interface SharedData {
  today: TodaySummary;
  calls: Call[];
  summary: CallSummary | null;
  approvals: Approval[];
  connections: Connection[];
  policy: Policy;
  workflows: WorkflowRun[];
  admin: ServiceRecord;
}

/** The seven loads, all or nothing: one failure fails the whole load. */
export async function loadShared(): Promise<SharedData> {
  const [today, calls, approvals, connections, policy, workflows, admin] = await Promise.all([
    api.today(),
    api.calls(),
    api.approvals(),
    api.connections(),
    api.policy(),
    api.workflows(),
    api.adminStatus(),
  ]);
  return {
    today,
    calls: calls.calls ?? [],
    summary: calls.summary ?? null,
    approvals: approvals.approvals ?? [],
    connections: connections.connections ?? [],
    policy,
    workflows: workflows.workflows ?? [],
    admin,
  };
}

/** Office drafts waiting for a decision. */
export async function waitingDrafts(): Promise<number> {
  const { drafts = [] } = await api.officeDrafts();
  return drafts.filter((draft) => draft.status === 'draft').length;
}

export function waitingCount(approvals: Approval[], drafts: number): number {
  return approvals.filter((approval) => approval.status === 'pending').length + drafts;
}

export function connectionOf(connections: Connection[], provider: string): Connection | undefined {
  return connections.find((connection) => connection.provider === provider);
}

/** The action kinds that really act outside ORVIK ONE; none when the policy does not say. */
export function liveActionsOf(policy: Policy | undefined): string[] {
  return policy?.live_actions ?? [];
}

/** The line that tells the person whether approved work can leave ORVIK ONE. */
export function safetyLine(liveActions: string[]): string {
  return liveActions.includes('start_brask_campaign')
    ? 'Approved sales call campaigns really call. Every other approved action stays inside ORVIK ONE.'
    : 'Nothing is ever sent from ORVIK ONE. Approved work stays inside ORVIK ONE.';
}
