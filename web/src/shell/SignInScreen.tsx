import { useCallback, useEffect, useState } from 'preact/hooks';
import type { JSX, TargetedSubmitEvent } from 'preact';
import { api, setAccessToken, setOrganization, type AuthConfig, type DevAccount, type Organization } from '../api';
import { BrandMark } from './BrandMark';
import { GoogleMark } from './GoogleMark';
import { googleErrorText } from './identity/googleErrorText';
import type { Enrolment, Identity, StageResult } from './identity/identity';
import { messages } from './identity/messages';
import { digitsOnly, passwordProblem, ruleLine } from './signInRules';
import { finishSignIn, firstStage, stageTitles, type Stage } from './signInFlow';
import './signin.css';

export interface SignInScreenProps {
  config: AuthConfig;
  /** Absent while it loads, and for good when the service names no identity service. */
  identity?: Identity;
  /** A failure to show at once, such as a profile that could not be loaded after sign-in. */
  initialError?: string;
  onComplete: () => void;
}

const EMAIL_PLACEHOLDER = 'you@yourbusiness.co.nz';

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function SignInScreen({ config, identity, initialError = '', onComplete }: SignInScreenProps) {
  const selfSignup = config.self_signup === true;
  const [stage, setStage] = useState<Stage>(() => firstStage(selfSignup, window.location.hash));
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [again, setAgain] = useState('');
  const [code, setCode] = useState('');
  const [businessName, setBusinessName] = useState('');
  const [yourName, setYourName] = useState('');
  const [devName, setDevName] = useState('');
  const [error, setError] = useState(() => initialError || googleErrorText(window.location.href));
  const [notice, setNotice] = useState('');
  const [busy, setBusy] = useState(false);
  const [googleWaiting, setGoogleWaiting] = useState(false);
  const [googleOffered, setGoogleOffered] = useState(false);
  const [factorId, setFactorId] = useState('');
  const [enrolment, setEnrolment] = useState<Enrolment | null>(null);
  const [organizations, setOrganizations] = useState<Organization[]>([]);
  const [devAccounts, setDevAccounts] = useState<DevAccount[]>([]);

  const trimmedEmail = email.trim();
  // One stable callback, so a field is focused when its stage appears and not on every keystroke.
  const focusOnEntry = useCallback((field: HTMLInputElement | null) => field?.focus(), []);

  async function finish(token: string) {
    const outcome = await finishSignIn(token, selfSignup);
    if (outcome.complete) return onComplete();
    setOrganizations(outcome.organizations);
    setStage(outcome.stage);
    if (outcome.error) setError(outcome.error);
  }

  async function handleStage(result: StageResult, wrapper: Identity) {
    setCode('');
    if (!result) return;
    if (result.stage === 'done') return finish(result.token);
    if (result.stage === 'verify') {
      setFactorId(result.factorId);
      setStage('verify');
      return;
    }
    setEnrolment(await wrapper.enrollTwoStep());
    setStage('enroll');
  }

  useEffect(() => {
    if (!identity) return;
    identity
      .current()
      .then((result) => handleStage(result, identity))
      .catch((failure: unknown) => setError(messageOf(failure)));
    identity.googleEnabled().then(setGoogleOffered, () => setGoogleOffered(false));
  }, [identity]);

  useEffect(() => {
    if (!config.development_sign_in) return;
    api.devAccounts().then(
      (answer) => setDevAccounts(answer.accounts ?? []),
      () => setDevAccounts([]),
    );
  }, [config.development_sign_in]);

  /** A form step: runs only with the identity wrapper, shows its failure in the error line. */
  const step = (work: (wrapper: Identity) => Promise<void>) => async (event: TargetedSubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (!identity) return;
    setBusy(true);
    setError('');
    try {
      await work(identity);
    } catch (failure) {
      setError(messageOf(failure));
    } finally {
      setBusy(false);
    }
  };

  function backToStart() {
    setStage('start');
    setCode('');
    setError('');
    setNotice('');
  }

  async function signOut() {
    await identity?.signOut();
    backToStart();
  }

  async function continueWithGoogle() {
    if (!identity) return;
    setError('');
    setGoogleWaiting(true);
    try {
      await handleStage(await identity.signInWithGoogle(), identity);
    } catch (failure) {
      if (messageOf(failure) !== messages.googleCancelled) setError(messageOf(failure));
    } finally {
      setGoogleWaiting(false);
    }
  }

  async function devSignIn(work: () => Promise<{ access_token: string }>) {
    setError('');
    setBusy(true);
    try {
      const { access_token } = await work();
      setAccessToken(access_token);
      setOrganization(null);
      onComplete();
    } catch (failure) {
      setError(messageOf(failure));
    } finally {
      setBusy(false);
    }
  }

  const googleBlock = (label: string) =>
    googleOffered && identity ? (
      <div class="google-block">
        {googleWaiting ? (
          <p class="signin-status" role="status">
            Finish signing in with Google in your browser.{' '}
            <button
              type="button"
              class="link-button"
              onClick={() => {
                void identity.cancelGoogle();
                setGoogleWaiting(false);
              }}
            >
              Cancel
            </button>
          </p>
        ) : (
          <button type="button" class="button google-button" disabled={busy} onClick={continueWithGoogle}>
            <GoogleMark />
            {label}
          </button>
        )}
        <div class="divider">
          <span>or</span>
        </div>
      </div>
    ) : null;

  const emailField = (
    <Field label="Work email">
      <input
        type="email"
        autocomplete="username"
        placeholder={EMAIL_PLACEHOLDER}
        value={email}
        onInput={(e) => setEmail(e.currentTarget.value)}
      />
    </Field>
  );

  const codeField = (label: string, limit: number, autoFocus = false) => (
    <Field label={label}>
      <input
        inputMode="numeric"
        autocomplete="one-time-code"
        placeholder="123456"
        value={code}
        ref={autoFocus ? focusOnEntry : undefined}
        onInput={(e) => {
          const digits = digitsOnly(e.currentTarget.value, limit);
          e.currentTarget.value = digits;
          setCode(digits);
        }}
      />
    </Field>
  );

  const newPasswordFields = (first: string, eager: boolean) => {
    const rule = ruleLine(password, again, email, eager);
    return (
      <>
        <Field label={first}>
          <input type="password" autocomplete="new-password" value={password} onInput={(e) => setPassword(e.currentTarget.value)} />
        </Field>
        <Field label="Type it again">
          <input type="password" autocomplete="new-password" value={again} onInput={(e) => setAgain(e.currentTarget.value)} />
        </Field>
        <p class={rule.problem ? 'rule-line problem' : 'rule-line'}>{rule.text}</p>
      </>
    );
  };

  /** A code from an e-mail, and the way back to the stage that sends a new one. */
  const emailCodeStage = (
    work: (wrapper: Identity) => Promise<void>,
    label: string,
    backLabel: string,
    back: Stage,
  ) => (
    <>
      <form class="signin-form" onSubmit={step(work)}>
        {codeField('Code from the email', 10, true)}
        <button class="button primary wide" disabled={busy || code.length < 6}>
          {label}
        </button>
      </form>
      <button
        type="button"
        class="link-button"
        onClick={() => {
          setStage(back);
          setCode('');
          setNotice('');
        }}
      >
        {backLabel}
      </button>
    </>
  );

  /** The authenticator code, then a way out that signs out. */
  const twoStepForm = (label: string, leaveLabel: string, focus: boolean) => (
    <>
      <form
        class="signin-form"
        onSubmit={step(async (wrapper) => {
          const token = await wrapper.verifyTwoStep(enrolment?.factorId || factorId, code.trim());
          await finish(token);
        })}
      >
        {codeField('Code from the app', 6, focus)}
        <button class="button primary wide" disabled={busy || code.length !== 6}>
          {label}
        </button>
      </form>
      <button type="button" class="link-button" onClick={signOut}>
        {leaveLabel}
      </button>
    </>
  );

  function stageContent() {
    switch (stage) {
      case 'start':
        return (
          <>
            {googleBlock('Continue with Google')}
            <form
              class="signin-form"
              onSubmit={step(async (wrapper) =>
                handleStage(await wrapper.signInWithPassword(trimmedEmail, password), wrapper),
              )}
            >
              {emailField}
              <Field label="Password">
                <input
                  type="password"
                  autocomplete="current-password"
                  value={password}
                  onInput={(e) => setPassword(e.currentTarget.value)}
                />
              </Field>
              <button class="button primary wide" disabled={busy || !email.includes('@') || !password}>
                {busy ? 'Signing in' : 'Sign in'}
              </button>
            </form>
            <button
              type="button"
              class="link-button"
              onClick={() => {
                setStage('reset-email');
                setError('');
              }}
            >
              {selfSignup ? 'Forgot your password?' : 'First time here, or forgot your password?'}
            </button>
            {selfSignup && (
              <p class="signin-aside">
                New to ORVIK ONE?{' '}
                <button
                  type="button"
                  class="button"
                  onClick={() => {
                    setStage('create');
                    setError('');
                    setPassword('');
                    setAgain('');
                  }}
                >
                  Create an account
                </button>
              </p>
            )}
          </>
        );
      case 'create':
        return (
          <>
            {googleBlock('Sign up with Google')}
            <form
              class="signin-form"
              onSubmit={step(async (wrapper) => {
                const problem = passwordProblem(password, again, email);
                if (problem) throw new Error(problem);
                await wrapper.signUp(trimmedEmail, password);
                setNotice(`We sent a 6-digit code to ${trimmedEmail}. Enter it to confirm your email.`);
                setStage('create-code');
              })}
            >
              {emailField}
              {newPasswordFields('Password', false)}
              <button
                class="button primary wide"
                disabled={busy || !email.includes('@') || !!passwordProblem(password, again, email)}
              >
                Create account
              </button>
            </form>
            <button type="button" class="link-button" onClick={backToStart}>
              I already have an account
            </button>
          </>
        );
      case 'create-code':
        return emailCodeStage(
          async (wrapper) => {
            const result = await wrapper.verifySignUpCode(trimmedEmail, code.trim());
            setNotice('');
            await handleStage(result, wrapper);
          },
          'Confirm email',
          'Use a different email',
          'create',
        );
      case 'business':
        return (
          <>
            <p class="signin-line">You'll be its admin. Next, you choose a plan.</p>
            <form
              class="signin-form"
              onSubmit={step(async () => {
                const answer = await api.signUp(businessName.trim(), yourName.trim());
                setOrganization(answer.organization.id);
                window.location.hash = 'plan';
                onComplete();
              })}
            >
              <Field label="Business name">
                <input
                  maxLength={100}
                  ref={focusOnEntry}
                  placeholder="Kōwhai Physio"
                  value={businessName}
                  onInput={(e) => setBusinessName(e.currentTarget.value)}
                />
              </Field>
              <Field label="Your name (optional)">
                <input maxLength={80} autocomplete="name" value={yourName} onInput={(e) => setYourName(e.currentTarget.value)} />
              </Field>
              <button class="button primary wide" disabled={busy || businessName.trim().length < 2}>
                {busy ? 'Setting up your business' : 'Continue'}
              </button>
            </form>
            <button type="button" class="link-button" onClick={signOut}>
              Cancel and sign out
            </button>
          </>
        );
      case 'reset-email':
        return (
          <>
            <p class="signin-line">We'll email you a 6-digit code. Then you choose a password.</p>
            <form
              class="signin-form"
              onSubmit={step(async (wrapper) => {
                await wrapper.sendPasswordCode(trimmedEmail);
                setNotice(`If ${trimmedEmail} has access to ORVIK ONE, a 6-digit code is on its way. It works for a short time.`);
                setStage('reset-code');
              })}
            >
              {emailField}
              <button class="button primary wide" disabled={busy || !email.includes('@')}>
                Email me a code
              </button>
            </form>
            <button type="button" class="link-button" onClick={backToStart}>
              Back to sign in
            </button>
          </>
        );
      case 'reset-code':
        return emailCodeStage(
          async (wrapper) => {
            await wrapper.verifyPasswordCode(trimmedEmail, code.trim());
            setNotice('');
            setPassword('');
            setAgain('');
            setStage('new-password');
          },
          'Continue',
          'Send a new code',
          'reset-email',
        );
      case 'new-password':
        return (
          <form
            class="signin-form"
            onSubmit={step(async (wrapper) => {
              const problem = passwordProblem(password, again, email);
              if (problem) throw new Error(problem);
              await handleStage(await wrapper.setPassword(password), wrapper);
            })}
          >
            {newPasswordFields('New password', true)}
            <button class="button primary wide" disabled={busy || !!passwordProblem(password, again, email)}>
              Save password
            </button>
          </form>
        );
      case 'enroll':
        return enrolment ? (
          <>
            <ol class="enroll-steps">
              <li>Open an authenticator app on your phone (Google Authenticator, Microsoft Authenticator, 1Password).</li>
              <li>Scan this code with it.</li>
              <li>Enter the 6-digit code it shows.</li>
            </ol>
            <img class="enroll-qr" src={enrolment.qr} width={168} height={168} alt="QR code for your authenticator app" />
            <details class="enroll-key">
              <summary>Can't scan? Type this key instead</summary>
              <code>{enrolment.secret}</code>
            </details>
            {twoStepForm('Turn on and sign in', 'Cancel and sign out', false)}
          </>
        ) : null;
      case 'verify':
        return (
          <>
            <p class="signin-line">Enter the 6-digit code from your authenticator app.</p>
            {twoStepForm('Sign in', 'Use a different account', true)}
          </>
        );
      case 'choose':
        return (
          <>
            <p class="signin-line">Which business are you working in?</p>
            <div class="choice-list">
              {organizations.map((organization) => (
                <button
                  type="button"
                  class="choice"
                  key={organization.id}
                  onClick={() => {
                    setOrganization(organization.id);
                    onComplete();
                  }}
                >
                  <span>{organization.name}</span>
                  <small>{organization.role}</small>
                </button>
              ))}
            </div>
          </>
        );
      case 'no-access':
        return (
          <>
            <p class="signin-line">
              You are signed in, but have not been given access to a business in ORVIK ONE yet. Ask the business's admin
              to add you.
            </p>
            <button type="button" class="button wide" onClick={signOut}>
              Sign out
            </button>
          </>
        );
    }
  }

  return (
    <main class="signin">
      <div class="signin-brand">
        <BrandMark size={26} /> ORVIK ONE
      </div>
      <section class="signin-card" aria-labelledby={identity ? 'signin-title' : undefined}>
        {identity && <h1 id="signin-title">{stageTitles[stage]}</h1>}
        {error && (
          <p class="signin-error" role="alert">
            {error}
          </p>
        )}
        {notice && (
          <p class="signin-notice" role="status">
            {notice}
          </p>
        )}
        {identity && stageContent()}
        {!identity && !config.supabase && !config.development_sign_in && (
          <p class="signin-error" role="alert">
            No sign-in method is set up on this server.
          </p>
        )}
        {config.development_sign_in && stage === 'start' && (
          <DevelopmentSignIn
            accounts={devAccounts}
            busy={busy}
            name={devName}
            onName={setDevName}
            onAccount={(account) => devSignIn(() => api.devLogin(account.user_id, account.organization_id))}
            onNewBusiness={() => devSignIn(() => api.devSignUp(devName.trim(), 'Owner'))}
          />
        )}
      </section>
      {identity && !selfSignup && <p class="signin-footer">Only people an admin has given access can sign in.</p>}
    </main>
  );
}

