import { describe, expect, it } from 'vitest';
import { callOutcomeLabel, priorityLabel, testTypeLabel } from './labels';

describe('labels', () => {
  it.each([
    ['booked', 'Booked'],
    ['lead_captured', 'Left details'],
    ['callback', 'Wants a call back'],
    ['opted_out', 'Asked not to be contacted'],
    ['voicemail_left', 'voicemail left'],
    ['toString', 'toString'], // not mistaken for a known key
  ])('call outcome %s', (key, label) => expect(callOutcomeLabel(key)).toBe(label));

  it.each([
    ['tls_config', 'TLS and certificates'],
    ['known_vulnerabilities', 'Known vulnerabilities (active)'],
    ['port_scan_lite', 'port scan lite'],
    ['', ''],
    [undefined, ''],
  ])('test type %s', (key, label) => expect(testTypeLabel(key)).toBe(label));

  it.each([
    ['hot', 'Hot'],
    ['warm', 'Warm'],
    ['cold', 'Cold'],
    ['lukewarm', undefined],
  ])('priority %s', (level, label) => expect(priorityLabel(level)).toBe(label));
});
