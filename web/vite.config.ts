import { readFileSync } from 'node:fs';
import { defineConfig, type Plugin } from 'vitest/config';
import preact from '@preact/preset-vite';

const settings = JSON.parse(readFileSync(new URL('../build-settings.json', import.meta.url), 'utf8')) as Record<
  string,
  string
>;

/** Puts the build settings the start page names (the web-font hosts) into index.html. */
function buildSettings(): Plugin {
  return {
    name: 'orvik-build-settings',
    transformIndexHtml: (html) =>
      html
        .replaceAll('%FONT_STYLESHEET_HOST%', settings.font_stylesheet_host)
        .replaceAll('%FONT_FILE_HOST%', settings.font_file_host),
  };
}

export default defineConfig({
  plugins: [preact(), buildSettings()],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
  },
  server: { host: '127.0.0.1', port: 5173, strictPort: true },
  test: {
    environment: 'happy-dom',
    setupFiles: ['./vitest.setup.ts'],
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
