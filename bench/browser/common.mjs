// common.mjs: what the browser measurements share: a static server for a folder, headless
// Chromium with the flags the project's browser test uses, and Playwright from tests/browser.
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

// `npm ci` in `dir` when its node_modules is missing or older than its lockfile (a fresh clone, or
// a lockfile changed since the last install).
export function npmCi(dir) {
  const installed = path.join(dir, 'node_modules/.package-lock.json');
  if (fs.existsSync(installed) && fs.statSync(installed).mtimeMs >= fs.statSync(path.join(dir, 'package-lock.json')).mtimeMs) return;
  console.log(`npm ci in ${path.relative(root, dir)}`);
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--silent'], { cwd: dir, stdio: 'inherit' });
}

// Playwright comes from the browser test's own install.
npmCi(path.join(root, 'tests/browser'));
const { chromium } = await import(path.join(root, 'tests/browser/node_modules/playwright-core/index.mjs'));

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
};

// Serves each URL prefix from its folder ({'/': dir, '/bare/': other}), on the loopback address,
// without caching, so that every page load fetches and compiles its files anew.
export function serve(mounts) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    const prefix = Object.keys(mounts).filter((p) => url.pathname.startsWith(p)).sort((a, b) => b.length - a.length)[0];
    const dir = prefix && mounts[prefix];
    const rest = url.pathname.slice(prefix ? prefix.length : 0);
    const file = dir && path.join(dir, rest === '' ? 'index.html' : decodeURIComponent(rest));
    if (!file || !file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

export async function launch() {
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.HS_CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// A phone's screen: 390 x 844 CSS pixels, touch.
export function phone(deviceScaleFactor) {
  return {
    viewport: { width: 390, height: 844 }, deviceScaleFactor, isMobile: true, hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
  };
}

export const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
