import { Icon } from '../shell/Icon';
import type { TodaySummary } from './records';
import { teamRows } from './teamRows';

/** The front desk, the follow-up writer and the person, each with a status line. */
export function TeamPanel({ today }: { today: Pick<TodaySummary, 'pipeline' | 'strip'> }) {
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
