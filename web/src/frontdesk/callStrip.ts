const dayFormat = new Intl.DateTimeFormat('en-NZ', { weekday: 'long', day: 'numeric', month: 'long' });

export function stripHeading(isLatestDay: boolean): string {
  return isLatestDay ? 'The latest day of calls' : 'The last 24 hours of calls';
}

/** "5 calls, Tuesday, 15 December": how many and on which day the strip ends. */
export function stripMeta(count: number, end: string): string {
  return `${count} call${count === 1 ? '' : 's'}, ${dayFormat.format(new Date(end))}`;
}
