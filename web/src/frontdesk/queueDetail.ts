import { formatWaiting } from '../shell/formats';
import type { QueueEntry } from './records';

/** Why an approval is hot and how long it has waited: "Asked for a quote, waiting 3 h". */
export function queueDetail(entry: Pick<QueueEntry, 'priority' | 'waiting_hours'>): string {
  const reason = entry.priority?.reasons?.[0];
  const waiting = `waiting ${formatWaiting(entry.waiting_hours)}`;
  return reason ? `${reason}, ${waiting}` : waiting;
}
