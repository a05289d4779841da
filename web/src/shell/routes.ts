import type { IconName } from './Icon';

export type SectionId = 'today' | 'approvals' | 'calls' | 'team' | 'settings';

export interface NavItem {
  id: string;
  tab: string;
  title: string;
  section: SectionId | null;
  icon: IconName;
  keywords: string;
  adminOnly: boolean;
}

const item = (
  id: string,
  tab: string,
  title: string,
  section: SectionId | null,
  icon: IconName,
  keywords: string,
  adminOnly = false,
): NavItem => ({ id, tab, title, section, icon, keywords, adminOnly });

/** Every page of the console, in menu order. */
export const navItems: readonly NavItem[] = [
  item('today', 'Today', 'Today', 'today', 'today', 'home dashboard morning'),
  item('approve', 'Waiting', 'Approvals', 'approvals', 'approve', 'approve reject ok swipe drafts'),
  item('review', 'Follow-ups and requests', 'Follow-ups and requests', 'approvals', 'review', 'review history decided run'),
  item('calls', 'Calls', 'Calls', 'calls', 'calls', 'phone callers leads'),
  item('bookings', 'Bookings', 'Bookings', 'calls', 'bookings', 'jobs appointments'),
  item('brask', 'Receptionist', 'Receptionist', 'calls', 'brask', 'phone number voice what it may say facts'),
  item('practice', 'Practice call', 'Practice call', 'calls', 'practice', 'test try'),
  item('office', 'Office', 'Office', 'team', 'office', 'quote invoice email post design work'),
  item('zanter', 'Team members', 'Team members', 'team', 'zanter', 'employees missions hire talk'),
  item('settings', 'Business', 'Your business', 'settings', 'settings', 'brand logo colours hours gst account sign out summaries'),
  item('features', 'Features', 'Features', 'settings', 'settings', 'turn on off notifications'),
  item('safety', 'Safety', 'Safety', 'settings', 'redteam', 'pause connected apps rules limits'),
  item('plan', 'Plan', 'Your plan', 'settings', 'plan', 'billing price subscription'),
  item('activity', 'Activity', 'Activity', 'settings', 'activity', 'audit log history records'),
  item('redteam', 'Security tests', 'Security tests', 'settings', 'redteam', 'red team beta', true),
  item('core', 'Ask ORVIK', 'Ask ORVIK', null, 'core', 'help question'),
];

export interface NavSection {
  id: SectionId;
  label: string;
  icon: IconName;
  home: string;
  key: string;
}

/** The five main places. */
export const navSections: readonly NavSection[] = [
  { id: 'today', label: 'Today', icon: 'today', home: 'today', key: 't' },
  { id: 'approvals', label: 'Approvals', icon: 'approve', home: 'approve', key: 'a' },
  { id: 'calls', label: 'Calls', icon: 'calls', home: 'calls', key: 'c' },
  { id: 'team', label: 'Your team', icon: 'zanter', home: 'office', key: 'y' },
  { id: 'settings', label: 'Settings', icon: 'settings', home: 'settings', key: 's' },
];

export interface Route {
  page: string;
  arg?: string;
}

export function navItem(page: string): NavItem {
  return navItems.find((entry) => entry.id === page) ?? navItems[0];
}

export function sectionOf(page: string): NavSection | undefined {
  const section = navItem(page).section;
  return navSections.find((entry) => entry.id === section);
}

function decoded(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/** The page and argument an address fragment names; unknown pages are Today. */
export function parseRoute(fragment: string): Route {
  const path = fragment.replace(/^#\/?/, '');
  const [first, ...rest] = path.split('/');
  if (!navItems.some((entry) => entry.id === first)) return { page: 'today' };
  return rest.length > 0 ? { page: first, arg: decoded(rest.join('/')) } : { page: first };
}

export function routeHash(page: string, arg?: string): string {
  return arg === undefined ? `#${page}` : `#${page}/${encodeURIComponent(arg)}`;
}

/** The route for an address: the plan page on a return from the payment pages, else the fragment's. */
export function routeFor(address: Pick<Location, 'search' | 'hash'>): Route {
  const billing = new URLSearchParams(address.search).get('billing');
  if (billing === 'done' || billing === 'cancelled') return { page: 'plan' };
  return parseRoute(address.hash);
}

/** The pages of a section that this person may see, in menu order. */
export function sectionPages(section: SectionId, isAdmin: boolean): NavItem[] {
  return navItems.filter((entry) => entry.section === section && (isAdmin || !entry.adminOnly));
}
