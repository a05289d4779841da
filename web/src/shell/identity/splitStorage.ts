/**
 * The identity client's storage: the PKCE code verifier survives in the origin's lasting storage
 * (the return from Google may land in a new window); everything else, the session above all, lives
 * only as long as the window. Storage that cannot be used counts as empty.
 */
export interface KeyValueStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

function storageFor(key: string): Storage {
  return key.endsWith('-code-verifier') ? window.localStorage : window.sessionStorage;
}

export const splitStorage: KeyValueStorage = {
  getItem(key) {
    try {
      return storageFor(key).getItem(key);
    } catch {
      return null;
    }
  },
  setItem(key, value) {
    try {
      storageFor(key).setItem(key, value);
    } catch {
      // A full or blocked storage only means the session will not outlive this page.
    }
  },
  removeItem(key) {
    try {
      storageFor(key).removeItem(key);
    } catch {
      // Nothing stored, nothing to remove.
    }
  },
};

/** The session's storage key: named after the first label of the identity service's host name. */
export function sessionStorageKey(baseAddress: string): string {
  return `sb-${new URL(baseAddress).hostname.split('.')[0]}-auth-token`;
}
