import { googleErrorText } from './googleErrorText';
import { messages } from './messages';
import { tokenAal } from './tokenAal';

/** The port of the desktop host's loopback listener that Google sends the browser back to. */
export const googleLoopbackPort = 47801;

/** Where a sign-in stands: finished, waiting for a 2-step code, or needing a 2-step set-up. */
export type StageResult = { stage: 'done'; token: string } | { stage: 'verify'; factorId: string } | { stage: 'enroll' } | null;

export interface Enrolment {
  factorId: string;
  qr: string;
  secret: string;
}

/** What the identity client answers with; only the parts this wrapper reads. */
export interface AuthFailure {
  message: string;
  status?: number;
  code?: string;
}
interface SessionLike {
  access_token: string;
}
interface FactorLike {
  id: string;
  factor_type: string;
  status: string;
}
type Answer<T> = Promise<{ data: T; error: AuthFailure | null }>;
type SessionAnswer = Answer<{ session: SessionLike | null }>;

/** The identity service's client, as far as the wrapper uses it. */
export interface AuthClient {
  signInWithPassword(credentials: { email: string; password: string }): SessionAnswer;
  signUp(credentials: { email: string; password: string }): Answer<unknown>;
  verifyOtp(params: { email: string; token: string; type: 'signup' | 'recovery' }): SessionAnswer;
  resetPasswordForEmail(email: string): Answer<unknown>;
  updateUser(attributes: { password: string }): Answer<unknown>;
  getSession(): SessionAnswer;
  exchangeCodeForSession(code: string): SessionAnswer;
  signInWithOAuth(credentials: {
    provider: 'google';
    options: { redirectTo: string; queryParams: Record<string, string>; skipBrowserRedirect?: boolean };
  }): Answer<{ url: string | null }>;
  signOut(options: { scope: 'global' }): Promise<{ error: AuthFailure | null }>;
  onAuthStateChange(callback: (event: string, session: SessionLike | null) => void): {
    data: { subscription: { unsubscribe(): void } };
  };
  mfa: {
    listFactors(): Answer<{ all: FactorLike[] } | null>;
    unenroll(params: { factorId: string }): Answer<unknown>;
    enroll(params: { factorType: 'totp'; friendlyName: string }): Answer<{
      id: string;
      totp: { qr_code: string; secret: string };
    } | null>;
    challengeAndVerify(params: { factorId: string; code: string }): Answer<unknown>;
  };
}

export type HostInvoke = (command: string, args?: Record<string, unknown>) => Promise<unknown>;

export interface IdentityDependencies {
  client: AuthClient;
  /** The desktop host's bridge; absent in a plain browser. */
  hostInvoke?: HostInvoke;
  /** The page's origin, where Google sends a plain browser back to. */
  origin: string;
  /** Whether the identity service offers Google. */
  googleSettings: () => Promise<boolean>;
  /** Forgets the stored session when signing out could not reach the service. */
  forgetSession: () => void;
}

const SVG_PREFIX = 'data:image/svg+xml;utf-8,';

function fail(message: string): never {
  throw new Error(message);
}

/** Makes an enrolment's QR picture a data address that survives "#" and other markup characters. */
function qrAddress(qr: string): string {
  const markup = qr.startsWith(SVG_PREFIX) ? qr.slice(SVG_PREFIX.length) : qr;
  return SVG_PREFIX + encodeURIComponent(markup);
}

