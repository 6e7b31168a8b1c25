// The server of `scripts/run.sh --web` (scripts/serve_web.mjs over scripts/web_server.mjs), run as
// the script runs it, against a small build folder: a bad escape is answered 400 and the server goes
// on; nothing outside the folder is served (encoded slashes, a sibling folder whose name starts
// with the served one's, a symbolic link out); the build system's files are not served; the
// shipped files come with their types, under their plain or content-hashed names. A file's
// brotli or gzip copy goes out to a request that takes that encoding (brotli first), with
// Content-Encoding and Vary; hashed names are cached for good, the others asked about each time;
// every response has the page's Content-Security-Policy. With a real deploy folder (HS_WEB_DIR,
// default build/web/dist) every file its service worker caches is served too.
//
//   node --test tests/browser/web_server.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { CSP, IMMUTABLE } from '../../scripts/web_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const script = path.join(here, '../../scripts/serve_web.mjs');
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(here, '../../build/web/dist'));

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// serve_web.mjs on `dir`; resolves once it says where it listens.
async function startScript(t, dir) {
  const port = await freePort();
  const child = spawn(process.execPath, [script, dir, String(port)], { stdio: ['ignore', 'pipe', 'pipe'] });
  t.after(() => child.kill());
  let out = '';
  await new Promise((resolve, reject) => {
    child.stdout.on('data', (d) => { out += d; if (out.includes('http://')) resolve(); });
    child.stderr.on('data', (d) => { out += d; });
    child.on('exit', (code) => reject(new Error(`serve_web.mjs exited (${code}): ${out}`)));
  });
  return port;
}

// One request with the path sent exactly as given (no client-side normalising of ".."), and the
// body as it came (not decoded).
function request(port, target, method = 'GET', headers = {}) {
  return new Promise((resolve, reject) => {
    const req = http.request({ host: '127.0.0.1', port, path: target, method, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => {
        const bytes = Buffer.concat(chunks);
        resolve({ status: res.statusCode, type: res.headers['content-type'], headers: res.headers, bytes, body: bytes.toString() });
      });
    });
    req.on('error', reject);
    req.end();
  });
}

// A build folder "web" as CMake leaves it, and beside it "web-private", whose name starts with it.
function fixture(t) {
  const top = fs.mkdtempSync(path.join(os.tmpdir(), 'hs-serve-'));
  t.after(() => fs.rmSync(top, { recursive: true, force: true }));
  const web = path.join(top, 'web');
  const files = {
    'web/index.html': '<!doctype html><title>page</title>', 'web/game.js': 'var Module;', 'web/game.wasm': 'wasm',
    'web/Makefile': 'all:', 'web/cmake_install.cmake': '# install', 'web/CMakeFiles/link.txt': 'em++ ...',
    'web-private/secret.txt': 'secret',
    // As the deploy folder has them: a hashed name with both copies beside it, a page with only a
    // gzip one.
    'web/game.0123456789.js': 'var Module = 1;', 'web/index.html.gz': zlib.gzipSync('<!doctype html><title>page</title>'),
    'web/game.0123456789.js.br': zlib.brotliCompressSync('var Module = 1;'), 'web/game.0123456789.js.gz': zlib.gzipSync('var Module = 1;'),
    'web/game.0123456789.wasm.br': 'a copy of a file that is not there', 'web/game.01234567.js': 'too short a hash',
    'web/Makefile.0123456789.js': 'a hashed name of no shipped file',
  };
  for (const [name, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(top, name)), { recursive: true });
    fs.writeFileSync(path.join(top, name), text);
  }
  fs.symlinkSync('../web-private/secret.txt', path.join(web, 'pwa.js'));  // a shipped name, linked out
  fs.symlinkSync('index.html', path.join(web, 'sw.js'));                  // a link that stays inside
  return web;
}

test('serves the shipped files of the folder and nothing else', async (t) => {
  const port = await startScript(t, fixture(t));
  const cases = [
    // [request, status, content type or body it must hold]
    ['/%E0%A4%A', 400],                             // a bad escape: answered, and the server goes on
    ['/', 200, 'text/html; charset=utf-8'],
    ['/index.html?v=2', 200, 'text/html; charset=utf-8'],
    ['/game.js', 200, 'text/javascript'],
    ['/game.wasm', 200, 'application/wasm'],
    ['/sw.js', 200, 'text/javascript'],
    ['/..%2fweb-private%2fsecret.txt', 403],         // the sibling folder through encoded slashes
    ['/%2e%2e%2fweb-private%2fsecret.txt', 403],
    ['/../web-private/secret.txt', 403],
    ['/..%5cweb-private%5csecret.txt', 404],         // a backslash is no separator here: a name inside
    ['/pwa.js', 403],                                // a link that leads out of the folder
    ['/Makefile', 404],
    ['/cmake_install.cmake', 404],
    ['/CMakeFiles/link.txt', 404],
    ['/CMakeFiles/', 404],
    ['/game.data', 404],                             // shipped, but not in this folder
    ['/index.html%00.png', 400],
    ['/%', 400],
    ['/game.0123456789.js', 200, 'text/javascript'],  // a content-hashed name of a shipped file
    ['/game.0123456789.js.br', 404],                 // the copies go out only as an encoding
    ['/game.0123456789.wasm', 404],                  // a copy without its file
    ['/game.01234567.js', 404],
    ['/Makefile.0123456789.js', 404],
  ];
  for (const [target, status, type] of cases) {
    const got = await request(port, target);
    assert.equal(got.status, status, `GET ${target}: ${got.status} ${got.body}`);
    if (type) assert.equal(got.type, type, `GET ${target}`);
    assert.ok(!got.body.includes('secret'), `GET ${target} gave the sibling folder's file`);
  }
  assert.equal((await request(port, '/', 'POST')).status, 405);
  const head = await request(port, '/index.html', 'HEAD');
  assert.deepEqual([head.status, head.body], [200, '']);
  assert.match((await request(port, '/')).body, /<title>page<\/title>/, 'the server still answers');
});

