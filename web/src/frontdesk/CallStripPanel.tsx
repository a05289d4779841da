import { formatTime } from '../shell/formats';
import { callOutcomeLabel } from '../shell/labels';
import { CallChart, levelClass } from './CallChart';
import { stripHeading, stripMeta } from './callStrip';
import type { StripCall, TodaySummary } from './records';

const legend = [
  ['level-hot', 'Hot'],
  ['level-warm', 'Warm'],
  ['level-cold', 'Cold'],
  ['level-none', 'No follow-up needed'],
];

/** The day's calls: a chart over time with its legend, then the list. */
export function CallStripPanel({ today }: { today: Pick<TodaySummary, 'strip' | 'window'> }) {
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
