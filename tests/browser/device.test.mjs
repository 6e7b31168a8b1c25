// What the device does around the browser game, in headless Chromium with a phone's screen (390 x
// 844 at pixel ratio 3, touch) or a tablet's:
//   - a setting switched while paused reaches IndexedDB while the game stays paused, `saved()` says
//     so only once it has, and a reload keeps it;
//   - storage that fails: IndexedDB denied (as a browser that blocks a site's storage does) tells the
//     player on the cover, in a note and in the pause overlay that progress is not kept, and
//     `saved()` never says it is; storage that is full (the origin's quota shrunk to a byte, which
//     leaves IndexedDB's transaction aborted and the sync unanswered) is given up on after a
//     time-out, the player is told, and the sync is tried again until it goes through;
//   - turned sideways, a phone pauses behind its turn-upright cover and goes on only when the player
//     resumes it; a tablet held sideways plays in the game's column with no cover;
//   - no touch event the browser does not let the page cancel is prevented (each such attempt is a
//     console error in Chromium), while the cancelable ones still are;
//   - the cover may be zoomed (a pinch), and "Tap to play" starts play at the page's own scale,
//     since the canvas, which takes every touch, could never be zoomed out again.
//
//   HS_WEB_DIR=build/web/dist node --test tests/browser/device.test.mjs
// HS_SHOTS_DIR=DIR also writes the screenshots named below into DIR.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { waitUntil } from './wait.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(here, '../../build/web/dist'));
const chromiumPath = process.env.HS_CHROMIUM || '/usr/bin/chromium';
const shotsDir = process.env.HS_SHOTS_DIR;

