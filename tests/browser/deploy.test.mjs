// The deploy folder (build/web/dist, made by the web build) as a host gets it, and served by the
// two servers the project stands behind: its own (scripts/web_server.mjs, `scripts/run.sh --web`)
// and nginx with docs/deploy/nginx.conf, the example of docs/deploy.md.
//   - The folder holds only what a host serves: the shipped files under their plain or
//     content-hashed names and their .br/.gz copies; every file the page, the manifest and the
//     service worker name is there; a hashed name is the hash of its bytes; the manifest's
//     screenshot is as large as it says; the maskable icon's picture keeps inside the safe circle.
//   - Both servers send the same thing for the same request: the type, the encoding the request
//     takes (brotli first), Vary, the cache header by name (a year for hashed names, no-cache for
//     the others), the Content-Security-Policy (the one docs/deploy.md gives), and bytes that
//     decode to the file's.
//   - The game starts in Chromium from nginx ("Tap to play", with no console error and no policy
//     violation): the example serves a page that works, not only the right headers. HS_SHOW_HEADERS=1
//     prints what nginx sent for each file the page loaded.
// The nginx half needs nginx with its brotli module (scripts/install-deps.sh --web-host): without
// it the half is skipped, unless HS_NGINX names the program, as scripts/test.sh does.
//
//   HS_WEB_DIR=build/web/dist node --test tests/browser/deploy.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { CSP, HASHED_NAME, IMMUTABLE, WEB_FILES, startWebServer } from '../../scripts/web_server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.join(here, '../..');
const dist = path.resolve(process.env.HS_WEB_DIR || path.join(repo, 'build/web/dist'));
const nginxConf = path.join(repo, 'docs/deploy/nginx.conf');
const hasDist = fs.existsSync(path.join(dist, 'index.html'));

const read = (name) => fs.readFileSync(path.join(dist, name));
const plainOf = (name) => { const m = HASHED_NAME.exec(name); return m ? m[1] + m[3] : name; };
// The folder's name of a shipped file (game.wasm: game.0123456789.wasm).
const servedName = (plain) => fs.readdirSync(dist).find((n) => !/\.(br|gz)$/.test(n) && plainOf(n) === plain);

// An 8-bit RGB or RGBA PNG's pixels: { width, height, channels, at(x, y) -> [r, g, b] }.
function readPng(bytes) {
  let pos = 8, width, height, channels;
  const idat = [];
  while (pos < bytes.length) {
    const length = bytes.readUInt32BE(pos), type = bytes.toString('latin1', pos + 4, pos + 8);
    const data = bytes.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      assert.equal(data[8], 8, 'the PNG is not 8 bits a channel');
      assert.equal(data[12], 0, 'the PNG is interlaced');
      channels = { 2: 3, 6: 4 }[data[9]];
      assert.ok(channels, `PNG colour type ${data[9]} is neither RGB nor RGBA`);
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    pos += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[y * stride + i - channels] : 0, b = y > 0 ? out[(y - 1) * stride + i] : 0;
      const c = i >= channels && y > 0 ? out[(y - 1) * stride + i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + i] = (line[i] + predictor) & 255;
    }
  }
  return { width, height, channels, at: (x, y) => [...out.subarray((y * width + x) * channels, (y * width + x) * channels + 3)] };
}

