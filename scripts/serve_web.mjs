// Serves the browser build on the loopback address until stopped (Ctrl-C):
//   node scripts/serve_web.mjs [DIR] [PORT]     (default build/web/dist, the deploy folder, and 8080;
//                                                HOST=... to change the address, PORT 0 for any free port)
// The server itself, and what it serves, is scripts/web_server.mjs.
import fs from 'node:fs';
import path from 'node:path';
import { startWebServer } from './web_server.mjs';

const dir = path.resolve(process.argv[2] || 'build/web/dist');
const portText = process.argv[3] || '8080';
const host = process.env.HOST || '127.0.0.1';

function fail(message) {
  console.error(`serve_web: ${message}`);
  process.exit(2);
}

const port = Number(portText);
if (!/^\d+$/.test(portText) || port > 65535) fail(`'${portText}' is not a port number (0 to 65535)`);
if (!fs.existsSync(path.join(dir, 'index.html')))
  fail(`no browser build in ${dir} (build it with: cmake --preset web && cmake --build --preset web)`);

startWebServer(dir, { port, host }).then(
  (server) => console.log(`Hoop Siege: open http://${host}:${server.address().port}/ (Ctrl-C stops)`),
  (err) => fail(`cannot listen on ${host}:${port} (${err.code || err.message})`));
