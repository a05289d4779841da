import { fireEvent, render, screen, waitFor, within } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import settings from '../../../build-settings.json';
import { PlanScreen } from './PlanScreen';
import type { PlanState } from './planState';

const host = vi.hoisted(() => ({ desktop: false, invoke: vi.fn<(command: string, args?: Record<string, unknown>) => Promise<unknown>>() }));
vi.mock('./host', () => ({
  isDesktopHost: () => host.desktop,
  hostInvoke: (command: string, args?: Record<string, unknown>) => host.invoke(command, args),
}));

const plans = [
  { id: 'starter', name: 'Starter', price: 49, minutes: 300 },
  { id: 'growth', name: 'Growth', price: 149, minutes: 1000 },
  { id: 'team', name: 'Team', price: 349, minutes: 3000 },
];
const noPlan: PlanState = { online: true, active: false, set_up_needed: false, manage: false, plans };
const checkoutUrl = 'https://checkout.stripe.com/c/pay/cs_test_1';

type Reply = [number, unknown];

/** A stand-in service keyed by "METHOD /path"; each key answers its replies in turn, the last one again. */
function serve(routes: Record<string, Reply[]>) {
  const fetch = vi.fn(async (address: string, init: RequestInit) => {
    const key = `${init.method ?? 'GET'} ${new URL(address).pathname}`;
    const replies = routes[key];
    if (!replies) throw new Error(`unexpected ${key}`);
    const [status, body] = replies.length > 1 ? replies.shift()! : replies[0];
    return new Response(JSON.stringify(body), { status });
  });
  vi.stubGlobal('fetch', fetch);
  return (key: string) => fetch.mock.calls.filter(([address, init]) => `${init.method ?? 'GET'} ${new URL(address).pathname}` === key).length;
}

const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
const chooseButtons = () => screen.getAllByRole('button', { name: /^Choose / }) as HTMLButtonElement[];

