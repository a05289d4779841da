/** The phone receptionist: front-desk calls, phone tools and the product's views of one business. */
import { del, get, post, put, seg } from './requests';
import type { Call, CallSummary } from '../frontdesk/records';
import type { Campaign, ImportReport } from './types';
import type { ServiceRecord } from './transport';

/** The product's per-business paths. */
const business = (businessId: string) => `/v1/products/brask/businesses/${seg(businessId)}`;

export const receptionist = {
  calls: (outcome?: string) =>
    get<{ calls: Call[]; summary: CallSummary }>(
      `/v1/brask/calls${outcome ? `?outcome=${seg(outcome)}` : ''}`,
    ),
  syncBrask: () => post<ImportReport>('/v1/brask/sync'),

  practice: (said: string, businessId: string | null) => post('/v1/phone/practice', { said, business: businessId }),
  bookings: () => get<{ bookings: ServiceRecord[] }>('/v1/phone/bookings'),
  confirmBooking: (bookingId: string, startsAt: string, durationMinutes: number) =>
    post(`/v1/phone/bookings/${seg(bookingId)}/confirm`, { starts_at: startsAt, duration_minutes: durationMinutes }),
  cancelBooking: (bookingId: string, reason: string) => post(`/v1/phone/bookings/${seg(bookingId)}/cancel`, { reason }),
  summarySettings: () => get<{ recipients: string[]; when: string }>('/v1/phone/summary-settings'),
  saveSummarySettings: (recipients: string[], when: string) =>
    post('/v1/phone/summary-settings', { recipients, when }),

  braskOverview: (businessId: string) => get(`${business(businessId)}/overview`),
  braskLeads: (businessId: string) => get<{ leads: ServiceRecord[]; tasks: ServiceRecord[] }>(`${business(businessId)}/leads`),
  braskLeadStage: (businessId: string, leadId: string, stage: string) =>
    post<{ stage: string }>(`${business(businessId)}/leads/${leadId}/stage`, { stage }),
  braskTask: (businessId: string, taskId: string, status: string) =>
    post(`${business(businessId)}/tasks/${taskId}`, { status }),
  braskCalls: (businessId: string) => get<{ calls: ServiceRecord[] }>(`${business(businessId)}/calls`),
  braskCall: (businessId: string, callId: string) => get(`${business(businessId)}/calls/${callId}`),
  braskCampaigns: (businessId: string) => get<{ campaigns: Campaign[] }>(`${business(businessId)}/campaigns`),
  braskRequestStart: (businessId: string, campaignId: string) =>
    post(`${business(businessId)}/campaigns/${campaignId}/request-start`),
  braskStopCampaign: (businessId: string, campaignId: string) =>
    post<{ running: boolean }>(`${business(businessId)}/campaigns/${campaignId}/stop`),

  braskFrontDesk: (businessId: string) => get(`${business(businessId)}/frontdesk`),
  braskVoices: (businessId: string) => get<{ voices: ServiceRecord[] }>(`${business(businessId)}/voices`),
  braskLearn: (businessId: string, url: string) => post(`${business(businessId)}/frontdesk/learn`, { url }),
  braskLearnText: (businessId: string, text: string) => post(`${business(businessId)}/frontdesk/learn`, { text }),
  braskEditFacts: (businessId: string) => post(`${business(businessId)}/frontdesk/edit`),
  braskSaveFacts: (businessId: string, facts: ServiceRecord) => post(`${business(businessId)}/frontdesk/facts`, facts),
  braskApproveFacts: (businessId: string) => post(`${business(businessId)}/frontdesk/approve`),
  braskDiscardDraft: (businessId: string) => post(`${business(businessId)}/frontdesk/discard`),
  braskSetCaller: (businessId: string, caller: ServiceRecord) => post(`${business(businessId)}/frontdesk/caller`, caller),
  braskChooseVoice: (businessId: string, voiceId: string) =>
    post(`${business(businessId)}/frontdesk/voice`, { voice_id: voiceId }),

  braskPhone: (businessId: string) => get(`${business(businessId)}/phone`),
  braskConnectTwilio: (businessId: string, accountSid: string, authToken: string) =>
    put(`${business(businessId)}/phone/twilio`, { account_sid: accountSid.trim(), auth_token: authToken.trim() }),
  braskPhoneNumbers: (businessId: string) => get<{ numbers: ServiceRecord[] }>(`${business(businessId)}/phone/numbers`),
  braskChooseNumber: (businessId: string, number: string) => post(`${business(businessId)}/phone/number`, { number }),
  braskDisconnectTwilio: (businessId: string) => del(`${business(businessId)}/phone/twilio`),
};
