import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { onServiceChange } from './broadcast';
import { serviceFailure } from './testing';
import { callJson, fetchDataUrl, REQUEST_LIMIT_MS, setAccessToken, setOrganization, timedFetch } from './transport';

type FetchStub = (url: string, init: RequestInit) => Promise<Response>;

function stubFetch(answer: FetchStub) {
  const stub = vi.fn(answer);
  vi.stubGlobal('fetch', stub);
  return stub;
}

/** A fetch that never answers, but stops as a real one does when its signal fires. */
const hanging: FetchStub = (_url, init) =>
  new Promise((_resolve, reject) => {
    init.signal?.addEventListener('abort', () => reject(init.signal?.reason ?? new DOMException('Aborted', 'AbortError')));
  });

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  setAccessToken(null);
  setOrganization(null);
});

describe('time limit', () => {
  beforeEach(() => vi.useFakeTimers());

  it.each([
    ['GET', 'ORVIK ONE is taking too long to answer. Check your connection and try again.'],
    [
      'POST',
      "ORVIK ONE didn't answer in time, so this may or may not have gone through. Refresh to check before trying again.",
    ],
  ])('a %s without an answer in 30 s is status 504', async (method, sentence) => {
    stubFetch(hanging);
    const call = serviceFailure(callJson('/v1/today', { method }));
    await vi.advanceTimersByTimeAsync(REQUEST_LIMIT_MS - 1);
    let settled = false;
    void call.then(() => (settled = true));
    await Promise.resolve();
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    const error = await call;
    expect(error.status).toBe(504);
    expect(error.message).toBe(sentence);
  });

  it('stops the timer once the headers arrive, however long the body takes', async () => {
    stubFetch(async () => new Response('{}'));
    await timedFetch('http://127.0.0.1:8000/v1/today', { method: 'GET' });
    expect(vi.getTimerCount()).toBe(0);
  });

  it("passes the caller's own cancellation on unchanged", async () => {
    stubFetch(hanging);
    const caller = new AbortController();
    const call = timedFetch('http://127.0.0.1:8000/v1/stream', { method: 'POST' }, caller.signal);
    const reason = new DOMException('The person stopped it', 'AbortError');
    caller.abort(reason);
    await expect(call).rejects.toBe(reason);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('answers', () => {
  it.each([
    [409, '{"message":"Someone else approved this a moment ago."}', 'Someone else approved this a moment ago.'],
    [409, '', 'That changed while you were looking at it. Refresh the page and try again.'],
    [409, '<html>conflict</html>', 'That changed while you were looking at it. Refresh the page and try again.'],
    [418, '{}', "That didn't work. Check what you entered and try again."],
    [401, '', 'Your sign-in has ended. Sign in again to carry on.'],
    [403, '', "You don't have access to that. Ask your business's admin if you need it."],
    [404, '', "That couldn't be found. It may have been removed: refresh the page and try again."],
    [429, '', "That's a lot of requests at once. Wait a minute, then try again."],
    [503, '', "Something went wrong on ORVIK ONE's side. Try again in a minute; if it keeps happening, contact ORVIK."],
    [500, '{"message":42}', "Something went wrong on ORVIK ONE's side. Try again in a minute; if it keeps happening, contact ORVIK."],
  ])('status %i with body %j fails with its sentence', async (status, body, sentence) => {
    stubFetch(async () => new Response(body, { status }));
    const error = await serviceFailure(callJson('/v1/approvals/a/approve', { method: 'POST' }));
    expect(error.status).toBe(status);
    expect(error.message).toBe(sentence);
  });

  it('a network failure is status 0', async () => {
    stubFetch(async () => {
      throw new TypeError('Failed to fetch');
    });
    const error = await serviceFailure(callJson('/v1/me'));
    expect(error.status).toBe(0);
    expect(error.message).toBe("ORVIK ONE can't be reached right now. Check your internet connection, then try again.");
  });

  it.each(['', '   ', 'not json', '"text"', '7'])('a success with body %j is an empty record', async (body) => {
    stubFetch(async () => new Response(body, { status: 200 }));
    await expect(callJson('/v1/tour')).resolves.toEqual({});
  });
});

describe('headers', () => {
  it('sends the token and the business only once they are set', async () => {
    const stub = stubFetch(async () => new Response('{}'));
    await callJson('/v1/auth/config');
    setAccessToken('tok');
    setOrganization('org');
    await callJson('/v1/me', { headers: { 'X-Extra': '1' } });
    setAccessToken(null);
    await callJson('/v1/me');
    const headers = stub.mock.calls.map(([, init]) => init.headers);
    expect(headers[0]).toEqual({ 'Content-Type': 'application/json' });
    expect(headers[1]).toEqual({
      'X-Extra': '1',
      'Content-Type': 'application/json',
      Authorization: 'Bearer tok',
      'X-Corvane-Organization': 'org',
    });
    expect(headers[2]).toEqual({ 'Content-Type': 'application/json', 'X-Corvane-Organization': 'org' });
  });
});

describe('fetchDataUrl', () => {
  it('gives the file as a data address with its media type and only the identity headers', async () => {
    setAccessToken('tok');
    const stub = stubFetch(async () => new Response(new Uint8Array([137, 80, 78, 71]), { headers: { 'content-type': 'image/png' } }));
    await expect(fetchDataUrl('/v1/brand/logo')).resolves.toBe('data:image/png;base64,iVBORw==');
    expect(stub.mock.calls[0][1].headers).toEqual({ Authorization: 'Bearer tok' });
  });

  it("uses the status sentence, never the service's own message", async () => {
    stubFetch(async () => new Response('{"message":"Logo gone"}', { status: 404 }));
    const error = await serviceFailure(fetchDataUrl('/v1/brand/logo'));
    expect(error.status).toBe(404);
    expect(error.message).toBe("That couldn't be found. It may have been removed: refresh the page and try again.");
  });
});

describe('change broadcast', () => {
  const settle = () => new Promise((resolve) => setTimeout(resolve, 20));

  it('another window hears a successful change, not a read, not a failure, and never itself', async () => {
    const otherWindow = new BroadcastChannel('orvik-one');
    const heard: unknown[] = [];
    otherWindow.onmessage = (event) => heard.push(event.data);
    const ownChanges = vi.fn();
    const stop = onServiceChange(ownChanges);

    stubFetch(async () => new Response('{}'));
    await callJson('/v1/me');
    await callJson('/v1/admin/pause', { method: 'POST', body: '{"reason":"x"}' });
    stubFetch(async () => new Response('', { status: 409 }));
    await serviceFailure(callJson('/v1/admin/resume', { method: 'POST' }));
    await settle();

    expect(heard).toEqual([{ type: 'changed', at: expect.any(Number) }]);
    expect(ownChanges).not.toHaveBeenCalled();

    otherWindow.postMessage({ type: 'changed', at: 1 });
    otherWindow.postMessage({ type: 'hello' });
    await settle();
    expect(ownChanges).toHaveBeenCalledTimes(1);
    stop();
    otherWindow.postMessage({ type: 'changed', at: 2 });
    await settle();
    expect(ownChanges).toHaveBeenCalledTimes(1);
    otherWindow.close();
  });
});
