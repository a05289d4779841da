import { PriorityBadge } from '../shell/PriorityBadge';
import { queueDetail } from './queueDetail';
import type { TodaySummary } from './records';

export interface WaitingPanelProps {
  today: Pick<TodaySummary, 'queue' | 'queue_total'>;
  onNext: (target: string) => void;
  onOpenApproval: (approvalId: string) => void;
}

/** The hottest approvals waiting for a decision, and the way into the queue. */
export function WaitingPanel({ today, onNext, onOpenApproval }: WaitingPanelProps) {
  return (
    <section class="panel waiting" aria-labelledby="waiting-heading">
      <div class="panel-head">
        <h2 id="waiting-heading">Waiting for you</h2>
        <span class="count-pill figure">{today.queue_total}</span>
      </div>
      {today.queue.length === 0 ? (
        <p class="empty muted">Nothing waiting. Drafts appear here when your team has written them.</p>
      ) : (
        <ul>
          {today.queue.slice(0, 4).map((entry) => (
            <li key={entry.approval_id}>
              <span class="waiting-who">
                <button type="button" class="link-button" onClick={() => onOpenApproval(entry.approval_id)}>
                  {entry.contact}
                </button>
                <span class="muted">{queueDetail(entry)}</span>
              </span>
              <PriorityBadge priority={entry.priority} />
            </li>
          ))}
        </ul>
      )}
      {today.queue_total > 0 && (
        <div class="panel-foot">
          <span class="muted">Hottest first</span>
          <button type="button" class="button" onClick={() => onNext('review')}>
            Open the queue
          </button>
        </div>
      )}
    </section>
  );
}
