// The browser build on a phone: headless Chromium with a phone's screen, pixel ratio and touch
// plays the game from a local server. It loads, the "Tap to play" cover goes at a tap, a tap on the
// start control starts play, the wave timer advances, and after a won level and a reload the save
// is still there. On that next level a coin and a barrel are tapped where they show on the screen
// and are taken. Held sideways, the phone is asked to turn upright. The page comes with its
// Content-Security-Policy, and nothing in all that play breaks it (no violation is reported).
//
//   HS_WEB_DIR=build/web/dist node --test tests/browser/play.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startWebServer } from '../../scripts/web_server.mjs';
import { waitUntil } from './wait.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(here, '../../build/web/dist'));
const chromiumPath = process.env.HS_CHROMIUM || '/usr/bin/chromium';

// Keeps every Content-Security-Policy violation the page reports (run before the page's scripts).
function watchPolicy() {
  window.hsPolicyViolations = [];
  document.addEventListener('securitypolicyviolation', (e) => {
    window.hsPolicyViolations.push(`${e.effectiveDirective} refused ${e.blockedURI || '(inline)'} at ${e.sourceFile}:${e.lineNumber}`);
  });
}

// The build folder on the loopback address, served as `scripts/run.sh --web` serves it.
const serve = (dir) => startWebServer(dir, { cacheControl: 'no-store' });

function seconds(text) {
  const m = /^(\d+):(\d+)$/.exec(text || '');
  return m ? Number(m[1]) * 60 + Number(m[2]) : -1;
}

// Waits for a field object of the kind in the lane and in view (not under the HUD), taps it where
// it shows, and waits until `taken` (run in the page with the object's id) says so; a tap that lands
// as the object moves away is tried again, up to three times. Skill cards that come up meanwhile
// (they pause the game) are answered with the first card.
async function tapUntilTaken(page, kind, taken) {
  const deadline = Date.now() + 240_000;
  for (let attempt = 0; attempt < 3;) {
    assert.ok(Date.now() < deadline, `no ${kind} came into view`);
    const card = await page.evaluate(() => window.hoopsiege.buttonRect('Card0'));
    if (card) {
      await page.touchscreen.tap(card.x + card.width / 2, card.y + card.height / 2);
      await page.waitForTimeout(500);
      continue;
    }
    const at = await page.evaluate((k) => window.hoopsiege.fieldObjects().find(
      (o) => o.kind === k && o.placement === 'visible' && o.flags.length === 0) || null, kind);
    if (!at) {
      await page.waitForTimeout(250);
      continue;
    }
    ++attempt;
    await page.touchscreen.tap(at.x, at.y);
    try {
      await waitUntil(page, taken, at.id, { timeout: 5_000, polling: 50 });
      return;
    } catch {
      // missed: the object moved on between the look and the tap
    }
  }
  assert.fail(`a ${kind} in view was tapped three times and never taken`);
}

test('plays on a phone in the browser and keeps its save across a reload', { timeout: 600_000 }, async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no browser build in ${webDir}`);
  const server = await serve(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  const errors = [];
  try {
    const context = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
      userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
    });
    await context.addInitScript(watchPolicy);
    const page = await context.newPage();
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

    // Load: the cover offers to play once the game and its save are in. The page has its policy.
    const response = await page.goto(url);
    assert.match(response.headers()['content-security-policy'] || '', /script-src 'self' 'wasm-unsafe-eval'/);
    await waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    await page.waitForSelector('#start .tap:text("Tap to play")');

    // The canvas fills the screen at the device's resolution (the HUD is drawn at it; only the 3D
    // scene is drawn at a lower scale) and takes every touch itself.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, touchAction: getComputedStyle(c).touchAction };
    });
    assert.equal(canvas.w, 390 * 3);
    assert.equal(canvas.h, 844 * 3);
    assert.equal(canvas.touchAction, 'none');

    // Tap to play takes the cover away.
    await page.tap('#start');
    await page.waitForSelector('#start', { state: 'hidden' });

    // The menu's start control, tapped where it is drawn.
    await waitUntil(page, () => window.hoopsiege.buttonRect('StartButton'), null, { timeout: 60_000 });
    const start = await page.evaluate(() => window.hoopsiege.buttonRect('StartButton'));
    await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
    await waitUntil(page, () => window.hoopsiege.buttonRect('StartButton') === null, null, { timeout: 30_000 });

    if (process.env.HS_BROWSER_SHOT) await page.screenshot({ path: process.env.HS_BROWSER_SHOT });
    // Play runs: the wave timer counts up from 00:00.
    const timer = 'HUD/WavePanel/Timer';
    await waitUntil(page, (p) => /^\d\d:\d\d$/.test(window.hoopsiege.labelText(p)), timer, { timeout: 30_000 });
    const first = seconds(await page.evaluate((p) => window.hoopsiege.labelText(p), timer));
    await waitUntil(page, 
      ([p, from]) => {
        const m = /^(\d+):(\d+)$/.exec(window.hoopsiege.labelText(p));
        return m && Number(m[1]) * 60 + Number(m[2]) >= from + 2;
      },
      [timer, first], { timeout: 90_000 });

    // A won level (the developer key) moves the stored level on; the write reaches IndexedDB.
    const before = await page.evaluate(() => window.hoopsiege.store());
    assert.equal(before.FirstAttemp, 1);
    const level = before.level ?? 0;
    await page.keyboard.press('KeyN');
    await waitUntil(page, (l) => window.hoopsiege.store().level === l + 1, level, { timeout: 30_000 });
    await waitUntil(page, () => window.hoopsiege.saved(), null, { timeout: 30_000 });
    if (process.env.HS_BROWSER_SHOT) await page.screenshot({ path: process.env.HS_BROWSER_SHOT.replace('.png', '-won.png') });

    // After a reload the save is read back from IndexedDB.
    await page.reload();
    await waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    const after = await page.evaluate(() => window.hoopsiege.store());
    assert.equal(after.level, level + 1);
    assert.equal(after.FirstAttemp, 1);

    // The next level: a coin and a barrel, tapped with a finger where the player sees them.
    await page.tap('#start');
    await page.waitForSelector('#start', { state: 'hidden' });
    await waitUntil(page, () => window.hoopsiege.buttonRect('StartButton'), null, { timeout: 60_000 });
    const start2 = await page.evaluate(() => window.hoopsiege.buttonRect('StartButton'));
    await page.touchscreen.tap(start2.x + start2.width / 2, start2.y + start2.height / 2);
    // A coin is taken when it flies off to the coin panel; a barrel when it blows up where it is, in
    // the lane far from the wall: it is gone at once, long before it could have rolled to the wall.
    await tapUntilTaken(page, 'coin', (id) => window.hoopsiege.fieldObjects().some((o) => o.id === id && o.flags.includes('tapped')));
    await tapUntilTaken(page, 'barrel', (id) => !window.hoopsiege.fieldObjects().some((o) => o.id === id));
    if (process.env.HS_BROWSER_SHOT) await page.screenshot({ path: process.env.HS_BROWSER_SHOT.replace('.png', '-taps.png') });

    // Held sideways the page asks for the phone upright; the game stays behind the cover.
    const rotate = () => page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display);
    assert.equal(await rotate(), 'none');
    await page.setViewportSize({ width: 844, height: 390 });
    assert.equal(await rotate(), 'flex');
    await page.setViewportSize({ width: 390, height: 844 });
    assert.equal(await rotate(), 'none');
    assert.deepEqual(await page.evaluate(() => window.hsPolicyViolations), []);
    assert.deepEqual(errors, []);
    await context.close();
  } finally {
    await browser.close();
    server.close();
  }
});
