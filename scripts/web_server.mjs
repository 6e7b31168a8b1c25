// web_server.mjs: the static server for the browser build, on the loopback address. One server for
// `scripts/run.sh --web` (through serve_web.mjs) and the browser tests; it serves the deploy folder
// (build/web/dist) the way docs/deploy.md asks a host to.
//
// It serves the files the web build ships (WEB_FILES, under their plain names or content-hashed,
// `game.<10 hex digits>.js`, as app/web/make_dist.mjs names them) and nothing else from the folder:
// the build system's own files (Makefile, CMakeFiles/, cmake_install.cmake) answer 404, as does any
// other name. What it sends with a file:
//   - its type (TYPES);
//   - its precompressed copy beside it (NAME.br, NAME.gz) when the request's Accept-Encoding takes
//     that encoding, brotli first, with Content-Encoding; Vary: Accept-Encoding on every file that
//     has such a copy, whichever form went out;
//   - Cache-Control: a hashed name never changes its bytes (IMMUTABLE, a year); every other name
//     (index.html, sw.js, the manifest) is asked about again each time (no-cache), which an ETag
//     (of the bytes sent: their size and time) lets the browser do with a 304 when nothing changed;
//   - the page's Content-Security-Policy (CSP) and X-Content-Type-Options: nosniff.
// A request's path is decoded once; a bad escape or a NUL in it is answered 400. The decoded path
// is resolved against the folder and compared with `path.relative`, after following symbolic links
// too (the copies' as well): a path that leads outside the folder (by "..", by encoded slashes, or
// through a link) is answered 403. Only GET and HEAD are answered (405 otherwise). No request can
// end the server: an unexpected failure is answered 500.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// What the web build puts in its folder for the browser: the page, the game, its content, the web
// app's files, the font's licence and the notices. A new file the page loads goes here too (the
// test of this module checks that every file the service worker caches is served, and the deploy
// test that the deploy folder holds nothing else).
export const WEB_FILES = Object.freeze([
  'index.html', 'page.js', 'game.js', 'game.wasm', 'game.data', 'pwa.js', 'sw.js', 'build.txt', 'manifest.webmanifest',
  'icon-32.png', 'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'screenshot-phone.png', 'fonts-LICENSE.txt',
  'THIRD-PARTY-NOTICES.txt', 'LICENSE.txt',
]);

// A content-hashed name: NAME.<10 hex digits>.EXT, the file NAME.EXT of one build.
export const HASHED_NAME = /^(.+)\.([0-9a-f]{10})(\.[A-Za-z0-9]+)$/;
export const IMMUTABLE = 'public, max-age=31536000, immutable';

// The page's policy: its scripts and everything it fetches from its own origin only, no inline
// script and no eval (the wasm is compiled, which 'wasm-unsafe-eval' allows and nothing else), no
// plug-ins, no other page may frame it. Inline style stays allowed: the cover's style sheet is in
// the page so that the cover paints with the page's first bytes, and a style cannot run code.
export const CSP = [
  "default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "style-src 'self' 'unsafe-inline'",
  "img-src 'self'", "connect-src 'self'", "worker-src 'self'", "manifest-src 'self'", "object-src 'none'",
  "base-uri 'none'", "form-action 'none'", "frame-ancestors 'none'",
].join('; ');

// The encodings of the precompressed copies, the preferred first, with their file suffixes.
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The encodings an Accept-Encoding header takes (a q of 0 refuses one; '*' stands for the others).
export function acceptedEncodings(header) {
  const q = new Map();
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const qParam = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    q.set(name, qParam ? Number(qParam.slice(2)) : 1);
  }
  const takes = (e) => (q.has(e) ? q.get(e) : (q.get('*') ?? 0)) > 0;
  return ENCODINGS.map(([e]) => e).filter(takes);
}

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8',
};

// Whether `rel` (from path.relative) names a place inside the folder it is relative to.
const inside = (rel) => rel !== '..' && !rel.startsWith('..' + path.sep) && !path.isAbsolute(rel);