test('sends a precompressed copy to a request that takes it, with the cache headers and the policy', async (t) => {
  const port = await startScript(t, fixture(t));
  const page = '<!doctype html><title>page</title>', script = 'var Module = 1;';
  const cases = [
    // [request, Accept-Encoding, encoding sent (null: none), Cache-Control, Vary, what the body decodes to]
    ['/game.0123456789.js', 'gzip, deflate, br, zstd', 'br', IMMUTABLE, 'Accept-Encoding', script],
    ['/game.0123456789.js', 'gzip', 'gzip', IMMUTABLE, 'Accept-Encoding', script],
    ['/game.0123456789.js', 'br;q=0, gzip;q=0.8', 'gzip', IMMUTABLE, 'Accept-Encoding', script],
    ['/game.0123456789.js', '*', 'br', IMMUTABLE, 'Accept-Encoding', script],
    ['/game.0123456789.js', 'identity', null, IMMUTABLE, 'Accept-Encoding', script],
    ['/game.0123456789.js', undefined, null, IMMUTABLE, 'Accept-Encoding', script],
    ['/game.0123456789.js', 'gzip;q=0, br;q=0', null, IMMUTABLE, 'Accept-Encoding', script],
    ['/', 'br, gzip', 'gzip', 'no-cache', 'Accept-Encoding', page],  // no brotli copy: gzip's
    ['/index.html', 'br', null, 'no-cache', 'Accept-Encoding', page],
    ['/game.js', 'br, gzip', null, 'no-cache', undefined, 'var Module;'],  // no copy: no Vary
    ['/sw.js', 'br, gzip', null, 'no-cache', undefined, page],
  ];
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
  for (const [target, accept, encoding, cache, vary, body] of cases) {
    const what = `GET ${target} (Accept-Encoding: ${accept})`;
    const got = await request(port, target, 'GET', accept === undefined ? {} : { 'Accept-Encoding': accept });
    assert.equal(got.status, 200, what);
    assert.equal(got.headers['content-encoding'], encoding ?? undefined, what);
    assert.equal(got.headers['cache-control'], cache, what);
    assert.equal(got.headers.vary, vary, what);
    assert.equal(got.headers['content-security-policy'], CSP, what);
    assert.equal(got.headers['x-content-type-options'], 'nosniff', what);
    assert.equal(Number(got.headers['content-length']), got.bytes.length, what);
    assert.equal((encoding ? decode[encoding](got.bytes) : got.bytes).toString(), body, what);
  }
  // HEAD: the length of what a GET would send.
  const head = await request(port, '/game.0123456789.js', 'HEAD', { 'Accept-Encoding': 'br' });
  assert.equal(head.headers['content-encoding'], 'br');
  assert.equal(Number(head.headers['content-length']), zlib.brotliCompressSync(script).length);
  // Asked again with the ETag it got: 304 for the same form, the bytes for another.
  const first = await request(port, '/', 'GET', { 'Accept-Encoding': 'gzip' });
  const again = await request(port, '/', 'GET', { 'Accept-Encoding': 'gzip', 'If-None-Match': first.headers.etag });
  assert.deepEqual([again.status, again.body, again.headers['content-encoding'], again.headers['cache-control']], [304, '', 'gzip', 'no-cache']);
  const other = await request(port, '/', 'GET', { 'If-None-Match': first.headers.etag });
  assert.deepEqual([other.status, other.body], [200, page]);
});

test('serves every file the service worker of the web build caches', async (t) => {
  const sw = path.join(webDir, 'sw.js');
  if (!fs.existsSync(sw)) {
    t.skip(`no web build in ${webDir}`);
    return;
  }
  const cached = [...fs.readFileSync(sw, 'utf8').matchAll(/"\.\/([^"]*)"/g)].map((m) => '/' + m[1]);
  assert.ok(cached.some((f) => /^\/game\.([0-9a-f]{10}\.)?wasm$/.test(f)), `sw.js names no cached files: ${cached}`);
  const port = await startScript(t, webDir);
  for (const target of [...cached, '/sw.js', '/fonts-LICENSE.txt'])
    assert.equal((await request(port, target, 'HEAD')).status, 200, `HEAD ${target}`);
  if (fs.existsSync(path.join(webDir, 'Makefile'))) assert.equal((await request(port, '/Makefile')).status, 404);
});
