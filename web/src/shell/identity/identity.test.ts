import { describe, expect, it, vi } from 'vitest';
import { createIdentity, type AuthClient, type AuthFailure, type HostInvoke } from './identity';

/** A token whose payload claims the given fields. */
function tokenWith(claims: object): string {
  const payload = btoa(JSON.stringify(claims)).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
  return `header.${payload}.signature`;
}

const aal1 = tokenWith({ aal: 'aal1', sub: 'u' });
const aal2 = tokenWith({ aal: 'aal2', sub: 'u' });
const ok = <T>(data: T) => Promise.resolve({ data, error: null });
const failed = (error: AuthFailure) => Promise.resolve({ data: { session: null } as never, error });

/** A client that succeeds at everything with a session below "aal2" and one verified factor. */
function fakeClient(overrides: Partial<Omit<AuthClient, 'mfa'>> & { mfa?: Partial<AuthClient['mfa']> } = {}) {
  let stored: { access_token: string } | null = { access_token: aal1 };
  const client: AuthClient = {
    signInWithPassword: () => ok({ session: { access_token: aal1 } }),
    signUp: () => ok({}),
    verifyOtp: () => ok({ session: { access_token: aal1 } }),
    resetPasswordForEmail: () => ok({}),
    updateUser: () => ok({}),
    getSession: () => ok({ session: stored }),
    exchangeCodeForSession: () => ok({ session: { access_token: aal1 } }),
    signInWithOAuth: () => ok({ url: 'https://proj.supabase.co/auth/v1/authorize?provider=google' }),
    signOut: async () => ({ error: null }),
    onAuthStateChange: () => ({ data: { subscription: { unsubscribe: () => {} } } }),
    ...overrides,
    mfa: {
      listFactors: () => ok({ all: [{ id: 'f-1', factor_type: 'totp', status: 'verified' }] }),
      unenroll: () => ok({}),
      enroll: () => ok({ id: 'f-new', totp: { qr_code: 'data:image/svg+xml;utf-8,<svg fill="#000"/>', secret: 'ABC' } }),
      challengeAndVerify: async () => {
        stored = { access_token: aal2 };
        return { data: {}, error: null };
      },
      ...overrides.mfa,
    },
  };
  return client;
}

function identityWith(client: AuthClient, hostInvoke?: HostInvoke) {
  const forgetSession = vi.fn();
  const identity = createIdentity({
    client,
    hostInvoke,
    origin: 'https://console.orvik.example',
    googleSettings: async () => true,
    forgetSession,
  });
  return { identity, forgetSession };
}

async function messageOf(promise: Promise<unknown>): Promise<string> {
  return promise.then(
    () => 'no error',
    (error: Error) => error.message,
  );
}

