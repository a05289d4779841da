/**
 * Reads a line-delimited JSON stream and hands each object to `onObject`. Blank lines and
 * lines that are not JSON are skipped; text after the last line feed is not delivered.
 */
export async function readNdjson(
  stream: ReadableStream<Uint8Array>,
  onObject: (record: Record<string, unknown>) => void,
): Promise<void> {
  const reader = stream.getReader();
  const decoder = new TextDecoder();
  let buffer = '';
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      buffer += decoder.decode(value, { stream: true });
      let start = 0;
      let end = buffer.indexOf('\n', start);
      while (end !== -1) {
        deliver(buffer.slice(start, end), onObject);
        start = end + 1;
        end = buffer.indexOf('\n', start);
      }
      buffer = buffer.slice(start);
    }
  } finally {
    reader.releaseLock();
  }
}

function deliver(line: string, onObject: (record: Record<string, unknown>) => void): void {
  const text = line.trim();
  if (text === '') return;
  let parsed: unknown;
  try {
    parsed = JSON.parse(text);
  } catch {
    return;
  }
  if (typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)) {
    onObject(parsed as Record<string, unknown>);
  }
}
