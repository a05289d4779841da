import type { ComponentChildren } from 'preact';
import { formatTime } from '../shell/formats';
import { Icon } from '../shell/Icon';
import { callOutcomeLabel } from '../shell/labels';
import { PriorityBadge } from '../shell/PriorityBadge';
import { AskBox } from './AskBox';
import { CallChart, levelClass } from './CallChart';
import { stripHeading, stripMeta } from './callStrip';
import { heroLine } from './heroLine';
import { pipelineBars } from './pipeline';
import { queueDetail } from './queueDetail';
import type { StripCall, TodaySummary } from './records';
import { teamRows } from './teamRows';
import './today.css';

export interface TodayScreenProps {
  /** The set-up panel, shown below the title row. */
  setup?: ComponentChildren;
  today: TodaySummary;
  canOperate: boolean;
  busy: boolean;
  /** Called with the next action's target ("review", "draft", "practice", or any other for an import). */
  onNext: (target: string) => void;
  onOpenApproval: (approvalId: string) => void;
  onAsk: (question: string) => void;
}

const legend = [
  ['level-hot', 'Hot'],
  ['level-warm', 'Warm'],
  ['level-cold', 'Cold'],
  ['level-none', 'No follow-up needed'],
];

/** The home page: the day in a sentence, the next thing to do, the calls, the team and the queue. */
export function TodayScreen({ setup, today, canOperate, busy, onNext, onOpenApproval, onAsk }: TodayScreenProps) {
  const { target, label } = today.next_action;
  const bars = pipelineBars(today.pipeline);
  return (
    <div class="today">
      <header class="today-title">
        <div>
          <h1>Today</h1>
          <p class="hero">{heroLine(today.pipeline)}</p>
          <p class="finding muted">{today.finding}</p>
        </div>
        <button
          type="button"
          class="button primary next-action"
          disabled={busy || (!canOperate && target !== 'review')}
          onClick={() => onNext(target)}
        >
          {label}
        </button>
      </header>

      {setup}

      <AskBox onAsk={onAsk} />

      {today.attention.length > 0 && (
        <section class="panel attention" aria-labelledby="attention-heading">
          <h2 id="attention-heading">Needs attention</h2>
          <ul>
            {today.attention.map((item, i) => (
              <li key={i}>
                <span class="attention-dot" aria-hidden="true" />
                {item.text}
              </li>
            ))}
          </ul>
        </section>
      )}

      {bars.length > 0 && (
        <section class="panel pipeline" aria-labelledby="pipeline-heading">
          <h2 id="pipeline-heading">From calls to follow-ups</h2>
          <ol>
            {bars.map((bar) => (
              <li key={bar.stage} class={bar.highlighted ? 'highlighted' : undefined}>
                <span class="stage-label">{bar.label}</span>
                <span class="stage-count figure">{bar.count}</span>
                <span class="stage-bar" aria-hidden="true">
                  <span style={{ width: `${bar.percent}%` }} />
                </span>
              </li>
            ))}
          </ol>
        </section>
      )}

      <div class="today-grid">
        <CallStripPanel today={today} />
        <div class="today-side">
          <TeamPanel today={today} />
          <WaitingPanel today={today} onNext={onNext} onOpenApproval={onOpenApproval} />
        </div>
      </div>
    </div>
  );
}

function CallStripPanel({ today }: { today: TodaySummary }) {
  return (
    <section class="panel strip" aria-labelledby="strip-heading">
      <div class="panel-head">
        <h2 id="strip-heading">{stripHeading(today.window.is_latest_day)}</h2>
        <span class="muted">{stripMeta(today.strip.length, today.window.end)}</span>
      </div>
      {today.strip.length === 0 ? (
        <p class="empty muted">No calls yet today. Each one shows up here as your receptionist takes it.</p>
      ) : (
        <>
          <CallChart strip={today.strip} window={today.window} />
          <ul class="chart-legend">
            {legend.map(([level, name]) => (
              <li key={level}>
                <span class={`legend-swatch ${level}`} aria-hidden="true" />
                {name}
              </li>
            ))}
          </ul>
          <ul class="call-list">
            {today.strip.map((call) => (
              <CallRow key={call.id} call={call} />
            ))}
          </ul>
        </>
      )}
    </section>
  );
}

function CallRow({ call }: { call: StripCall }) {
  return (
    <li>
      <span class={`legend-swatch ${levelClass(call.level)}`} aria-hidden="true" />
      <span class="strip-time figure">{formatTime(call.at)}</span>
      <span class="strip-who">{call.contact ?? 'Unknown caller'}</span>
      <span class="strip-outcome muted">{callOutcomeLabel(call.outcome)}</span>
    </li>
  );
}

function TeamPanel({ today }: { today: TodaySummary }) {
  return (
    <section class="panel team" aria-labelledby="team-heading">
      <h2 id="team-heading">Your team</h2>
      <ul>
        {teamRows(today).map((row) => (
          <li key={row.name}>
            <span class="team-icon">
              <Icon name={row.icon} size={18} />
            </span>
            <span class="team-who">
              <strong>{row.name}</strong>
              <span class="muted">{row.role}</span>
            </span>
            <span class={row.emphasised ? 'team-status emphasised' : 'team-status muted'}>{row.status}</span>
          </li>
        ))}
      </ul>
    </section>
  );
}

function WaitingPanel({
  today,
  onNext,
  onOpenApproval,
}: Pick<TodayScreenProps, 'today' | 'onNext' | 'onOpenApproval'>) {
  return (
    <section class="panel waiting" aria-labelledby="waiting-heading">
      <div class="panel-head">
        <h2 id="waiting-heading">Waiting for you</h2>
        <span class="count-pill figure">{today.queue_total}</span>
      </div>
      {today.queue.length === 0 ? (
        <p class="empty muted">Nothing waiting. Drafts appear here when your team has written them.</p>
      ) : (
        <ul>
          {today.queue.slice(0, 4).map((entry) => (
            <li key={entry.approval_id}>
              <span class="waiting-who">
                <button type="button" class="link-button" onClick={() => onOpenApproval(entry.approval_id)}>
                  {entry.contact}
                </button>
                <span class="muted">{queueDetail(entry)}</span>
              </span>
              <PriorityBadge priority={entry.priority} />
            </li>
          ))}
        </ul>
      )}
      {today.queue_total > 0 && (
        <div class="panel-foot">
          <span class="muted">Hottest first</span>
          <button type="button" class="button" onClick={() => onNext('review')}>
            Open the queue
          </button>
        </div>
      )}
    </section>
  );
}
