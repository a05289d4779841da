/** What the Calls page says about the calls, the summary and the phone connection. */
import { formatDateTime } from '../shell/formats';
import type { Priority } from '../shell/PriorityBadge';
import type { Call, CallSummary, PhoneConnection } from './records';

export type CallsTab = 'all' | 'follow_up' | 'no_follow_up';

export const callsTabs: ReadonlyArray<{ id: CallsTab; label: string }> = [
  { id: 'all', label: 'All calls' },
  { id: 'follow_up', label: 'Need a follow-up' },
  { id: 'no_follow_up', label: 'No follow-up' },
];

export function tabCalls(calls: readonly Call[], tab: CallsTab): Call[] {
  if (tab === 'all') return [...calls];
  return calls.filter((call) => call.needs_follow_up === (tab === 'follow_up'));
}

export function draftCaption(readyToDraft: number | undefined): string {
  const n = readyToDraft ?? 0;
  return n > 0 ? `Draft ${n} follow-up${n === 1 ? '' : 's'}` : 'Draft follow-ups';
}

/** "12 imported, last checked 3 Dec, 9:05 am from your phone (demo data)". */
export function importedLine(summary: CallSummary | null, phone: PhoneConnection | null): string {
  let line = `${summary?.total ?? 0} imported`;
  if (phone?.last_synced_at) line += `, last checked ${formatDateTime(phone.last_synced_at)}`;
  if (phone) line += ` from ${phone.mode === 'live' ? 'your phone' : 'your phone (demo data)'}`;
  return line;
}

/** The last import's failure, only when the connection says what went wrong. */
export function importFailure(phone: PhoneConnection | null): string | null {
  return phone?.last_sync_status === 'failed' && phone.last_sync_error
    ? `Last import failed: ${phone.last_sync_error}`
    : null;
}

/** "They called, call #4411" or "We called, call #4411". */
export function callDirection(call: Pick<Call, 'direction' | 'external_id'>): string {
  return `${call.direction === 'inbound' ? 'They called' : 'We called'}, call #${call.external_id}`;
}

export function firstReasons(priority: Priority | null | undefined): string {
  return (priority?.reasons ?? []).slice(0, 2).join('. ');
}
