// The start page's weight: index.html and the scripts and style sheets it loads, Brotli-compressed,
// beside every file of the built console.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const dist = new URL('../web/dist/', import.meta.url).pathname;
const brotli = (path) =>
  brotliCompressSync(readFileSync(path), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;

function filesUnder(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

const index = readFileSync(join(dist, 'index.html'), 'utf8');
const startFiles = [...index.matchAll(/(?:src|href)="\/(assets\/[^"]+\.(?:js|css))"/g)].map((match) => match[1]);
const start = brotli(join(dist, 'index.html')) + startFiles.reduce((sum, file) => sum + brotli(join(dist, file)), 0);
const all = filesUnder(dist);
const whole = all.reduce((sum, path) => sum + brotli(path), 0);
const kb = (bytes) => (bytes / 1024).toFixed(1);

console.log(`start page: ${kb(start)} KB Brotli (index.html and ${startFiles.join(', ')}); target at most 60 KB`);
console.log(`whole console: ${kb(whole)} KB Brotli in ${all.length} files`);
for (const path of all.filter((p) => p.endsWith('.js') && !startFiles.includes(relative(dist, p)))) {
  console.log(`  on demand: ${relative(dist, path)} ${kb(brotli(path))} KB`);
}
