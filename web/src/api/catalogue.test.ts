import { afterAll, afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { api, setAccessToken, setOrganization } from './index';

interface Sent {
  url: string;
  method: string;
  body: unknown;
  headers: Record<string, string>;
  keepalive: boolean;
}

let sent: Sent[] = [];
let heard: unknown[] = [];
const listener = new BroadcastChannel('orvik-one');
listener.onmessage = (event) => heard.push(event.data);

beforeAll(() => {
  setAccessToken('token-1');
  setOrganization('org-1');
  vi.stubGlobal('fetch', async (url: string, init: RequestInit) => {
    const headers = (init.headers ?? {}) as Record<string, string>;
    sent.push({ url, method: init.method ?? 'GET', body: init.body, headers, keepalive: init.keepalive === true });
    if (headers.Accept === 'application/x-ndjson') {
      return new Response('{"type":"step","text":"Writing"}\n{"type":"done","draft":{"id":"d-1"}}\n');
    }
    return new Response('{"ok":true}', { headers: { 'content-type': 'application/json' } });
  });
});

afterAll(() => {
  vi.unstubAllGlobals();
  listener.close();
  setAccessToken(null);
  setOrganization(null);
});

afterEach(() => {
  sent = [];
  heard = [];
});

const settle = () => new Promise((resolve) => setTimeout(resolve, 10));

const photo = new File(['png'], 'p'.repeat(150), { type: 'image/png' });
const step = () => {};

type Row = [
  name: string,
  call: () => Promise<unknown>,
  method: string,
  path: string,
  body: string | undefined | 'file',
  extra?: { headers?: Record<string, string>; keepalive?: boolean; announces?: boolean },
];

// Every operation of the catalogue: what goes over the wire, and whether other windows hear of it.
const catalogue: Row[] = [
  ['authConfig', () => api.authConfig(), 'GET', '/v1/auth/config', undefined],
  ['me', () => api.me(), 'GET', '/v1/me', undefined],
  ['myOrganizations', () => api.myOrganizations(), 'GET', '/v1/me/organizations', undefined],
  ['signUp', () => api.signUp('Kauri Plumbing', 'Aroha'), 'POST', '/v1/signup', '{"business_name":"Kauri Plumbing","your_name":"Aroha"}'],
  ['signUp without a name', () => api.signUp('Kauri Plumbing', ''), 'POST', '/v1/signup', '{"business_name":"Kauri Plumbing"}'],
  ['devAccounts', () => api.devAccounts(), 'GET', '/v1/dev/accounts', undefined],
  ['devSignUp', () => api.devSignUp('Biz', ''), 'POST', '/v1/dev/signup', '{"business_name":"Biz","your_name":""}'],
  ['devLogin', () => api.devLogin('u 1', 'o/1'), 'POST', '/v1/dev/login', '{"user_id":"u 1","organization_id":"o/1"}'],
  ['tour', () => api.tour(), 'GET', '/v1/tour', undefined],
  ['tourDone', () => api.tourDone('skipped'), 'POST', '/v1/tour', '{"how":"skipped"}'],
  ['plan', () => api.plan(), 'GET', '/v1/billing', undefined],
  ['checkout', () => api.checkout('growth'), 'POST', '/v1/billing/checkout', '{"plan":"growth"}'],
  ['billingPortal', () => api.billingPortal(), 'POST', '/v1/billing/portal', undefined],
  ['connections', () => api.connections(), 'GET', '/v1/connections', undefined],
  ['testConnection', () => api.testConnection('brask'), 'POST', '/v1/connections/brask/test', undefined],
  ['revokeConnection', () => api.revokeConnection('xero'), 'POST', '/v1/connections/xero/revoke', undefined],
  ['reactivateConnection', () => api.reactivateConnection('xero'), 'POST', '/v1/connections/xero/reactivate', undefined],
  ['adminStatus', () => api.adminStatus(), 'GET', '/v1/admin/status', undefined],
  ['pause', () => api.pause('Storm'), 'POST', '/v1/admin/pause', '{"reason":"Storm"}'],
  ['resume', () => api.resume(), 'POST', '/v1/admin/resume', undefined],
  ['productAccount', () => api.productAccount('zanter'), 'GET', '/v1/products/zanter/account', undefined],
  ['linkProduct', () => api.linkProduct('brask'), 'POST', '/v1/products/brask/link', undefined],
  ['setUpProduct', () => api.setUpProduct('redteam'), 'POST', '/v1/products/redteam/setup', '{}'],
  ['unlinkProduct', () => api.unlinkProduct('brask'), 'POST', '/v1/products/brask/unlink', undefined],
  ['features', () => api.features(), 'GET', '/v1/features', undefined],
  ['chooseFeature', () => api.chooseFeature('after hours/sms', true), 'PUT', '/v1/features/after%20hours%2Fsms', '{"on":true}'],
  ['business', () => api.business(), 'GET', '/v1/business', undefined],
  ['saveBusiness', () => api.saveBusiness({ trade: 'Plumber', area: 'Hamilton' }), 'PUT', '/v1/business', '{"trade":"Plumber","area":"Hamilton"}'],
  ['brand', () => api.brand(), 'GET', '/v1/brand', undefined],
  ['saveBrand', () => api.saveBrand({ colours: ['#000'] }), 'PUT', '/v1/brand', '{"colours":["#000"]}'],
  ['saveLogo', () => api.saveLogo(photo), 'PUT', '/v1/brand/logo', 'file', { headers: { 'Content-Type': 'image/png' }, announces: false }],
  ['removeLogo', () => api.removeLogo(), 'DELETE', '/v1/brand/logo', undefined],
  ['addPhoto', () => api.addPhoto(photo, 'l'.repeat(200)), 'POST', '/v1/brand/photos', 'file', { headers: { 'X-Photo-Label': 'l'.repeat(120) }, announces: false }],
  ['removePhoto', () => api.removePhoto('ph/1'), 'DELETE', '/v1/brand/photos/ph%2F1', undefined],
  ['logoUrl', () => api.logoUrl(), 'GET', '/v1/brand/logo', undefined],
  ['photoUrl', () => api.photoUrl('ph 1'), 'GET', '/v1/brand/photos/ph%201', undefined],
  ['push', () => api.push(), 'GET', '/v1/push', undefined],
  ['pushSubscribe', () => api.pushSubscribe({ endpoint: 'https://push/1', keys: {}, kinds: ['approvals'] }), 'POST', '/v1/push/subscriptions', '{"endpoint":"https://push/1","keys":{},"kinds":["approvals"]}'],
  ['pushUnsubscribe', () => api.pushUnsubscribe('https://push/1'), 'POST', '/v1/push/unsubscribe', '{"endpoint":"https://push/1"}'],
  ['pushTest', () => api.pushTest('https://push/1'), 'POST', '/v1/push/test', '{"endpoint":"https://push/1"}'],

  ['today', () => api.today(), 'GET', '/v1/today', undefined],
  ['onboarding', () => api.onboarding(), 'GET', '/v1/onboarding', undefined],
  ['policy', () => api.policy(), 'GET', '/v1/policy', undefined],
  ['approvals', () => api.approvals(), 'GET', '/v1/approvals', undefined],
  ['approve', () => api.approve('a-1', 'sha256:ab'), 'POST', '/v1/approvals/a-1/approve', '{"action_digest":"sha256:ab"}'],
  ['approve kept alive', () => api.approve('a-1', 'sha256:ab', true), 'POST', '/v1/approvals/a-1/approve', '{"action_digest":"sha256:ab"}', { keepalive: true }],
  ['reject', () => api.reject('a-1'), 'POST', '/v1/approvals/a-1/reject', '{}'],
  ['reject kept alive', () => api.reject('a-1', true), 'POST', '/v1/approvals/a-1/reject', '{}', { keepalive: true }],
  ['execute', () => api.execute('a-1'), 'POST', '/v1/approvals/a-1/execute', undefined],
  ['workflows', () => api.workflows(), 'GET', '/v1/workflows?limit=5', undefined],
  ['draftFollowUps', () => api.draftFollowUps('key-1'), 'POST', '/v1/workflows/follow-up-drafts', '{}', { headers: { 'Idempotency-Key': 'key-1' } }],
  ['resumeWorkflow', () => api.resumeWorkflow('w-1'), 'POST', '/v1/workflows/w-1/resume', undefined],
  ['resumeWorkflow forced', () => api.resumeWorkflow('w-1', true), 'POST', '/v1/workflows/w-1/resume?force=true', undefined],
  ['audit', () => api.audit(), 'GET', '/v1/audit-events', undefined],
  ['audit empty filter', () => api.audit({ category: '', correlation_id: undefined }), 'GET', '/v1/audit-events', undefined],
  ['audit by category', () => api.audit({ category: 'calls & texts' }), 'GET', '/v1/audit-events?category=calls+%26+texts', undefined],
  ['audit by both', () => api.audit({ category: 'office', correlation_id: 'c-9' }), 'GET', '/v1/audit-events?category=office&correlation_id=c-9', undefined],
  ['coreStatus', () => api.coreStatus(), 'GET', '/v1/core/status', undefined],
  ['coreConversation', () => api.coreConversation(), 'GET', '/v1/core/conversation', undefined],
  ['coreAsk', () => api.coreAsk('Who first?', null), 'POST', '/v1/core/ask', '{"question":"Who first?","conversation_id":null}'],
  ['rateCoreAnswer', () => api.rateCoreAnswer('m-1', 'up'), 'POST', '/v1/core/messages/m-1/feedback', '{"rating":"up"}'],
  ['coreNotes', () => api.coreNotes(), 'GET', '/v1/core/notes', undefined],
  ['addCoreNote', () => api.addCoreNote('Closed Mondays'), 'POST', '/v1/core/notes', '{"text":"Closed Mondays"}'],
  ['forgetCoreNote', () => api.forgetCoreNote('n-1'), 'POST', '/v1/core/notes/n-1/forget', undefined],

  ['calls', () => api.calls(), 'GET', '/v1/brask/calls', undefined],
  ['calls by outcome', () => api.calls('wants call back'), 'GET', '/v1/brask/calls?outcome=wants%20call%20back', undefined],
  ['syncBrask', () => api.syncBrask(), 'POST', '/v1/brask/sync', undefined],
  ['practice', () => api.practice('', null), 'POST', '/v1/phone/practice', '{"said":"","business":null}'],
  ['bookings', () => api.bookings(), 'GET', '/v1/phone/bookings', undefined],
  ['confirmBooking', () => api.confirmBooking('b/1', '2026-12-15T09:00:00+13:00', 60), 'POST', '/v1/phone/bookings/b%2F1/confirm', '{"starts_at":"2026-12-15T09:00:00+13:00","duration_minutes":60}'],
  ['cancelBooking', () => api.cancelBooking('b1', ''), 'POST', '/v1/phone/bookings/b1/cancel', '{"reason":""}'],
  ['summarySettings', () => api.summarySettings(), 'GET', '/v1/phone/summary-settings', undefined],
  ['saveSummarySettings', () => api.saveSummarySettings(['a@b.nz'], 'daily'), 'POST', '/v1/phone/summary-settings', '{"recipients":["a@b.nz"],"when":"daily"}'],
];

const B = '/v1/products/brask/businesses/biz%2F1';
catalogue.push(
  ['braskOverview', () => api.braskOverview('biz/1'), 'GET', `${B}/overview`, undefined],
  ['braskLeads', () => api.braskLeads('biz/1'), 'GET', `${B}/leads`, undefined],
  ['braskLeadStage', () => api.braskLeadStage('biz/1', 'l/1', 'won'), 'POST', `${B}/leads/l/1/stage`, '{"stage":"won"}'],
  ['braskTask', () => api.braskTask('biz/1', 't-1', 'done'), 'POST', `${B}/tasks/t-1`, '{"status":"done"}'],
  ['braskCalls', () => api.braskCalls('biz/1'), 'GET', `${B}/calls`, undefined],
  ['braskCall', () => api.braskCall('biz/1', 'c/1'), 'GET', `${B}/calls/c/1`, undefined],
  ['braskCampaigns', () => api.braskCampaigns('biz/1'), 'GET', `${B}/campaigns`, undefined],
  ['braskRequestStart', () => api.braskRequestStart('biz/1', 'cp-1'), 'POST', `${B}/campaigns/cp-1/request-start`, undefined],
  ['braskStopCampaign', () => api.braskStopCampaign('biz/1', 'cp-1'), 'POST', `${B}/campaigns/cp-1/stop`, undefined],
  ['braskFrontDesk', () => api.braskFrontDesk('biz/1'), 'GET', `${B}/frontdesk`, undefined],
  ['braskVoices', () => api.braskVoices('biz/1'), 'GET', `${B}/voices`, undefined],
  ['braskLearn', () => api.braskLearn('biz/1', 'https://kauri.nz'), 'POST', `${B}/frontdesk/learn`, '{"url":"https://kauri.nz"}'],
  ['braskLearnText', () => api.braskLearnText('biz/1', 'We fix pipes'), 'POST', `${B}/frontdesk/learn`, '{"text":"We fix pipes"}'],
  ['braskEditFacts', () => api.braskEditFacts('biz/1'), 'POST', `${B}/frontdesk/edit`, undefined],
  ['braskSaveFacts', () => api.braskSaveFacts('biz/1', { hours: '8-5' }), 'POST', `${B}/frontdesk/facts`, '{"hours":"8-5"}'],
  ['braskApproveFacts', () => api.braskApproveFacts('biz/1'), 'POST', `${B}/frontdesk/approve`, undefined],
  ['braskDiscardDraft', () => api.braskDiscardDraft('biz/1'), 'POST', `${B}/frontdesk/discard`, undefined],
  ['braskSetCaller', () => api.braskSetCaller('biz/1', { features: { sms: true } }), 'POST', `${B}/frontdesk/caller`, '{"features":{"sms":true}}'],
  ['braskChooseVoice', () => api.braskChooseVoice('biz/1', 'v-2'), 'POST', `${B}/frontdesk/voice`, '{"voice_id":"v-2"}'],
  ['braskPhone', () => api.braskPhone('biz/1'), 'GET', `${B}/phone`, undefined],
  ['braskConnectTwilio', () => api.braskConnectTwilio('biz/1', ' AC1 ', ' tok '), 'PUT', `${B}/phone/twilio`, '{"account_sid":"AC1","auth_token":"tok"}'],
  ['braskPhoneNumbers', () => api.braskPhoneNumbers('biz/1'), 'GET', `${B}/phone/numbers`, undefined],
  ['braskChooseNumber', () => api.braskChooseNumber('biz/1', '+6491234567'), 'POST', `${B}/phone/number`, '{"number":"+6491234567"}'],
  ['braskDisconnectTwilio', () => api.braskDisconnectTwilio('biz/1'), 'DELETE', `${B}/phone/twilio`, undefined],
);

const O = '/v1/products/zanter/organizations/team%201';
catalogue.push(
  ['officeDrafts', () => api.officeDrafts(), 'GET', '/v1/office/drafts', undefined],
  ['officeFeatures', () => api.officeFeatures(), 'GET', '/v1/office/features', undefined],
  ['officeCreate', () => api.officeCreate({ kind: 'quote' }), 'POST', '/v1/office/drafts', '{"kind":"quote"}'],
  ['officeCreateLive', () => api.officeCreateLive({ kind: 'quote' }, step), 'POST', '/v1/office/drafts', '{"kind":"quote"}', { headers: { Accept: 'application/x-ndjson' } }],
  ['officeEdit', () => api.officeEdit('d/1', { subject: 'S', body: 'B' }), 'POST', '/v1/office/drafts/d%2F1/edit', '{"subject":"S","body":"B"}'],
  ['officeApprove', () => api.officeApprove('d1', 'sha:1'), 'POST', '/v1/office/drafts/d1/approve', '{"content_digest":"sha:1"}'],
  ['officeApprove kept alive', () => api.officeApprove('d1', 'sha:1', true), 'POST', '/v1/office/drafts/d1/approve', '{"content_digest":"sha:1"}', { keepalive: true }],
  ['officeReject', () => api.officeReject('d1'), 'POST', '/v1/office/drafts/d1/reject', undefined],
  ['officeReject kept alive', () => api.officeReject('d1', true), 'POST', '/v1/office/drafts/d1/reject', undefined, { keepalive: true }],
  ['officeMarkPaid', () => api.officeMarkPaid('d1', false), 'POST', '/v1/office/drafts/d1/paid', '{"paid":false}'],
  ['officeOverdue', () => api.officeOverdue(), 'GET', '/v1/office/overdue', undefined],
  ['officeReminders', () => api.officeReminders(), 'POST', '/v1/office/reminders', undefined],
  ['officeWeeklySummary', () => api.officeWeeklySummary(), 'POST', '/v1/office/weekly-summary', undefined],
  ['officePost', () => api.officePost('Summer special'), 'POST', '/v1/office/posts', '{"topic":"Summer special","platform":"facebook"}'],
  ['officePost on a platform', () => api.officePost('Summer', 'instagram'), 'POST', '/v1/office/posts', '{"topic":"Summer","platform":"instagram"}'],
  ['officePostLive', () => api.officePostLive('Summer', undefined, step), 'POST', '/v1/office/posts', '{"topic":"Summer"}'],
  ['design', () => api.design('g/1'), 'GET', '/v1/office/designs/g%2F1', undefined],
  ['designCreate', () => api.designCreate({ format: 'a4' }), 'POST', '/v1/office/designs', '{"format":"a4"}'],
  ['designCreateLive', () => api.designCreateLive({ format: 'a4' }, step), 'POST', '/v1/office/designs', '{"format":"a4"}'],
  ['designSave', () => api.designSave('g1', { pages: [] }, 3), 'POST', '/v1/office/designs/g1/versions', '{"doc":{"pages":[]},"base_version":3}'],
  ['designRestore', () => api.designRestore('g1', 2), 'POST', '/v1/office/designs/g1/restore', '{"version":2}'],
  ['designTeam', () => api.designTeam('g1'), 'POST', '/v1/office/designs/g1/team', undefined],
  ['designTeamLive', () => api.designTeamLive('g1', step), 'POST', '/v1/office/designs/g1/team', '{}'],
  ['designVersion', () => api.designVersion('g1', 4), 'GET', '/v1/office/designs/g1/versions/4', undefined],
  ['designImages', () => api.designImages(), 'GET', '/v1/office/designs/images', undefined],
  ['designImageUpload', () => api.designImageUpload(photo), 'POST', '/v1/office/designs/images', 'file', { headers: { 'X-Photo-Label': 'p'.repeat(120), 'Content-Type': 'image/png' }, announces: false }],
  ['designImageUrl', () => api.designImageUrl('i 1'), 'GET', '/v1/office/designs/images/i%201', undefined],
  ['zanterRoles', () => api.zanterRoles('team 1'), 'GET', `${O}/roles`, undefined],
  ['zanterHire', () => api.zanterHire('team 1', 'r/1', ''), 'POST', `${O}/roles/r%2F1/hire`, '{"name":""}'],
  ['zanterEmployees', () => api.zanterEmployees('team 1'), 'GET', `${O}/employees`, undefined],
  ['zanterMissions', () => api.zanterMissions('team 1'), 'GET', `${O}/missions`, undefined],
  ['zanterMission', () => api.zanterMission('team 1', 'm 1'), 'GET', `${O}/missions/m%201`, undefined],
  ['zanterAnswer', () => api.zanterAnswer('team 1', 'm1', 't/2', 'Yes'), 'POST', `${O}/missions/m1/tasks/t%2F2/answer`, '{"answer":"Yes"}'],
  ['zanterCancelMission', () => api.zanterCancelMission('team 1', 'm1'), 'POST', `${O}/missions/m1/cancel`, undefined],
  ['zanterRequestStart', () => api.zanterRequestStart('team 1', 'm1'), 'POST', `${O}/missions/m1/request-start`, undefined],
  ['zanterConversations', () => api.zanterConversations('team 1'), 'GET', `${O}/conversations`, undefined],
  ['zanterMessages', () => api.zanterMessages('team 1', 'c1'), 'GET', `${O}/conversations/c1/messages`, undefined],
  ['zanterChat', () => api.zanterChat('team 1', 'e1', 'Hi', null), 'POST', `${O}/chat`, '{"employee_id":"e1","message":"Hi","conversation_id":null}'],
  ['redteamEngagements', () => api.redteamEngagements(), 'GET', '/v1/products/redteam/engagements', undefined],
  ['redteamEngagement', () => api.redteamEngagement('e/1'), 'GET', '/v1/products/redteam/engagements/e%2F1', undefined],
  ['redteamScans', () => api.redteamScans(), 'GET', '/v1/products/redteam/scans', undefined],
  ['redteamScan', () => api.redteamScan('s1'), 'GET', '/v1/products/redteam/scans/s1', undefined],
  ['redteamRequestScan', () => api.redteamRequestScan('e1', 't 1', 'tls_config'), 'POST', '/v1/products/redteam/engagements/e1/targets/t%201/request-scan', '{"test_type":"tls_config"}'],
  ['redteamRequestScan without an engagement id', () => api.redteamRequestScan(undefined, 't1', 'tls_config'), 'POST', '/v1/products/redteam/engagements//targets/t1/request-scan', '{"test_type":"tls_config"}'],
);

describe('the catalogue', () => {
  it.each(catalogue)('%s', async (_name, call, method, path, body, extra = {}) => {
    await call();
    await settle();
    expect(sent).toHaveLength(1);
    const [request] = sent;
    expect(request.method).toBe(method);
    expect(request.url).toBe(`http://127.0.0.1:8000${path}`);
    if (body === 'file') expect(request.body).toBeInstanceOf(Blob);
    else expect(request.body).toBe(body);
    expect(request.headers).toMatchObject({ Authorization: 'Bearer token-1', 'X-Corvane-Organization': 'org-1' });
    expect(request.headers).toMatchObject(extra.headers ?? {});
    expect(request.keepalive).toBe(extra.keepalive ?? false);
    const announces = extra.announces ?? (method !== 'GET');
    expect(heard.length, 'change announced').toBe(announces ? 1 : 0);
  });

  it('covers every operation', () => {
    const tested = new Set(catalogue.map(([name]) => name.split(' ')[0]));
    expect(Object.keys(api).filter((name) => !tested.has(name))).toEqual([]);
  });
});
