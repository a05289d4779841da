import { defineConfig } from '@playwright/test';

export default defineConfig({
  testDir: './e2e',
  testMatch: '**/*.e2e.ts',
  outputDir: '../build/e2e-results',
  fullyParallel: false,
  workers: 1,
  reporter: 'list',
  use: {
    baseURL: 'http://127.0.0.1:8000',
    launchOptions: {
      executablePath: '/usr/bin/chromium',
      args: [
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
    },
  },
  // The local stand-in of the service serves the built console, with its test hooks on. It listens
  // where the console's built-in service address points, so the console talks to it as it would
  // to the hosted service.
  webServer: {
    command: '../build/dev-service/orvik-dev-service --port 8000 --test-hooks',
    url: 'http://127.0.0.1:8000/',
    reuseExistingServer: false,
  },
});
