// The page's server: node serve.mjs ROOT PORT [HOST [FILE...]]. Port 0 picks a free one; the line
// "listening on PORT" tells which. It serves only the files the build lists in
// ROOT/page-files.json (never the build's other files), each with its type, an ETag, a
// compressed copy when the browser takes one, and its caching: for good for the files named
// by their content, a check at every visit for the page and its service worker. A test may add
// files by address (extras: address -> file on disk, served without caching). A request it
// cannot read is answered 400, and the server goes on.
import { createReadStream, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { basename, extname, join, resolve } from 'node:path';

const EXTRA_TYPES = { '.txt': 'text/plain; charset=utf-8', '.json': 'application/json', '.png': 'image/png' };
const FOREVER = 'public, max-age=31536000, immutable';
const CHECK_EACH_TIME = 'no-cache';

// The build's list, read again when it changes (a new build while serving).
function fileList(root) {
  const path = join(root, 'page-files.json');
  let cached = null, stamp = -1;
  return () => {
    let mtime = -1;
    try {
      mtime = statSync(path).mtimeMs;
    } catch { /* not built */ }
    if (mtime !== stamp) {
      stamp = mtime;
      try {
        cached = JSON.parse(readFileSync(path, 'utf8')).files;
      } catch {
        cached = {};
      }
    }
    return cached;
  };
}

// The encoding of the file's copies the browser takes: brotli before gzip.
function chooseEncoding(entry, accepted) {
  const takes = (name) => new RegExp(`(^|[,\\s])${name}(;q=(?!0(\\.0*)?\\b)[\\d.]+)?\\s*(,|$)`).test(accepted);
  for (const name of ['br', 'gzip']) if (entry.encodings && entry.encodings[name] && takes(name)) return name;
  return null;
}

function sizeOf(file) {
  try {
    const info = statSync(file);
    return info.isFile() ? info.size : -1;
  } catch {
    return -1;
  }
}

// onServed({ path, status, bytes, encoding }) hears of every answer (bytes: of its body).
export function serve(root, port = 0, host = '127.0.0.1', extras = {}, { onServed = null } = {}) {
  const base = resolve(root);
  const list = fileList(base);
  const answer = (req, res, path, status, headers, body) => {
    res.writeHead(status, headers);
    if (onServed) res.on('finish', () => onServed({ path, status, bytes: res.zdBytes || 0, encoding: headers['Content-Encoding'] || null }));
    if (typeof body === 'string' || !body || req.method === 'HEAD') {
      res.zdBytes = typeof body === 'string' && req.method !== 'HEAD' ? Buffer.byteLength(body) : 0;
      res.end(req.method === 'HEAD' ? undefined : body);
      return;
    }
    res.zdBytes = body.size;
    createReadStream(body.file).on('error', () => res.destroy()).pipe(res);
  };
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://here').pathname);
    } catch {
      answer(req, res, req.url, 400, { 'Content-Type': 'text/plain' }, 'bad request\n');
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      answer(req, res, path, 405, { 'Content-Type': 'text/plain', Allow: 'GET, HEAD' }, 'method not allowed\n');
      return;
    }
    if (path === '/') path = '/index.html';
    if (Object.hasOwn(extras, path)) {
      const size = sizeOf(extras[path]);
      if (size >= 0) {
        answer(req, res, path, 200, { 'Content-Type': EXTRA_TYPES[extname(path)] || 'application/octet-stream',
                                      'Content-Length': size, 'Cache-Control': 'no-store' }, { file: extras[path], size });
        return;
      }
    }
    const files = list();
    const entry = Object.hasOwn(files, path) ? files[path] : null;
    const encoding = entry ? chooseEncoding(entry, req.headers['accept-encoding'] || '') : null;
    const file = entry ? join(base, encoding ? entry.encodings[encoding].file : path.slice(1)) : null;
    const size = file ? sizeOf(file) : -1;
    if (size < 0) {
      answer(req, res, path, 404, { 'Content-Type': 'text/plain' }, 'not found\n');
      return;
    }
    // Each compressed copy is bytes of its own, with a tag of its own.
    const etag = encoding ? entry.etag.replace(/"$/, `-${encoding}"`) : entry.etag;
    const headers = { 'Cache-Control': entry.immutable ? FOREVER : CHECK_EACH_TIME, ETag: etag, Vary: 'Accept-Encoding',
                      'X-Content-Type-Options': 'nosniff' };
    const wanted = req.headers['if-none-match'];
    if (wanted && wanted.split(',').some((t) => t.trim().replace(/^W\//, '') === etag)) {
      answer(req, res, path, 304, headers, null);
      return;
    }
    headers['Content-Type'] = entry.type;
    headers['Content-Length'] = size;
    if (encoding) headers['Content-Encoding'] = encoding;
    answer(req, res, path, 200, headers, { file, size });
  });
  // A client that sends what is not HTTP gets its 400 from node; the server goes on.
  server.on('clientError', (err, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (process.argv[1] && resolve(process.argv[1]) === resolve(new URL(import.meta.url).pathname)) {
  const [root, port, host, ...files] = process.argv.slice(2);
  const extras = Object.fromEntries(files.map((f) => ['/' + basename(f), resolve(f)]));
  const server = await serve(root || '.', Number(port || 0), host || '127.0.0.1', extras);
  console.log(`listening on ${server.address().port}`);
}
