// cold_start.mjs: a phone's first visit on a slow line. Headless Chromium on a 390 x 844 screen at
// pixel ratio 3 with touch, its main thread slowed 4x (Emulation.setCPUThrottlingRate) on a
// 1.6 Mbit/s line with a 150 ms round trip (Network.emulateNetworkConditions, both through the
// DevTools protocol: the usual mobile test profile), loads the deploy folder as
// scripts/web_server.mjs serves it, once offering gzip only and once brotli (and gzip), in turn,
// pair by pair. Each load is a new browser context: no HTTP cache, no service worker, an empty
// IndexedDB.
//
//   node bench/browser/cold_start.mjs [PAIRS] [DIR]       (default 5, build/web/dist)
//
// Prints for each load the time from navigation to "Tap to play" on the cover (performance.now()
// when the cover's text turns to it, seen by a mutation observer in the page), the first
// contentful paint, and the bytes on the wire until "Tap to play" (every response's
// encodedDataLength: headers and the body as sent); then the medians, what each file weighed in
// the last pair, and the machine's load (uptime) before and after. Only the main thread is
// slowed: SwiftShader draws in the GPU process, so the time says little of a phone's GPU.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { root, launch, phone, median } from './common.mjs';

const { startWebServer } = await import(path.join(root, 'scripts/web_server.mjs'));
const { waitUntil } = await import(path.join(root, 'tests/browser/wait.mjs'));

const pairs = Number(process.argv[2] || 5);
const dir = path.resolve(process.argv[3] || path.join(root, 'build/web/dist'));
const uptime = () => execFileSync('uptime', { encoding: 'utf8' }).trim();
const LINE = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8, connectionType: 'cellular4g' };

// Notes when the cover first offers "Tap to play" (run in the page before its scripts).
function watchCover() {
  addEventListener('DOMContentLoaded', () => {
    const tap = document.getElementById('tap');
    const seen = () => {
      if (window.hsTapToPlayAt === undefined && tap.textContent === 'Tap to play') window.hsTapToPlayAt = performance.now();
    };
    new MutationObserver(seen).observe(tap, { childList: true, characterData: true, subtree: true });
    seen();
  });
}

async function coldStart(browser, url) {
  const context = await browser.newContext(phone(3));
  try {
    await context.addInitScript(watchCover);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', LINE);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const urls = new Map(), files = [];
    let counting = true;
    cdp.on('Network.responseReceived', (e) => urls.set(e.requestId, { url: e.response.url, encoding: e.response.headers['content-encoding'] || e.response.headers['Content-Encoding'] }));
    cdp.on('Network.loadingFinished', (e) => {
      if (counting) files.push({ ...(urls.get(e.requestId) || { url: '?' }), bytes: e.encodedDataLength });
    });
    await page.goto(url, { waitUntil: 'commit' });
    const ready = await waitUntil(page, () => window.hsTapToPlayAt, null, { timeout: 180_000, polling: 20 });
    counting = false;
    const painted = await page.evaluate(() =>
      performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint')?.startTime ?? NaN);
    return { ready, painted, bytes: files.reduce((sum, f) => sum + f.bytes, 0), files };
  } finally {
    await context.close();
  }
}

const servers = { gzip: await startWebServer(dir, { encodings: ['gzip'] }), brotli: await startWebServer(dir, { encodings: ['br', 'gzip'] }) };
const urlOf = (s) => `http://127.0.0.1:${s.address().port}/`;
const browser = await launch();
try {
  console.log(`uptime: ${uptime()}`);
  await coldStart(browser, urlOf(servers.brotli));  // warm-up: the browser's own first start
  const rows = { gzip: [], brotli: [] };
  for (let i = 1; i <= pairs; ++i) {
    for (const kind of i % 2 ? ['gzip', 'brotli'] : ['brotli', 'gzip']) {
      const r = await coldStart(browser, urlOf(servers[kind]));
      rows[kind].push(r);
      console.log(`pair ${i}, ${kind.padEnd(6)}: "Tap to play" ${r.ready.toFixed(0)} ms, cover painted ${r.painted.toFixed(0)} ms,` +
                  ` ${r.bytes.toLocaleString('en')} B on the wire`);
    }
  }
  console.log('');
  for (const kind of ['gzip', 'brotli']) {
    const mid = (key) => median(rows[kind].map((r) => r[key]));
    console.log(`median, ${kind.padEnd(6)}: "Tap to play" ${mid('ready').toFixed(0)} ms, cover painted ${mid('painted').toFixed(0)} ms,` +
                ` ${mid('bytes').toLocaleString('en')} B on the wire (4x CPU, 1.6 Mbit/s, 150 ms, 390x844 at DPR 3)`);
  }
  for (const kind of ['gzip', 'brotli']) {
    console.log(`\nlast ${kind} load, file by file (bytes on the wire, encoding):`);
    for (const f of rows[kind].at(-1).files)
      console.log(`  ${String(f.bytes).padStart(8)}  ${f.encoding || '-'}  ${new URL(f.url).pathname}`);
  }
  console.log(`\nuptime: ${uptime()}`);
} finally {
  await browser.close();
  for (const s of Object.values(servers)) s.close();
}
