// The shell of the browser build on a phone (headless Chromium, 390 x 844 at pixel ratio 3, touch):
// pause freezes the game (the timer label, and two screenshots a second apart are the same), resume
// goes on; the screen wake lock is held in play and let go when paused; the mute stops every audio
// source; Save replay downloads a recording that `hoopsiege sim` replays to the same outcome; the
// first won level asks for persistent storage; a reload with the network off starts from the
// service worker; and a new build replaces the cached one on the next visit.
//
//   HS_WEB_DIR=build/web/dist HS_PROGRAM=build/debug/app/hoopsiege node --test tests/browser/shell.test.mjs
// HS_DOCS_SHOTS=docs also writes docs/pause-phone.png.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startWebServer } from '../../scripts/web_server.mjs';
import { waitUntil } from './wait.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(here, '../../build/web/dist'));
const chromiumPath = process.env.HS_CHROMIUM || '/usr/bin/chromium';
const program = process.env.HS_PROGRAM;

// The build folder on the loopback address, served as `scripts/run.sh --web` serves it;
// `server.build` set makes sw.js name another build.
async function serve(dir) {
  const server = await startWebServer(dir, {
    cacheControl: 'no-store',
    rewrite: (name, body) => server.build && name === 'sw.js'
      ? Buffer.from(body.toString().replace(/const BUILD = '[^']*'/, `const BUILD = '${server.build}'`)) : body,
  });
  return server;
}

const seconds = (t) => { const m = /^(\d+):(\d+)$/.exec(t || ''); return m ? Number(m[1]) * 60 + Number(m[2]) : -1; };

// Counts the Web Audio sources playing, and stands in a wake lock that records what it is asked.
function instrument() {
  window.hsAudioSources = 0;
  window.hsAudioStarted = 0;
  for (const type of ['AudioBufferSourceNode', 'OscillatorNode', 'ConstantSourceNode']) {
    const proto = window[type] && window[type].prototype;
    if (!proto || !Object.prototype.hasOwnProperty.call(proto, 'start') && !proto.start) continue;
    const start = proto.start;
    proto.start = function (...a) {
      window.hsAudioStarted++;
      if (!this.hsLive) {
        this.hsLive = true;
        window.hsAudioSources++;
        this.addEventListener('ended', () => { if (this.hsLive) { this.hsLive = false; window.hsAudioSources--; } });
      }
      return start.apply(this, a);
    };
  }
  const lock = { requests: 0 };
  window.hsFakeWakeLock = lock;
  Object.defineProperty(navigator, 'wakeLock', { configurable: true, value: {
    request() { lock.requests++; const s = { released: false, release() { s.released = true; return Promise.resolve(); } }; return Promise.resolve(s); },
  } });
}

test('pause, mute, replay, saved storage and the offline web app on a phone', { timeout: 300_000 }, async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'sw.js')), `no web app build (sw.js) in ${webDir}`);
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--autoplay-policy=no-user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  const errors = [];
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true, acceptDownloads: true,
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
    });
    await context.addInitScript(instrument);
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    const rect = (name) => page.evaluate((n) => window.hoopsiege.buttonRect(n), name);
    const tap = async (name) => {
      await waitUntil(page, (n) => window.hoopsiege.buttonRect(n), name, { timeout: 30_000 });
      const r = await rect(name);
      await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    };
    const timer = () => page.evaluate(() => window.hoopsiege.labelText('HUD/WavePanel/Timer'));

    await page.goto(url);
    await waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    await page.tap('#start');
    await tap('StartButton');
    await waitUntil(page, () => { const m = /^(\d+):(\d+)$/.exec(window.hoopsiege.labelText('HUD/WavePanel/Timer')); return m && Number(m[2]) >= 2; }, null, { timeout: 60_000 });
    await waitUntil(page, () => window.hoopsiege.wakeLockHeld(), null, { timeout: 10_000 });

    // Pause: the engine stops; the timer label and the picture hold still.
    await tap('PauseButton');
    await waitUntil(page, () => window.hoopsiege.paused(), null, { timeout: 10_000 });
    await page.waitForTimeout(300);
    const frozenAt = await timer();
    const shotA = await page.screenshot();
    await page.waitForTimeout(1000);
    const shotB = await page.screenshot();
    assert.equal(await timer(), frozenAt);
    assert.ok(shotA.equals(shotB), 'two screenshots of the paused game a second apart differ');
    if (process.env.HS_DOCS_SHOTS) fs.writeFileSync(path.join(process.env.HS_DOCS_SHOTS, 'pause-phone.png'), shotA);
    assert.equal(await page.evaluate(() => window.hoopsiege.wakeLockHeld()), false, 'the wake lock is kept while paused');

    // Save replay: the recording so far downloads, and the headless program replays it to the same outcome.
    const [download] = await Promise.all([page.waitForEvent('download'), tap('SaveReplayButton')]);
    const replay = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'hs-replay-')), 'replay.jsonl');
    await download.saveAs(replay);
    const lines = fs.readFileSync(replay, 'utf8').trim().split('\n');
    assert.match(lines[1], /"do":"seed"/);
    assert.match(lines.at(-1), /"do":"quit","outcome"/);
    if (program) {
      const out = execFileSync(program, ['sim', '--script', replay], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
      assert.equal(typeof out, 'string');  // exit 0: the replay ended as recorded
    }

    // Resume: the game goes on from where it stopped.
    await tap('ResumeButton');
    await waitUntil(page, () => !window.hoopsiege.paused(), null, { timeout: 10_000 });
    await waitUntil(page, (t) => { const m = /^(\d+):(\d+)$/.exec(window.hoopsiege.labelText('HUD/WavePanel/Timer')); const [a, b] = t.split(':').map(Number); return m && Number(m[1]) * 60 + Number(m[2]) >= a * 60 + b + 2; }, frozenAt, { timeout: 30_000 });

    // The mute: music and effects stop, and no audio source plays afterwards while the game runs.
    await waitUntil(page, () => window.hoopsiege.liveVoices() > 0 && window.hsAudioSources > 0, null, { timeout: 20_000 })
      .catch(async (e) => { console.log(await page.evaluate(() => [window.hoopsiege.liveVoices(), window.hsAudioSources, window.hsAudioStarted, window.hoopsiege.settings()])); throw e; });
    await tap('MuteButton');
    await waitUntil(page, () => window.hoopsiege.liveVoices() === 0, null, { timeout: 5_000 });
    await page.waitForTimeout(1500);  // sources scheduled before the mute end
    assert.equal(await page.evaluate(() => window.hsAudioSources), 0, 'an audio source still plays after the mute');
    const muted = await page.evaluate(() => window.hoopsiege.store());
    assert.equal(muted['settings.sound'], 0);
    assert.equal(muted['settings.music'], 0);

    // The first level won: the save is asked to be kept for good, and it reaches IndexedDB.
    const level = muted.level ?? 0;
    await page.keyboard.press('KeyN');
    await waitUntil(page, (l) => window.hoopsiege.store().level === l + 1, level, { timeout: 30_000 });
    await waitUntil(page, () => window.hoopsiege.persistRequests() > 0, null, { timeout: 10_000 });
    await waitUntil(page, () => window.hoopsiege.saved(), null, { timeout: 30_000 });

    // Offline: the service worker has the game; a reload with no network starts it, save and settings kept.
    await waitUntil(page, async () => (await navigator.serviceWorker.ready) && !!navigator.serviceWorker.controller, null, { timeout: 60_000 });
    const firstCaches = await page.evaluate(async () => caches.keys());
    assert.equal(firstCaches.length, 1);
    await context.setOffline(true);
    await page.reload();
    await waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    await waitUntil(page, () => window.hoopsiege.frames() > 10, null, { timeout: 30_000 });
    const offline = await page.evaluate(() => window.hoopsiege.store());
    assert.equal(offline.level, level + 1);
    assert.deepEqual(await page.evaluate(() => window.hoopsiege.settings()), { sound: false, music: false });

    // A new build: the next visit installs its cache and the old one is gone.
    await context.setOffline(false);
    server.build = 'testbuild2';
    await page.reload();
    await waitUntil(page, async () => { const k = await caches.keys(); return k.length === 1 && k[0] === 'hoopsiege-testbuild2'; }, null, { timeout: 60_000 });
    await waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
});
