import { afterEach, describe, expect, it, vi } from 'vitest';
import { ServiceError } from './ServiceError';
import { serviceFailure } from './testing';
import { DROPPED_STREAM_MESSAGE, streamDraft, streamTeamChat } from './streams';

const lines = (...records: unknown[]) => records.map((record) => `${JSON.stringify(record)}\n`).join('');

function answerWith(body: BodyInit | null, status = 200) {
  const stub = vi.fn(async (_url: string, _init: RequestInit) => new Response(body, { status }));
  vi.stubGlobal('fetch', stub);
  return stub;
}

/** A body that sends some text, then breaks. */
function breakingBody(text: string): ReadableStream<Uint8Array> {
  let sent = false;
  return new ReadableStream({
    pull(controller) {
      if (sent) controller.error(new TypeError('network error'));
      else controller.enqueue(new TextEncoder().encode(text));
      sent = true;
    },
  });
}

afterEach(() => vi.unstubAllGlobals());

describe('streamDraft', () => {
  it('hands on each step and returns the finished draft, telling the other windows', async () => {
    const stub = answerWith(
      lines({ type: 'step', text: 'Reading the call' }, { type: 'note' }, { type: 'step', text: 'Writing' }, { type: 'done', draft: { id: 'd-7' } }),
    );
    const otherWindow = new BroadcastChannel('orvik-one');
    const heard: unknown[] = [];
    otherWindow.onmessage = (event) => heard.push(event.data);
    const steps: unknown[] = [];

    await expect(streamDraft('/v1/office/drafts', { kind: 'quote' }, (step) => steps.push(step))).resolves.toEqual({ id: 'd-7' });
    await new Promise((resolve) => setTimeout(resolve, 20));
    otherWindow.close();

    expect(steps).toEqual([
      { type: 'step', text: 'Reading the call' },
      { type: 'step', text: 'Writing' },
    ]);
    expect(heard).toHaveLength(1);
    const [, init] = stub.mock.calls[0];
    expect(init.method).toBe('POST');
    expect(init.body).toBe('{"kind":"quote"}');
    expect(init.headers).toMatchObject({ Accept: 'application/x-ndjson', 'Content-Type': 'application/json' });
  });

  it.each([
    ['done without a draft', lines({ type: 'step' }, { type: 'done' })],
    ['a later done without a draft', lines({ type: 'done', draft: { id: 'd' } }, { type: 'done' })],
    ['no done at all', lines({ type: 'step' })],
    ['a connection that breaks before done', breakingBody(lines({ type: 'step' }))],
  ])('%s is a dropped stream (499)', async (_name, body) => {
    answerWith(body);
    const error = await serviceFailure(streamDraft('/v1/office/posts', {}, () => {}));
    expect(error.status).toBe(499);
    expect(error.message).toBe(DROPPED_STREAM_MESSAGE);
  });

  it('an error wins even when done follows, and the last error counts', async () => {
    answerWith(
      lines(
        { type: 'error', status: 500, message: 'First' },
        { type: 'error', status: 422, message: 'That topic is too long for a post.' },
        { type: 'done', draft: { id: 'd' } },
      ),
    );
    const error = await serviceFailure(streamDraft('/v1/office/posts', {}, () => {}));
    expect(error.status).toBe(422);
    expect(error.message).toBe('That topic is too long for a post.');
  });

  it('an error without status or message is a 500 with its sentence', async () => {
    answerWith(lines({ type: 'error' }));
    const error = await serviceFailure(streamDraft('/v1/office/posts', {}, () => {}));
    expect(error.status).toBe(500);
    expect(error.message).toMatch(/^Something went wrong on ORVIK ONE's side\./);
  });

  it.each([
    [401, null, 'Your sign-in has ended. Sign in again to carry on.'],
    [409, '{"message":"The office is paused."}', 'The office is paused.'],
  ])('a failure answer %i is a ServiceError', async (status, body, sentence) => {
    answerWith(body, status);
    const error = await serviceFailure(streamDraft('/v1/office/drafts', {}, () => {}));
    expect(error.status).toBe(status);
    expect(error.message).toBe(sentence);
  });
});

describe('streamTeamChat', () => {
  it('posts the message to the team chat and delivers every event', async () => {
    const stub = answerWith(lines({ type: 'token', text: 'Kia' }, { type: 'token', text: ' ora' }, { type: 'end' }));
    const events: unknown[] = [];
    await streamTeamChat('team/1', 'e-1', 'Hello', undefined, (event) => events.push(event));
    expect(events).toHaveLength(3);
    const [url, init] = stub.mock.calls[0];
    expect(url).toBe('http://127.0.0.1:8000/v1/products/zanter/organizations/team%2F1/chat/stream');
    expect(init.body).toBe('{"employee_id":"e-1","message":"Hello"}');
  });

  it('lets a cancellation through as a cancellation', async () => {
    vi.stubGlobal(
      'fetch',
      (_url: string, init: RequestInit) =>
        new Promise((_resolve, reject) => init.signal?.addEventListener('abort', () => reject(init.signal?.reason))),
    );
    const stop = new AbortController();
    const chat = streamTeamChat('t', 'e', 'Hi', 'c-1', () => {}, stop.signal);
    stop.abort();
    const reason = await chat.catch((error: unknown) => error);
    expect(reason).not.toBeInstanceOf(ServiceError);
    expect((reason as DOMException).name).toBe('AbortError');
  });
});
