// phone_fps.mjs: frames per second of the browser build in play on a phone's screen (390 x 844 CSS
// pixels at a pixel ratio of 3 unless told, touch) in headless Chromium, with the scene drawn at the device's
// full resolution (the render scale fixed at 1: no pixel-ratio cap, no dynamic scale) and with the
// build's own choice (the cap at ratio 2 and the dynamic scale), taken in turn in one run.
//
//   HS_WEB_DIR=build/web/dist node bench/browser/phone_fps.mjs [ROUNDS] [SECONDS] [PIXEL_RATIO]
//
// Each round loads the page afresh, taps to play, starts the level, waits 8 s into it (the dynamic
// scale settles), then counts the game's frames over SECONDS. Prints each figure and the medians,
// with the render scale the build chose.
import path from 'node:path';
import { root, serve, launch, phone, median } from './common.mjs';

const rounds = Number(process.argv[2] || 3);
const seconds = Number(process.argv[3] || 10);
const ratio = Number(process.argv[4] || 3);
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(root, 'build/web/dist'));
const server = await serve({ '/': webDir });
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await launch();

async function measure(fullResolution) {
  const context = await browser.newContext(phone(ratio));
  try {
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
    await page.tap('#start');
    await page.waitForFunction(() => window.hoopsiege.buttonRect('StartButton'), null, { timeout: 60_000 });
    const start = await page.evaluate(() => window.hoopsiege.buttonRect('StartButton'));
    await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
    await page.waitForFunction(() => window.hoopsiege.buttonRect('StartButton') === null, null, { timeout: 30_000 });
    await page.evaluate((full) => Module._hs_fix_render_scale(full ? 1 : 0), fullResolution);
    await page.waitForTimeout(8000);
    const [f0, t0] = await page.evaluate(() => [Module._hs_frame_count(), performance.now()]);
    await page.waitForTimeout(seconds * 1000);
    const [f1, t1, scale] = await page.evaluate(() => [Module._hs_frame_count(), performance.now(), Module._hs_render_scale()]);
    return { fps: ((f1 - f0) * 1000) / (t1 - t0), scale };
  } finally {
    await context.close();
  }
}

try {
  const full = [], auto = [];
  for (let i = 1; i <= rounds; ++i) {
    const a = await measure(true);
    const b = await measure(false);
    full.push(a.fps);
    auto.push(b.fps);
    console.log(`round ${i}: full resolution ${a.fps.toFixed(1)} fps (scale ${a.scale.toFixed(2)}), ` +
                `the build's scale ${b.fps.toFixed(1)} fps (scale ${b.scale.toFixed(2)}), ratio ${(b.fps / a.fps).toFixed(2)}`);
  }
  console.log(`median: full resolution ${median(full).toFixed(1)} fps, the build's scale ${median(auto).toFixed(1)} fps`);
} finally {
  await browser.close();
  server.close();
}
