/** The desktop host: whether the page runs inside it, and its command bridge. */

interface DesktopBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

/** True when the desktop host served this page from its private origin. */
export function isDesktopHost(location: Pick<Location, 'protocol'> = window.location): boolean {
  return location.protocol === 'orvik:';
}

/** Calls a host command; absent in a plain browser. A refusal arrives as an Error with the host's sentence. */
export const hostInvoke: ((command: string, args?: Record<string, unknown>) => Promise<unknown>) | undefined = (() => {
  const bridge = (window as unknown as { orvikHost?: DesktopBridge }).orvikHost;
  return bridge ? (command: string, args?: Record<string, unknown>) => bridge.invoke(command, args) : undefined;
})();
