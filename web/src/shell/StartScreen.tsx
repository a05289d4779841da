import { BrandMark } from './BrandMark';

export function StartScreen() {
  return (
    <main class="start">
      <BrandMark size={44} />
      <h1>ORVIK ONE</h1>
      <p>Your receptionist, your office and your approvals, in one app.</p>
    </main>
  );
}