const phone = {
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
};
// An 11-inch tablet held sideways.
const tablet = {
  viewport: { width: 1180, height: 820 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; SM-X710) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36',
};

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// The build folder served by the server `scripts/run.sh --web` runs, on the loopback address.
async function serve() {
  const port = await freePort();
  const server = spawn(process.execPath, [path.join(here, '../../scripts/serve_web.mjs'), webDir, String(port)],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  await new Promise((resolve, reject) => {
    server.stdout.on('data', resolve);
    server.on('exit', (code) => reject(new Error(`scripts/serve_web.mjs exited with status ${code}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, origin: `http://127.0.0.1:${port}`, close: () => server.kill() };
}

// A browser and a page on `device` (with `init` run in the page before its scripts), handed to
// `body`; console errors and uncaught exceptions of the page fail the test.
async function withPage(device, init, body) {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no browser build in ${webDir}`);
  const server = await serve();
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  try {
    const context = await browser.newContext(device);
    if (init) await context.addInitScript(init);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await body(game(page), { context, server });
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
}

// The page and the steps every test takes on it.
function game(page) {
  const g = {
    page,
    async load() {
      await waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    },
    async open(url) {
      await page.goto(url);
      await g.load();
    },
    async tapToPlay() {
      await page.tap('#start');
      await page.waitForSelector('#start', { state: 'hidden' });
    },
    async tap(name) {
      await waitUntil(page, (n) => window.hoopsiege.buttonRect(n), name, { timeout: 60_000 });
      const r = await page.evaluate((n) => window.hoopsiege.buttonRect(n), name);
      await page.touchscreen.tap(r.x + r.width / 2, r.y + r.height / 2);
    },
    // Tap to play, PLAY, and the first wave's timer running.
    async play() {
      await g.tapToPlay();
      await g.tap('StartButton');
      await waitUntil(page, () => /^\d\d:0[1-9]$/.test(window.hoopsiege.labelText('HUD/WavePanel/Timer')), null, { timeout: 60_000 });
    },
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    waitFor: (fn, arg, timeout = 30_000) => waitUntil(page, fn, arg, { timeout }),
    saved: () => page.evaluate(() => window.hoopsiege.saved()),
    paused: () => page.evaluate(() => window.hoopsiege.paused()),
    frames: () => page.evaluate(() => window.hoopsiege.frames()),
    async shot(name) {
      if (shotsDir) await page.screenshot({ path: path.join(shotsDir, name) });
    },
  };
  return g;
}

// `fn` stays true in the page for `ms` (checked every 100 ms).
async function holds(g, fn, ms, what) {
  for (const end = Date.now() + ms; Date.now() < end;) {
    assert.ok(await g.evaluate(fn), what);
    await g.page.waitForTimeout(100);
  }
}

test('a setting switched while paused is on the device before saved() says so, and a reload keeps it', { timeout: 300_000 }, async () => {
  await withPage(phone, null, async (g, { server }) => {
    await g.open(server.url);
    await g.play();
    await g.page.keyboard.press('KeyP');
    await g.waitFor(() => window.hoopsiege.paused());
    await g.waitFor(() => window.hoopsiege.saved());
    // M mutes; in the same task, before any frame could write it, saved() must not claim it.
    const right = await g.evaluate(() => {
      for (const type of ['keydown', 'keyup']) window.dispatchEvent(new KeyboardEvent(type, { code: 'KeyM', key: 'm', bubbles: true }));
      return { settings: window.hoopsiege.settings(), saved: window.hoopsiege.saved() };
    });
    assert.deepEqual(right.settings, { sound: false, music: false });
    assert.equal(right.saved, false, 'saved() said the mute was on the device before it was written');
    await g.waitFor(() => window.hoopsiege.saved(), null, 10_000);
    assert.equal(await g.paused(), true);
    await g.page.reload();
    await g.load();
    assert.deepEqual(await g.evaluate(() => window.hoopsiege.settings()), { sound: false, music: false });
  });
});

// Storage the browser refuses: opening IndexedDB throws, as with a site's storage blocked.
function denyIndexedDB() {
  const denied = () => { throw new DOMException('access to the Indexed Database API is denied in this context', 'SecurityError'); };
  Object.defineProperty(IDBFactory.prototype, 'open', { configurable: true, value: denied });
}

test('with IndexedDB denied the player is told progress is not kept, and saved() never says it is', { timeout: 300_000 }, async () => {
  await withPage(phone, denyIndexedDB, async (g, { server }) => {
    await g.open(server.url);
    const cover = await g.evaluate(() => {
      const n = document.getElementById('storage-note');
      return n && getComputedStyle(n).display !== 'none' ? n.textContent : '';
    });
    assert.match(cover, /not be saved/, 'the cover says nothing of the storage');
    await g.shot('phone-cover-storage-denied.png');
    await g.tapToPlay();
    await g.waitFor(() => /can't be saved/.test(window.hoopsiege.labelText('Shell/Toast/Text')));
    await g.waitFor(() => window.hoopsiege.buttonRect('StartButton'));
    await g.shot('phone-note-storage-denied.png');
    assert.equal(await g.saved(), false);
    await g.tap('StartButton');
    const level = (await g.evaluate(() => window.hoopsiege.store())).level ?? 0;
    await g.page.keyboard.press('KeyN');
    await g.waitFor((l) => window.hoopsiege.store().level === l + 1, level);
    await g.waitFor(() => /NOT saved/.test(window.hoopsiege.labelText('Shell/Toast/Text')), null, 10_000);
    await g.shot('phone-note-level-not-saved.png');
    await holds(g, () => !window.hoopsiege.saved(), 3000, 'saved() says the won level is on the device');
    await g.page.keyboard.press('KeyP');
    await g.waitFor(() => /NOT saved on this device/.test(window.hoopsiege.labelText('Shell/PauseOverlay/SaveStatus')));
    assert.equal(await g.saved(), false);
    await g.shot('phone-overlay-storage-denied.png');
  });
});

test('a sync that never answers (storage full) times out, tells the player, and is tried again until it goes through', { timeout: 300_000 }, async () => {
  await withPage(phone, null, async (g, { server, context }) => {
    // The origin's quota shrunk to a byte before the save is first written: IndexedDB aborts the
    // transaction that would grow it, and the sync of the save folder never answers.
    const cdp = await context.newCDPSession(g.page);
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: server.origin, quotaSize: 1 });
    await g.open(server.url);
    await g.play();
    const level = (await g.evaluate(() => window.hoopsiege.store())).level ?? 0;
    await g.page.keyboard.press('KeyN');
    await g.waitFor((l) => window.hoopsiege.store().level === l + 1, level);
    await g.waitFor(() => /can't be saved/.test(window.hoopsiege.labelText('Shell/Toast/Text')), null, 30_000);
    await g.shot('phone-note-storage-full.png');
    assert.equal(await g.saved(), false);
    await g.page.keyboard.press('KeyP');
    await g.waitFor(() => /can't be saved right now/.test(window.hoopsiege.labelText('Shell/PauseOverlay/SaveStatus')));
    await g.page.keyboard.press('KeyP');
    // Room again: one of the later tries goes through.
    await cdp.send('Storage.overrideQuotaForOrigin', { origin: server.origin });
    await g.waitFor(() => window.hoopsiege.saved(), null, 90_000);
    await g.waitFor(() => window.hoopsiege.labelText('Shell/Toast/Text') === 'Progress saved on this device');
    await g.shot('phone-note-saved-again.png');
    await g.page.reload();
    await g.load();
    assert.equal((await g.evaluate(() => window.hoopsiege.store())).level, level + 1);
  });
});

test('turned sideways a phone pauses behind its cover and goes on only when the player resumes; a tablet plays sideways', { timeout: 300_000 }, async () => {
  const cover = () => getComputedStyle(document.getElementById('rotate')).display;
  await withPage(phone, null, async (g, { server }) => {
    await g.open(server.url);
    await g.play();
    await g.page.setViewportSize({ width: 844, height: 390 });
    assert.equal(await g.evaluate(cover), 'flex');
    await g.waitFor(() => window.hoopsiege.paused(), null, 5_000);
    await g.page.waitForTimeout(300);
    await g.shot('phone-landscape-cover.png');
    const frame = await g.frames();
    await g.page.waitForTimeout(1000);
    assert.equal(await g.frames(), frame, 'the game ran on behind the cover');
    // Upright again: the pause overlay, and still paused until Resume.
    await g.page.setViewportSize({ width: 390, height: 844 });
    assert.equal(await g.evaluate(cover), 'none');
    await g.page.waitForTimeout(1000);
    assert.equal(await g.paused(), true, 'turning upright resumed the game');
    assert.equal(await g.frames(), frame);
    await g.shot('phone-upright-after-cover.png');
    await g.tap('ResumeButton');
    await g.waitFor((f) => window.hoopsiege.frames() > f + 30, frame);
  });
  await withPage(tablet, null, async (g, { server }) => {
    await g.open(server.url);
    assert.equal(await g.evaluate(cover), 'none');
    await g.play();
    // Play runs in the column in the middle (PLAY was tapped where the page said it was).
    const frame = await g.frames();
    await g.waitFor((f) => window.hoopsiege.frames() > f + 30, frame);
    assert.equal(await g.paused(), false);
    await g.shot('tablet-landscape.png');
    // A won level's note, in the column too.
    await g.page.keyboard.press('KeyN');
    await g.waitFor(() => /^Progress saved/.test(window.hoopsiege.labelText('Shell/Toast/Text')));
    await g.shot('tablet-landscape-note.png');
  });
});

// Records every preventDefault called on an event that cannot be cancelled.
function watchPreventDefault() {
  window.hsUncancelablePrevented = [];
  const prevent = Event.prototype.preventDefault;
  Event.prototype.preventDefault = function () {
    if (!this.cancelable) window.hsUncancelablePrevented.push(this.type);
    return prevent.call(this);
  };
}

test('touches the browser does not let the page cancel are not prevented; the others are', { timeout: 300_000 }, async () => {
  await withPage(phone, watchPreventDefault, async (g, { server }) => {
    await g.open(server.url);
    await g.tapToPlay();
    await g.waitFor(() => window.hoopsiege.buttonRect('StartButton'));
    const prevented = await g.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const touch = (cancelable) => ['touchstart', 'touchmove', 'touchend'].map((type) => {
        const t = new Touch({ identifier: 7, target: canvas, clientX: 200, clientY: 400 });
        const down = type !== 'touchend';
        const e = new TouchEvent(type, { cancelable, bubbles: true, touches: down ? [t] : [], targetTouches: down ? [t] : [], changedTouches: [t] });
        canvas.dispatchEvent(e);
        return e.defaultPrevented;
      });
      return { uncancelable: touch(false), cancelable: touch(true) };
    });
    assert.deepEqual(await g.evaluate(() => window.hsUncancelablePrevented), []);
    assert.deepEqual(prevented.cancelable, [true, true, true], 'a cancelable touch was let through to scroll or zoom');
  });
});

test('the cover zooms with a pinch, and play starts at the page\'s own scale', { timeout: 300_000 }, async () => {
  await withPage(phone, null, async (g, { context, server }) => {
    await g.open(server.url);
    const cdp = await context.newCDPSession(g.page);
    const scale = () => g.evaluate(() => window.visualViewport.scale);
    const allowed = await g.evaluate(() => document.querySelector('meta[name="viewport"]').content);
    assert.doesNotMatch(allowed, /maximum-scale|user-scalable/);
    // Chromium's synthetic pinch ('default': the platform's own kind) zooms the page about a point.
    await cdp.send('Input.synthesizePinchGesture', { x: 195, y: 300, scaleFactor: 2, gestureSourceType: 'default' });
    await g.waitFor(() => window.visualViewport.scale > 1.5, null, 5_000);
    await g.page.touchscreen.tap(100, 100);
    await g.page.waitForSelector('#start', { state: 'hidden' });
    await g.waitFor(() => Math.abs(window.visualViewport.scale - 1) < 0.01, null, 5_000);
    // The request for scale 1 is taken back after two frames: zoom is allowed again, at scale 1.
    await g.waitFor((a) => document.querySelector('meta[name="viewport"]').content === a, allowed, 10_000);
    assert.ok(Math.abs(await scale() - 1) < 0.01);
  });
});
