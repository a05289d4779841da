import { describe, expect, it } from 'vitest';
import { planFeatures } from './planFeatures';

describe('planFeatures', () => {
  it.each([
    ['starter', ['Your receptionist answering every call', 'Your team and Ask ORVIK']],
    ['growth', ['Everything in Starter', 'Connects to your other apps (through Zapier or Make)']],
    ['team', ['Everything in Growth', 'Connects to your customer records system', 'Up to 3 businesses on one bill']],
    ['enterprise', []],
    ['constructor', []],
  ])('%s', (id, lines) => expect(planFeatures(id)).toEqual(lines));
});