describe('failure sentences, in the order they are tested', () => {
  type Row = [operation: string, failure: AuthFailure, sentence: string];
  const rows: Row[] = [
    ['signInWithPassword', { message: 'x', status: 429, code: 'email_not_confirmed' }, 'Too many tries. Wait a few minutes, then try again.'],
    ['signInWithPassword', { message: 'x', status: 400, code: 'email_not_confirmed' }, 'Finish setting up first: choose “First time here, or forgot your password?”.'],
    ['signInWithPassword', { message: 'x', status: 400, code: 'invalid_credentials' }, "That email and password don't match. Check them and try again."],
    ['signUp', { message: 'x', status: 429, code: 'weak_password' }, 'Too many tries. Wait a few minutes, then try again.'],
    ['signUp', { message: 'x', status: 422, code: 'weak_password' }, 'That password is too easy to guess. Choose a longer one.'],
    ['signUp', { message: 'x', status: 422, code: 'signup_disabled' }, "Sign-up isn't open yet. Ask ORVIK for access."],
    ['signUp', { message: 'x', status: 422, code: 'user_already_exists' }, 'no error'],
    ['signUp', { message: 'x', status: 400 }, 'no error'],
    ['signUp', { message: 'x', status: 500 }, 'Could not create the account. Try again.'],
    ['verifySignUpCode', { message: 'x', status: 429 }, 'Too many tries. Wait a minute, then try again.'],
    ['verifySignUpCode', { message: 'x', status: 403, code: 'otp_expired' }, 'That code did not work. It may have expired: sign up again for a new one.'],
    ['sendPasswordCode', { message: 'x', status: 429 }, 'A code was sent moments ago. Wait a minute, then try again.'],
    ['sendPasswordCode', { message: 'x', status: 422 }, 'no error'],
    ['sendPasswordCode', { message: 'x', status: 0 }, 'Could not send the code. Try again.'],
    ['verifyPasswordCode', { message: 'x', status: 429 }, 'Too many tries. Wait a minute, then try again.'],
    ['verifyPasswordCode', { message: 'x', status: 403 }, 'That code did not work. It may have expired: send a new one.'],
    ['setPassword', { message: 'x', status: 422, code: 'weak_password' }, 'That password is too easy to guess. Choose a longer one.'],
    ['setPassword', { message: 'x', status: 422, code: 'same_password' }, "Choose a password you haven't used here before."],
    ['setPassword', { message: 'x', status: 500 }, 'Could not save the password. Try again.'],
    ['verifyTwoStep', { message: 'x', status: 429 }, 'Too many tries. Wait a minute, then try again.'],
    ['verifyTwoStep', { message: 'x', status: 422, code: 'mfa_verification_failed' }, 'That code did not work. Use the newest code in your authenticator app.'],
    ['enrollTwoStep', { message: 'x', status: 500 }, 'Could not start the 2-step set-up. Try again.'],
  ];

  it.each(rows)('%s with %j', async (operation, failure, sentence) => {
    const client = fakeClient({
      signInWithPassword: () => failed(failure),
      signUp: () => failed(failure),
      verifyOtp: () => failed(failure),
      resetPasswordForEmail: () => failed(failure),
      updateUser: () => failed(failure),
      mfa: { challengeAndVerify: () => failed(failure), enroll: () => failed(failure) },
    });
    const { identity } = identityWith(client);
    const calls: Record<string, () => Promise<unknown>> = {
      signInWithPassword: () => identity.signInWithPassword('a@b.nz', 'pw'),
      signUp: () => identity.signUp('a@b.nz', 'pw'),
      verifySignUpCode: () => identity.verifySignUpCode('a@b.nz', '123456'),
      sendPasswordCode: () => identity.sendPasswordCode('a@b.nz'),
      verifyPasswordCode: () => identity.verifyPasswordCode('a@b.nz', '123456'),
      setPassword: () => identity.setPassword('a long password'),
      verifyTwoStep: () => identity.verifyTwoStep('f-1', '123456'),
      enrollTwoStep: () => identity.enrollTwoStep(),
    };
    expect(await messageOf(calls[operation]())).toBe(sentence);
  });

  it.each([
    ['signInWithPassword', "That email and password don't match. Check them and try again."],
    ['verifySignUpCode', 'That code did not work. It may have expired: sign up again for a new one.'],
    ['verifyPasswordCode', 'That code did not work. It may have expired: send a new one.'],
  ])('%s without a session fails', async (operation, sentence) => {
    const noSession = () => ok({ session: null });
    const { identity } = identityWith(fakeClient({ signInWithPassword: noSession, verifyOtp: noSession }));
    const call =
      operation === 'signInWithPassword'
        ? identity.signInWithPassword('a@b.nz', 'pw')
        : operation === 'verifySignUpCode'
          ? identity.verifySignUpCode('a@b.nz', '1')
          : identity.verifyPasswordCode('a@b.nz', '1');
    expect(await messageOf(call)).toBe(sentence);
  });
});