beforeEach(() => {
  host.desktop = false;
  host.invoke.mockReset();
  history.replaceState(null, '', '/');
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('who may choose', () => {
  it('an operator sees every Choose button disabled and who may use them', async () => {
    serve({ 'GET /v1/billing': [[200, noPlan]] });
    render(<PlanScreen isAdmin={false} />);
    await screen.findByText('No plan yet.');
    expect(chooseButtons().map((b) => b.disabled)).toEqual([true, true, true]);
    expect(screen.getByText('Only an admin can choose or change the plan.')).toBeTruthy();
    expect(screen.queryByRole('button', { name: 'Manage billing' })).toBeNull();
  });

  it.each([
    ['online payment is on', noPlan, [false, false, false]],
    ['online payment is off', { ...noPlan, online: false }, [true, true, true]],
    ['the receptionist is not set up', { ...noPlan, set_up_needed: true }, [true, true, true]],
  ])('an admin when %s', async (_, state, disabled) => {
    serve({ 'GET /v1/billing': [[200, state]] });
    render(<PlanScreen isAdmin={true} />);
    await screen.findByRole('heading', { name: 'Starter' });
    expect(chooseButtons().map((b) => b.disabled)).toEqual(disabled);
  });

  it('features the growth plan with the primary button', async () => {
    serve({ 'GET /v1/billing': [[200, noPlan]] });
    render(<PlanScreen isAdmin={true} />);
    await screen.findByRole('heading', { name: 'Growth' });
    expect(chooseButtons().map((b) => b.classList.contains('primary'))).toEqual([false, true, false]);
    const growth = screen.getByRole('heading', { name: 'Growth' }).closest('li');
    expect(growth?.classList.contains('featured')).toBe(true);
    expect(within(growth!).getByText('Connects to your other apps (through Zapier or Make)')).toBeTruthy();
    expect(growth?.textContent).toContain('$149 NZD / month');
    expect(growth?.textContent).toContain('1,000 call minutes a month');
  });
});

describe('the panel of the plan now', () => {
  it('shows an active plan with its meter and sends the admin to billing', async () => {
    const uses = serve({
      'GET /v1/billing': [[200, { ...noPlan, active: true, plan: 'growth', name: 'Growth', used: 300, minutes: 1000, manage: true }]],
      'POST /v1/billing/portal': [[200, { url: 'https://billing.stripe.com/p/session/1' }]],
    });
    const assign = vi.spyOn(window.location, 'assign').mockImplementation(() => undefined);
    render(<PlanScreen isAdmin={true} />);
    await screen.findByText("You're on Growth.");
    expect(screen.getByText("You're on Growth.").parentElement?.textContent).toBe(
      "You're on Growth. 300 of 1000 call minutes used this period.",
    );
    const meter = screen.getByRole('meter') as HTMLElement;
    expect((meter.firstElementChild as HTMLElement).style.width).toBe('30%');
    const growth = screen.getByRole('heading', { name: 'Growth' }).closest('li');
    expect(within(growth!).getByText('Your plan')).toBeTruthy();
    expect(growth?.getAttribute('aria-current')).toBe('true');
    expect(chooseButtons().map((b) => [b.textContent, b.disabled])).toEqual([
      ['Choose Starter', true],
      ['Choose Team', true],
    ]);
    expect(screen.getByText('To switch plans, use Manage billing.')).toBeTruthy();
    fireEvent.click(button('Manage billing'));
    await waitFor(() => expect(assign).toHaveBeenCalledWith('https://billing.stripe.com/p/session/1'));
    expect(uses('POST /v1/billing/portal')).toBe(1);
  });

  it.each([
    [{ run_by_orvik: true, active: true }, "Run by ORVIK. This business isn't billed."],
    [{ set_up_needed: true }, 'Set up your receptionist first. Your plan belongs to it. Setting up is free and takes a moment.'],
    [{}, 'No plan yet. You can set everything up now. Choose a plan to switch on real calls.'],
  ])('%o', async (fields, sentence) => {
    serve({ 'GET /v1/billing': [[200, { ...noPlan, ...fields }]] });
    render(<PlanScreen isAdmin={false} />);
    const panel = await screen.findByRole('region', { name: 'Your plan now' });
    expect(panel.querySelector('p')?.textContent).toBe(sentence);
    expect(screen.queryByRole('button', { name: 'Set up my receptionist' })).toBeNull();
  });

  it('asks a business that cannot pay online to email the operator', async () => {
    serve({ 'GET /v1/billing': [[200, { ...noPlan, online: false }]] });
    render(<PlanScreen isAdmin={true} />);
    const link = await screen.findByRole('link', { name: settings.admin_email });
    expect(link.getAttribute('href')).toBe(`mailto:${settings.admin_email}`);
    expect(link.parentElement?.textContent).toBe(
      `Online payment isn't switched on yet. Email ${settings.admin_email} and we'll set up your plan.`,
    );
  });
});

describe('setting up the receptionist', () => {
  it('sets it up, says so and loads the plan again', async () => {
    const uses = serve({
      'GET /v1/billing': [[200, { ...noPlan, set_up_needed: true }], [200, noPlan]],
      'POST /v1/products/brask/setup': [[200, {}]],
    });
    render(<PlanScreen isAdmin={true} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Set up my receptionist' }));
    expect(button('Setting up').disabled).toBe(true);
    await screen.findByText('No plan yet.');
    expect(screen.getByRole('status').textContent).toBe(
      "Your receptionist is set up. Choose a plan when you're ready for real calls.",
    );
    expect([uses('POST /v1/products/brask/setup'), uses('GET /v1/billing')]).toEqual([1, 2]);
  });
});

describe('opening checkout', () => {
  it('sends a browser window to Stripe', async () => {
    serve({ 'GET /v1/billing': [[200, noPlan]], 'POST /v1/billing/checkout': [[200, { url: checkoutUrl }]] });
    const assign = vi.spyOn(window.location, 'assign').mockImplementation(() => undefined);
    render(<PlanScreen isAdmin={true} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Choose Growth' }));
    expect(button('Opening checkout').disabled).toBe(true);
    await waitFor(() => expect(assign).toHaveBeenCalledWith(checkoutUrl));
    expect(host.invoke).not.toHaveBeenCalled();
  });

  it('asks the desktop host to open Stripe in the browser', async () => {
    host.desktop = true;
    host.invoke.mockResolvedValue(null);
    serve({ 'GET /v1/billing': [[200, noPlan]], 'POST /v1/billing/checkout': [[200, { url: checkoutUrl }]] });
    const assign = vi.spyOn(window.location, 'assign').mockImplementation(() => undefined);
    render(<PlanScreen isAdmin={true} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Choose Team' }));
    await screen.findByText('Stripe opened in your browser. When you\'re done, come back and press Check my plan.');
    expect(host.invoke).toHaveBeenCalledWith('open_payment', { url: checkoutUrl });
    expect(assign).not.toHaveBeenCalled();
    expect(button('Choose Team').disabled).toBe(false);
  });

  it.each([
    ['the host refuses the address', [200, { url: checkoutUrl }], 'That payment address is not allowed.'],
    ['the service refuses', [409, { message: 'Finish setting up first.' }], 'Finish setting up first.'],
  ] as Array<[string, Reply, string]>)('shows the error when %s', async (_, reply, text) => {
    host.desktop = true;
    host.invoke.mockRejectedValue(new Error('That payment address is not allowed.'));
    serve({ 'GET /v1/billing': [[200, noPlan]], 'POST /v1/billing/checkout': [reply] });
    render(<PlanScreen isAdmin={true} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Choose Starter' }));
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    expect(screen.getByText('No plan yet.')).toBeTruthy();
    expect(button('Choose Starter').disabled).toBe(false);
  });
});

describe('coming back from Stripe', () => {
  it.each([
    ['cancelled', 'Checkout was cancelled. Nothing was charged.'],
    ['done', 'Thanks. Your plan is being switched on; it can take a minute to show here.'],
  ])('billing=%s says so and cleans the address', async (outcome, notice) => {
    history.replaceState(null, '', `/console/?billing=${outcome}&x=1#today`);
    serve({ 'GET /v1/billing': [[200, noPlan]] });
    render(<PlanScreen isAdmin={true} />);
    expect((await screen.findByRole('status')).textContent).toBe(notice);
    expect(`${window.location.pathname}${window.location.search}${window.location.hash}`).toBe('/console/#plan');
  });

  it('leaves an address without a billing outcome alone', async () => {
    history.replaceState(null, '', '/?billing=maybe#settings');
    serve({ 'GET /v1/billing': [[200, noPlan]] });
    render(<PlanScreen isAdmin={true} />);
    await screen.findByText('No plan yet.');
    expect(window.location.search).toBe('?billing=maybe');
    expect(screen.queryByRole('status')).toBeNull();
  });
});

describe('loading', () => {
  it('shows a failed load in the error line and tries again on Check my plan', async () => {
    const uses = serve({ 'GET /v1/billing': [[503, { message: 'Billing is resting.' }], [200, noPlan]] });
    render(<PlanScreen isAdmin={true} />);
    expect(screen.getByText('Loading your plan')).toBeTruthy();
    expect((await screen.findByRole('alert')).textContent).toBe('Billing is resting.');
    expect(screen.queryByRole('region', { name: 'Your plan now' })).toBeNull();
    expect(screen.queryByText('Loading your plan')).toBeNull();
    fireEvent.click(button('Check my plan'));
    await screen.findByText('No plan yet.');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(uses('GET /v1/billing')).toBe(2);
  });
});
