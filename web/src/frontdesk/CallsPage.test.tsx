import { fireEvent, render, screen, within } from '@testing-library/preact';
import { describe, expect, it, vi } from 'vitest';
import { CallsPage, type CallsPageProps } from './CallsPage';
import type { Call } from './records';

const calls: Call[] = [
  {
    id: '1',
    source_timestamp: '2026-12-14T20:05:00Z',
    direction: 'inbound',
    external_id: '4411',
    contact_name: 'Aroha Ngata',
    need: 'A quote for a new roof',
    outcome: 'lead_captured',
    summary: 'Wants a price before Friday.',
    needs_follow_up: true,
    priority: { level: 'hot', reasons: ['Wants a quote', 'Deadline Friday', 'New customer'] },
  },
  {
    id: '2',
    source_timestamp: '2026-12-14T22:30:00Z',
    direction: 'outbound',
    external_id: '4412',
    contact_name: null,
    need: '',
    outcome: 'wrong_number',
    summary: 'Asked for someone else.',
    needs_follow_up: false,
    follow_up_reason: 'Wrong number.',
  },
];

function show(props: Partial<CallsPageProps> = {}) {
  const handlers = { onImport: vi.fn(), onDraft: vi.fn() };
  render(
    <CallsPage
      calls={calls}
      summary={{ total: 2, ready_to_draft: 1 }}
      brask={{ provider: 'brask', mode: 'live', last_synced_at: '2026-12-14T23:00:00Z' }}
      canOperate={true}
      busy={false}
      {...handlers}
      {...props}
    />,
  );
  return handlers;
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('the two actions', () => {
  it('run import and drafting', () => {
    const { onImport, onDraft } = show();
    fireEvent.click(button('Check for new calls'));
    fireEvent.click(button('Draft 1 follow-up'));
    expect([onImport.mock.calls.length, onDraft.mock.calls.length]).toEqual([1, 1]);
  });

  it.each([
    [{ canOperate: false }, true, true],
    [{ busy: true }, true, true],
    [{ summary: { total: 2, ready_to_draft: 0 } }, false, true],
    [{ summary: null }, false, true],
    [{}, false, false],
  ])('%o: import disabled %s, drafting disabled %s', (props, importOff, draftOff) => {
    show(props);
    expect(button('Check for new calls').disabled).toBe(importOff);
    expect((screen.getByRole('button', { name: /^Draft / }) as HTMLButtonElement).disabled).toBe(draftOff);
  });
});

describe('the table', () => {
  it('tells each call in plain words', () => {
    show();
    const rows = screen.getAllByRole('row').slice(1);
    expect(rows.map((row) => within(row).getAllByRole('cell').map((cell) => cell.textContent))).toEqual([
      [
        '15 Dec, 9:05 amThey called, call #4411',
        'Aroha NgataA quote for a new roof',
        'Left detailsWants a price before Friday.',
        'HotWants a quote. Deadline Friday',
      ],
      ['15 Dec, 11:30 amWe called, call #4412', 'Unknown caller', 'Wrong numberAsked for someone else.', 'No follow-upWrong number.'],
    ]);
    expect(screen.getByText('2 imported, last checked 15 Dec, 12:00 pm from your phone')).toBeTruthy();
    expect(screen.getByText('1 not drafted yet')).toBeTruthy();
  });

  it('switches between the tabs, each with its count', () => {
    show({ calls: [calls[1]] });
    const tabs = within(screen.getByRole('tablist', { name: 'Which calls' })).getAllByRole('tab');
    expect(tabs.map((tab) => [tab.textContent, tab.getAttribute('aria-selected')])).toEqual([
      ['All calls1', 'true'],
      ['Need a follow-up0', 'false'],
      ['No follow-up1', 'false'],
    ]);
    fireEvent.click(tabs[1]);
    expect(screen.getByText('Nothing in this view.')).toBeTruthy();
    fireEvent.click(tabs[2]);
    expect(screen.getAllByRole('row')).toHaveLength(2);
  });

  it('invites a practice call when there are no calls at all', () => {
    show({ calls: [], summary: { total: 0 }, brask: null });
    const empty = screen.getByRole('link', { name: 'Try a practice call' });
    expect(empty.getAttribute('href')).toBe('#practice');
    expect(empty.parentElement?.textContent).toBe(
      'No calls yet. Each call your receptionist answers shows up here by itself, with what to do next. ' +
        'Want to hear it first? Try a practice call.',
    );
    expect(screen.getByText('0 imported')).toBeTruthy();
  });
});

describe('the phone connection', () => {
  it.each([
    [{ provider: 'brask', mode: 'mock', last_sync_status: 'failed', last_sync_error: 'Timed out.' }, 'Last import failed: Timed out.'],
    [{ provider: 'brask', mode: 'mock', last_sync_status: 'failed', last_sync_error: '' }, null],
  ])('%o', (brask, alert) => {
    show({ brask, summary: { total: 12 } });
    expect(screen.queryByRole('alert')?.textContent ?? null).toBe(alert);
    expect(screen.getByText('12 imported from your phone (demo data)')).toBeTruthy();
  });
});
