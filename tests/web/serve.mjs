// A small static file server for build/web: node serve.mjs ROOT PORT [HOST]. Port 0 picks a
// free one; the line "listening on PORT" tells which. Files only, under the root, and the
// extra files a test names by address.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png', '.json': 'application/json',
};

export function serve(root, port = 0, host = '127.0.0.1', extras = {}) {
  const base = resolve(root);
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://here').pathname);
    const extra = Object.hasOwn(extras, path) ? extras[path] : null;
    const file = extra || normalize(join(base, path.endsWith('/') ? path + 'index.html' : path));
    let size = -1;
    try {
      if (extra || file === base || file.startsWith(base + sep)) {
        const info = statSync(file);
        if (info.isFile()) size = info.size;
      }
    } catch { /* not there */ }
    if (size < 0) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found\n');
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                         'Content-Length': size, 'Cache-Control': 'no-cache' });
    createReadStream(file).pipe(res);
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const [root, port, host] = process.argv.slice(2);
  const server = await serve(root || '.', Number(port || 0), host || '127.0.0.1');
  console.log(`listening on ${server.address().port}`);
}
