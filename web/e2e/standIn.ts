/// <reference types="node" />
// Helpers for tests against the local stand-in: its test hooks and the codes a person would read.
import { expect, type APIRequestContext } from '@playwright/test';
import { createHmac } from 'node:crypto';

export const demoPassword = 'harbour-demo-2026';
export const arohaKey = 'JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP';
export const mereKey = 'KRUGS4ZAONSWG4TFOQQGM33SEBWWK4TF';

function base32Bytes(secret: string): Buffer {
  const alphabet = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ234567';
  let bits = '';
  for (const c of secret.replace(/=+$/, '').toUpperCase()) bits += alphabet.indexOf(c).toString(2).padStart(5, '0');
  const bytes = bits.match(/.{8}/g) ?? [];
  return Buffer.from(bytes.map((b) => parseInt(b, 2)));
}

/** RFC 6238 with SHA-1, 30-second steps and 6 digits, as authenticator apps make them. */
export function totp(secret: string, atMs = Date.now()): string {
  const counter = Buffer.alloc(8);
  counter.writeBigUInt64BE(BigInt(Math.floor(atMs / 1000 / 30)));
  const mac = createHmac('sha1', base32Bytes(secret)).update(counter).digest();
  const offset = mac[mac.length - 1] & 0xf;
  return String((mac.readUInt32BE(offset) & 0x7fffffff) % 1_000_000).padStart(6, '0');
}

/** The newest code of the given kind e-mailed to an address. */
export async function latestCode(request: APIRequestContext, email: string, type: string): Promise<string> {
  const { messages } = (await (await request.get('/test-hooks/outbox')).json()) as {
    messages: { to: string; type: string; code: string }[];
  };
  const mine = messages.filter((m) => m.to === email && m.type === type);
  expect(mine.length, `a ${type} code for ${email}`).toBeGreaterThan(0);
  return mine[mine.length - 1].code;
}

/** Back to the demonstration data, with the clock running. */
export async function resetStandIn(request: APIRequestContext): Promise<void> {
  expect((await request.post('/test-hooks/reset', { data: {} })).ok()).toBe(true);
}

/** Makes the next request to `path` late or failed. */
export async function armNextRequest(
  request: APIRequestContext,
  hook: { path: string; delay_ms?: number; fail_status?: number },
): Promise<void> {
  expect((await request.post('/test-hooks/next-request', { data: hook })).ok()).toBe(true);
}
