// Loaded on demand: the identity client is not part of the start page.
import { GoTrueClient } from '@supabase/auth-js';
import { hostInvoke } from '../host';
import { createIdentity, type AuthClient, type Identity } from './identity';
import { sessionStorageKey, splitStorage } from './splitStorage';

/** Whether the identity service offers Google; only a plain "no" from it hides the button. */
async function googleSettings(base: string, key: string): Promise<boolean> {
  try {
    const response = await fetch(`${base}auth/v1/settings`, { headers: { apikey: key } });
    if (!response.ok) return true;
    const settings: unknown = await response.json();
    const external = (settings as { external?: { google?: unknown } } | null)?.external;
    return external?.google !== false;
  } catch {
    return true;
  }
}

/** The identity wrapper for the identity service at `url`, with its public client key. */
export function supabaseAuth(url: string, publishableKey: string): Identity {
  const base = url.endsWith('/') ? url : `${url}/`;
  const storageKey = sessionStorageKey(base);
  const client = new GoTrueClient({
    url: `${base}auth/v1`,
    headers: { apikey: publishableKey, Authorization: `Bearer ${publishableKey}` },
    storageKey,
    flowType: 'pkce',
    detectSessionInUrl: true,
    persistSession: true,
    autoRefreshToken: true,
    storage: splitStorage,
  });
  return createIdentity({
    client: client as AuthClient,
    hostInvoke,
    origin: window.location.origin,
    googleSettings: () => googleSettings(base, publishableKey),
    forgetSession: () => {
      for (const suffix of ['', '-code-verifier', '-user']) splitStorage.removeItem(storageKey + suffix);
    },
  });
}
