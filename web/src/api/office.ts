/** The office: drafts, posts and designs; the office team; and Red Team security tests. */
import { get, photoLabel, post, seg } from './requests';
import { streamDraft } from './streams';
import { fetchDataUrl, uploadFile, type ServiceRecord } from './transport';
import type { Design, Employee, Engagement, Mission, OfficeDraft, OfficeFeatures, StoredPicture } from './types';

type OnStep = (step: ServiceRecord) => void;

const designPath = (designId: string) => `/v1/office/designs/${seg(designId)}`;
const draftPath = (draftId: string) => `/v1/office/drafts/${seg(draftId)}`;
/** The office team's paths for one office-team organisation. */
const team = (teamId: string) => `/v1/products/zanter/organizations/${seg(teamId)}`;
const redteam = '/v1/products/redteam';

export const office = {
  officeDrafts: () => get<{ drafts: OfficeDraft[] }>('/v1/office/drafts'),
  officeFeatures: () => get<OfficeFeatures>('/v1/office/features'),
  officeCreate: (request: ServiceRecord) => post<OfficeDraft>('/v1/office/drafts', request),
  officeCreateLive: (request: ServiceRecord, onStep: OnStep) =>
    streamDraft<OfficeDraft>('/v1/office/drafts', request, onStep),
  officeEdit: (draftId: string, changes: ServiceRecord) => post<OfficeDraft>(`${draftPath(draftId)}/edit`, changes),
  officeApprove: (draftId: string, contentDigest: string, keepalive = false) =>
    post<OfficeDraft>(`${draftPath(draftId)}/approve`, { content_digest: contentDigest }, { keepalive }),
  officeReject: (draftId: string, keepalive = false) =>
    post<OfficeDraft>(`${draftPath(draftId)}/reject`, undefined, { keepalive }),
  officeMarkPaid: (draftId: string, paid: boolean) => post<OfficeDraft>(`${draftPath(draftId)}/paid`, { paid }),
  officeOverdue: () => get<{ overdue: ServiceRecord[]; total_cents: number }>('/v1/office/overdue'),
  officeReminders: () => post<{ drafted: OfficeDraft[] }>('/v1/office/reminders'),
  officeWeeklySummary: () =>
    post<{ summary?: OfficeDraft; created: boolean; reason?: string }>('/v1/office/weekly-summary'),
  officePost: (topic: string, platform?: string) =>
    post<OfficeDraft>('/v1/office/posts', { topic, platform: platform || 'facebook' }),
  officePostLive: (topic: string, platform: string | undefined, onStep: OnStep) =>
    streamDraft<OfficeDraft>('/v1/office/posts', { topic, platform }, onStep),

  design: (designId: string) => get<Design>(designPath(designId)),
  designCreate: (request: ServiceRecord) => post<OfficeDraft>('/v1/office/designs', request),
  designCreateLive: (request: ServiceRecord, onStep: OnStep) =>
    streamDraft<OfficeDraft>('/v1/office/designs', request, onStep),
  designSave: (designId: string, doc: unknown, baseVersion: number) =>
    post<Design>(`${designPath(designId)}/versions`, { doc, base_version: baseVersion }),
  designRestore: (designId: string, version: number) => post<Design>(`${designPath(designId)}/restore`, { version }),
  designTeam: (designId: string) => post<Design>(`${designPath(designId)}/team`),
  designTeamLive: (designId: string, onStep: OnStep) => streamDraft<Design>(`${designPath(designId)}/team`, {}, onStep),
  designVersion: (designId: string, version: number | string) => get(`${designPath(designId)}/versions/${version}`),
  designImages: () => get<{ images: StoredPicture[] }>('/v1/office/designs/images'),
  designImageUpload: (picture: File) =>
    uploadFile<StoredPicture>('/v1/office/designs/images', 'POST', picture, {
      'X-Photo-Label': photoLabel(picture.name),
    }),
  designImageUrl: (pictureId: string) => fetchDataUrl(`/v1/office/designs/images/${seg(pictureId)}`),

  zanterRoles: (teamId: string) => get<{ roles: ServiceRecord[] }>(`${team(teamId)}/roles`),
  zanterHire: (teamId: string, roleId: string, name: string) =>
    post<Employee>(`${team(teamId)}/roles/${seg(roleId)}/hire`, { name }),
  zanterEmployees: (teamId: string) => get<{ employees: Employee[] }>(`${team(teamId)}/employees`),
  zanterMissions: (teamId: string) => get<{ missions: Mission[] }>(`${team(teamId)}/missions`),
  zanterMission: (teamId: string, missionId: string) => get<Mission>(`${team(teamId)}/missions/${seg(missionId)}`),
  zanterAnswer: (teamId: string, missionId: string, taskId: string, answer: string) =>
    post(`${team(teamId)}/missions/${seg(missionId)}/tasks/${seg(taskId)}/answer`, { answer }),
  zanterCancelMission: (teamId: string, missionId: string) =>
    post(`${team(teamId)}/missions/${seg(missionId)}/cancel`),
  zanterRequestStart: (teamId: string, missionId: string) =>
    post(`${team(teamId)}/missions/${seg(missionId)}/request-start`),
  zanterConversations: (teamId: string) => get<{ conversations: ServiceRecord[] }>(`${team(teamId)}/conversations`),
  zanterMessages: (teamId: string, conversationId: string) =>
    get<{ messages: ServiceRecord[] }>(`${team(teamId)}/conversations/${seg(conversationId)}/messages`),
  zanterChat: (teamId: string, employeeId: string, message: string, conversationId: string | null) =>
    post(`${team(teamId)}/chat`, { employee_id: employeeId, message, conversation_id: conversationId }),

  redteamEngagements: () => get<{ engagements: Engagement[] }>(`${redteam}/engagements`),
  redteamEngagement: (engagementId: string) => get<Engagement>(`${redteam}/engagements/${seg(engagementId)}`),
  redteamScans: () => get<{ scans: ServiceRecord[] }>(`${redteam}/scans`),
  redteamScan: (scanId: string) => get(`${redteam}/scans/${seg(scanId)}`),
  redteamRequestScan: (engagementId: string | undefined, targetId: string, testType: string) =>
    post(`${redteam}/engagements/${seg(engagementId ?? '')}/targets/${seg(targetId)}/request-scan`, {
      test_type: testType,
    }),
};
