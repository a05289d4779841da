import { afterEach, describe, expect, it, vi } from 'vitest';
import { ServiceError } from '../api';
import { draftFollowUps, importCalls } from './frontdeskActions';

function answer(status: number, body: unknown) {
  return new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });
}

function stubService(...bodies: Array<[number, unknown]>) {
  const fetch = vi.fn<(address: string, init: RequestInit) => Promise<Response>>();
  for (const [status, body] of bodies) fetch.mockResolvedValueOnce(answer(status, body));
  vi.stubGlobal('fetch', fetch);
  return fetch;
}

afterEach(() => vi.unstubAllGlobals());

describe('importCalls', () => {
  it('imports through the phone side and reports the summary', async () => {
    const fetch = stubService([200, { imported: 3, updated: 1, skipped_practice: 1, more_to_fetch: false }]);
    await expect(importCalls()).resolves.toBe(
      'Imported 3 new, updated 1, 1 practice call left out. Read only: nothing was sent anywhere.',
    );
    const [address, init] = fetch.mock.calls[0];
    expect(address).toMatch(/\/v1\/brask\/sync$/);
    expect(init.method).toBe('POST');
  });

  it("fails with the service's message", async () => {
    stubService([403, { message: 'Only operators can import calls.' }]);
    const failure = importCalls();
    await expect(failure).rejects.toBeInstanceOf(ServiceError);
    await expect(failure).rejects.toThrow('Only operators can import calls.');
  });
});

describe('draftFollowUps', () => {
  const run = { state: 'waiting_for_zanter', steps: [{}, {}], step_counts: { pending: 2 } };

  it('asks for drafts and reports how many and how far along', async () => {
    stubService([200, run]);
    await expect(draftFollowUps()).resolves.toBe(
      'Asked the office for 2 drafts. Your team is writing drafts (2 being written). Nothing is sent.',
    );
  });

  it('sends a fresh idempotency key with every press', async () => {
    const fetch = stubService([200, run], [200, run]);
    await draftFollowUps();
    await draftFollowUps();
    const keys = fetch.mock.calls.map(([, init]) => (init.headers as Record<string, string>)['Idempotency-Key']);
    expect(keys[0]).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    expect(keys[1]).toMatch(/^[0-9a-f-]{36}$/);
    expect(keys[0]).not.toBe(keys[1]);
    expect(fetch.mock.calls[0][0]).toMatch(/\/v1\/workflows\/follow-up-drafts$/);
  });
});
