/** The records the console reads. Only the named fields are typed; the service may send more. */

type Open = { [field: string]: unknown };

export type Role = 'admin' | 'approver' | 'operator' | (string & {});

export interface AuthConfig extends Open {
  supabase?: { url?: string; publishable_key?: string } | null;
  self_signup?: boolean;
  development_sign_in?: boolean;
}

export interface Profile extends Open {
  user_id: string;
  organization_id: string;
  organization_name: string;
  role: Role;
  display_name: string;
}

export interface Organization extends Open {
  id: string;
  name: string;
  role: Role;
}

export interface DevAccount extends Open {
  user_id: string;
  organization_id: string;
  display_name: string;
  organization_name: string;
  role: Role;
}

export interface AccessTokenAnswer extends Open {
  access_token: string;
}

export interface PaymentPage extends Open {
  url: string;
}

export interface Connection extends Open {
  provider: string;
  status?: string;
  mode?: string;
}

export interface ProductAccount extends Open {
  linked?: boolean;
  businesses?: Array<{ id: string } & Open>;
}

export interface Feature extends Open {
  key: string;
}

export interface Policy extends Open {
  execution_mode?: string;
  live_actions?: string[];
}

export type ApprovalStatus = 'pending' | 'approved' | 'rejected' | 'expired' | 'consumed';

export interface Approval extends Open {
  id: string;
  status?: ApprovalStatus | (string & {});
  action_digest?: string;
}

export interface Execution extends Open {
  mode?: string;
  status?: string;
  error?: string | null;
}

export interface WorkflowRun extends Open {
  id?: string;
  state?: string;
  steps?: unknown[];
  step_counts?: Record<string, number>;
}

export interface ImportReport extends Open {
  imported?: number;
  updated?: number;
  in_progress?: number;
  skipped_practice?: number;
  abandoned?: number;
  more_to_fetch?: boolean;
}

export interface OfficeDraft extends Open {
  id: string;
  content_digest?: string;
}

export interface OfficeFeatures extends Open {
  posts?: boolean;
  designs?: boolean;
  onboarding?: boolean;
}

export interface Design extends Open {
  doc?: unknown;
  version?: number;
  customer_name?: string;
}

export interface StoredPicture extends Open {
  id: string;
  label: string;
}

export interface Employee extends Open {
  id: string;
  name: string;
}

export interface Mission extends Open {
  status?: string;
  title?: string;
  objective?: string;
  created_at?: string;
  started_at?: string | null;
}

export interface Engagement extends Open {
  id?: string;
  status?: string;
  runnable?: boolean;
}

export interface Campaign extends Open {
  id: string;
  running?: boolean;
}