describe('stages', () => {
  it('a token at aal2 is done; below it the factors decide between verify and enroll', async () => {
    const verified = identityWith(fakeClient()).identity;
    expect(await verified.resolveStage({ access_token: aal2 })).toEqual({ stage: 'done', token: aal2 });
    expect(await verified.signInWithPassword('a@b.nz', 'pw')).toEqual({ stage: 'verify', factorId: 'f-1' });
    expect(await verified.resolveStage(null)).toBeNull();

    const unverified = identityWith(
      fakeClient({
        mfa: { listFactors: () => ok({ all: [{ id: 'f-2', factor_type: 'totp', status: 'unverified' }, { id: 'p', factor_type: 'phone', status: 'verified' }] }) },
      }),
    ).identity;
    expect(await unverified.signInWithPassword('a@b.nz', 'pw')).toEqual({ stage: 'enroll' });

    const broken = identityWith(fakeClient({ mfa: { listFactors: () => failed({ message: 'x', status: 500 }) } })).identity;
    expect(await messageOf(broken.signInWithPassword('a@b.nz', 'pw'))).toBe('Could not check your 2-step sign-in. Try again.');
  });

  it.each([
    ['aal1', tokenWith({ aal: 'aal1' })],
    ['AAL2', tokenWith({ aal: 'AAL2' })],
    ['no aal', tokenWith({ sub: 'u' })],
    ['one part', 'justonepart'],
    ['payload not JSON', `h.${btoa('not json')}.s`],
  ])('a token with %s is never done', async (_name, token) => {
    const { identity } = identityWith(fakeClient());
    expect(await identity.resolveStage({ access_token: token })).toEqual({ stage: 'verify', factorId: 'f-1' });
  });

  it('enrolment first removes half-made factors and gives a QR address that survives "#"', async () => {
    const unenroll = vi.fn(() => ok({}));
    const enroll = vi.fn(() => ok({ id: 'f-new', totp: { qr_code: 'data:image/svg+xml;utf-8,<svg fill="#000"/>', secret: 'KEY' } }));
    const { identity } = identityWith(
      fakeClient({
        mfa: {
          listFactors: () =>
            ok({
              all: [
                { id: 'old-1', factor_type: 'totp', status: 'unverified' },
                { id: 'kept', factor_type: 'totp', status: 'verified' },
                { id: 'old-2', factor_type: 'totp', status: 'unverified' },
              ],
            }),
          unenroll,
          enroll,
        },
      }),
    );
    const enrolment = await identity.enrollTwoStep();
    expect(unenroll.mock.calls).toEqual([[{ factorId: 'old-1' }], [{ factorId: 'old-2' }]]);
    expect(enroll).toHaveBeenCalledWith({ factorType: 'totp', friendlyName: 'Authenticator app' });
    expect(enrolment).toEqual({
      factorId: 'f-new',
      qr: `data:image/svg+xml;utf-8,${encodeURIComponent('<svg fill="#000"/>')}`,
      secret: 'KEY',
    });
  });

  it('verifying the code returns the aal2 token, or says the sign-in did not finish', async () => {
    expect(await identityWith(fakeClient()).identity.verifyTwoStep('f-1', '123456')).toBe(aal2);
    const stuck = fakeClient({ mfa: { challengeAndVerify: () => ok({}) } });
    expect(await messageOf(identityWith(stuck).identity.verifyTwoStep('f-1', '123456'))).toBe(
      '2-step sign-in did not finish. Try again.',
    );
  });

  it('onToken hands on aal2 tokens and the end of a session, never a token below aal2 or an empty start', () => {
    let emit: (event: string, session: { access_token: string } | null) => void = () => {};
    const unsubscribe = vi.fn();
    const { identity } = identityWith(
      fakeClient({
        onAuthStateChange: (callback) => {
          emit = callback;
          return { data: { subscription: { unsubscribe } } };
        },
      }),
    );
    const tokens: string[] = [];
    const stop = identity.onToken((token) => tokens.push(token));
    emit('INITIAL_SESSION', null);
    emit('INITIAL_SESSION', { access_token: aal1 });
    emit('MFA_CHALLENGE_VERIFIED', { access_token: aal2 });
    emit('SIGNED_OUT', null);
    expect(tokens).toEqual([aal2, '']);
    stop();
    expect(unsubscribe).toHaveBeenCalled();
  });

  it('sign-out forgets the stored session even when the service cannot be reached', async () => {
    const unreachable = identityWith(fakeClient({ signOut: async () => ({ error: { message: 'offline', status: 0 } }) }));
    await unreachable.identity.signOut();
    expect(unreachable.forgetSession).toHaveBeenCalled();
    const fine = identityWith(fakeClient());
    await fine.identity.signOut();
    expect(fine.forgetSession).not.toHaveBeenCalled();
  });
});

