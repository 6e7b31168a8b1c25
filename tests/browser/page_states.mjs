// page_states.mjs: the states of the browser page that exist as DOM, each reached from a fresh
// load, and axe-core run on one. The browser test (a11y.test.mjs) fails on any axe violation in any
// of them; bench/browser/lighthouse.mjs prints the count per state beside Lighthouse's scores.
//
// A new state (a DOM layer the game shows: a menu, a panel, an overlay) is one more row of
// PAGE_STATES: its name, the screen it is seen on, what runs in the page before its scripts
// (optional), and how it is reached once the page has loaded.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { waitUntil } from './wait.mjs';

const require = createRequire(import.meta.url);
const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

export const PHONE = {
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36',
};
export const PHONE_SIDEWAYS = { ...PHONE, viewport: { width: 844, height: 390 } };

// Storage the browser refuses: opening IndexedDB throws, as with a site's storage blocked.
function denyIndexedDB() {
  const denied = () => { throw new DOMException('access to the Indexed Database API is denied in this context', 'SecurityError'); };
  Object.defineProperty(IDBFactory.prototype, 'open', { configurable: true, value: denied });
}

const ready = (page) => waitUntil(page, () => window.hoopsiege && window.hoopsiege.ready(), null, { timeout: 120_000 });
const shown = (page, selector) => page.waitForSelector(selector, { state: 'visible', timeout: 60_000 });
const wasm = /\.wasm(\?.*)?$/;

export const PAGE_STATES = [
  {
    // The game's files still on their way: the cover says "Loading…". The wasm is held back (never
    // answered) so that the state lasts while axe looks.
    name: 'cover, loading', device: PHONE,
    async reach(page, url) {
      await page.route(wasm, () => {});
      await page.goto(url);
      await shown(page, '#start.loading');
    },
  },
  {
    name: 'cover, "Tap to play"', device: PHONE,
    async reach(page, url) {
      await page.goto(url);
      await ready(page);
      await shown(page, '#start:not(.loading)');
    },
  },
  {
    name: 'cover, storage blocked', device: PHONE, init: denyIndexedDB,
    async reach(page, url) {
      await page.goto(url);
      await ready(page);
      await shown(page, '#storage-note');
    },
  },
  {
    name: 'phone sideways', device: PHONE_SIDEWAYS,
    async reach(page, url) {
      await page.goto(url);
      await ready(page);
      await shown(page, '#rotate');
    },
  },
  {
    // A wasm that does not compile: the error bar says the game could not start.
    name: 'error bar', device: PHONE,
    async reach(page, url) {
      await page.route(wasm, (route) => route.fulfill({ status: 200, contentType: 'application/wasm', body: 'not wasm' }));
      await page.goto(url);
      await shown(page, '#error');
    },
  },
  {
    // The cover gone: the menu, drawn on the canvas.
    name: 'in play (canvas)', device: PHONE,
    async reach(page, url) {
      await page.goto(url);
      await ready(page);
      await page.tap('#start');
      await page.waitForSelector('#start', { state: 'hidden' });
      await waitUntil(page, () => window.hoopsiege.buttonRect('StartButton'), null, { timeout: 60_000 });
    },
  },
];

// axe-core's violations on the page as it is now: [{ id, impact, help, nodes: [selector, ...] }].
// axe goes in through the DevTools protocol (not a script element), which the page's
// Content-Security-Policy does not govern.
export async function axeViolations(page) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help, nodes: v.nodes.map((n) => n.target.join(' ')) }));
  });
}

// Reaches `state` in a new context of `browser` on `url` and returns axe's violations there.
export async function violationsIn(browser, url, state) {
  const context = await browser.newContext(state.device);
  try {
    if (state.init) await context.addInitScript(state.init);
    const page = await context.newPage();
    await state.reach(page, url);
    return await axeViolations(page);
  } finally {
    await context.close();
  }
}
