import { act, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { TodaySummary } from './records';
import { SetupPanel } from './SetupPanel';
import { TodayScreen, type TodayScreenProps } from './TodayScreen';

const at = (clock: string) => `2026-12-15T${clock}+13:00`;
const stages = (counts: Record<string, number>) =>
  Object.entries(counts).map(([stage, count]) => ({ stage, label: `Stage ${stage}`, count }));

function summary(fields: Partial<TodaySummary> = {}): TodaySummary {
  return {
    window: { start: at('00:00:00'), end: at('17:30:00'), is_latest_day: false },
    strip: [
      { id: 'c1', at: at('09:05:00'), contact: 'Aroha Ngata', outcome: 'booked', level: 'hot' },
      { id: 'c2', at: at('11:40:00'), contact: null, outcome: 'wrong_number', level: null },
    ],
    pipeline: stages({ calls: 2, needs: 1, waiting: 1, drafted: 1 }),
    finding: 'Aroha wants a quote before Friday.',
    next_action: { target: 'review', label: 'Review 1 draft' },
    attention: [],
    queue: [],
    queue_total: 0,
    ...fields,
  };
}

function show(props: Partial<TodayScreenProps> = {}) {
  const handlers = { onNext: vi.fn(), onOpenApproval: vi.fn(), onAsk: vi.fn() };
  render(<TodayScreen today={summary()} canOperate={true} busy={false} {...handlers} {...props} />);
  return handlers;
}

afterEach(() => vi.unstubAllGlobals());

describe('the next action', () => {
  it.each([
    ['review', true, false, false],
    ['review', false, false, false],
    ['draft', true, false, false],
    ['draft', false, false, true],
    ['import', false, false, true],
    ['practice', false, false, true],
    ['review', true, true, true],
    ['draft', true, true, true],
  ])('target %s, may operate %s, busy %s: disabled %s', (target, canOperate, busy, disabled) => {
    const { onNext } = show({ today: summary({ next_action: { target, label: 'Do it' } }), canOperate, busy });
    const button = screen.getByRole('button', { name: 'Do it' }) as HTMLButtonElement;
    expect(button.disabled).toBe(disabled);
    fireEvent.click(button);
    expect(onNext.mock.calls).toEqual(disabled ? [] : [[target]]);
  });
});

describe('a day without calls', () => {
  it('invites the first call, hides the pipeline and says the front desk is waiting', () => {
    show({ today: summary({ strip: [], pipeline: stages({ calls: 0, needs: 0, waiting: 0, drafted: 0 }) }) });
    expect(screen.getByText('Ready for your first call.')).toBeTruthy();
    expect(screen.getByText('No calls yet today. Each one shows up here as your receptionist takes it.')).toBeTruthy();
    expect(screen.getByText('Waiting for the first call')).toBeTruthy();
    expect(screen.queryByRole('heading', { name: 'From calls to follow-ups' })).toBeNull();
    expect(screen.queryByRole('img')).toBeNull();
    expect(screen.getByText('Nothing waiting. Drafts appear here when your team has written them.')).toBeTruthy();
  });
});

describe('a day with calls', () => {
  it('tells the day, draws the chart and lists the calls as text', () => {
    show({
      today: summary({
        attention: [{ kind: 'sync', text: '<b>Phone import</b> is behind.' }],
        strip: [{ id: 'c1', at: at('09:05:00'), contact: '<img src=x>', outcome: 'booked', level: 'hot' }],
      }),
    });
    expect(screen.getByText('2 calls. 1 waiting for you.')).toBeTruthy();
    expect(screen.getByText('Aroha wants a quote before Friday.')).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'The last 24 hours of calls' })).toBeTruthy();
    expect(screen.getByText('1 call, Tuesday, 15 December')).toBeTruthy();
    expect(screen.getByRole('img', { name: '1 calls between 12:00 am and 5:30 pm' })).toBeTruthy();
    expect(screen.getByText('<img src=x>')).toBeTruthy();
    expect(document.querySelector('img')).toBeNull();
    expect(screen.getByText('<b>Phone import</b> is behind.')).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Needs attention' })).toBeTruthy();
    expect(screen.getByText('2 calls, last at 9:05 am')).toBeTruthy();
    expect(screen.getByText('1 waiting for your OK')).toBeTruthy();
  });

  it('highlights only the waiting stage of the pipeline', () => {
    show();
    const items = screen.getByRole('heading', { name: 'From calls to follow-ups' }).parentElement?.querySelectorAll('li');
    expect(Array.from(items ?? []).map((item) => [item.textContent, item.classList.contains('highlighted')])).toEqual([
      ['Stage calls2', false],
      ['Stage needs1', false],
      ['Stage waiting1', true],
      ['Stage drafted1', false],
    ]);
  });

  it('redraws the chart at the width its container reports', () => {
    let report: ResizeObserverCallback = () => undefined;
    vi.stubGlobal(
      'ResizeObserver',
      class {
        constructor(callback: ResizeObserverCallback) {
          report = callback;
        }
        observe() {}
        disconnect() {}
      },
    );
    show();
    const chart = screen.getByRole('img');
    expect(chart.getAttribute('width')).toBe('760');
    expect(chart.querySelectorAll('text')).toHaveLength(5);
    act(() => report([{ contentRect: { width: 400 } } as ResizeObserverEntry], {} as ResizeObserver));
    expect(chart.getAttribute('width')).toBe('400');
    expect(chart.querySelectorAll('text')).toHaveLength(3);
    act(() => report([{ contentRect: { width: 120 } } as ResizeObserverEntry], {} as ResizeObserver));
    expect(chart.getAttribute('width')).toBe('280');
  });
});

