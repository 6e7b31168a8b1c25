// lighthouse.mjs: the browser release's audits, the way an outside reviewer takes them: Lighthouse
// 12.2.3 (its mobile profile: a phone's screen, simulated 4x CPU and a 1.6 Mbit/s, 150 ms line) RUNS
// times on the deploy folder as scripts/web_server.mjs serves it (precompressed files, the cache
// headers, the Content-Security-Policy), each in a fresh headless Chromium with the SwiftShader
// flags of the browser tests; then axe-core on every state of the page that exists as DOM
// (tests/browser/page_states.mjs). Prints the medians against the goals, and the audits that did
// not pass in the median run.
//
//   node bench/browser/lighthouse.mjs [DIR] [RUNS]      (default build/web/dist, 3)
//
// Lighthouse comes from bench/browser, Playwright and axe-core from tests/browser: each folder's
// `npm ci` runs first when its node_modules is missing or older than its lockfile.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { root, launch, median, npmCi } from './common.mjs';

npmCi(path.join(root, 'bench/browser'));
const { default: lighthouse } = await import('lighthouse');
const chromeLauncher = await import('chrome-launcher');
const { startWebServer } = await import(path.join(root, 'scripts/web_server.mjs'));
const { PAGE_STATES, violationsIn } = await import(path.join(root, 'tests/browser/page_states.mjs'));

const dir = path.resolve(process.argv[2] || path.join(root, 'build/web/dist'));
const runs = Number(process.argv[3] || 3);
if (!fs.existsSync(path.join(dir, 'index.html'))) {
  console.error(`lighthouse.mjs: no browser build in ${dir} (cmake --preset web && cmake --build --preset web)`);
  process.exit(2);
}

const server = await startWebServer(dir);
const url = `http://127.0.0.1:${server.address().port}/`;
const flags = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

async function lighthouseRun() {
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.HS_CHROMIUM || '/usr/bin/chromium', chromeFlags: flags,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'hs-lighthouse-')),
  });
  try {
    const { lhr } = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories });
    if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
    return lhr;
  } finally {
    await chrome.kill();
  }
}

try {
  console.log(`uptime: ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);
  const reports = [];
  for (let i = 1; i <= runs; ++i) {
    const lhr = await lighthouseRun();
    const score = (c) => Math.round(lhr.categories[c].score * 100);
    const ms = (a) => lhr.audits[a].numericValue;
    const row = {
      lhr, performance: score('performance'), accessibility: score('accessibility'), 'best-practices': score('best-practices'),
      seo: score('seo'), tbt: ms('total-blocking-time'), fcp: ms('first-contentful-paint'), lcp: ms('largest-contentful-paint'),
      tti: ms('interactive'),
    };
    reports.push(row);
    console.log(`run ${i}: Performance ${row.performance}, Accessibility ${row.accessibility}, Best Practices ${row['best-practices']},` +
                ` SEO ${row.seo}; TBT ${row.tbt.toFixed(0)} ms, FCP ${row.fcp.toFixed(0)} ms, LCP ${row.lcp.toFixed(0)} ms, TTI ${row.tti.toFixed(0)} ms`);
  }
  const mid = (key) => median(reports.map((r) => r[key]));
  // The run whose Performance is the median one: its failed audits are printed.
  const middle = [...reports].sort((a, b) => a.performance - b.performance)[(reports.length - 1) >> 1].lhr;

  const browser = await launch();
  const axe = [];
  try {
    for (const state of PAGE_STATES) axe.push({ state: state.name, violations: await violationsIn(browser, url, state) });
  } finally {
    await browser.close();
  }

  console.log(`\nuptime: ${execFileSync('uptime', { encoding: 'utf8' }).trim()}`);
  console.log(`\n| measure (${dir}, medians of ${runs}) | now | goal |\n|---|---|---|`);
  console.log(`| Lighthouse mobile Performance | ${mid('performance')} | ≥ 90 |`);
  console.log(`| Lighthouse Accessibility | ${mid('accessibility')} | ≥ 95 |`);
  console.log(`| Lighthouse Best Practices / SEO | ${mid('best-practices')} / ${mid('seo')} | 100 / 100 |`);
  console.log(`| total blocking time (Lighthouse, mobile) | ${mid('tbt').toFixed(0)} ms | ≤ 200 ms |`);
  console.log(`| first / largest contentful paint, time to interactive | ${mid('fcp').toFixed(0)} / ${mid('lcp').toFixed(0)} / ${mid('tti').toFixed(0)} ms | |`);
  for (const { state, violations } of axe)
    console.log(`| axe-core violations: ${state} | ${violations.length}${violations.length ? ` (${violations.map((v) => v.id).join(', ')})` : ''} | 0 |`);

  const failed = [];
  for (const c of categories) {
    for (const ref of middle.categories[c].auditRefs) {
      const a = middle.audits[ref.id];
      if (ref.weight > 0 && a.score !== null && a.score < 0.9)
        failed.push(`  ${c}: ${a.id} (score ${a.score.toFixed(2)}${a.displayValue ? `, ${a.displayValue}` : ''}): ${a.title}`);
    }
  }
  console.log(failed.length ? `\naudits under 0.9 in the median run:\n${failed.join('\n')}` : '\nevery weighted audit scored 0.9 or more');
  // What Lighthouse took for the largest paint, and the main thread's work by kind.
  const lcpItems = middle.audits['largest-contentful-paint-element']?.details?.items?.[0]?.items || [];
  const lcpNode = lcpItems.find((i) => i.node)?.node;
  if (lcpNode) console.log(`largest contentful paint: ${lcpNode.selector} ${JSON.stringify(lcpNode.snippet)}`);
  const work = middle.audits['mainthread-work-breakdown']?.details?.items || [];
  if (work.length) console.log(`main thread (simulated): ${work.map((w) => `${w.groupLabel} ${w.duration.toFixed(0)} ms`).join(', ')}`);
  for (const { state, violations } of axe)
    for (const v of violations) console.log(`axe, ${state}: ${v.id} (${v.impact}) ${v.help}: ${v.nodes.join('; ')}`);
} finally {
  server.close();
}
