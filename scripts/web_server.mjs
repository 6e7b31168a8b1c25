// web_server.mjs: the static server for the browser build, on the loopback address. One server for
// `scripts/run.sh --web` (through serve_web.mjs) and the browser tests.
//
// It serves the files the web build ships (WEB_FILES, the outputs app/web/CMakeLists.txt puts in
// the build folder) and nothing else from that folder: the build system's own files beside them
// (Makefile, CMakeFiles/, cmake_install.cmake) answer 404, as does any other name. A request's path
// is decoded once; a bad escape or a NUL in it is answered 400. The decoded path is resolved against
// the folder and compared with `path.relative`, after following symbolic links too: a path that
// leads outside the folder (by "..", by encoded slashes, or through a link) is answered 403. Only GET
// and HEAD are answered (405 otherwise). No request can end the server: an unexpected failure is
// answered 500.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

// What the web build puts in its folder for the browser: the page, the game, its content, the web
// app's files, the font's licence and the notices. A new file the page loads goes here too (the test of this
// module checks that every file the service worker caches is served).
export const WEB_FILES = Object.freeze([
  'index.html', 'game.js', 'game.wasm', 'game.data', 'pwa.js', 'sw.js', 'build.txt', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'fonts-LICENSE.txt', 'THIRD-PARTY-NOTICES.txt',
  'LICENSE.txt',
]);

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

// What a GET of `target` finds in `root` (a real path): { status } or { status: 200, file, name }.
function lookUp(root, names, target) {
  const decoded = decodedPath(target);
  if (decoded === null) return { status: 400 };
  const rel = path.relative(root, path.resolve(root, '.' + decoded)) || 'index.html';
  if (!inside(rel)) return { status: 403 };
  if (!names.has(rel)) return { status: 404 };
  const file = path.join(root, rel);
  let real;
  try {
    real = fs.realpathSync(file);
  } catch {
    return { status: 404 };
  }
  if (!inside(path.relative(root, real))) return { status: 403 };
  let stat;
  try {
    stat = fs.statSync(real);
  } catch {
    return { status: 404 };
  }
  return stat.isFile() ? { status: 200, file: real, name: rel, size: stat.size } : { status: 404 };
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

// A server (not yet listening) for the build folder `dir`.
//   files         the names served (default WEB_FILES)
//   cacheControl  the Cache-Control header of every file (default 'no-cache')
//   rewrite       (name, body: Buffer) => Buffer, to change a file as it is sent (the tests stamp
//                 another build into sw.js so); the file is then read whole instead of streamed
export function createWebServer(dir, { files = WEB_FILES, cacheControl = 'no-cache', rewrite } = {}) {
  const root = fs.realpathSync(dir);
  const names = new Set(files);
  return http.createServer((req, res) => {
    try {
      if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(res, 405);
      const found = lookUp(root, names, req.url);
      if (found.status !== 200) return refuse(res, found.status);
      const headers = { 'Content-Type': TYPES[path.extname(found.name)] || 'application/octet-stream', 'Cache-Control': cacheControl };
      if (rewrite) {
        const body = rewrite(found.name, fs.readFileSync(found.file));
        res.writeHead(200, { ...headers, 'Content-Length': body.length });
        res.end(req.method === 'HEAD' ? undefined : body);
        return;
      }
      res.writeHead(200, { ...headers, 'Content-Length': found.size });
      if (req.method === 'HEAD') return res.end();
      fs.createReadStream(found.file).on('error', () => res.destroy()).pipe(res);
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