// The request target's path, decoded, or null when it is not a path or holds a bad escape or a NUL.
function decodedPath(target) {
  if (!target.startsWith('/')) return null;
  let decoded;
  try {
    decoded = decodeURIComponent(target.split(/[?#]/, 1)[0]);
  } catch {
    return null;
  }
  return decoded.includes('\0') ? null : decoded;
}

// The plain name of a served name (game.0123456789.js: game.js), or null when it names no shipped file.
function shippedName(names, rel) {
  if (names.has(rel)) return rel;
  const m = HASHED_NAME.exec(rel);
  return m && names.has(m[1] + m[3]) ? m[1] + m[3] : null;
}

// The regular file at `file` inside `root`, as { status: 200, file: real path, size }, or { status }.
function regularFile(root, file) {
  let real, stat;
  try {
    real = fs.realpathSync(file);
  } catch {
    return { status: 404 };
  }
  if (!inside(path.relative(root, real))) return { status: 403 };
  try {
    stat = fs.statSync(real);
  } catch {
    return { status: 404 };
  }
  const etag = `"${Math.floor(stat.mtimeMs).toString(16)}-${stat.size.toString(16)}"`;
  return stat.isFile() ? { status: 200, file: real, size: stat.size, etag } : { status: 404 };
}

// What a GET of `target` finds in `root` (a real path): { status } or { status: 200, file, name,
// plain, size, hashed }.
function lookUp(root, names, target) {
  const decoded = decodedPath(target);
  if (decoded === null) return { status: 400 };
  const rel = path.relative(root, path.resolve(root, '.' + decoded)) || 'index.html';
  if (!inside(rel)) return { status: 403 };
  const plain = shippedName(names, rel);
  if (!plain) return { status: 404 };
  const found = regularFile(root, path.join(root, rel));
  return found.status === 200 ? { ...found, name: rel, plain, hashed: plain !== rel } : found;
}

// The precompressed copies of `found` that exist beside its name (NAME.br, NAME.gz; as a host
// looks for them, by the name asked for): [{ encoding, file, size }] in ENCODINGS' order.
function copiesOf(root, found) {
  const copies = [];
  for (const [encoding, suffix] of ENCODINGS) {
    const copy = regularFile(root, path.join(root, found.name) + suffix);
    if (copy.status === 200) copies.push({ encoding, file: copy.file, size: copy.size, etag: copy.etag });
  }
  return copies;
}

const REASONS = { 400: 'bad request', 403: 'forbidden', 404: 'not found', 405: 'method not allowed', 500: 'server error' };

function refuse(res, status) {
  if (res.headersSent) {
    res.destroy();
    return;
  }
  const headers = { 'Content-Type': 'text/plain; charset=utf-8' };
  if (status === 405) headers.Allow = 'GET, HEAD';
  res.writeHead(status, headers).end(REASONS[status] + '\n');
}

// A server (not yet listening) for the folder `dir` (the deploy folder; the build folder serves too).
//   files         the plain names served (default WEB_FILES)
//   cacheControl  one Cache-Control header for every file instead of IMMUTABLE and no-cache (the
//                 tests send no-store, so that each load fetches the build anew)
//   encodings     the encodings offered, of 'br' and 'gzip' (default both; the cold-start bench
//                 compares them)
//   rewrite       (name, body: Buffer) => Buffer, to change a file as it is sent (the tests stamp
//                 another build into sw.js so); the file is then read whole, and sent uncompressed
export function createWebServer(dir, { files = WEB_FILES, cacheControl, encodings = ['br', 'gzip'], rewrite } = {}) {
  const root = fs.realpathSync(dir);
  const names = new Set(files);
  return http.createServer((req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(res, 405);
      const found = lookUp(root, names, req.url);
      if (found.status !== 200) return refuse(res, found.status);
      const headers = {
        'Content-Type': TYPES[path.extname(found.plain)] || 'application/octet-stream',
        'Cache-Control': cacheControl || (found.hashed ? IMMUTABLE : 'no-cache'),
        'Content-Security-Policy': CSP, 'X-Content-Type-Options': 'nosniff',
      };
      if (rewrite) {
        const body = rewrite(found.plain, fs.readFileSync(found.file));
        res.writeHead(200, { ...headers, 'Content-Length': body.length });
        res.end(req.method === 'HEAD' ? undefined : body);
        return;
      }
      const copies = copiesOf(root, found);
      const accepted = acceptedEncodings(req.headers['accept-encoding']).filter((e) => encodings.includes(e));
      const copy = copies.find((c) => accepted.includes(c.encoding));
      if (copies.length) headers.Vary = 'Accept-Encoding';
      if (copy) headers['Content-Encoding'] = copy.encoding;
      const sent = copy || found;
      headers.ETag = sent.etag;
      if (String(req.headers['if-none-match'] || '').split(/\s*,\s*/).includes(sent.etag)) return res.writeHead(304, headers).end();
      res.writeHead(200, { ...headers, 'Content-Length': sent.size });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(sent.file).on('error', () => res.destroy()).pipe(res);
    } catch {
      refuse(res, 500);
    }
  });
}

// The server listening on `host`:`port` (port 0: any free one, see server.address().port); rejects
// when it cannot listen (the port taken, say).
export function startWebServer(dir, { port = 0, host = '127.0.0.1', ...options } = {}) {
  const server = createWebServer(dir, options);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      server.off('error', reject);
      resolve(server);
    });
  });
}
