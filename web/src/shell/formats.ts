/** Dates, times, waiting times, counts and money as the console writes them (en-NZ). */

const timeFormat = new Intl.DateTimeFormat('en-NZ', { hour: 'numeric', minute: '2-digit' });
const dateTimeFormat = new Intl.DateTimeFormat('en-NZ', {
  day: 'numeric',
  month: 'short',
  hour: 'numeric',
  minute: '2-digit',
});
const moneyFormat = new Intl.NumberFormat('en-NZ', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** The local time of day of an ISO timestamp, such as "9:05 am". */
export function formatTime(timestamp: string): string {
  return timeFormat.format(new Date(timestamp));
}

/** The local date and time of an ISO timestamp, without year or weekday, such as "3 Dec, 9:05 am". */
export function formatDateTime(timestamp: string): string {
  return dateTimeFormat.format(new Date(timestamp));
}

/** How long something has waited, in words: "under an hour", "5 h", "3 days". */
export function formatWaiting(hours: number): string {
  if (hours < 1) return 'under an hour';
  if (hours < 48) return `${Math.floor(hours)} h`;
  return `${Math.floor(hours / 24)} days`;
}

/** A number and a noun that agrees with it: "0 calls", "1 call", "3 follow-ups". */
export function countPhrase(count: number, singular: string, plural = `${singular}s`): string {
  return `${count} ${count === 1 ? singular : plural}`;
}

/** Cents as dollars the en-NZ way, such as "$1,234.50". */
export function moneyText(cents: number): string {
  return `$${moneyFormat.format(cents / 100)}`;
}
