/** What to say about a failed Google return, read from an address's query, or else its fragment. */
export function googleErrorText(address: string): string {
  const url = new URL(address, 'http://localhost/');
  const params = new URLSearchParams(url.search ? url.search : url.hash.replace(/^#/, ''));
  if (!params.has('error') && !params.has('error_code')) return '';
  if (params.get('error') === 'access_denied') return 'Google sign-in was cancelled.';
  return 'Google sign-in did not work. Try again, or sign in with your email and password.';
}
