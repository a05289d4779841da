import { announceChange } from './broadcast';
import { readNdjson } from './ndjson';
import { serviceBase } from './serviceBase';
import { ServiceError } from './ServiceError';
import { serviceMessage } from './serviceMessage';
import { answerError, identityHeaders, readRecord, timedFetch, type ServiceRecord } from './transport';

export const DROPPED_STREAM_MESSAGE =
  'The connection dropped while your team was working. The work carries on: it will be in the list in a moment.';

/** Opens a line-delimited JSON stream; a failure answer or one without a body is a ServiceError. */
async function openStream(path: string, body: unknown, signal?: AbortSignal): Promise<ReadableStream<Uint8Array>> {
  const response = await timedFetch(
    serviceBase + path,
    {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Accept: 'application/x-ndjson', ...identityHeaders() },
      body: JSON.stringify(body),
    },
    signal,
  );
  if (!response.ok || !response.body) throw answerError(response.status, await readRecord(response));
  return response.body;
}

/** The office team's chat: every event goes to `onEvent` until the stream ends. */
export async function streamTeamChat(
  organizationId: string,
  employeeId: string,
  message: string,
  conversationId: string | null | undefined,
  onEvent: (event: ServiceRecord) => void,
  signal?: AbortSignal,
): Promise<void> {
  const path = `/v1/products/zanter/organizations/${encodeURIComponent(organizationId)}/chat/stream`;
  const body = await openStream(
    path,
    { employee_id: employeeId, message, conversation_id: conversationId },
    signal,
  );
  await readNdjson(body, onEvent);
}

/**
 * A streamed office job: each "step" goes to `onStep`; the result is the draft of the last
 * "done". An "error" wins over a "done"; a stream that ends without its draft is status 499.
 */
export async function streamDraft<T = ServiceRecord>(
  path: string,
  request: unknown,
  onStep: (step: ServiceRecord) => void,
): Promise<T> {
  const body = await openStream(path, request);
  let draft: unknown;
  let failure: ServiceError | undefined;
  try {
    await readNdjson(body, (event) => {
      if (event.type === 'step') onStep(event);
      else if (event.type === 'done') draft = event.draft;
      else if (event.type === 'error') {
        const status = typeof event.status === 'number' ? event.status : 500;
        failure = new ServiceError(
          status,
          typeof event.message === 'string' ? event.message : serviceMessage(status),
        );
      }
    });
  } catch {
    // A broken stream is judged by what arrived before it broke.
  }
  if (failure) throw failure;
  if (draft === undefined || draft === null) throw new ServiceError(499, DROPPED_STREAM_MESSAGE);
  announceChange();
  return draft as T;
}
