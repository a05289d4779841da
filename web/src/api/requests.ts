import { callJson, type ServiceRecord } from './transport';

/** A value placed in a path as one percent-encoded segment. */
export const seg = encodeURIComponent;

export function get<T = ServiceRecord>(path: string): Promise<T> {
  return callJson<T>(path);
}

/** A record body; fields left undefined are left out. Without a body the request carries none. */
export function send<T = ServiceRecord>(
  method: 'POST' | 'PUT' | 'DELETE',
  path: string,
  body?: object,
  options: { headers?: Record<string, string>; keepalive?: boolean } = {},
): Promise<T> {
  return callJson<T>(path, {
    method,
    ...(body === undefined ? {} : { body: JSON.stringify(body) }),
    ...options,
  });
}

export const post = <T = ServiceRecord>(path: string, body?: object, options?: Parameters<typeof send>[3]) =>
  send<T>('POST', path, body, options);
export const put = <T = ServiceRecord>(path: string, body?: object) => send<T>('PUT', path, body);
export const del = <T = ServiceRecord>(path: string) => send<T>('DELETE', path);

/** The first `limit` characters of a label for the "X-Photo-Label" header. */
export function photoLabel(label: string): string {
  return Array.from(label).slice(0, 120).join('');
}
