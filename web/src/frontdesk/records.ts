/** The front-desk records the console reads. Only the named fields are typed; the service may send more. */
import type { Connection } from '../api/types';
import type { Priority } from '../shell/PriorityBadge';

export type Level = 'hot' | 'warm' | 'cold';

/** One call of the day's strip. */
export interface StripCall {
  id: string;
  at: string;
  contact: string | null;
  outcome: string;
  /** Null when the call needs no follow-up. */
  level: Level | (string & {}) | null;
}

export interface PipelineStage {
  stage: string;
  label: string;
  count: number;
}

export interface AttentionItem {
  kind: string;
  text: string;
}

/** An approval at the top of the queue. */
export interface QueueEntry {
  approval_id: string;
  contact: string;
  /** None for a request that is not a follow-up. */
  priority: Priority | null;
  waiting_hours: number;
}

/** What `today` answers. */
export interface TodaySummary {
  window: { start: string; end: string; is_latest_day: boolean };
  strip: StripCall[];
  pipeline: PipelineStage[];
  finding: string;
  next_action: { target: string; label: string };
  attention: AttentionItem[];
  queue: QueueEntry[];
  queue_total: number;
}

export interface SetupStep {
  id: string;
  title: string;
  detail: string;
  /** The route the step links to. */
  screen: string;
  done: boolean;
}

/** What `onboarding` answers. */
export interface SetupProgress {
  done: number;
  total: number;
  next: string | null;
  steps: SetupStep[];
}

/** One item of the `calls` list. */
export interface Call {
  id: string;
  source_timestamp: string;
  direction: string;
  external_id: string;
  contact_name: string | null;
  need?: string | null;
  outcome: string;
  summary: string;
  needs_follow_up: boolean;
  priority?: Priority | null;
  follow_up_reason?: string | null;
}

/** The `summary` that comes with the calls. */
export interface CallSummary {
  total?: number;
  ready_to_draft?: number;
}

/** The receptionist's phone connection (provider "brask"). */
export interface PhoneConnection extends Connection {
  mode?: string;
  last_synced_at?: string | null;
  last_sync_status?: string | null;
  last_sync_error?: string | null;
}
