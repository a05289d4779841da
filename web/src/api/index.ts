import { account } from './account';
import { frontdesk } from './frontdesk';
import { office } from './office';
import { receptionist } from './receptionist';

/** The console's catalogue of service operations. */
export const api = { ...account, ...frontdesk, ...receptionist, ...office };

export { announceChange, onServiceChange } from './broadcast';
export { readNdjson } from './ndjson';
export { serviceBase } from './serviceBase';
export { ServiceError } from './ServiceError';
export { serviceMessage } from './serviceMessage';
export { DROPPED_STREAM_MESSAGE, streamDraft, streamTeamChat } from './streams';
export {
  callJson,
  fetchDataUrl,
  REQUEST_LIMIT_MS,
  setAccessToken,
  setOrganization,
  timedFetch,
  uploadFile,
  type ServiceRecord,
} from './transport';
export type * from './types';
export type { ProductKey, TourHow } from './account';
