// first_frame.mjs: the browser build's start to its first frame against a bare WebGL 2 page
// (bare_webgl.html), in headless Chromium on a phone's screen, taken in turn, pair by pair.
//
//   HS_WEB_DIR=build/web/dist node bench/browser/first_frame.mjs [PAIRS] [PIXEL_RATIO]
//
// Each load is a new browser context (nothing cached, an empty IndexedDB) fetching from a local
// server; the figure is performance.now() (from the start of navigation) when a frame-by-frame
// poll first sees a frame drawn: the game's frame counter above 0, the bare page's likewise. The
// game's page also prints when its cover first offers "Tap to play" (the same poll), the wait a
// player sees: until then the cover hides the canvas; and when the cover itself was first painted
// (the page's first contentful paint), the moment the player first sees anything.
import path from 'node:path';
import { root, serve, launch, phone, median } from './common.mjs';

const pairs = Number(process.argv[2] || 9);
const ratio = Number(process.argv[3] || 3);
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(root, 'build/web/dist'));
const server = await serve({ '/': webDir, '/bare/': path.join(root, 'bench/browser') });
const base = `http://127.0.0.1:${server.address().port}`;
const browser = await launch();

// The time of the first frame, and with `ready` (an expression) also the time it first holds, both
// seen by one poll in the page (a second poll set up after the first answered would come late).
async function firstFrame(url, counter, ready) {
  const context = await browser.newContext(phone(ratio));
  try {
    const page = await context.newPage();
    await page.goto(url, { waitUntil: 'commit' });
    const seen = await page.waitForFunction(([frames, shown]) => {
      const holds = (e) => { try { return !!eval(e); } catch { return false; } };
      const t = (window.__firstFrameTimes ||= {});
      if (t.frame === undefined && holds(`(${frames}) > 0`)) t.frame = performance.now();
      if (shown && t.ready === undefined && holds(shown)) t.ready = performance.now();
      return t.frame !== undefined && (!shown || t.ready !== undefined) ? t : false;
    }, [counter, ready || null], { polling: 'raf', timeout: 120_000 });
    const t = await seen.jsonValue();
    if (!ready) return t.frame;
    const painted = await page.evaluate(() =>
      performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint')?.startTime ?? NaN);
    return [t.frame, t.ready, painted];
  } finally {
    await context.close();
  }
}

try {
  const gameFrames = 'window.Module && Module._hs_frame_count && Module._hs_frame_count()';
  const tapToPlay = 'window.hoopsiege && window.hoopsiege.ready()';
  await firstFrame(`${base}/bare/bare_webgl.html`, 'window.bareFrames');  // warm-up
  await firstFrame(`${base}/`, gameFrames, tapToPlay);
  const rows = [];
  for (let i = 1; i <= pairs; ++i) {
    const bare = await firstFrame(`${base}/bare/bare_webgl.html`, 'window.bareFrames');
    const [game, ready, cover] = await firstFrame(`${base}/`, gameFrames, tapToPlay);
    rows.push({ game, ready, cover, bare, ratio: game / bare });
    console.log(`pair ${i}: game ${game.toFixed(1)} ms ("Tap to play" ${ready.toFixed(1)} ms, cover painted ${cover.toFixed(1)} ms),` +
                ` bare WebGL 2 page ${bare.toFixed(1)} ms, ratio ${(game / bare).toFixed(2)}`);
  }
  const mid = (key) => median(rows.map((r) => r[key])).toFixed(1);
  console.log(`median: game ${mid('game')} ms ("Tap to play" ${mid('ready')} ms, cover painted ${mid('cover')} ms),` +
              ` bare page ${mid('bare')} ms, ratio (median of pairs) ${median(rows.map((r) => r.ratio)).toFixed(2)}`);
} finally {
  await browser.close();
  server.close();
}
