import type { ComponentChildren } from 'preact';
import { AskBox } from './AskBox';
import { CallStripPanel } from './CallStripPanel';
import { heroLine } from './heroLine';
import { pipelineBars } from './pipeline';
import type { TodaySummary } from './records';
import { TeamPanel } from './TeamPanel';
import { WaitingPanel } from './WaitingPanel';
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

/** The home page: the day in a sentence, the next thing to do, the calls, the team and the queue. */
export function TodayScreen({ setup, today, canOperate, busy, onNext, onOpenApproval, onAsk }: TodayScreenProps) {
  const { target, label } = today.next_action;
  const bars = pipelineBars(today.pipeline);
  return (
    <div class="today">
      <header class="title-row today-title">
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
