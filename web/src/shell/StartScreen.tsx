export function StartScreen() {
  return (
    <main class="start">
      <svg class="start-mark" viewBox="0 0 22 22" width="44" height="44" aria-hidden="true">
        <rect width="22" height="22" rx="6" fill="currentColor" />
        <circle cx="7" cy="14.5" r="2.6" fill="var(--chrome)" />
        <circle cx="15" cy="7.5" r="2.6" fill="var(--chrome)" />
        <line x1="8.9" y1="12.8" x2="13.1" y2="9.2" stroke="var(--chrome)" stroke-width="1.6" stroke-linecap="round" />
      </svg>
      <h1>ORVIK ONE</h1>
      <p>Your receptionist, your office and your approvals, in one app.</p>
    </main>
  );
}
