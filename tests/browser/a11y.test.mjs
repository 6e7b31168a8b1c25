// The page's accessibility, checked by axe-core in headless Chromium in every state of the page
// that exists as DOM (page_states.mjs: the cover loading and ready, the storage note, the phone
// held sideways, the error bar, play): no violation of any rule axe runs by default (WCAG 2.x A
// and AA, and its best practices: contrast, zoom allowed, landmarks, headings, names). The deploy
// folder is served as a host serves it, with its Content-Security-Policy.
//
//   HS_WEB_DIR=build/web/dist node --test tests/browser/a11y.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { startWebServer } from '../../scripts/web_server.mjs';
import { PAGE_STATES, violationsIn } from './page_states.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webDir = path.resolve(process.env.HS_WEB_DIR || path.join(here, '../../build/web/dist'));
const chromiumPath = process.env.HS_CHROMIUM || '/usr/bin/chromium';

test('axe-core finds no violation in any state of the page', { timeout: 600_000 }, async (t) => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')), `no browser build in ${webDir}`);
  const server = await startWebServer(webDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args });
  try {
    for (const state of PAGE_STATES) {
      await t.test(state.name, async () => {
        const violations = await violationsIn(browser, url, state);
        assert.deepEqual(violations.map((v) => `${v.id} (${v.impact}): ${v.help}: ${v.nodes.join('; ')}`), []);
      });
    }
  } finally {
    await browser.close();
    server.close();
  }
});