test('the deploy folder holds what a host serves, and everything its page names', { skip: !hasDist && `no deploy folder in ${dist}` }, () => {
  const names = fs.readdirSync(dist);
  const files = names.filter((n) => !/\.(br|gz)$/.test(n));
  for (const name of names) {
    assert.ok(fs.statSync(path.join(dist, name)).isFile(), `${name} is not a file`);
    const file = name.replace(/\.(br|gz)$/, '');
    assert.ok(WEB_FILES.includes(plainOf(file)), `${name} is no file the page ships`);
    assert.ok(files.includes(file), `${name} is a copy of no file in the folder`);
  }
  for (const name of files) {
    const m = HASHED_NAME.exec(name);
    if (m) assert.equal(m[2], crypto.createHash('sha256').update(read(name)).digest('hex').slice(0, 10), `${name} is not its bytes' hash`);
    for (const [suffix, decode] of [['.br', zlib.brotliDecompressSync], ['.gz', zlib.gunzipSync]])
      if (names.includes(name + suffix)) assert.ok(decode(read(name + suffix)).equals(read(name)), `${name}${suffix} is not ${name}`);
  }
  // The names that must stay put keep them; the game's files are hashed.
  for (const plain of ['index.html', 'sw.js', 'manifest.webmanifest', 'THIRD-PARTY-NOTICES.txt', 'LICENSE.txt'])
    assert.ok(files.includes(plain), `no ${plain}`);
  for (const plain of ['game.js', 'game.wasm', 'game.data', 'page.js', 'pwa.js'])
    assert.match(servedName(plain) || '', HASHED_NAME, `${plain} is not content-hashed`);
  assert.ok(names.includes(servedName('game.wasm') + '.br') && names.includes(servedName('game.wasm') + '.gz'), 'game.wasm has no copies');

  // What the page, the worker and the manifest name is in the folder.
  const html = read('index.html').toString();
  const refs = [...html.matchAll(/\b(?:href|src)="([^"]+)"/g)].map((m) => m[1]);
  assert.ok(refs.includes(servedName('game.js')) && refs.includes(servedName('page.js')), `the page does not load its scripts: ${refs}`);
  for (const ref of refs) assert.ok(files.includes(ref), `index.html names ${ref}, which is not in the folder`);
  assert.doesNotMatch(html, /<script>|<script(?![^>]*\ssrc=)[^>]*>|\son[a-z]+=/, 'the page has an inline script or handler');
  const cached = [...read('sw.js').toString().matchAll(/"\.\/([^"]*)"/g)].map((m) => m[1]).filter(Boolean);
  for (const name of cached) assert.ok(files.includes(name), `sw.js caches ${name}, which is not in the folder`);
  assert.ok(cached.includes(servedName('game.wasm')), 'sw.js does not cache the game');
  assert.match(read('page.' + HASHED_NAME.exec(servedName('page.js'))[2] + '.js').toString(), new RegExp(`"game.wasm":"${servedName('game.wasm')}"`),
    'page.js does not know the wasm by its hashed name');

  // The manifest: its identity and language, icons and a phone screenshot that are in the folder
  // and as large as it says, and a maskable icon whose picture keeps inside the circle of 40 % of
  // its size (what a launcher's mask never cuts): every pixel wholly outside it is the background.
  const manifest = JSON.parse(read('manifest.webmanifest'));
  assert.equal(manifest.id, './');
  assert.equal(manifest.lang, 'en');
  for (const entry of [...manifest.icons, ...manifest.screenshots]) {
    assert.ok(files.includes(entry.src), `the manifest names ${entry.src}, which is not in the folder`);
    const png = readPng(read(entry.src));
    assert.equal(entry.sizes, `${png.width}x${png.height}`, entry.src);
  }
  assert.ok(manifest.screenshots.some((s) => s.form_factor === 'narrow' && s.label), 'no narrow screenshot with a label');
  const maskable = manifest.icons.find((i) => i.purpose === 'maskable');
  const icon = readPng(read(maskable.src));
  const back = icon.at(0, 0).join();
  let outside = 0;
  for (let y = 0; y < icon.height; ++y)
    for (let x = 0; x < icon.width; ++x)
      if (Math.hypot(x + 0.5 - icon.width / 2, y + 0.5 - icon.height / 2) - Math.SQRT1_2 > 0.4 * icon.width && icon.at(x, y).join() !== back) ++outside;
  assert.equal(outside, 0, `${outside} pixels of the maskable icon's picture lie outside its safe circle`);
});

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function get(port, target, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    http.get({ host: '127.0.0.1', port, path: target, headers, agent: false }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// docs/deploy/nginx.conf as it is, but for `listen` (a free port on the loopback address) and
// `root` (the deploy folder), under a main configuration of the test's own (its files in a
// temporary folder, Debian's modules loaded as its nginx.conf loads them). Resolves with the port.
async function startNginx(t, program) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hs-nginx-'));
  t.after(() => fs.rmSync(dir, { recursive: true, force: true }));
  const port = await freePort();
  let site = fs.readFileSync(nginxConf, 'utf8');
  for (const [from, to] of [[/^(\s*)listen 80;$/m, `$1listen 127.0.0.1:${port};`], [/^(\s*)root \/var\/www\/hoopsiege;$/m, `$1root ${dist};`]]) {
    assert.match(site, from, `docs/deploy/nginx.conf has no line ${from}`);
    site = site.replace(from, to);
  }
  fs.writeFileSync(path.join(dir, 'site.conf'), site);
  const temp = ['client_body', 'proxy', 'fastcgi', 'uwsgi', 'scgi'].map((k) => `${k}_temp_path ${dir}/${k};`).join(' ');
  fs.writeFileSync(path.join(dir, 'nginx.conf'), `daemon off;
pid ${dir}/nginx.pid;
error_log ${dir}/error.log;
include /etc/nginx/modules-enabled/*.conf;
events { worker_connections 64; }
http { access_log off; ${temp} include ${dir}/site.conf; }
`);
  const child = spawn(program, ['-e', path.join(dir, 'error.log'), '-c', path.join(dir, 'nginx.conf')], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (d) => { stderr += d; });
  t.after(() => child.kill());
  const exited = new Promise((resolve) => child.on('exit', resolve));
  for (let i = 0; i < 100; ++i) {
    const answer = await Promise.race([get(port, '/build.txt').then(() => 'up', () => null), exited.then(() => 'exited')]);
    if (answer === 'up') return port;
    if (answer === 'exited') break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  const log = fs.existsSync(path.join(dir, 'error.log')) ? fs.readFileSync(path.join(dir, 'error.log'), 'utf8') : '';
  assert.fail(`nginx did not answer on port ${port}: ${stderr}${log}`);
}

// The table both servers must answer alike: [request, Accept-Encoding, type, encoding or null,
// Vary or undefined, hashed (a year) or not (no-cache)]. The file whose bytes the body decodes to
// is the request's.
const cases = () => [
  ['/', 'gzip, deflate, br, zstd', 'text/html; charset=utf-8', 'br', 'Accept-Encoding', false, 'index.html'],
  ['/index.html', 'gzip', 'text/html; charset=utf-8', 'gzip', 'Accept-Encoding', false],
  ['/sw.js', undefined, 'text/javascript', null, 'Accept-Encoding', false],
  ['/manifest.webmanifest', 'br', 'application/manifest+json', 'br', 'Accept-Encoding', false],
  [`/${servedName('game.wasm')}`, 'gzip, deflate, br, zstd', 'application/wasm', 'br', 'Accept-Encoding', true],
  [`/${servedName('game.wasm')}`, 'gzip', 'application/wasm', 'gzip', 'Accept-Encoding', true],
  [`/${servedName('game.data')}`, 'identity', 'application/octet-stream', null, 'Accept-Encoding', true],
  [`/${servedName('game.js')}`, 'br', 'text/javascript', 'br', 'Accept-Encoding', true],
  [`/${servedName('icon-192.png')}`, 'br, gzip', 'image/png', null, undefined, true],
  ['/THIRD-PARTY-NOTICES.txt', 'gzip', 'text/plain; charset=utf-8', 'gzip', 'Accept-Encoding', false],
];

async function checkServer(port, what) {
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };
  for (const [target, accept, type, encoding, vary, hashed, file] of cases()) {
    const label = `${what}: GET ${target} (Accept-Encoding: ${accept})`;
    const got = await get(port, target, accept);
    assert.equal(got.status, 200, label);
    assert.equal(got.headers['content-type'], type, label);
    assert.equal(got.headers['content-encoding'], encoding ?? undefined, label);
    assert.equal(got.headers.vary, vary, label);
    assert.equal(got.headers['cache-control'], hashed ? IMMUTABLE : 'no-cache', label);
    assert.equal(got.headers['content-security-policy'], CSP, label);
    assert.equal(got.headers['x-content-type-options'], 'nosniff', label);
    assert.ok((encoding ? decode[encoding](got.bytes) : got.bytes).equals(read(file || target.slice(1))), `${label}: not the file's bytes`);
  }
  assert.equal((await get(port, '/game.wasm.nothing', 'br')).status, 404, `${what}: a name not in the folder`);
}

test('the project\'s server sends the headers docs/deploy.md asks of a host', { skip: !hasDist && `no deploy folder in ${dist}` }, async () => {
  const docs = fs.readFileSync(path.join(repo, 'docs/deploy.md'), 'utf8');
  assert.ok(docs.includes(CSP), 'docs/deploy.md does not give the policy the server sends');
  assert.ok(docs.includes(IMMUTABLE), 'docs/deploy.md does not give the cache header of hashed names');
  const server = await startWebServer(dist);
  try {
    await checkServer(server.address().port, 'scripts/web_server.mjs');
  } finally {
    server.close();
  }
});

const nginx = process.env.HS_NGINX || ['/usr/sbin/nginx', '/usr/local/sbin/nginx'].find((p) => fs.existsSync(p));
const noNginx = (!hasDist && `no deploy folder in ${dist}`) || (!nginx && 'no nginx (scripts/install-deps.sh --web-host installs it)');
test('nginx with docs/deploy/nginx.conf sends the same', { skip: noNginx }, async (t) => {
  assert.ok(fs.existsSync(nginx), `HS_NGINX=${nginx}: no such program`);
  const port = await startNginx(t, nginx);
  await checkServer(port, 'nginx');
});

test('the game starts in Chromium from nginx with docs/deploy/nginx.conf', { skip: noNginx, timeout: 300_000 }, async (t) => {
  const { chromium } = await import('playwright-core');
  const { PHONE } = await import('./page_states.mjs');
  const { waitUntil } = await import('./wait.mjs');
  const port = await startNginx(t, nginx);
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.HS_CHROMIUM || '/usr/bin/chromium', headless: true, args });
  try {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const errors = [], responses = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    page.on('response', (r) => responses.push(r));
    await page.goto(`http://127.0.0.1:${port}/`);
    await waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    const wasm = responses.find((r) => /\.wasm$/.test(r.url()));
    assert.ok(wasm, 'the page fetched no wasm');
    const headers = await wasm.allHeaders();
    assert.equal(headers['content-encoding'], 'br', 'Chromium was not sent the brotli copy');
    assert.equal(headers['content-type'], 'application/wasm');
    if (process.env.HS_SHOW_HEADERS) {
      for (const r of responses) {
        const h = await r.allHeaders();
        console.log(`${r.status()} ${new URL(r.url()).pathname}\n${Object.entries(h).map(([k, v]) => `  ${k}: ${v}`).join('\n')}`);
      }
    }
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
  }
});
