import { priorityLabel } from './labels';

export interface Priority {
  level: string;
  reasons?: string[];
}

/** A follow-up's priority: a coloured dot and its label, the reasons as tooltip. */
export function PriorityBadge({ priority }: { priority?: Priority | null }) {
  if (!priority) return <span class="priority priority-none">No follow-up</span>;
  return (
    <span class={`priority priority-${priorityLabel(priority.level) ? priority.level : "other"}`} title={(priority.reasons ?? []).join('. ')}>
      <span class="priority-dot" aria-hidden="true" />
      {priorityLabel(priority.level)}
    </span>
  );
}
