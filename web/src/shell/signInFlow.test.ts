import { afterEach, describe, expect, it, vi } from 'vitest';
import { callJson, setAccessToken, setOrganization } from '../api';
import { finishSignIn, firstStage } from './signInFlow';

function answer(status: number, body: unknown) {
  const seen: Array<Record<string, string>> = [];
  vi.stubGlobal('fetch', async (_url: string, init: RequestInit) => {
    seen.push(init.headers as Record<string, string>);
    return new Response(JSON.stringify(body), { status });
  });
  return seen;
}

/** The headers the service client sends now. */
async function headersNow() {
  const seen = answer(200, {});
  await callJson('/v1/me');
  return seen[0];
}

afterEach(() => {
  vi.unstubAllGlobals();
  setAccessToken(null);
  setOrganization(null);
});

const kauri = { id: 'org-kauri', name: 'Kauri Plumbing', role: 'admin' };
const totara = { id: 'org-totara', name: 'Tōtara Physio', role: 'operator' };

describe('finishSignIn', () => {
  it('goes straight in with one business, which becomes the organisation', async () => {
    answer(200, { organizations: [kauri] });
    expect(await finishSignIn('tok', false)).toEqual({ complete: true });
    expect(await headersNow()).toMatchObject({ Authorization: 'Bearer tok', 'X-Corvane-Organization': 'org-kauri' });
  });

  it.each([
    [[kauri, totara], false, 'choose'],
    [[], true, 'business'],
    [[], false, 'no-access'],
  ])('with %j and self sign-up %s goes to %s', async (organizations, selfSignup, stage) => {
    answer(200, { organizations });
    expect(await finishSignIn('tok', selfSignup)).toEqual({ complete: false, stage, organizations });
  });

  it('an unknown person may create a business when sign-up is open, keeping the token', async () => {
    answer(401, {});
    expect(await finishSignIn('tok', true)).toEqual({ complete: false, stage: 'business', organizations: [] });
    expect(await headersNow()).toMatchObject({ Authorization: 'Bearer tok' });
  });

  it('otherwise a failure drops the token and shows the service text', async () => {
    answer(401, {});
    expect(await finishSignIn('tok', false)).toEqual({
      complete: false,
      stage: 'no-access',
      organizations: [],
      error: 'Your sign-in has ended. Sign in again to carry on.',
    });
    expect((await headersNow()).Authorization).toBeUndefined();
  });
});

describe('firstStage', () => {
  it.each([
    [true, '#create', 'create'],
    [false, '#create', 'start'],
    [true, '#create/x', 'start'],
    [true, '', 'start'],
  ])('self sign-up %s and fragment %j', (selfSignup, fragment, stage) => {
    expect(firstStage(selfSignup, fragment)).toBe(stage);
  });
});
