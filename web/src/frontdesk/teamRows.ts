import { countPhrase, formatTime } from '../shell/formats';
import type { IconName } from '../shell/Icon';
import { stageCount } from './pipeline';
import type { TodaySummary } from './records';

export interface TeamRow {
  name: string;
  role: string;
  icon: IconName;
  status: string;
  emphasised: boolean;
}

/** The front desk, the follow-up writer and the person, each with what they are up to today. */
export function teamRows(today: Pick<TodaySummary, 'pipeline' | 'strip'>): TeamRow[] {
  const calls = stageCount(today.pipeline, 'calls');
  const waiting = stageCount(today.pipeline, 'waiting');
  const last = today.strip.at(-1);
  const frontDesk =
    calls === 0
      ? 'Waiting for the first call'
      : `${countPhrase(calls, 'call')}${last ? `, last at ${formatTime(last.at)}` : ''}`;
  return [
    { name: 'Front desk', role: 'Receptionist', icon: 'brask', status: frontDesk, emphasised: false },
    {
      name: 'Follow-up writer',
      role: 'Your team',
      icon: 'zanter',
      status: `${countPhrase(stageCount(today.pipeline, 'drafted'), 'follow-up')} drafted`,
      emphasised: false,
    },
    {
      name: 'You',
      role: 'Approvals',
      icon: 'review',
      status: waiting > 0 ? `${waiting} waiting for your OK` : 'Nothing waiting',
      emphasised: waiting > 0,
    },
  ];
}
