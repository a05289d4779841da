import type { ComponentChildren } from 'preact';
import type { Profile } from '../api';
import { BrandMark } from './BrandMark';
import { formatDateTime } from './formats';
import { Icon } from './Icon';
import { initials, roleLine } from './roles';
import { navItem, navSections, routeHash, sectionOf, sectionPages, type Route } from './routes';
import './frame.css';

export interface FrameProps {
  me: Profile;
  route: Route;
  isAdmin: boolean;
  mac: boolean;
  waiting: number;
  busy: boolean;
  offline: boolean;
  demo: boolean;
  lastLoad: Date | null;
  safetyLine: string;
  announcement: string;
  notice: { text: string; bad: boolean } | null;
  /** The command box, shortcuts dialog and tour, once the console has them. */
  onSearch?: () => void;
  onShortcuts?: () => void;
  onTour?: () => void;
  onRefresh: () => void;
  onSignOut: () => void;
  children: ComponentChildren;
}

function WaitingBadge({ count }: { count: number }) {
  if (count <= 0) return null;
  return (
    <span class="badge figure">
      <span aria-hidden="true">{count}</span>
      <span class="visually-hidden">{`${count} waiting`}</span>
    </span>
  );
}

/** Where the person is: the section's home and the page, or just the section or page title. */
function Breadcrumbs({ route }: { route: Route }) {
  const page = navItem(route.page);
  const section = sectionOf(route.page);
  return (
    <nav class="breadcrumbs" aria-label="You are here">
      {section && section.home !== page.id ? (
        <>
          <a href={routeHash(section.home)}>{section.label}</a>
          <span class="crumb-tail" aria-hidden="true">
            {' / '}
          </span>
          <span class="crumb-tail">{page.tab}</span>
        </>
      ) : (
        <span>{section ? section.label : page.title}</span>
      )}
    </nav>
  );
}

export function Frame(props: FrameProps) {
  const { me, route, isAdmin, waiting } = props;
  const current = sectionOf(route.page);
  const siblings = current ? sectionPages(current.id, isAdmin) : [];
  return (
    <div class="frame">
      <aside class="sidebar">
        <div class="sidebar-brand">
          <BrandMark /> ORVIK ONE
        </div>
        <div class="sidebar-org" title={me.organization_name}>
          {me.organization_name}
        </div>
        <div class="sidebar-role muted">{roleLine(me.role)}</div>
        {props.onSearch && (
          <button
            type="button"
            class="search-button"
            title="Go to any page, start a job, or ask ORVIK"
            onClick={props.onSearch}
          >
            <Icon name="search" />
            <span>Search</span>
            <kbd>{props.mac ? '⌘K' : 'Ctrl K'}</kbd>
          </button>
        )}
        <nav class="sidebar-sections" aria-label="Main places">
          {navSections.map((section) => (
            <a
              key={section.id}
              href={routeHash(section.home)}
              class="sidebar-link"
              aria-current={current?.id === section.id ? 'page' : undefined}
              aria-keyshortcuts={`g ${section.key}`}
            >
              <Icon name={section.icon} />
              <span>{section.label}</span>
              {section.id === 'approvals' && <WaitingBadge count={waiting} />}
              <kbd class="key-hint" aria-hidden="true">
                g {section.key}
              </kbd>
            </a>
          ))}
        </nav>
        <div class="sidebar-foot">
          <a href="#core" class="sidebar-link" aria-current={route.page === 'core' ? 'page' : undefined}>
            <Icon name="core" />
            <span>Ask ORVIK</span>
          </a>
          {props.onShortcuts && (
            <button type="button" class="sidebar-link" onClick={props.onShortcuts}>
              <Icon name="keyboard" />
              <span>Keyboard shortcuts</span>
            </button>
          )}
          {props.onTour && (
            <button type="button" class="sidebar-link" onClick={props.onTour}>
              <Icon name="tour" />
              <span>Take the tour</span>
            </button>
          )}
          <p class="safety-line">{props.safetyLine}</p>
          <div class="user-row">
            <span class="avatar" aria-hidden="true">
              {initials(me.display_name)}
            </span>
            <span class="user-name">{me.display_name}</span>
            <button type="button" class="link-button" onClick={props.onSignOut}>
              Sign out
            </button>
          </div>
        </div>
      </aside>

      <div class="main-column">
        <header class="topbar">
          <Breadcrumbs route={route} />
          <div class="topbar-tools">
            {props.demo && <span class="demo-flag">Demo data</span>}
            {props.lastLoad && <span class="updated muted">Updated {formatDateTime(props.lastLoad.toISOString())}</span>}
            {props.onSearch && (
              <button type="button" class="icon-button phone-only" aria-label="Search" onClick={props.onSearch}>
                <Icon name="search" />
              </button>
            )}
            <a href="#core" class="icon-button phone-only" aria-label="Ask ORVIK">
              <Icon name="core" />
            </a>
            <button type="button" class="icon-button" aria-label="Refresh" disabled={props.busy} onClick={props.onRefresh}>
              <Icon name="refresh" />
            </button>
          </div>
        </header>

        {props.offline && (
          <p class="offline-bar" role="status">
            You're offline. What you see may be out of date, and nothing can be saved until you're back online.
          </p>
        )}
        <p class="visually-hidden" aria-live="polite">
          {props.announcement}
        </p>

        {siblings.length > 1 && (
          <nav class="subnav" aria-label={current?.label}>
            {siblings.map((page) => (
              <a key={page.id} href={routeHash(page.id)} aria-current={page.id === route.page ? 'page' : undefined}>
                {page.tab}
                {page.id === 'approve' && <WaitingBadge count={waiting} />}
              </a>
            ))}
          </nav>
        )}

        {props.notice && (
          <p class={props.notice.bad ? 'action-notice bad' : 'action-notice'} role="status">
            {props.notice.text}
          </p>
        )}

        <main class="screen">{props.children}</main>
      </div>

      <nav class="tabbar" aria-label="Main places">
        {navSections.map((section) => (
          <a key={section.id} href={routeHash(section.home)} aria-current={current?.id === section.id ? 'page' : undefined}>
            <Icon name={section.icon} size={20} />
            <span>{section.id === 'team' ? 'Team' : section.label}</span>
            {section.id === 'approvals' && <WaitingBadge count={waiting} />}
          </a>
        ))}
      </nav>
    </div>
  );
}
