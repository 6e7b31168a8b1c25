// Writes the service worker for a build: node stamp_sw.mjs TEMPLATE OUT_DIR FILE...
// The build's name is the start of a SHA-256 over the files it caches, so every change to any of
// them (the game, its content, the page) makes a new name, and the browser a new cache.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [template, dir, ...files] = process.argv.slice(2);
const hash = crypto.createHash('sha256');
for (const f of files) {
  hash.update(f);
  hash.update(fs.readFileSync(path.join(dir, f)));
}
const build = hash.digest('hex').slice(0, 16);
const list = ['./', ...files.map((f) => './' + f)].map((f) => JSON.stringify(f)).join(', ');
const text = fs.readFileSync(template, 'utf8').replace('@HS_BUILD@', build).replace('@HS_FILES@', list);
fs.writeFileSync(path.join(dir, 'sw.js'), text);
fs.writeFileSync(path.join(dir, 'build.txt'), build + '\n');
console.log(`sw.js: build ${build}, ${files.length} files cached`);
