// The console a signed-in person works in: Today, Calls and Plan, the frame, refreshes and keys.
import { expect, test, type Page } from '@playwright/test';
import { shoot } from './screens';
import { armNextRequest, resetStandIn } from './standIn';

test.beforeEach(async ({ request }) => resetStandIn(request));

async function devSignIn(page: Page, person: RegExp, address = '/') {
  await page.goto(address);
  await page.getByRole('button', { name: person }).click();
  await expect(page.locator('.sidebar-org, .topbar')).not.toHaveCount(0);
}

/** Counts the loads of the day's figures, one per reload of the shared data. */
function countTodayLoads(page: Page) {
  const loads = { count: 0 };
  page.on('request', (request) => {
    if (request.url().endsWith('/v1/today')) loads.count++;
  });
  return loads;
}

const notice = (page: Page) => page.locator('.action-notice');

test('an admin sees the day, imports calls and drafts follow-ups', async ({ page }) => {
  await devSignIn(page, /Aroha Ngata/);
  await expect(page.getByRole('heading', { name: 'Today', level: 1 })).toBeVisible();
  await expect(page.locator('.hero')).toHaveText('12 calls. 12 waiting for you.');
  await expect(page.getByRole('button', { name: 'Review 5 follow-ups' })).toBeEnabled();
  await shoot(page, 'today', ['dark', 'light']);

  await page.getByRole('button', { name: 'Review 5 follow-ups' }).click();
  await expect(page).toHaveURL(/#review$/);

  await page.goto('/#calls');
  await expect(page.getByRole('heading', { name: 'Calls', level: 1 })).toBeVisible();
  await shoot(page, 'calls', ['dark', 'light']);
  await page.getByRole('button', { name: 'Check for new calls' }).click();
  await expect(notice(page)).toHaveText(
    'Imported 2 new, updated 1, 1 still in progress (picked up next time), 1 practice call left out, 1 unfinished call left out. Read only: nothing was sent anywhere.',
  );
  await page.getByRole('button', { name: /^Draft \d+ follow-ups?$/ }).click();
  await expect(notice(page)).toHaveText(/^Asked the office for \d+ drafts?\. .+ Nothing is sent\.$/);
  await expect(notice(page)).not.toHaveClass(/bad/);
});

test('a failed action says so and still reloads', async ({ page, request }) => {
  await devSignIn(page, /Aroha Ngata/, '/#calls');
  await expect(page.getByRole('button', { name: 'Check for new calls' })).toBeEnabled();
  const loads = countTodayLoads(page);
  await armNextRequest(request, { path: '/v1/brask/sync', fail_status: 503 });
  await page.getByRole('button', { name: 'Check for new calls' }).click();
  await expect(notice(page)).toHaveText('Import failed: The test hook made this request fail.');
  await expect(notice(page)).toHaveClass(/bad/);
  await expect.poll(() => loads.count).toBe(1);
});

test("another window's changes reload this one once per burst", async ({ page, context }) => {
  await devSignIn(page, /Aroha Ngata/);
  await expect(page.locator('.hero')).toBeVisible();
  const loads = countTodayLoads(page);

  const other = await context.newPage();
  await devSignIn(other, /Ben Walker/, '/#calls');
  await other.getByRole('button', { name: 'Check for new calls' }).click();
  await expect(other.locator('.action-notice')).toContainText('Imported');
  await expect.poll(() => loads.count).toBe(1);

  await other.evaluate(async () => {
    const channel = new BroadcastChannel('orvik-one');
    for (let i = 0; i < 3; i++) {
      channel.postMessage({ type: 'changed', at: Date.now() });
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    channel.close();
  });
  await page.waitForTimeout(1000);
  expect(loads.count).toBe(2);
});

test('"g" then "c" opens Calls, but not while typing in a field', async ({ page }) => {
  await devSignIn(page, /Aroha Ngata/);
  await expect(page.locator('.hero')).toBeVisible();
  const ask = page.getByLabel('Ask ORVIK a question');
  await ask.click();
  await page.keyboard.type('gc');
  await expect(ask).toHaveValue('gc');
  await expect(page).not.toHaveURL(/#calls/);

  await page.locator('.hero').click();
  await page.keyboard.press('g');
  await page.keyboard.press('c');
  await expect(page).toHaveURL(/#calls$/);
  await expect(page.getByRole('heading', { name: 'Calls', level: 1 })).toBeVisible();
});

test('going offline shows the bar; coming back reloads', async ({ page, context }) => {
  await devSignIn(page, /Aroha Ngata/);
  await expect(page.locator('.hero')).toBeVisible();
  const loads = countTodayLoads(page);
  await context.setOffline(true);
  await expect(page.getByText("You're offline. What you see may be out of date, and nothing can be saved until you're back online.")).toBeVisible();
  await context.setOffline(false);
  await expect(page.locator('.offline-bar')).toHaveCount(0);
  await expect.poll(() => loads.count).toBe(1);
});

test('a viewer can look but not act', async ({ page }) => {
  await devSignIn(page, /Sam Lee/, '/#calls');
  await expect(page.getByText('You are a viewer')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Check for new calls' })).toBeDisabled();
  await expect(page.getByRole('button', { name: /^Draft/ })).toBeDisabled();
  await page.goto('/#plan');
  for (const button of await page.getByRole('button', { name: /^Choose / }).all()) await expect(button).toBeDisabled();
});

test('returning from a cancelled checkout opens Plan with its notice and a clean address', async ({ page }) => {
  await devSignIn(page, /Aroha Ngata/, '/?billing=cancelled#calls');
  await expect(page.getByRole('heading', { name: 'Your plan' })).toBeVisible();
  await expect(page.getByText('Checkout was cancelled. Nothing was charged.')).toBeVisible();
  await expect.poll(() => new URL(page.url()).search).toBe('');
  await shoot(page, 'plan', ['dark', 'light']);
  await page.goto('/#calls');
  await expect(page.getByRole('heading', { name: 'Calls', level: 1 })).toBeVisible();
});
