/** Tells the console's other windows that the service's data changed. */

interface ChangeRecord {
  type: 'changed';
  at: number;
}

const channel: BroadcastChannel | null =
  typeof BroadcastChannel === 'function' ? new BroadcastChannel('orvik-one') : null;

export function announceChange(): void {
  const record: ChangeRecord = { type: 'changed', at: Date.now() };
  try {
    channel?.postMessage(record);
  } catch {
    // A window that cannot broadcast simply tells nobody.
  }
}

/** Runs `onChange` for every change another window announces; returns the function that stops it. */
export function onServiceChange(onChange: () => void): () => void {
  if (!channel) return () => {};
  const listener = (event: MessageEvent<unknown>) => {
    const data = event.data;
    if (typeof data === 'object' && data !== null && (data as { type?: unknown }).type === 'changed') onChange();
  };
  channel.addEventListener('message', listener);
  return () => channel.removeEventListener('message', listener);
}
