import { useState } from 'preact/hooks';
import { formatDateTime } from '../shell/formats';
import { callOutcomeLabel } from '../shell/labels';
import { PriorityBadge } from '../shell/PriorityBadge';
import {
  callDirection,
  callsTabs,
  draftCaption,
  firstReasons,
  importedLine,
  importFailure,
  tabCalls,
  type CallsTab,
} from './callsView';
import type { Call, CallSummary, PhoneConnection } from './records';
import './calls.css';

export interface CallsPageProps {
  calls: Call[];
  /** The calls' summary; none until loaded. */
  summary: CallSummary | null;
  /** The receptionist's phone connection, when there is one. */
  brask: PhoneConnection | null;
  canOperate: boolean;
  busy: boolean;
  onImport: () => void;
  onDraft: () => void;
}

/** Every call the receptionist handled, what happens next, and the two front-desk actions. */
export function CallsPage({ calls, summary, brask, canOperate, busy, onImport, onDraft }: CallsPageProps) {
  const [tab, setTab] = useState<CallsTab>('all');
  const shown = tabCalls(calls, tab);
  const failure = importFailure(brask);
  const ready = summary?.ready_to_draft ?? 0;

  return (
    <div class="calls-page">
      <header class="title-row calls-title">
        <div>
          <h1>Calls</h1>
          <p class="muted">Every call your receptionist handled, in plain words, and what happens next.</p>
        </div>
        <div class="calls-actions">
          <button type="button" class="button" disabled={!canOperate || busy} onClick={onImport}>
            Check for new calls
          </button>
          <button type="button" class="button primary" disabled={!canOperate || busy || ready === 0} onClick={onDraft}>
            {draftCaption(summary?.ready_to_draft)}
          </button>
        </div>
      </header>

      {failure && (
        <p class="calls-alert" role="alert">
          {failure}
        </p>
      )}

      <div class="calls-tabs" role="tablist" aria-label="Which calls">
        {callsTabs.map(({ id, label }) => (
          <button
            type="button"
            role="tab"
            key={id}
            id={`calls-tab-${id}`}
            aria-selected={tab === id}
            aria-controls="calls-panel"
            class={tab === id ? 'calls-tab current' : 'calls-tab'}
            onClick={() => setTab(id)}
          >
            {label}
            <span class="tab-count figure">{tabCalls(calls, id).length}</span>
          </button>
        ))}
      </div>

      <section class="calls-panel" id="calls-panel" role="tabpanel" aria-labelledby={`calls-tab-${tab}`}>
        <div class="calls-toolbar">
          <span>{importedLine(summary, brask)}</span>
          {summary && <span class="muted">{`${ready} not drafted yet`}</span>}
        </div>
        {shown.length === 0 ? (
          <p class="calls-empty muted">
            {calls.length === 0 ? (
              <>
                No calls yet. Each call your receptionist answers shows up here by itself, with what to do next. Want
                to hear it first? <a href="#practice">Try a practice call</a>.
              </>
            ) : (
              'Nothing in this view.'
            )}
          </p>
        ) : (
          <table class="calls-table">
            <thead>
              <tr>
                <th scope="col">When</th>
                <th scope="col">Who</th>
                <th scope="col">What happened</th>
                <th scope="col">Next</th>
              </tr>
            </thead>
            <tbody>
              {shown.map((call) => (
                <CallRow key={call.id} call={call} />
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}

function CallRow({ call }: { call: Call }) {
  return (
    <tr>
      <td class="call-when">
        <span class="figure">{formatDateTime(call.source_timestamp)}</span>
        <span class="sub">{callDirection(call)}</span>
      </td>
      <td class="call-who">
        <strong>{call.contact_name ?? 'Unknown caller'}</strong>
        {call.need && <span class="sub">{call.need}</span>}
      </td>
      <td class="call-what">
        <span>{callOutcomeLabel(call.outcome)}</span>
        <span class="sub">{call.summary}</span>
      </td>
      <td class="call-next">
        {call.needs_follow_up ? (
          <>
            <PriorityBadge priority={call.priority} />
            <span class="sub">{firstReasons(call.priority)}</span>
          </>
        ) : (
          <>
            <span>No follow-up</span>
            <span class="sub">{call.follow_up_reason}</span>
          </>
        )}
      </td>
    </tr>
  );
}
