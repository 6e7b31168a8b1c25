// first_frame.mjs: the browser build's start to its first frame against a bare WebGL 2 page
// (bare_webgl.html), in headless Chromium on a phone's screen, taken in turn, pair by pair.
//
//   HS_WEB_DIR=build/web/app/web node bench/browser/first_frame.mjs [PAIRS] [PIXEL_RATIO]
//
// Each load is a new browser context (nothing cached, an empty IndexedDB) fetching from a local
// server; the figure is performance.now() (from the start of navigation) when a frame-by-frame
// poll first sees a frame drawn: the game's frame counter above 0, the bare page's likewise.
import path from 'node:path';
import { root, serve, launch, phone, median } from './common.mjs';

const pairs = Number(process.argv[2] || 9);
const ratio = Number(process.argv[3] || 3);
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(root, 'build/web/app/web'));
const server = await serve({ '/': webDir, '/bare/': path.join(root, 'bench/browser') });
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();

async function firstFrame(url, counter) {
  const context = await browser.newContext(phone(ratio));
  try {
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'commit' });
    const t = await page.waitForFunction((expr) => {
      try { return eval(expr) > 0 ? performance.now() : false; } catch { return false; }
    }, counter, { polling: 'raf', timeout: 120_000 });
    return await t.jsonValue();
  } finally {
    await context.close();
  }
}

try {
  await firstFrame(`${base}/bare/bare_webgl.html`, 'window.bareFrames');  // warm-up
  await firstFrame(`${base}/`, 'window.Module && Module._hs_frame_count && Module._hs_frame_count()');
  const rows = [];
  for (let i = 1; i <= pairs; ++i) {
    const bare = await firstFrame(`${base}/bare/bare_webgl.html`, 'window.bareFrames');
    const game = await firstFrame(`${base}/`, 'window.Module && Module._hs_frame_count && Module._hs_frame_count()');
    rows.push({ game, bare, ratio: game / bare });
    console.log(`pair ${i}: game ${game.toFixed(1)} ms, bare WebGL 2 page ${bare.toFixed(1)} ms, ratio ${(game / bare).toFixed(2)}`);
  }
  console.log(`median: game ${median(rows.map((r) => r.game)).toFixed(1)} ms, bare page ${median(rows.map((r) => r.bare)).toFixed(1)} ms,` +
              ` ratio (median of pairs) ${median(rows.map((r) => r.ratio)).toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}
