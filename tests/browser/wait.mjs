// wait.mjs: waiting in the browser tests for something to hold in the page, under its
// Content-Security-Policy. Playwright's page.waitForFunction builds its predicate in the page with
// `new Function`, which a policy without 'unsafe-eval' (the game's) refuses; this asks the page
// through page.evaluate (the DevTools protocol calls the function itself, which no policy governs)
// every `polling` ms instead.
//
//   await waitUntil(page, (arg) => window.hoopsiege && window.hoopsiege.ready(), arg, { timeout: 30_000 })
//
// Resolves with the first truthy value the function returns (a promise it returns is awaited);
// rejects after `timeout` ms (default 30 s), naming the function. A page that is navigating (its
// context destroyed while asked) is asked again.
export async function waitUntil(page, fn, arg, { timeout = 30_000, polling = 50 } = {}) {
  const end = Date.now() + timeout;
  const late = () => new Error(`waitUntil: not true within ${timeout} ms: ${String(fn).slice(0, 200)}`);
  for (;;) {
    let value, timer;
    try {
      // An answer that never comes (a promise of the page's that never settles) ends at the time-out too.
      value = await Promise.race([page.evaluate(fn, arg),
        new Promise((_, reject) => { timer = setTimeout(() => reject(late()), Math.max(0, end - Date.now())); })]);
    } catch (e) {
      if (!/Execution context was destroyed|navigat/i.test(String(e))) throw e;
    } finally {
      clearTimeout(timer);
    }
    if (value) return value;
    if (Date.now() > end) throw late();
    await new Promise((resolve) => setTimeout(resolve, polling));
  }
}