describe('Waiting for you', () => {
  const queue = Array.from({ length: 6 }, (_, i) => ({
    approval_id: `a${i}`,
    contact: `Caller ${i}`,
    priority: { level: 'warm', reasons: [`Reason ${i}`, 'Second reason'] },
    waiting_hours: 3,
  }));

  it('shows the first four of the queue, the total and the way into it', () => {
    const { onNext, onOpenApproval } = show({ today: summary({ queue, queue_total: 9 }) });
    const panel = screen.getByRole('heading', { name: 'Waiting for you' }).closest('section');
    expect(panel?.querySelector('.count-pill')?.textContent).toBe('9');
    expect(screen.getAllByRole('button', { name: /^Caller / })).toHaveLength(4);
    expect(screen.getByText('Reason 0, waiting 3 h')).toBeTruthy();
    expect(screen.getByText('Hottest first')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Caller 2' }));
    expect(onOpenApproval).toHaveBeenCalledWith('a2');
    fireEvent.click(screen.getByRole('button', { name: 'Open the queue' }));
    expect(onNext).toHaveBeenCalledWith('review');
  });

  it('has no footer when nothing waits', () => {
    show();
    expect(screen.queryByRole('button', { name: 'Open the queue' })).toBeNull();
  });
});

describe('the ask box', () => {
  it('sends the trimmed question and never one of spaces only', () => {
    const { onAsk } = show();
    const field = screen.getByRole('textbox', { name: 'Ask ORVIK a question' }) as HTMLInputElement;
    const send = screen.getByRole('button', { name: 'Ask' }) as HTMLButtonElement;
    fireEvent.input(field, { target: { value: '    ' } });
    expect(send.disabled).toBe(true);
    fireEvent.submit(screen.getByRole('form', { name: 'Ask ORVIK' }));
    expect(onAsk).not.toHaveBeenCalled();
    fireEvent.input(field, { target: { value: '  Who rang twice?  ' } });
    expect(send.disabled).toBe(false);
    fireEvent.click(send);
    expect(onAsk).toHaveBeenCalledWith('Who rang twice?');
    expect(field.maxLength).toBe(1000);
  });

  it('sends a suggestion at once, whatever the field holds', () => {
    const { onAsk } = show();
    fireEvent.input(screen.getByRole('textbox'), { target: { value: 'something else' } });
    fireEvent.click(screen.getByRole('button', { name: 'Is anything wrong?' }));
    expect(onAsk.mock.calls).toEqual([['Is anything wrong?']]);
    expect(
      ['Who should I call first?', 'Is anything wrong?', 'What happened recently?'].map((text) =>
        screen.getByRole('button', { name: text }),
      ),
    ).toHaveLength(3);
  });
});

describe('the set-up panel', () => {
  const steps = [
    { id: 'business', title: 'Your business', detail: 'Name and hours', screen: 'settings', done: true },
    { id: 'phone', title: 'Your phone number', detail: 'Choose where calls come in', screen: 'brask', done: false },
    { id: 'plan', title: 'Choose a plan', detail: 'When you are ready', screen: 'plan', done: false },
  ];

  function stubOnboarding(status: number, body: unknown) {
    const fetch = vi.fn(async () => new Response(JSON.stringify(body), { status }));
    vi.stubGlobal('fetch', fetch);
    return fetch;
  }

  it('shows progress, the next step and every step', async () => {
    const fetch = stubOnboarding(200, { done: 1, total: 3, next: 'phone', steps });
    show({ setup: <SetupPanel /> });
    const bar = await screen.findByRole('progressbar', { name: 'Set-up progress' });
    expect([bar.getAttribute('aria-valuenow'), bar.getAttribute('aria-valuemax')]).toEqual(['1', '3']);
    expect((bar.firstElementChild as HTMLElement).style.width).toBe('33%');
    expect(screen.getByRole('heading', { name: 'Get set up' }).parentElement?.textContent).toContain('1 of 3 done');
    expect(screen.getByRole('link', { name: 'Start' }).getAttribute('href')).toBe('#brask');
    const done = document.querySelector('.setup-steps li.done');
    expect(done?.textContent).toBe('✓Done: Your business');
    expect(done?.querySelector('[aria-hidden="true"]')?.textContent).toBe('✓');
    expect(screen.getByRole('link', { name: 'Your phone number' }).getAttribute('aria-current')).toBe('step');
    expect(screen.getByRole('link', { name: 'Choose a plan' }).getAttribute('href')).toBe('#plan');
    expect(screen.queryByRole('link', { name: 'Your business' })).toBeNull();
    expect(screen.getByText('About ten minutes in all. Nothing is sent or charged while you set up.')).toBeTruthy();
    expect(fetch).toHaveBeenCalledTimes(1);
  });

  it('leaves out only the Next block when the next step is not in the list', async () => {
    stubOnboarding(200, { done: 1, total: 3, next: 'gone', steps });
    show({ setup: <SetupPanel /> });
    await screen.findByRole('progressbar');
    expect(screen.queryByRole('link', { name: 'Start' })).toBeNull();
    expect(screen.queryByText('Next')).toBeNull();
  });

  it.each([
    ['every step is done', 200, { done: 3, total: 3, next: null, steps }],
    ['the load fails', 500, { message: 'Broken.' }],
  ])('is not shown when %s', async (_, status, body) => {
    const fetch = stubOnboarding(status, body);
    show({ setup: <SetupPanel /> });
    await waitFor(() => expect(fetch).toHaveBeenCalled());
    await act(async () => undefined);
    expect(screen.queryByRole('heading', { name: 'Get set up' })).toBeNull();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
