import { useEffect, useState } from 'preact/hooks';
import settings from '../../../build-settings.json';
import { api } from '../api';
import { hostInvoke, isDesktopHost } from './host';
import { FEATURED_PLAN, planFeatures } from './planFeatures';
import { meterPercent } from './planMeter';
import {
  billingReturn,
  billingReturnNotice,
  mayChoose,
  paysOffline,
  planCase,
  type PlanOffer,
  type PlanState,
} from './planState';
import './plan.css';

export interface PlanScreenProps {
  isAdmin: boolean;
}

/** "setup", "portal", or the id of the plan whose checkout is opening. */
type Running = string | null;

const failureText = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** Opens a Stripe page: in the person's own browser from the desktop host, else in this window. */
async function openPaymentPage(url: string): Promise<'host' | 'window'> {
  if (isDesktopHost() && hostInvoke) {
    await hostInvoke('open_payment', { url });
    return 'host';
  }
  window.location.assign(url);
  return 'window';
}

/** The business's plan and call minutes; admins choose a plan or manage billing on Stripe's pages. */
export function PlanScreen({ isAdmin }: PlanScreenProps) {
  const [state, setState] = useState<PlanState | null>(null);
  const [error, setError] = useState('');
  const [notice, setNotice] = useState('');
  const [running, setRunning] = useState<Running>(null);

  async function load() {
    setError('');
    try {
      setState(await api.plan());
    } catch (failure) {
      setError(failureText(failure));
    }
  }

  useEffect(() => {
    const outcome = billingReturn(window.location.search);
    if (outcome) {
      // Consumed once, so that the console routes by the fragment again.
      history.replaceState(history.state, '', `${window.location.pathname}#plan`);
      setNotice(billingReturnNotice(outcome));
    }
    void load();
  }, []);

  async function setUp() {
    setRunning('setup');
    setError('');
    try {
      await api.setUpProduct('brask');
      setNotice("Your receptionist is set up. Choose a plan when you're ready for real calls.");
      await load();
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setRunning(null);
    }
  }

  async function openStripe(mark: string, address: () => Promise<{ url: string }>) {
    setRunning(mark);
    setError('');
    try {
      const { url } = await address();
      if ((await openPaymentPage(url)) === 'host') {
        setNotice('Stripe opened in your browser. When you\'re done, come back and press Check my plan.');
      }
    } catch (failure) {
      setError(failureText(failure));
    } finally {
      setRunning(null);
    }
  }

  return (
    <div class="plan-screen">
      <header class="title-row plan-title">
        <div>
          <h1>Your plan</h1>
          <p class="muted">
            One plan and one bill for your receptionist, your team and ORVIK ONE. Prices in NZD per month, plus GST.
          </p>
        </div>
        <div class="plan-actions">
          <button type="button" class="button" onClick={() => void load()}>
            Check my plan
          </button>
          {isAdmin && state?.manage && (
            <button
              type="button"
              class="button"
              disabled={running !== null}
              onClick={() => void openStripe('portal', api.billingPortal)}
            >
              Manage billing
            </button>
          )}
        </div>
      </header>

      {notice && (
        <p class="plan-notice" role="status">
          {notice}
        </p>
      )}
      {error && (
        <p class="error-line plan-error" role="alert">
          {error}
        </p>
      )}
      {!state && !error && <p class="muted">Loading your plan</p>}

      {state && (
        <>
          <NowPanel state={state} isAdmin={isAdmin} running={running} onSetUp={() => void setUp()} />
          {paysOffline(state) && (
            <p class="plan-offline">
              Online payment isn't switched on yet. Email{' '}
              <a href={`mailto:${settings.admin_email}`}>{settings.admin_email}</a> and we'll set up your plan.
            </p>
          )}
          <ul class="plan-cards">
            {(state.plans ?? []).map((offer) => (
              <PlanCard
                key={offer.id}
                offer={offer}
                current={!!state.active && state.plan === offer.id}
                opening={running === offer.id}
                enabled={mayChoose(state, isAdmin, running)}
                onChoose={() => void openStripe(offer.id, () => api.checkout(offer.id))}
              />
            ))}
          </ul>
          {!isAdmin && <p class="muted plan-rule">Only an admin can choose or change the plan.</p>}
          {isAdmin && state.active && <p class="muted plan-rule">To switch plans, use Manage billing.</p>}
        </>
      )}
    </div>
  );
}

interface NowPanelProps {
  state: PlanState;
  isAdmin: boolean;
  running: Running;
  onSetUp: () => void;
}

function NowPanel({ state, isAdmin, running, onSetUp }: NowPanelProps) {
  const shown = planCase(state);
  return (
    <section class="plan-now" aria-labelledby="plan-now-heading">
      <h2 id="plan-now-heading">Your plan now</h2>
      {shown === 'run_by_orvik' && (
        <p>
          <strong>Run by ORVIK.</strong> This business isn't billed.
        </p>
      )}
      {shown === 'active' && (
        <>
          <p>
            <strong>You're on {state.name}.</strong>{' '}
            <span class="figure">{state.used ?? 0}</span> of <span class="figure">{state.minutes ?? 0}</span> call
            minutes used this period.
          </p>
          <div
            class="plan-meter"
            role="meter"
            aria-label="Call minutes used this period"
            aria-valuemin={0}
            aria-valuemax={state.minutes ?? 0}
            aria-valuenow={state.used ?? 0}
          >
            <span style={{ width: `${meterPercent(state.used, state.minutes)}%` }} />
          </div>
        </>
      )}
      {shown === 'set_up_needed' && (
        <>
          <p>
            <strong>Set up your receptionist first.</strong> Your plan belongs to it. Setting up is free and takes a
            moment.
          </p>
          {isAdmin && (
            <button type="button" class="button primary" disabled={running !== null} onClick={onSetUp}>
              {running === 'setup' ? 'Setting up' : 'Set up my receptionist'}
            </button>
          )}
        </>
      )}
      {shown === 'no_plan' && (
        <p>
          <strong>No plan yet.</strong> You can set everything up now. Choose a plan to switch on real calls.
        </p>
      )}
    </section>
  );
}

interface PlanCardProps {
  offer: PlanOffer;
  current: boolean;
  opening: boolean;
  enabled: boolean;
  onChoose: () => void;
}

function PlanCard({ offer, current, opening, enabled, onChoose }: PlanCardProps) {
  const featured = offer.id === FEATURED_PLAN;
  return (
    <li
      class={`plan-card${featured ? ' featured' : ''}${current ? ' current' : ''}`}
      aria-current={current ? 'true' : undefined}
    >
      <h3>{offer.name}</h3>
      <p class="plan-price">
        <strong class="figure">${offer.price}</strong> NZD / month
      </p>
      <p class="plan-minutes">
        <span class="figure">{offer.minutes.toLocaleString()}</span> call minutes a month
      </p>
      <ul class="plan-features">
        {planFeatures(offer.id).map((line) => (
          <li key={line}>{line}</li>
        ))}
      </ul>
      {current ? (
        <span class="plan-badge">Your plan</span>
      ) : (
        <button type="button" class={featured ? 'button primary' : 'button'} disabled={!enabled} onClick={onChoose}>
          {opening ? 'Opening checkout' : `Choose ${offer.name}`}
        </button>
      )}
    </li>
  );
}
