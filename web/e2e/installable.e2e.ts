import { expect, test } from '@playwright/test';

test('the start page names the app and links its manifest and icons', async ({ page }) => {
  await page.goto('/');
  await expect(page).toHaveTitle('ORVIK ONE');
  await expect(page.locator('#root')).toContainText('ORVIK ONE');
  const manifest = await page.request.get(await page.locator('link[rel=manifest]').getAttribute('href') ?? '');
  expect(await manifest.json()).toMatchObject({ name: 'ORVIK ONE', start_url: '/#today', display: 'standalone' });
  for (const href of await page.locator('link[rel~=icon], link[rel=apple-touch-icon]').evaluateAll((links) =>
    links.map((link) => link.getAttribute('href') ?? ''),
  )) {
    expect((await page.request.get(href)).status(), href).toBe(200);
  }
});

test('the offline page explains itself and tries again without script', async ({ page }) => {
  await page.goto('/offline.html');
  await expect(page).toHaveTitle('ORVIK ONE: offline');
  await expect(page.getByRole('heading', { name: "You're offline" })).toBeVisible();
  await expect(page.getByText('ORVIK ONE needs a connection.')).toBeVisible();
  const reloaded = page.waitForEvent('load');
  await page.getByRole('button', { name: 'Try again' }).click();
  await reloaded;
  await expect(page.getByRole('heading', { name: "You're offline" })).toBeVisible();
});
