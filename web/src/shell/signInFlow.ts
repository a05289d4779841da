import { api, ServiceError, setAccessToken, setOrganization, type Organization } from '../api';
import type { StageResult } from './identity/identity';

export type Stage =
  | 'start'
  | 'create'
  | 'create-code'
  | 'business'
  | 'reset-email'
  | 'reset-code'
  | 'new-password'
  | 'verify'
  | 'enroll'
  | 'choose'
  | 'no-access';

export const stageTitles: Record<Stage, string> = {
  start: 'Sign in',
  create: 'Create your account',
  'create-code': 'Confirm your email',
  business: 'Name your business',
  'reset-email': 'Set your password',
  'reset-code': 'Check your email',
  'new-password': 'Choose a password',
  verify: '2-step sign-in',
  enroll: 'Set up 2-step sign-in',
  choose: 'Choose a business',
  'no-access': 'No access yet',
};

/** The first stage: account creation only when people may sign up and the address asks for it. */
export function firstStage(selfSignup: boolean, fragment: string): Stage {
  return selfSignup && fragment === '#create' ? 'create' : 'start';
}

/** Where a finished sign-in leads: straight in, or to a stage that still needs the person. */
export type FinishOutcome =
  | { complete: true }
  | { complete: false; stage: Stage; organizations: Organization[]; error?: string };

/** Hands the token to the service client and finds the business to work in. */
export async function finishSignIn(token: string, selfSignup: boolean): Promise<FinishOutcome> {
  setAccessToken(token);
  try {
    const { organizations = [] } = await api.myOrganizations();
    if (organizations.length === 1) {
      setOrganization(organizations[0].id);
      return { complete: true };
    }
    if (organizations.length > 0) return { complete: false, stage: 'choose', organizations };
    return { complete: false, stage: selfSignup ? 'business' : 'no-access', organizations: [] };
  } catch (error) {
    if (error instanceof ServiceError && error.status === 401 && selfSignup) {
      return { complete: false, stage: 'business', organizations: [] };
    }
    setAccessToken(null);
    return {
      complete: false,
      stage: 'no-access',
      organizations: [],
      error: error instanceof Error ? error.message : String(error),
    };
  }
}

export type { StageResult };
