// Makes the deploy folder of a browser build: only what a host serves, named and compressed for it.
//
//   node make_dist.mjs BUILD_DIR DIST_DIR SW_TEMPLATE CACHED... [--not-cached NAME...]
//
// From BUILD_DIR's files (the CACHED ones, which the service worker keeps for offline starts, and
// the others named after --not-cached) it writes DIST_DIR anew:
//   - content-hashed names, NAME.<10 hex digits of the bytes' SHA-256>.EXT, for every file the page
//     or the manifest loads (the game, the scripts, the icons, the screenshot): a host may let
//     browsers keep them for good, since another build's file has another name. page.js gets the
//     map of those names (for Module.locateFile) and is hashed after it;
//   - plain names for the files whose address must stay: index.html (the site's address), sw.js
//     (the worker's address is its identity), manifest.webmanifest (an installed app looks for its
//     manifest at the address it was installed from), build.txt, and the licence and notices
//     (*.txt: they name each other, "LICENSE.txt beside the page");
//   - index.html and the manifest with their references turned into the hashed names (a name they
//     reference that is not in the folder fails the build), the page without its comments;
//   - sw.js from SW_TEMPLATE: the build's name (the first 16 hex digits of a SHA-256 over the cached
//     files' names and bytes, also in build.txt) and the list of files it caches;
//   - NAME.br and NAME.gz beside each file that compresses (brotli at quality 11 from node's zlib,
//     gzip at level 9), for a host to send with Content-Encoding (docs/deploy.md).
// Prints one line: the files, and what a first visit's files weigh raw, as gzip and as brotli.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const args = process.argv.slice(2);
const split = args.indexOf('--not-cached');
const [buildDir, distDir, template, ...cached] = split < 0 ? args : args.slice(0, split);
const notCached = split < 0 ? [] : args.slice(split + 1);
if (!buildDir || !distDir || !template || cached.length === 0) {
  console.error('usage: node make_dist.mjs BUILD_DIR DIST_DIR SW_TEMPLATE CACHED... [--not-cached NAME...]');
  process.exit(2);
}

const PLAIN = new Set(['index.html', 'manifest.webmanifest', 'sw.js', 'build.txt']);
const keepsName = (name) => PLAIN.has(name) || name.endsWith('.txt');
// What gains from compression (PNG is deflated already).
const COMPRESSED = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest', '.json', '.txt']);
const TEXT = new Set(['.html', '.js', '.webmanifest', '.json', '.txt']);

const sha256 = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex');
const read = (name) => fs.readFileSync(path.join(buildDir, name));
function hashedName(name, bytes) {
  const ext = path.extname(name);
  return `${name.slice(0, name.length - ext.length)}.${sha256(bytes).slice(0, 10)}${ext}`;
}

const out = `${distDir}.tmp`;
fs.rmSync(out, { recursive: true, force: true });
fs.mkdirSync(out, { recursive: true });
const names = {};  // plain name -> name in the folder
const put = (name, bytes) => {
  names[name] = keepsName(name) ? name : hashedName(name, bytes);
  fs.writeFileSync(path.join(out, names[name]), bytes);
};

// The leaves first (files that name no other), then page.js with their names, then the documents
// that reference them.
const all = [...cached, ...notCached].filter((n) => n !== 'sw.js');
const late = ['page.js', 'manifest.webmanifest', 'index.html'];
for (const name of all.filter((n) => !late.includes(n))) put(name, read(name));

const mapOf = () => Object.fromEntries(Object.entries(names).filter(([plain, served]) => plain !== served));
if (all.includes('page.js')) {
  const page = read('page.js').toString();
  if (!page.includes('{/*@HS_FILES@*/}')) throw new Error('page.js has no {/*@HS_FILES@*/} for the names of the files');
  put('page.js', Buffer.from(page.replace('{/*@HS_FILES@*/}', JSON.stringify(mapOf()))));
}

function fail(message) {
  console.error(`make_dist: ${message}`);
  fs.rmSync(out, { recursive: true, force: true });
  process.exit(1);
}
const served = (from, ref) => {
  if (names[ref]) return names[ref];
  fail(`${from} names ${ref}, which the build does not ship (app/web/CMakeLists.txt's hs_cached)`);
};

if (all.includes('manifest.webmanifest')) {
  const manifest = JSON.parse(read('manifest.webmanifest'));
  for (const list of [manifest.icons || [], manifest.screenshots || []])
    for (const entry of list) entry.src = served('manifest.webmanifest', entry.src);
  put('manifest.webmanifest', Buffer.from(JSON.stringify(manifest, null, 2) + '\n'));
}

if (all.includes('index.html')) {
  // Every local href and src of the page: a file name, no scheme, no path (the page names its
  // files beside it). The comments of the page and of its style sheet are for its readers, not
  // for the download (the page has no inline script they could be part of).
  const html = read('index.html').toString()
    .replace(/<!--[\s\S]*?-->\n?/g, '').replace(/[ \t]*\/\*[\s\S]*?\*\/\n?/g, '')
    .replace(/\b(href|src)="([^"#?:/]+)"/g, (_, attr, ref) => `${attr}="${served('index.html', ref)}"`);
  put('index.html', Buffer.from(html));
}

// The service worker: this build's name and what it caches, in the folder's names.
const hash = crypto.createHash('sha256');
const cachedNames = cached.filter((n) => n !== 'sw.js').map((n) => names[n]);
for (const name of cachedNames) {
  hash.update(name);
  hash.update(fs.readFileSync(path.join(out, name)));
}
const build = hash.digest('hex').slice(0, 16);
const list = ['./', ...cachedNames.map((n) => './' + n)].map((n) => JSON.stringify(n)).join(', ');
put('sw.js', Buffer.from(fs.readFileSync(template, 'utf8').replace('@HS_BUILD@', build).replace('@HS_FILES@', list)));
put('build.txt', Buffer.from(build + '\n'));

// The precompressed copies, kept only where they are smaller.
const sizes = {};
for (const name of fs.readdirSync(out)) {
  const bytes = fs.readFileSync(path.join(out, name));
  const ext = path.extname(name);
  sizes[name] = { raw: bytes.length, gzip: bytes.length, br: bytes.length };
  if (!COMPRESSED.has(ext)) continue;
  const gzip = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
    [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
    [zlib.constants.BROTLI_PARAM_MODE]: TEXT.has(ext) ? zlib.constants.BROTLI_MODE_TEXT : zlib.constants.BROTLI_MODE_GENERIC,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
  } });
  if (gzip.length < bytes.length) {
    fs.writeFileSync(path.join(out, name + '.gz'), gzip);
    sizes[name].gzip = gzip.length;
  }
  if (br.length < bytes.length) {
    fs.writeFileSync(path.join(out, name + '.br'), br);
    sizes[name].br = br.length;
  }
}

fs.rmSync(distDir, { recursive: true, force: true });
fs.renameSync(out, distDir);

// What the page loads before "Tap to play": itself, its scripts, the game's files, the manifest
// and the page's icon.
const firstVisit = ['index.html', 'page.js', 'game.js', 'game.wasm', 'game.data', 'pwa.js', 'manifest.webmanifest', 'icon-32.png']
  .filter((n) => names[n]).map((n) => sizes[names[n]]);
const total = (key) => firstVisit.reduce((sum, s) => sum + s[key], 0).toLocaleString('en');
console.log(`dist: ${Object.keys(names).length} files in ${distDir}, build ${build}; the page's first load ` +
            `${total('raw')} B, ${total('gzip')} B as gzip, ${total('br')} B as brotli`);
