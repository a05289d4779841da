import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import {
  api,
  onServiceChange,
  setAccessToken,
  setOrganization,
  type AuthConfig,
  type Profile,
} from '../api';
import { BrandMark } from './BrandMark';
import { Frame } from './Frame';
import type { Identity } from './identity/identity';
import { isMac, keyCommand, type KeyState } from './keyboard';
import { roleFlags } from './roles';
import { navItem, routeFor, routeHash, sectionOf, type Route } from './routes';
import { liveActionsOf, loadShared, safetyLine, waitingCount, waitingDrafts, type SharedData } from './sharedData';
import { SignInScreen } from './SignInScreen';
import { Screens } from './Screens';

type Boot = { state: 'booting' } | { state: 'failed' } | { state: 'ready'; config: AuthConfig };

/** The delay after another window's change announcement before reloading; a burst gives one load. */
export const CHANGE_DEBOUNCE_MS = 300;

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

/** What the live region says after a navigation. */
function announcementFor(route: Route): string {
  const section = sectionOf(route.page);
  const page = navItem(route.page);
  return section ? `${section.label}, ${page.tab}` : page.title;
}

export function ConsoleRoot() {
  const [boot, setBoot] = useState<Boot>({ state: 'booting' });
  const [identity, setIdentity] = useState<Identity>();
  const [me, setMe] = useState<Profile | null>(null);
  const [signInError, setSignInError] = useState('');
  const [route, setRoute] = useState<Route>(() => routeFor(window.location));
  const [data, setData] = useState<SharedData | null>(null);
  const [lastLoad, setLastLoad] = useState<Date | null>(null);
  const [drafts, setDrafts] = useState(0);
  const [busy, setBusy] = useState(false);
  const [notice, setNotice] = useState<{ text: string; bad: boolean } | null>(null);
  const [offline, setOffline] = useState(() => !navigator.onLine);
  const mac = isMac();

  const refreshAll = useCallback(async () => {
    const next = await loadShared();
    setData(next);
    setLastLoad(new Date());
    waitingDrafts().then(setDrafts, () => undefined);
  }, []);

  const quietRefresh = useCallback(() => {
    refreshAll().catch(() => undefined);
  }, [refreshAll]);

  const runAction = useCallback(
    async (label: string, work: () => Promise<string>) => {
      setBusy(true);
      setNotice(null);
      try {
        setNotice({ text: await work(), bad: false });
        await refreshAll();
      } catch (error) {
        setNotice({ text: `${label} failed: ${messageOf(error)}`, bad: true });
        quietRefresh();
      } finally {
        setBusy(false);
      }
    },
    [refreshAll, quietRefresh],
  );

  const goTo = useCallback((page: string, arg?: string) => {
    const hash = routeHash(page, arg);
    if (window.location.hash !== hash) window.location.hash = hash;
    setRoute(arg === undefined ? { page } : { page, arg });
    setNotice(null);
  }, []);

  // Boot: how sign-in works here, then the identity wrapper when there is an identity service.
  useEffect(() => {
    api.authConfig().then(
      (config) => {
        setBoot({ state: 'ready', config });
        const supabase = config.supabase;
        if (!supabase?.url || !supabase.publishable_key) return;
        const { url, publishable_key } = supabase;
        import('./identity/supabaseAuth').then(({ supabaseAuth }) => {
          const wrapper = supabaseAuth(url, publishable_key);
          wrapper.onToken(setAccessToken);
          setIdentity(wrapper);
        });
      },
      () => setBoot({ state: 'failed' }),
    );
  }, []);

  // The address decides the page, whoever changed it.
  useEffect(() => {
    const onHash = () => {
      setRoute(routeFor(window.location));
      setNotice(null);
    };
    window.addEventListener('hashchange', onHash);
    return () => window.removeEventListener('hashchange', onHash);
  }, []);

  useEffect(() => {
    const goOffline = () => setOffline(true);
    const goOnline = () => {
      setOffline(false);
      if (me) quietRefresh();
    };
    window.addEventListener('offline', goOffline);
    window.addEventListener('online', goOnline);
    return () => {
      window.removeEventListener('offline', goOffline);
      window.removeEventListener('online', goOnline);
    };
  }, [me, quietRefresh]);

  // Other windows' changes, while signed in: one reload after a burst settles.
  useEffect(() => {
    if (!me) return;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const stop = onServiceChange(() => {
      clearTimeout(timer);
      timer = setTimeout(quietRefresh, CHANGE_DEBOUNCE_MS);
    });
    return () => {
      stop();
      clearTimeout(timer);
    };
  }, [me, quietRefresh]);

  // The "g" chord moves between the main places; the command box and shortcuts keys have no overlay yet.
  const keyState = useRef<KeyState>({ chordStartedAt: null });
  useEffect(() => {
    if (!me) return;
    const onKey = (event: KeyboardEvent) => {
      const command = keyCommand(event, { mac, tourOpen: false, overlayOpen: false }, keyState.current, Date.now());
      if (command?.kind !== 'go') return;
      event.preventDefault();
      window.location.hash = routeHash(command.page);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [me, mac]);

  useEffect(() => {
    if (!me) return;
    waitingDrafts().then(setDrafts, () => undefined);
  }, [me, route.page]);

  const firstPage = useRef(true);
  useEffect(() => {
    if (firstPage.current) {
      firstPage.current = false;
      return;
    }
    window.scrollTo(0, 0);
  }, [route.page]);

  async function completeSignIn() {
    try {
      setMe(await api.me());
      setSignInError('');
      setRoute(routeFor(window.location));
      await refreshAll();
    } catch (error) {
      if (!me) setSignInError(messageOf(error));
    }
  }

  function signOut() {
    setAccessToken(null);
    setOrganization(null);
    setMe(null);
    identity?.signOut().catch(() => undefined);
  }

  if (boot.state !== 'ready') {
    return (
      <div class="boot">
        <div class="boot-brand">
          <BrandMark size={26} /> ORVIK ONE
        </div>
        {boot.state === 'booting' ? (
          <p class="muted">Loading</p>
        ) : (
          <p class="error-line" role="alert">
            Cannot reach the ORVIK ONE API.
          </p>
        )}
      </div>
    );
  }

  if (!me) {
    return (
      <SignInScreen
        key={signInError}
        config={boot.config}
        identity={identity}
        initialError={signInError}
        onComplete={() => void completeSignIn()}
      />
    );
  }

  const flags = roleFlags(me.role);
  return (
    <Frame
      me={me}
      route={route}
      isAdmin={flags.isAdmin}
      mac={mac}
      waiting={waitingCount(data?.approvals ?? [], drafts)}
      busy={busy}
      offline={offline}
      demo={boot.config.development_sign_in === true}
      lastLoad={lastLoad}
      safetyLine={safetyLine(liveActionsOf(data?.policy))}
      announcement={announcementFor(route)}
      notice={notice}
      onRefresh={() => void runAction('Refresh', async () => 'Up to date.')}
      onSignOut={signOut}
    >
      <Screens
        route={route}
        flags={flags}
        data={data}
        busy={busy}
        onAsk={() => goTo('core')}
        goTo={goTo}
        runAction={runAction}
      />
    </Frame>
  );
}
