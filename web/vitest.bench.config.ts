import { defineConfig } from 'vitest/config';

// The console's benchmarks: they print figures and never fail on a time.
export default defineConfig({
  test: { include: ['bench/*.bench.ts'], environment: 'node' },
});
