/** The plan state the service reports, and what the plan screen decides from it. */

export interface PlanOffer {
  id: string;
  name: string;
  /** Whole New Zealand dollars a month, before GST. */
  price: number;
  /** Call minutes a month. */
  minutes: number;
}

/** What `plan` answers. */
export interface PlanState {
  run_by_orvik?: boolean;
  active?: boolean;
  plan?: string | null;
  name?: string | null;
  used?: number;
  minutes?: number;
  set_up_needed?: boolean;
  online?: boolean;
  manage?: boolean;
  plans?: PlanOffer[];
}

export type PlanCase = 'run_by_orvik' | 'active' | 'set_up_needed' | 'no_plan';

/** Which "Your plan now" panel to show: the first case that holds. */
export function planCase(state: PlanState): PlanCase {
  if (state.run_by_orvik) return 'run_by_orvik';
  if (state.active) return 'active';
  if (state.set_up_needed) return 'set_up_needed';
  return 'no_plan';
}

/** A plan could be chosen now, were online payment switched on. */
function readyToChoose(state: PlanState): boolean {
  return !state.active && !state.set_up_needed;
}

/** The business has to ask the operator because it cannot pay online. */
export function paysOffline(state: PlanState): boolean {
  return !state.online && readyToChoose(state);
}

/** Whether a plan's "Choose" button works: admins only, online payment on, nothing chosen or running. */
export function mayChoose(state: PlanState, isAdmin: boolean, running: string | null): boolean {
  return isAdmin && !!state.online && readyToChoose(state) && running === null;
}

export type BillingReturn = 'done' | 'cancelled';

/** The outcome Stripe sent back in the address's query, if any. */
export function billingReturn(search: string): BillingReturn | null {
  const value = new URLSearchParams(search).get('billing');
  return value === 'done' || value === 'cancelled' ? value : null;
}

export function billingReturnNotice(outcome: BillingReturn): string {
  return outcome === 'done'
    ? 'Thanks. Your plan is being switched on; it can take a minute to show here.'
    : 'Checkout was cancelled. Nothing was charged.';
}
