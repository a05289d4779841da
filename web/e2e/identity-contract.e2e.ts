/// <reference types="node" />
// The local identity service answers the console's identity client exactly as the client needs:
// proved here with @supabase/auth-js itself, run from Node against the running stand-in.
import { expect, test, type APIRequestContext } from '@playwright/test';
import { GoTrueClient } from '@supabase/auth-js';
import { latestCode, totp } from './standIn';

const password = 'a long enough password';

function memoryStorage() {
  const items = new Map<string, string>();
  return {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
    removeItem: (key: string) => void items.delete(key),
  };
}

function claims(session: { access_token: string }): Record<string, unknown> {
  return JSON.parse(Buffer.from(session.access_token.split('.')[1], 'base64url').toString('utf8'));
}

test.describe('identity contract', () => {
  let now = 0;
  let client: GoTrueClient;

  const setClock = async (request: APIRequestContext, ms: number) => {
    now = ms;
    expect((await request.post('/test-hooks/clock', { data: { now: new Date(ms).toISOString() } })).ok()).toBe(true);
  };

  test.beforeEach(async ({ request, baseURL }) => {
    expect((await request.post('/test-hooks/reset', { data: {} })).ok()).toBe(true);
    // The clock stands still so that each authenticator code's time step is known.
    await setClock(request, Date.now());
    const config = (await (await request.get('/v1/auth/config')).json()) as {
      supabase: { url: string; publishable_key: string };
    };
    expect(config.supabase.url).toBe(baseURL);
    client = new GoTrueClient({
      url: `${config.supabase.url}/auth/v1`,
      headers: { apikey: config.supabase.publishable_key, Authorization: `Bearer ${config.supabase.publishable_key}` },
      storageKey: 'sb-127-auth-token',
      storage: memoryStorage(),
      flowType: 'pkce',
      persistSession: true,
      autoRefreshToken: false,
      detectSessionInUrl: false,
    });
  });

  test.afterEach(async ({ request }) => {
    await request.post('/test-hooks/clock', { data: { now: null } });
  });

  test('sign up, confirm, enrol, verify to aal2, sign out and sign in again', async ({ request }) => {
    const email = `contract-${Date.now()}@example.nz`;

    const weak = await client.signUp({ email, password: 'short' });
    expect(weak.error?.code).toBe('weak_password');

    const signedUp = await client.signUp({ email, password });
    expect(signedUp.error).toBeNull();
    expect(signedUp.data.user?.email).toBe(email);
    expect(signedUp.data.session).toBeNull();

    const early = await client.signInWithPassword({ email, password });
    expect(early.error?.code).toBe('email_not_confirmed');

    const verified = await client.verifyOtp({ email, token: await latestCode(request, email, 'signup'), type: 'signup' });
    expect(verified.error).toBeNull();
    expect(claims(verified.data.session!)).toMatchObject({ aal: 'aal1', sub: verified.data.user!.id });
    expect(verified.data.session!.expires_in).toBe(3600);

    const enrolled = await client.mfa.enroll({ factorType: 'totp', friendlyName: 'Authenticator app' });
    expect(enrolled.error).toBeNull();
    expect(enrolled.data!.totp.qr_code.startsWith('data:image/svg+xml;utf-8,<svg')).toBe(true);
    const { secret } = enrolled.data!.totp;
    const factorId = enrolled.data!.id;

    const otherCode = String((Number(totp(secret, now)) + 1) % 1_000_000).padStart(6, '0');
    const wrong = await client.mfa.challengeAndVerify({ factorId, code: otherCode });
    expect(wrong.error?.status).toBe(422);

    const upgraded = await client.mfa.challengeAndVerify({ factorId, code: totp(secret, now) });
    expect(upgraded.error).toBeNull();
    expect(claims(upgraded.data!).aal).toBe('aal2');
    expect((await client.mfa.getAuthenticatorAssuranceLevel()).data?.currentLevel).toBe('aal2');
    const factors = await client.mfa.listFactors();
    expect(factors.data?.totp.map((f) => f.id)).toEqual([factorId]);

    // The service takes the aal2 token; a new person has no business yet and can create one.
    const token = (await client.getSession()).data.session!.access_token;
    const auth = { Authorization: `Bearer ${token}` };
    expect(await (await request.get('/v1/me/organizations', { headers: auth })).json()).toEqual({ organizations: [] });
    const created = await (
      await request.post('/v1/signup', { headers: auth, data: { business_name: 'Contract Test Ltd' } })
    ).json();
    const me = await request.get('/v1/me', { headers: { ...auth, 'X-Corvane-Organization': created.organization.id } });
    expect(await me.json()).toMatchObject({ organization_name: 'Contract Test Ltd', role: 'admin' });

    expect((await client.signOut({ scope: 'global' })).error).toBeNull();
    expect((await client.getSession()).data.session).toBeNull();
    const ended = await request.get('/v1/me', { headers: { ...auth, 'X-Corvane-Organization': created.organization.id } });
    expect(ended.status()).toBe(401);

    const again = await client.signInWithPassword({ email, password });
    expect(again.error).toBeNull();
    expect(claims(again.data.session!).aal).toBe('aal1');
    const levels = (await client.mfa.getAuthenticatorAssuranceLevel()).data;
    expect(levels).toMatchObject({ currentLevel: 'aal1', nextLevel: 'aal2' });

    // A code is good once: the same time step is refused, the next one works.
    const replay = await client.mfa.challengeAndVerify({ factorId, code: totp(secret, now) });
    expect(replay.error?.code).toBe('mfa_verification_failed');
    await setClock(request, now + 30_000);
    const second = await client.mfa.challengeAndVerify({ factorId, code: totp(secret, now) });
    expect(second.error).toBeNull();

    const refreshed = await client.refreshSession();
    expect(refreshed.error).toBeNull();
    expect(claims(refreshed.data.session!).aal).toBe('aal2');
    expect(refreshed.data.session!.user.factors?.[0]).toMatchObject({ id: factorId, status: 'verified' });
  });

  test('a forgotten password is reset with an e-mailed code', async ({ request }) => {
    const email = 'ben@harbourside.example.nz';
    expect((await client.resetPasswordForEmail(email)).error).toBeNull();
    const tooSoon = await client.resetPasswordForEmail(email);
    expect(tooSoon.error?.status).toBe(429);

    const code = await latestCode(request, email, 'recovery');
    const recovered = await client.verifyOtp({ email, token: code, type: 'recovery' });
    expect(recovered.error).toBeNull();
    expect(claims(recovered.data.session!).aal).toBe('aal1');

    expect((await client.updateUser({ password })).error).toBeNull();
    expect((await client.updateUser({ password })).error?.code).toBe('same_password');
    expect((await client.signInWithPassword({ email, password })).error).toBeNull();
  });

  test('wrong codes and passwords are refused, and too many are rate limited', async () => {
    const email = 'ben@harbourside.example.nz';
    const bad = await client.signInWithPassword({ email, password: 'not the password' });
    expect(bad.error).toMatchObject({ status: 400, code: 'invalid_credentials' });

    for (let attempt = 0; attempt < 5; attempt++) {
      const wrong = await client.verifyOtp({ email, token: '123456', type: 'signup' });
      expect(wrong.error?.status).toBe(403);
    }
    const limited = await client.verifyOtp({ email, token: '123456', type: 'signup' });
    expect(limited.error?.status).toBe(429);
  });

  test('a person with a verified factor from the demonstration data reaches aal2', async () => {
    const signedIn = await client.signInWithPassword({ email: 'aroha@harbourside.example.nz', password: 'harbour-demo-2026' });
    expect(signedIn.error).toBeNull();
    const factor = (await client.mfa.listFactors()).data!.totp[0];
    const verified = await client.mfa.challengeAndVerify({
      factorId: factor.id,
      code: totp('JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP', now),
    });
    expect(verified.error).toBeNull();
    expect((await client.mfa.getAuthenticatorAssuranceLevel()).data?.currentLevel).toBe('aal2');
  });
});
