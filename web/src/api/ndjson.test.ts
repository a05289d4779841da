import { describe, expect, it } from 'vitest';
import { readNdjson } from './ndjson';

function streamOf(chunks: Array<Uint8Array | Error>): ReadableStream<Uint8Array> {
  let next = 0;
  return new ReadableStream({
    pull(controller) {
      const chunk = chunks[next++];
      if (chunk === undefined) controller.close();
      else if (chunk instanceof Error) controller.error(chunk);
      else controller.enqueue(chunk);
    },
  });
}

const bytes = (text: string) => new TextEncoder().encode(text);

async function read(chunks: Array<Uint8Array | Error>) {
  const objects: unknown[] = [];
  await readNdjson(streamOf(chunks), (object) => objects.push(object));
  return objects;
}

describe('readNdjson', () => {
  it('joins a line and a character split across chunks', async () => {
    const whole = bytes('{"text":"Kia ora, Mā"}\n{"n":2}\n');
    const inside = whole.indexOf(0xc4) + 1; // between the two bytes of "ā"
    expect(await read([whole.slice(0, 5), whole.slice(5, inside), whole.slice(inside)])).toEqual([
      { text: 'Kia ora, Mā' },
      { n: 2 },
    ]);
  });

  it('skips blank and broken lines and keeps back text without a line feed', async () => {
    expect(await read([bytes('{"a":1}\n\n   \nnot json\n[1,2]\n{"b":2}')])).toEqual([{ a: 1 }]);
  });

  it('trims white space and accepts carriage returns', async () => {
    expect(await read([bytes('  {"a":1}\r\n\t{"b":2}  \n')])).toEqual([{ a: 1 }, { b: 2 }]);
  });

  it('passes on a broken stream after what came before', async () => {
    const objects: unknown[] = [];
    const broken = new Error('connection reset');
    await expect(
      readNdjson(streamOf([bytes('{"a":1}\n{"b"'), broken]), (object) => objects.push(object)),
    ).rejects.toBe(broken);
    expect(objects).toEqual([{ a: 1 }]);
  });
});
