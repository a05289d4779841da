import type { ImportReport } from '../api/types';
import { countPhrase } from '../shell/formats';

/** What an import of calls did, ending with the promise that nothing left the business. */
export function importSummary(report: ImportReport): string {
  const pieces = [`Imported ${report.imported ?? 0} new`, `updated ${report.updated ?? 0}`];
  const inProgress = report.in_progress ?? 0;
  const practice = report.skipped_practice ?? 0;
  const abandoned = report.abandoned ?? 0;
  if (inProgress > 0) pieces.push(`${inProgress} still in progress (picked up next time)`);
  if (practice > 0) pieces.push(`${countPhrase(practice, 'practice call')} left out`);
  if (abandoned > 0) pieces.push(`${countPhrase(abandoned, 'unfinished call')} left out`);
  if (report.more_to_fetch) pieces.push('there are more: press Check for new calls again');
  return `${pieces.join(', ')}. Read only: nothing was sent anywhere.`;
}
