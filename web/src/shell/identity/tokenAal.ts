/** The assurance level an access token claims ("aal2" after 2-step sign-in), or the empty text. */
export function tokenAal(token: string): string {
  try {
    const payload = token.split('.')[1];
    if (payload === undefined) return '';
    const standard = payload.replaceAll('-', '+').replaceAll('_', '/');
    const padded = standard.padEnd(Math.ceil(standard.length / 4) * 4, '=');
    const claims: unknown = JSON.parse(atob(padded));
    const aal = typeof claims === 'object' && claims !== null ? (claims as { aal?: unknown }).aal : undefined;
    return aal === undefined || aal === null ? '' : String(aal);
  } catch {
    return '';
  }
}
