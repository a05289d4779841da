/** The sentence for a status when the service gave none of its own. */
export function serviceMessage(status: number): string {
  if (status === 0) return "ORVIK ONE can't be reached right now. Check your internet connection, then try again.";
  if (status === 401) return 'Your sign-in has ended. Sign in again to carry on.';
  if (status === 403) return "You don't have access to that. Ask your business's admin if you need it.";
  if (status === 404) return "That couldn't be found. It may have been removed: refresh the page and try again.";
  if (status === 409) return 'That changed while you were looking at it. Refresh the page and try again.';
  if (status === 429) return "That's a lot of requests at once. Wait a minute, then try again.";
  if (status >= 500) {
    return "Something went wrong on ORVIK ONE's side. Try again in a minute; if it keeps happening, contact ORVIK.";
  }
  return "That didn't work. Check what you entered and try again.";
}
