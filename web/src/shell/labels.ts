/** Plain-words labels for the service's keys. An unknown key still reads as words. */

/** A key with every "_" as a space. */
export function keyWords(key: string): string {
  return key.replaceAll('_', ' ');
}

const outcomes: Record<string, string> = {
  booked: 'Booked',
  lead_captured: 'Left details',
  interested: 'Interested',
  callback: 'Wants a call back',
  info_only: 'Just asked a question',
  transferred: 'Put through to a person',
  not_interested: 'Not interested',
  opted_out: 'Asked not to be contacted',
  wrong_number: 'Wrong number',
  no_answer: 'No answer',
  other: 'Other',
};

const testTypes: Record<string, string> = {
  external_exposure: 'External exposure (passive)',
  attack_surface: 'Attack surface',
  dns_email_health: 'DNS and email health',
  content_exposure: 'Exposed files and paths',
  tls_config: 'TLS and certificates',
  web_security: 'Web security settings',
  active_default_credentials: 'Default logins (active)',
  active_web_probes: 'Web probes (active)',
  known_vulnerabilities: 'Known vulnerabilities (active)',
};

const priorities: Record<string, string> = { hot: 'Hot', warm: 'Warm', cold: 'Cold' };

function known(map: Record<string, string>, key: string): string | undefined {
  return Object.hasOwn(map, key) ? map[key] : undefined;
}

export function callOutcomeLabel(outcome: string): string {
  return known(outcomes, outcome) ?? keyWords(outcome);
}

export function testTypeLabel(testType: string | null | undefined): string {
  if (!testType) return '';
  return known(testTypes, testType) ?? keyWords(testType);
}

/** "Hot", "Warm" or "Cold"; nothing for any other level. */
export function priorityLabel(level: string): string | undefined {
  return known(priorities, level);
}
