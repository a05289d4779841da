import { describe, expect, it } from 'vitest';
import { navItems, parseRoute, routeFor, routeHash, sectionPages } from './routes';

describe('parseRoute', () => {
  it.each([
    ['', { page: 'today' }],
    ['#', { page: 'today' }],
    ['#/', { page: 'today' }],
    ['#calls', { page: 'calls' }],
    ['#/calls', { page: 'calls' }],
    ['#office/quote', { page: 'office', arg: 'quote' }],
    ['#review/a%2Fb', { page: 'review', arg: 'a/b' }],
    ['#review/a/b', { page: 'review', arg: 'a/b' }],
    ['#review/%E0%A4%A', { page: 'review', arg: '%E0%A4%A' }], // broken escapes stay as they are
    ['#nothing/x', { page: 'today' }],
    ['#constructor', { page: 'today' }],
  ])('%j', (fragment, route) => expect(parseRoute(fragment)).toEqual(route));

  it('reads back what routeHash writes', () => {
    for (const arg of ['a/b', 'quote', 'Kōwhai & Sons #1', '100%']) {
      expect(parseRoute(routeHash('review', arg))).toEqual({ page: 'review', arg });
    }
    expect(routeHash('today')).toBe('#today');
  });
});

describe('routeFor', () => {
  it.each([
    ['?billing=done', '#calls', { page: 'plan' }],
    ['?billing=cancelled', '#review/a', { page: 'plan' }],
    ['?billing=maybe', '#calls', { page: 'calls' }],
    ['', '#calls', { page: 'calls' }],
  ])('%s %s', (search, hash, route) => expect(routeFor({ search, hash })).toEqual(route));
});

describe('sectionPages', () => {
  it('shows Settings with five tabs to others and six to an admin; Today has one page', () => {
    expect(sectionPages('settings', false).map((page) => page.tab)).toEqual(['Business', 'Features', 'Safety', 'Plan', 'Activity']);
    expect(sectionPages('settings', true).map((page) => page.tab)).toContain('Security tests');
    expect(sectionPages('settings', true)).toHaveLength(6);
    expect(sectionPages('today', true)).toHaveLength(1);
  });

  it('every page but Ask ORVIK belongs to a section', () => {
    expect(navItems.filter((page) => page.section === null).map((page) => page.id)).toEqual(['core']);
  });
});
