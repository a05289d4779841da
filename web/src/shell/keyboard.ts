import { navSections } from './routes';

/** How long after "g" a second key still completes the chord. */
export const CHORD_MS = 1500;

/** Whether a key press lands where the person is typing. */
export function isEditableTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  const tag = target.tagName;
  return tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT' || target.isContentEditable;
}

export type KeyCommand = { kind: 'toggle-command-box' } | { kind: 'shortcuts' } | { kind: 'go'; page: string } | null;

export interface KeyState {
  /** When "g" was last pressed, or null. */
  chordStartedAt: number | null;
}

export interface KeyContext {
  mac: boolean;
  tourOpen: boolean;
  overlayOpen: boolean;
}

/** What a key press means; updates the chord state in place. */
export function keyCommand(event: KeyboardEvent, context: KeyContext, state: KeyState, now: number): KeyCommand {
  if (context.tourOpen) return null;
  const commandKey = context.mac ? event.metaKey : event.ctrlKey;
  if (commandKey && !event.altKey && !event.shiftKey && event.key.toLowerCase() === 'k') {
    return { kind: 'toggle-command-box' };
  }
  if (event.ctrlKey || event.metaKey || event.altKey || isEditableTarget(event.target) || context.overlayOpen) {
    return null;
  }
  if (event.key === '?') return { kind: 'shortcuts' };
  if (event.key === 'g') {
    state.chordStartedAt = now;
    return null;
  }
  const started = state.chordStartedAt;
  state.chordStartedAt = null;
  if (started === null || now - started > CHORD_MS) return null;
  const section = navSections.find((entry) => entry.key === event.key.toLowerCase());
  return section ? { kind: 'go', page: section.home } : null;
}

/** Apple keyboards use Command where others use Control. */
export function isMac(navigatorLike: Pick<Navigator, 'platform' | 'userAgent'> = navigator): boolean {
  return /Mac|iPhone|iPad/.test(`${navigatorLike.platform} ${navigatorLike.userAgent}`);
}
