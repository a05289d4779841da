import { announceChange } from './broadcast';
import { serviceBase } from './serviceBase';
import { ServiceError } from './ServiceError';
import { serviceMessage } from './serviceMessage';

/** Any JSON record the service answers with; screens read the fields they know. */
export type ServiceRecord = Record<string, unknown>;

/** How long a request may wait for its answer's status and headers. */
export const REQUEST_LIMIT_MS = 30_000;

let accessToken: string | null = null;
let organization: string | null = null;

export function setAccessToken(token: string | null): void {
  accessToken = token;
}

export function setOrganization(id: string | null): void {
  organization = id;
}

/** The bearer token and the business, each only when set. */
export function identityHeaders(): Record<string, string> {
  const headers: Record<string, string> = {};
  if (accessToken) headers.Authorization = `Bearer ${accessToken}`;
  if (organization) headers['X-Corvane-Organization'] = organization;
  return headers;
}

/**
 * Sends a request that must show its status and headers within the limit. The caller's own
 * cancellation comes back unchanged; every other failure is a ServiceError.
 */
export async function timedFetch(address: string, init: RequestInit, signal?: AbortSignal): Promise<Response> {
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => {
    timedOut = true;
    controller.abort();
  }, REQUEST_LIMIT_MS);
  const forward = () => controller.abort(signal?.reason);
  if (signal?.aborted) forward();
  else signal?.addEventListener('abort', forward, { once: true });
  try {
    return await fetch(address, { ...init, signal: controller.signal });
  } catch (error) {
    if (signal?.aborted && !timedOut) throw error;
    if (timedOut) {
      const method = (init.method ?? 'GET').toUpperCase();
      throw new ServiceError(
        504,
        method === 'GET'
          ? 'ORVIK ONE is taking too long to answer. Check your connection and try again.'
          : "ORVIK ONE didn't answer in time, so this may or may not have gone through. Refresh to check before trying again.",
      );
    }
    throw new ServiceError(0, serviceMessage(0));
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener('abort', forward);
  }
}

/** The answer's body as a record; an empty body or one that is not a JSON record counts as empty. */
export async function readRecord(response: Response): Promise<ServiceRecord> {
  let text: string;
  try {
    text = await response.text();
  } catch {
    return {};
  }
  if (text.trim() === '') return {};
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null ? (parsed as ServiceRecord) : {};
  } catch {
    return {};
  }
}

/** The failure for an answer that is not a success: the service's own message when it gave one. */
export function answerError(status: number, record: ServiceRecord): ServiceError {
  return new ServiceError(status, typeof record.message === 'string' ? record.message : serviceMessage(status));
}

export interface JsonRequest {
  method?: string;
  body?: string;
  headers?: Record<string, string>;
  /** The request may outlive the page (a decision sent while the page closes). */
  keepalive?: boolean;
}

export async function callJson<T = ServiceRecord>(path: string, request: JsonRequest = {}): Promise<T> {
  const method = request.method ?? 'GET';
  const headers = { ...request.headers, 'Content-Type': 'application/json', ...identityHeaders() };
  const init: RequestInit = { method, headers };
  if (request.body !== undefined) init.body = request.body;
  if (request.keepalive) init.keepalive = true;
  const response = await timedFetch(serviceBase + path, init);
  const record = await readRecord(response);
  if (!response.ok) throw answerError(response.status, record);
  if (method !== 'GET') announceChange();
  return record as T;
}

export async function uploadFile<T = ServiceRecord>(
  path: string,
  method: string,
  file: Blob,
  headers: Record<string, string> = {},
): Promise<T> {
  const response = await timedFetch(serviceBase + path, {
    method,
    headers: { 'Content-Type': file.type || 'application/octet-stream', ...headers, ...identityHeaders() },
    body: file,
  });
  const record = await readRecord(response);
  if (!response.ok) throw answerError(response.status, record);
  return record as T;
}

/** The file at `path` as a "data:" address with its media type. */
export async function fetchDataUrl(path: string): Promise<string> {
  const response = await timedFetch(serviceBase + path, { method: 'GET', headers: identityHeaders() });
  if (!response.ok) throw new ServiceError(response.status, serviceMessage(response.status));
  try {
    const bytes = new Uint8Array(await response.arrayBuffer());
    const type = response.headers.get('content-type') ?? 'application/octet-stream';
    return `data:${type};base64,${base64(bytes)}`;
  } catch {
    throw new ServiceError(0, serviceMessage(0));
  }
}

function base64(bytes: Uint8Array): string {
  const chunk = 0x8000;
  let binary = '';
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode(...bytes.subarray(i, i + chunk));
  }
  return btoa(binary);
}