export function createIdentity({ client, hostInvoke, origin, googleSettings, forgetSession }: IdentityDependencies) {
  async function resolveStage(session: SessionLike | null | undefined): Promise<StageResult> {
    if (!session) return null;
    if (tokenAal(session.access_token) === 'aal2') return { stage: 'done', token: session.access_token };
    const { data, error } = await client.mfa.listFactors();
    if (error || !data) fail(messages.factorsFailed);
    const verified = data.all.find((factor) => factor.factor_type === 'totp' && factor.status === 'verified');
    return verified ? { stage: 'verify', factorId: verified.id } : { stage: 'enroll' };
  }

  async function storedSession(): Promise<SessionLike | null> {
    const { data, error } = await client.getSession();
    return error ? null : data.session;
  }

  async function googleOnDesktop(invoke: HostInvoke): Promise<StageResult> {
    const { data, error } = await client.signInWithOAuth({
      provider: 'google',
      options: {
        redirectTo: `http://127.0.0.1:${googleLoopbackPort}/`,
        queryParams: { prompt: 'select_account' },
        skipBrowserRedirect: true,
      },
    });
    if (error || !data.url) fail(messages.googleUnavailable);
    let returned: unknown;
    try {
      returned = await invoke('google_sign_in', { url: data.url });
    } catch (hostError) {
      fail((hostError instanceof Error ? hostError.message : String(hostError ?? '')) || messages.googleUnfinished);
    }
    const text = typeof returned === 'string' ? returned : '';
    const query = text.includes('?') ? text.slice(text.indexOf('?') + 1) : '';
    const code = new URLSearchParams(query).get('code');
    if (!code) fail(googleErrorText(`?${query}`) || messages.googleUnfinished);
    const exchanged = await client.exchangeCodeForSession(code);
    if (exchanged.error || !exchanged.data.session) fail(messages.googleExchange);
    return resolveStage(exchanged.data.session);
  }

  return {
    resolveStage,

    async signInWithPassword(email: string, password: string): Promise<StageResult> {
      const { data, error } = await client.signInWithPassword({ email, password });
      if (error?.status === 429) fail(messages.tooManyMinutes);
      if (error?.code === 'email_not_confirmed') fail(messages.finishSetUp);
      if (error || !data.session) fail(messages.noMatch);
      return resolveStage(data.session);
    },

    async signInWithGoogle(): Promise<StageResult> {
      if (hostInvoke) return googleOnDesktop(hostInvoke);
      const { error } = await client.signInWithOAuth({
        provider: 'google',
        options: { redirectTo: origin, queryParams: { prompt: 'select_account' } },
      });
      if (error) fail(messages.googleUnavailable);
      return null;
    },

    googleEnabled: googleSettings,

    async cancelGoogle(): Promise<void> {
      await hostInvoke?.('cancel_google_sign_in').catch(() => undefined);
    },

    async signUp(email: string, password: string): Promise<void> {
      const { error } = await client.signUp({ email, password });
      if (!error) return;
      if (error.status === 429) fail(messages.tooManyMinutes);
      if (error.code === 'weak_password') fail(messages.weakPassword);
      if (error.code === 'signup_disabled') fail(messages.signUpClosed);
      // An address that already has an account: say nothing that would reveal it.
      if (error.status === 400 || error.status === 422) return;
      fail(messages.accountFailed);
    },

    async verifySignUpCode(email: string, code: string): Promise<StageResult> {
      const { data, error } = await client.verifyOtp({ email, token: code, type: 'signup' });
      if (error?.status === 429) fail(messages.tooManyMinute);
      if (error || !data.session) fail(messages.signUpCode);
      return resolveStage(data.session);
    },

    async sendPasswordCode(email: string): Promise<void> {
      const { error } = await client.resetPasswordForEmail(email);
      if (!error) return;
      if (error.status === 429) fail(messages.codeSentRecently);
      if (error.status === 400 || error.status === 422) return;
      fail(messages.sendFailed);
    },

    async verifyPasswordCode(email: string, code: string): Promise<void> {
      const { data, error } = await client.verifyOtp({ email, token: code, type: 'recovery' });
      if (error?.status === 429) fail(messages.tooManyMinute);
      if (error || !data.session) fail(messages.resetCode);
    },

    async setPassword(password: string): Promise<StageResult> {
      const { error } = await client.updateUser({ password });
      if (error?.code === 'weak_password') fail(messages.weakPassword);
      if (error?.code === 'same_password') fail(messages.samePassword);
      if (error) fail(messages.saveFailed);
      return resolveStage(await storedSession());
    },

    async enrollTwoStep(): Promise<Enrolment> {
      const listed = await client.mfa.listFactors();
      const factors = listed.error || !listed.data ? [] : listed.data.all;
      for (const factor of factors) {
        if (factor.factor_type === 'totp' && factor.status !== 'verified') {
          await client.mfa.unenroll({ factorId: factor.id });
        }
      }
      const { data, error } = await client.mfa.enroll({ factorType: 'totp', friendlyName: 'Authenticator app' });
      if (error || !data) fail(messages.enrollFailed);
      return { factorId: data.id, qr: qrAddress(data.totp.qr_code), secret: data.totp.secret };
    },

    async verifyTwoStep(factorId: string, code: string): Promise<string> {
      const { error } = await client.mfa.challengeAndVerify({ factorId, code });
      if (error?.status === 429) fail(messages.tooManyMinute);
      if (error) fail(messages.appCode);
      const session = await storedSession();
      if (!session || tokenAal(session.access_token) !== 'aal2') fail(messages.twoStepUnfinished);
      return session.access_token;
    },

    async current(): Promise<StageResult> {
      return resolveStage(await storedSession());
    },

    /**
     * Every new token at "aal2", and the empty token when a session ends. Finding no stored session
     * at the start says nothing: a development sign-in may already have set a token of its own.
     */
    onToken(receive: (token: string) => void): () => void {
      const { data } = client.onAuthStateChange((event, session) => {
        if (!session) {
          if (event !== 'INITIAL_SESSION') receive('');
        } else if (tokenAal(session.access_token) === 'aal2') {
          receive(session.access_token);
        }
      });
      return () => data.subscription.unsubscribe();
    },

    async signOut(): Promise<void> {
      try {
        const { error } = await client.signOut({ scope: 'global' });
        if (error) forgetSession();
      } catch {
        forgetSession();
      }
    },
  };
}

export type Identity = ReturnType<typeof createIdentity>;
