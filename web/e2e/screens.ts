import type { Page } from '@playwright/test';

const sizes = [
  ['wide', { width: 1360, height: 860 }],
  ['narrow', { width: 390, height: 844 }],
] as const;

/** Pictures of what the person sees now, wide and narrow, for a person to look at after the run. */
export async function shoot(page: Page, name: string, schemes: Array<'light' | 'dark'> = ['light']): Promise<void> {
  const before = page.viewportSize();
  for (const scheme of schemes) {
    await page.emulateMedia({ colorScheme: scheme });
    for (const [size, viewport] of sizes) {
      await page.setViewportSize(viewport);
      const suffix = schemes.length > 1 ? `-${scheme}` : '';
      await page.screenshot({ path: `../build/screens/${name}-${size}${suffix}.png`, fullPage: true });
    }
  }
  await page.emulateMedia({ colorScheme: null });
  if (before) await page.setViewportSize(before);
}