describe('Google on the desktop', () => {
  const cases: Array<[string, HostInvoke, string]> = [
    ['the host refuses the address', async () => Promise.reject(new Error('That sign-in address is not allowed.')), 'That sign-in address is not allowed.'],
    ['the host fails without a text', async () => Promise.reject(new Error('')), 'Google sign-in did not finish.'],
    ['the person cancelled', async () => '/?error=access_denied&error_description=Declined', 'Google sign-in was cancelled.'],
    ['Google failed', async () => '/?error=server_error', 'Google sign-in did not work. Try again, or sign in with your email and password.'],
    ['no code and no error', async () => '/?state=xyz', 'Google sign-in did not finish.'],
    ['nothing came back', async () => '', 'Google sign-in did not finish.'],
  ];

  it.each(cases)('%s', async (_name, invoke, sentence) => {
    const { identity } = identityWith(fakeClient(), invoke);
    expect(await messageOf(identity.signInWithGoogle())).toBe(sentence);
  });

  it('a good code is exchanged and leads to the next stage; the browser returns to the loopback port', async () => {
    const invoke = vi.fn<HostInvoke>(async () => '/?code=abc&state=xyz');
    const signInWithOAuth = vi.fn<AuthClient['signInWithOAuth']>(() =>
      ok({ url: 'https://proj.supabase.co/auth/v1/authorize?provider=google' }),
    );
    const exchangeCodeForSession = vi.fn(() => ok({ session: { access_token: aal1 } }));
    const { identity } = identityWith(fakeClient({ signInWithOAuth, exchangeCodeForSession }), invoke);

    expect(await identity.signInWithGoogle()).toEqual({ stage: 'verify', factorId: 'f-1' });
    expect(invoke).toHaveBeenCalledWith('google_sign_in', { url: 'https://proj.supabase.co/auth/v1/authorize?provider=google' });
    expect(exchangeCodeForSession).toHaveBeenCalledWith('abc');
    expect(signInWithOAuth.mock.calls[0][0].options).toMatchObject({
      redirectTo: 'http://127.0.0.1:47801/',
      queryParams: { prompt: 'select_account' },
      skipBrowserRedirect: true,
    });
  });

  it('a failed exchange or no authorise address has its own sentence', async () => {
    const badExchange = identityWith(fakeClient({ exchangeCodeForSession: () => failed({ message: 'x', status: 400 }) }), async () => '/?code=abc');
    expect(await messageOf(badExchange.identity.signInWithGoogle())).toBe('Google sign-in did not finish. Try again.');
    const noAddress = identityWith(fakeClient({ signInWithOAuth: () => ok({ url: null }) }), async () => '/?code=abc');
    expect(await messageOf(noAddress.identity.signInWithGoogle())).toBe(
      'Google sign-in is not available right now. Use your email and password.',
    );
  });

  it('in a plain browser the page leaves for Google and the result is nothing', async () => {
    const signInWithOAuth = vi.fn<AuthClient['signInWithOAuth']>(() => ok({ url: 'https://x' }));
    const { identity } = identityWith(fakeClient({ signInWithOAuth }));
    expect(await identity.signInWithGoogle()).toBeNull();
    expect(signInWithOAuth.mock.calls[0][0].options).toEqual({
      redirectTo: 'https://console.orvik.example',
      queryParams: { prompt: 'select_account' },
    });
  });
});
