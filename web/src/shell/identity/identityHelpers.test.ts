import { afterEach, describe, expect, it } from 'vitest';
import { googleErrorText } from './googleErrorText';
import { sessionStorageKey, splitStorage } from './splitStorage';
import { tokenAal } from './tokenAal';

describe('tokenAal', () => {
  const encode = (text: string) => btoa(text).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
  it.each([
    [`h.${encode('{"aal":"aal2"}')}.s`, 'aal2'],
    [`h.${encode('{"aal":"aal1","n":"ÿ>?"}')}.s`, 'aal1'], // URL-safe letters and missing padding
    [`h.${encode('{"sub":"u"}')}.s`, ''],
    [`h.${encode('not json')}.s`, ''],
    ['h.%%%.s', ''],
    ['no-dots-at-all', ''],
    ['', ''],
  ])('%s', (token, level) => expect(tokenAal(token)).toBe(level));
});

describe('googleErrorText', () => {
  it.each([
    ['https://x.nz/?error=access_denied&error_description=Declined', 'Google sign-in was cancelled.'],
    ['https://x.nz/#error=access_denied', 'Google sign-in was cancelled.'],
    ['https://x.nz/?error=server_error', 'Google sign-in did not work. Try again, or sign in with your email and password.'],
    ['https://x.nz/?error_code=bad_oauth_state', 'Google sign-in did not work. Try again, or sign in with your email and password.'],
    ['https://x.nz/?code=abc#error=access_denied', ''], // the query wins over the fragment
    ['https://x.nz/#today', ''],
    ['https://x.nz/', ''],
  ])('%s', (address, text) => expect(googleErrorText(address)).toBe(text));
});

describe('splitStorage', () => {
  afterEach(() => {
    localStorage.clear();
    sessionStorage.clear();
  });

  it('keeps only code verifiers beyond the window', () => {
    splitStorage.setItem('sb-proj-auth-token', '{"access_token":"t"}');
    splitStorage.setItem('sb-proj-auth-token-code-verifier', '"abc"');
    expect(sessionStorage.getItem('sb-proj-auth-token')).toBe('{"access_token":"t"}');
    expect(localStorage.getItem('sb-proj-auth-token')).toBeNull();
    expect(localStorage.getItem('sb-proj-auth-token-code-verifier')).toBe('"abc"');
    expect(sessionStorage.getItem('sb-proj-auth-token-code-verifier')).toBeNull();
    expect(splitStorage.getItem('sb-proj-auth-token-code-verifier')).toBe('"abc"');
    splitStorage.removeItem('sb-proj-auth-token');
    expect(splitStorage.getItem('sb-proj-auth-token')).toBeNull();
  });

  it.each([
    ['https://abcd.supabase.co/', 'sb-abcd-auth-token'],
    ['https://abcd.eu.supabase.co/', 'sb-abcd-auth-token'],
    ['http://127.0.0.1:8000/', 'sb-127-auth-token'],
  ])('the session key of %s', (address, key) => expect(sessionStorageKey(address)).toBe(key));
});
