// readNdjson's throughput on a large stream in small chunks, beside JSON.parse of the same
// records as one array (the bound a line reader cannot beat). Prints figures; asserts nothing.
import { it } from 'vitest';
import { readNdjson } from '../src/api/ndjson';

const RECORDS = 100_000;
const CHUNK_BYTES = 512;
const ROUNDS = 7;

const lines = Array.from({ length: RECORDS }, (_, i) =>
  JSON.stringify({ type: 'step', n: i, who: 'Quote writer', text: `Checking line ${i} of the quote for Mā & Sons`, done: i % 2 === 0 }),
);
const ndjson = new TextEncoder().encode(`${lines.join('\n')}\n`);
const array = `[${lines.join(',')}]`;
const megabytes = ndjson.byteLength / 1e6;

function chunked(): ReadableStream<Uint8Array> {
  let offset = 0;
  return new ReadableStream({
    pull(controller) {
      if (offset >= ndjson.byteLength) return controller.close();
      controller.enqueue(ndjson.subarray(offset, offset + CHUNK_BYTES));
      offset += CHUNK_BYTES;
    },
  });
}

const median = (values: number[]) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

it('readNdjson throughput', async () => {
  const reader: number[] = [];
  const parse: number[] = [];
  let count = 0;
  for (let round = 0; round < ROUNDS; round++) {
    let start = performance.now();
    await readNdjson(chunked(), () => count++);
    reader.push(performance.now() - start);
    start = performance.now();
    count += (JSON.parse(array) as unknown[]).length;
    parse.push(performance.now() - start);
  }
  if (count !== 2 * RECORDS * ROUNDS) throw new Error(`read ${count} records`);
  const readerMs = median(reader);
  const parseMs = median(parse);
  console.log(
    `readNdjson: ${megabytes.toFixed(1)} MB in ${CHUNK_BYTES}-byte chunks, median ${readerMs.toFixed(0)} ms ` +
      `(${(megabytes / (readerMs / 1000)).toFixed(0)} MB/s); JSON.parse of one array ${parseMs.toFixed(0)} ms ` +
      `(${(megabytes / (parseMs / 1000)).toFixed(0)} MB/s); ratio ${(readerMs / parseMs).toFixed(2)} (target at most 1.50)`,
  );
}, 120_000);
