// A person's whole way in: every sign-in journey against the local stand-in.
import { expect, test, type Page } from '@playwright/test';
import { shoot } from './screens';
import { arohaKey, demoPassword, latestCode, mereKey, resetStandIn, totp } from './standIn';

test.beforeEach(async ({ request }) => resetStandIn(request));

async function openSignIn(page: Page) {
  await page.goto('/');
  await expect(page.getByRole('heading', { name: 'Sign in' })).toBeVisible();
}

async function signInWithPassword(page: Page, email: string, password = demoPassword) {
  await page.getByLabel('Work email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill(password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
}

async function enterAppCode(page: Page, key: string, button: string) {
  await page.getByLabel('Code from the app').fill(totp(key));
  await page.getByRole('button', { name: button }).click();
}

const inConsole = (page: Page, business: string) =>
  expect(page.locator('.sidebar-org')).toHaveText(business, { timeout: 15_000 });

test('a development account goes straight into the console', async ({ page }) => {
  await openSignIn(page);
  await shoot(page, 'sign-in-start');
  await page.getByRole('button', { name: /Aroha Ngata/ }).click();
  await inConsole(page, 'Harbourside Plumbing');
  await expect(page.getByRole('heading', { name: 'Today', level: 1 })).toBeVisible();
});

test('a new person creates an account, sets up 2-step sign-in and names a business', async ({ page, request }) => {
  const email = 'hine@kowhai.example.nz';
  await page.goto('/#create');
  await expect(page.getByRole('heading', { name: 'Create your account' })).toBeVisible();
  await page.getByLabel('Work email').fill(email);
  await page.getByLabel('Password', { exact: true }).fill('tui sings at dawn');
  await expect(page.getByText('At least 10 characters. A short sentence works well.')).toBeVisible();
  await page.getByLabel('Type it again').fill('tui sings at dawn');
  await expect(page.getByText('Good.')).toBeVisible();
  await shoot(page, 'sign-in-create');
  await page.getByRole('button', { name: 'Create account' }).click();

  await expect(page.getByRole('heading', { name: 'Confirm your email' })).toBeVisible();
  await expect(page.getByRole('status')).toHaveText(`We sent a 6-digit code to ${email}. Enter it to confirm your email.`);
  await shoot(page, 'sign-in-create-code');
  await page.getByLabel('Code from the email').fill(`code: ${await latestCode(request, email, 'signup')}`);
  await page.getByRole('button', { name: 'Confirm email' }).click();

  await expect(page.getByRole('heading', { name: 'Set up 2-step sign-in' })).toBeVisible();
  await expect(page.getByRole('img', { name: 'QR code for your authenticator app' })).toBeVisible();
  const qrWidth = await page
    .getByRole('img', { name: 'QR code for your authenticator app' })
    .evaluate((img: HTMLImageElement) => img.naturalWidth);
  expect(qrWidth, 'the QR picture decodes').toBeGreaterThan(0);
  await page.getByText("Can't scan? Type this key instead").click();
  const key = (await page.locator('.enroll-key code').textContent()) ?? '';
  await shoot(page, 'sign-in-enroll');
  await enterAppCode(page, key, 'Turn on and sign in');

  await expect(page.getByRole('heading', { name: 'Name your business' })).toBeVisible();
  await expect(page.getByLabel('Business name')).toBeFocused();
  await shoot(page, 'sign-in-business');
  await page.getByLabel('Business name').fill('Kōwhai Physio');
  await page.getByLabel('Your name (optional)').fill('Hine');
  await page.getByRole('button', { name: 'Continue' }).click();

  await inConsole(page, 'Kōwhai Physio');
  await expect(page.getByRole('heading', { name: 'Your plan' })).toBeVisible();
  await expect(page).toHaveURL(/#plan$/);
});

test('a person with an authenticator signs in with password and code', async ({ page }) => {
  await openSignIn(page);
  await signInWithPassword(page, 'aroha@harbourside.example.nz');
  await expect(page.getByRole('heading', { name: '2-step sign-in' })).toBeVisible();
  await expect(page.getByLabel('Code from the app')).toBeFocused();
  await shoot(page, 'sign-in-verify');
  await enterAppCode(page, arohaKey, 'Sign in');
  await inConsole(page, 'Harbourside Plumbing');
});

test('a forgotten password is replaced through an e-mailed code', async ({ page, request }) => {
  const email = 'ben@harbourside.example.nz';
  await openSignIn(page);
  await page.getByRole('button', { name: 'Forgot your password?' }).click();
  await expect(page.getByRole('heading', { name: 'Set your password' })).toBeVisible();
  await page.getByLabel('Work email').fill(email);
  await page.getByRole('button', { name: 'Email me a code' }).click();
  await expect(page.getByRole('status')).toHaveText(
    `If ${email} has access to ORVIK ONE, a 6-digit code is on its way. It works for a short time.`,
  );
  await shoot(page, 'sign-in-reset-code');
  await page.getByLabel('Code from the email').fill(await latestCode(request, email, 'recovery'));
  await page.getByRole('button', { name: 'Continue' }).click();

  await expect(page.getByRole('heading', { name: 'Choose a password' })).toBeVisible();
  await page.getByLabel('New password').fill('kea on the roof');
  await expect(page.locator('.rule-line')).toHaveClass(/problem/);
  await page.getByLabel('Type it again').fill('kea on the roof');
  await shoot(page, 'sign-in-new-password');
  await page.getByRole('button', { name: 'Save password' }).click();

  // Ben has no authenticator yet, so the new password leads to setting one up.
  await expect(page.getByRole('heading', { name: 'Set up 2-step sign-in' })).toBeVisible();
  await page.getByText("Can't scan? Type this key instead").click();
  await enterAppCode(page, (await page.locator('.enroll-key code').textContent()) ?? '', 'Turn on and sign in');
  await inConsole(page, 'Harbourside Plumbing');
});

test('a person in two businesses chooses one', async ({ page }) => {
  await openSignIn(page);
  await signInWithPassword(page, 'mere@kauri.example.nz');
  await enterAppCode(page, mereKey, 'Sign in');
  await expect(page.getByRole('heading', { name: 'Choose a business' })).toBeVisible();
  await expect(page.getByText('Which business are you working in?')).toBeVisible();
  await shoot(page, 'sign-in-choose');
  await page.getByRole('button', { name: /Kauri Electrical/ }).click();
  await inConsole(page, 'Kauri Electrical');
});

test('a reload keeps the session; a new window asks again', async ({ page, browser }) => {
  await openSignIn(page);
  await signInWithPassword(page, 'aroha@harbourside.example.nz');
  await enterAppCode(page, arohaKey, 'Sign in');
  await inConsole(page, 'Harbourside Plumbing');

  await page.reload();
  await inConsole(page, 'Harbourside Plumbing');
  const stored = await page.evaluate(() => ({
    session: Object.keys(sessionStorage).filter((key) => key.endsWith('-auth-token')),
    lasting: Object.keys(localStorage).filter((key) => key.includes('auth-token') && !key.endsWith('-code-verifier')),
  }));
  expect(stored.session).toEqual(['sb-127-auth-token']);
  expect(stored.lasting).toEqual([]);

  const fresh = await browser.newContext();
  const other = await fresh.newPage();
  await openSignIn(other);
  await fresh.close();
});

test('mistakes get their exact sentences', async ({ page }) => {
  await openSignIn(page);
  const alert = page.getByRole('alert');

  await signInWithPassword(page, 'aroha@harbourside.example.nz', 'not the password');
  await expect(alert).toHaveText("That email and password don't match. Check them and try again.");
  await shoot(page, 'sign-in-wrong-password');

  await signInWithPassword(page, 'aroha@harbourside.example.nz');
  await page.getByLabel('Code from the app').fill('000000');
  await page.getByRole('button', { name: 'Sign in' }).click();
  await expect(alert).toHaveText('That code did not work. Use the newest code in your authenticator app.');
  await page.getByRole('button', { name: 'Use a different account' }).click();

  await page.getByRole('button', { name: 'Create an account' }).click();
  await page.getByLabel('Work email').fill('someone@kowhai.example.nz');
  await page.getByLabel('Password', { exact: true }).fill('aaaaaaaaaaaa');
  await page.getByLabel('Type it again').fill('aaaaaaaaaaaa');
  await expect(page.getByText('Use something harder to guess.')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Create account' })).toBeDisabled();
  await page.getByLabel('Password', { exact: true }).fill('someone-likes-tea');
  await page.getByLabel('Type it again').fill('someone-likes-tea');
  await expect(page.getByText("Don't use your email name in your password.")).toBeVisible();
  await page.getByRole('button', { name: 'I already have an account' }).click();

  for (let attempt = 0; attempt < 6; attempt++) {
    await signInWithPassword(page, 'ben@harbourside.example.nz', `wrong password ${attempt}`);
    await expect(alert).toBeVisible();
  }
  await expect(alert).toHaveText('Too many tries. Wait a few minutes, then try again.');
});