function Field({ label, children }: { label: string; children: JSX.Element }) {
  return (
    <label class="field">
      <span>{label}</span>
      {children}
    </label>
  );
}

interface DevelopmentSignInProps {
  accounts: DevAccount[];
  busy: boolean;
  name: string;
  onName: (name: string) => void;
  onAccount: (account: DevAccount) => void;
  onNewBusiness: () => void;
}

function DevelopmentSignIn({ accounts, busy, name, onName, onAccount, onNewBusiness }: DevelopmentSignInProps) {
  return (
    <div class="dev-signin">
      <p class="signin-line">Development sign-in. Pick a demo account. Mock data only.</p>
      <div class="choice-list">
        {accounts.map((account) => (
          <button
            type="button"
            class="choice"
            key={`${account.user_id}/${account.organization_id}`}
            disabled={busy}
            onClick={() => onAccount(account)}
          >
            <span>{account.display_name}</span>
            <small>
              {account.organization_name}, {account.role}
            </small>
          </button>
        ))}
      </div>
      <form
        class="signin-form dev-new"
        aria-label="Or try it as a brand new business"
        onSubmit={(event) => {
          event.preventDefault();
          onNewBusiness();
        }}
      >
        <p class="signin-line">Or try it as a brand new business</p>
        <input
          aria-label="Business name"
          maxLength={100}
          placeholder="Kōwhai Plumbing"
          value={name}
          onInput={(e) => onName(e.currentTarget.value)}
        />
        <button class="button" disabled={busy || name.trim().length < 2}>
          Start as a new business
        </button>
      </form>
    </div>
  );
}
