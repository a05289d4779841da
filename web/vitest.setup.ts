import { afterEach } from 'vitest';
import { cleanup } from '@testing-library/preact';

// Dates are checked as a person in New Zealand sees them, whatever the machine's zone.
process.env.TZ = 'Pacific/Auckland';

afterEach(cleanup);
