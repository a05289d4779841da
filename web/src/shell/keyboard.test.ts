import { describe, expect, it } from 'vitest';
import { CHORD_MS, keyCommand, type KeyState } from './keyboard';

const wide = { mac: false, tourOpen: false, overlayOpen: false };

function press(key: string, init: KeyboardEventInit = {}, target?: EventTarget) {
  const event = new KeyboardEvent('keydown', { key, ...init });
  if (target) Object.defineProperty(event, 'target', { value: target });
  return event;
}

describe('keyCommand', () => {
  it('"g" then a section key within the chord window goes to that section', () => {
    const state: KeyState = { chordStartedAt: null };
    expect(keyCommand(press('g'), wide, state, 1000)).toBeNull();
    expect(keyCommand(press('A'), wide, state, 1000 + CHORD_MS)).toEqual({ kind: 'go', page: 'approve' });
    expect(keyCommand(press('a'), wide, state, 1000 + CHORD_MS)).toBeNull(); // the chord is used up
  });

  it.each([
    ['t', 'today'],
    ['c', 'calls'],
    ['y', 'office'],
    ['s', 'settings'],
  ])('g %s goes to %s', (key, page) => {
    const state: KeyState = { chordStartedAt: null };
    keyCommand(press('g'), wide, state, 0);
    expect(keyCommand(press(key), wide, state, 10)).toEqual({ kind: 'go', page });
  });

  it('a pause longer than the window, another key, or an unknown key ends the chord', () => {
    const state: KeyState = { chordStartedAt: null };
    keyCommand(press('g'), wide, state, 0);
    expect(keyCommand(press('a'), wide, state, 2000)).toBeNull();
    keyCommand(press('g'), wide, state, 3000);
    expect(keyCommand(press('x'), wide, state, 3100)).toBeNull();
    expect(keyCommand(press('a'), wide, state, 3200)).toBeNull();
  });

  it('keys typed in a field, with a modifier, under an overlay or during the tour do nothing', () => {
    const field = document.createElement('input');
    const editable = document.createElement('div');
    editable.contentEditable = 'true';
    for (const [event, context] of [
      [press('g', {}, field), wide],
      [press('g', {}, editable), wide],
      [press('g', { altKey: true }), wide],
      [press('g'), { ...wide, overlayOpen: true }],
      [press('g'), { ...wide, tourOpen: true }],
    ] as const) {
      const state: KeyState = { chordStartedAt: null };
      keyCommand(event, context, state, 0);
      expect(keyCommand(press('a'), wide, state, 10)).toBeNull();
    }
    expect(keyCommand(press('?'), { ...wide, overlayOpen: true }, { chordStartedAt: null }, 0)).toBeNull();
  });

  it('Control+K, or Command+K on Apple keyboards, toggles the command box even over an overlay', () => {
    const state: KeyState = { chordStartedAt: null };
    const open = { kind: 'toggle-command-box' };
    expect(keyCommand(press('k', { ctrlKey: true }), { ...wide, overlayOpen: true }, state, 0)).toEqual(open);
    expect(keyCommand(press('k', { metaKey: true }), { ...wide, mac: true }, state, 0)).toEqual(open);
    expect(keyCommand(press('k', { metaKey: true }), wide, state, 0)).toBeNull();
    expect(keyCommand(press('k', { ctrlKey: true, shiftKey: true }), wide, state, 0)).toBeNull();
    expect(keyCommand(press('?'), wide, state, 0)).toEqual({ kind: 'shortcuts' });
  });
});
