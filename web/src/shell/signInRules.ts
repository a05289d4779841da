/** The first thing wrong with a new password, or the empty text when it will do. */
export function passwordProblem(password: string, again: string, email: string): string {
  if (password.length < 10) return 'Use at least 10 characters.';
  const name = email.trim().split('@')[0].toLowerCase();
  if (name.length > 2 && password.toLowerCase().includes(name)) return "Don't use your email name in your password.";
  const characters = [...password];
  if (characters.every((c) => c === characters[0])) return 'Use something harder to guess.';
  return password === again ? '' : 'The two passwords are different.';
}

/** Only the digits of what was typed or pasted, at most `limit` of them (never more than 10). */
export function digitsOnly(text: string, limit = 10): string {
  return text.replace(/\D/g, '').slice(0, Math.min(limit, 10));
}

/**
 * The line under the password fields. It names the problem once both are filled; `eager` marks a
 * problem as soon as the first field is filled.
 */
export function ruleLine(
  password: string,
  again: string,
  email: string,
  eager = false,
): { text: string; problem: boolean } {
  const problem = passwordProblem(password, again, email);
  if (!password || !again) {
    return { text: 'At least 10 characters. A short sentence works well.', problem: eager && !!password && !!problem };
  }
  return { text: problem || 'Good.', problem: !!problem };
}
