// Makes the page from the linked program and the generated assets (cmake/Web.cmake runs it):
// two asset packs (the background music, which the page fetches after the game starts, and
// the rest), every file named by its content (NAME.HASH.EXT, so a new build is a new name and
// an old one can be cached for good), gzip and brotli copies of what compresses, the icons,
// the web app manifest, the service worker with the list of files to keep, index.html with the
// list of files to load (their sizes and SHA-256), and page-files.json: what the server may
// serve, with each file's type and caching. Files of an earlier build that are no longer
// listed are removed.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, extname, join, parse } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

import { makeIcons } from './icons.mjs';

const NAME = 'Zombie Defence';
// The page's own colours: the night sky of the home screen and the popups' gold.
const BACKGROUND_COLOUR = '#1d1b2a';
const THEME_COLOUR = '#e6b450';
// The title's night and graveyard without its word mark and cast: the page writes its own
// title over it, and a cover fit would cut a baked-in one at the sides.
const BACKDROP = 'title_backdrop.png';
const FILE_LIST = 'page-files.json';
// A compressed copy is kept when it saves at least this share of the file.
const WORTH_COMPRESSING = 0.05;
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

function options(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const k of ['program', 'assets', 'font', 'sounds', 'late-kinds', 'packager', 'python', 'source', 'out']) {
    if (!out[k]) throw new Error(`make-page: --${k} is missing`);
  }
  return out;
}

const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

// The generated files of the sounds of these kinds (the manifest names them .mp3; the
// generator writes another extension).
function lateSounds(manifestPath, assets, kinds) {
  const manifest = JSON.parse(readFileSync(manifestPath, 'utf8'));
  const files = [];
  for (const sound of manifest.sounds || []) {
    if (!kinds.includes(sound.kind)) continue;
    const folder = join(assets, sound.folder || '');
    const stem = parse(sound.name).name;
    const found = existsSync(folder) ? readdirSync(folder).filter((n) => parse(n).name === stem) : [];
    for (const n of found) files.push({ source: join(folder, n), target: `/assets/${sound.folder ? sound.folder + '/' : ''}${n}` });
  }
  return files;
}

// Runs emscripten's packager; its loader gets the pack's hash in place of a random id, so that
// the same assets make the same file.
function pack(o, stage, name, args) {
  const data = join(stage, `${name}.data`), js = join(stage, `${name}.js`);
  execFileSync(o.python, [o.packager, data, ...args, `--js-output=${js}`, '--no-node'], { stdio: 'pipe' });
  const bytes = readFileSync(data);
  const loader = readFileSync(js, 'utf8').replace(/"package_uuid": "[^"]*"/, `"package_uuid": "${sha256(bytes)}"`);
  return { data: bytes, loader: Buffer.from(loader) };
}

function main() {
  const o = options(process.argv.slice(2));
  const stage = join(o.out, 'page-stage');
  rmSync(stage, { recursive: true, force: true });
  mkdirSync(stage, { recursive: true });

  const late = lateSounds(o.sounds, o.assets, o['late-kinds'].split(','));
  const first = pack(o, stage, 'assets', ['--preload', `${o.assets}@/assets`, `${o.font}@/fonts/${basename(o.font)}`,
                                          ...(late.length ? ['--exclude', ...late.map((f) => f.source)] : [])]);
  const music = late.length ? pack(o, stage, 'music', ['--preload', ...late.map((f) => `${f.source}@${f.target}`)]) : null;

  // Every file the page loads, by the role the loader knows it by.
  const files = [];
  const add = (role, stem, ext, bytes) => {
    const hash = sha256(bytes);
    const file = { role, name: `${stem}.${hash.slice(0, 16)}${ext}`, size: bytes.length, sha256: hash, bytes };
    files.push(file);
    return file;
  };
  add('loader', 'loader', '.js', readFileSync(join(o.source, 'loader.js')));
  add('program', 'zombie-defence', '.js', readFileSync(join(o.program, 'zombie-defence.js')));
  add('wasm', 'zombie-defence', '.wasm', readFileSync(join(o.program, 'zombie-defence.wasm')));
  add('pack', 'assets', '.data', first.data);
  add('packLoader', 'assets', '.js', first.loader);
  if (music) {
    add('music', 'music', '.data', music.data);
    add('musicLoader', 'music', '.js', music.loader);
  }
  add('backdrop', 'backdrop', '.png', readFileSync(join(o.assets, BACKDROP)));
  const icons = makeIcons(o.assets).map((icon) => ({ ...icon, file: add(`icon${icon.size}`, `icon-${icon.size}`, '.png', icon.bytes) }));
  const manifest = {
    name: NAME, short_name: NAME, description: 'Hold the lanes against the zombies.',
    id: './', start_url: './', scope: './', display: 'fullscreen', orientation: 'landscape',
    background_color: BACKGROUND_COLOUR, theme_color: THEME_COLOUR,
    icons: icons.flatMap((i) => ['any', 'maskable'].map((purpose) => ({ src: i.file.name, sizes: `${i.size}x${i.size}`, type: 'image/png', purpose }))),
  };
  add('manifest', 'manifest', '.webmanifest', Buffer.from(JSON.stringify(manifest, null, 1)));

  // What the loader needs: each file's name, size and hash, by role.
  const build = {};
  for (const f of files) build[f.role] = { name: f.name, size: f.size, sha256: f.sha256 };
  const version = sha256(Buffer.from(JSON.stringify(build))).slice(0, 16);
  // The page's own icon: the smallest of the icons at least that large.
  const icon = (size) => icons.filter((i) => i.size >= size).sort((a, b) => a.size - b.size)[0].file.name;
  const page = readFileSync(join(o.source, 'index.html'), 'utf8')
    .replace('<!--HEAD-->', [`<link rel="manifest" href="${build.manifest.name}">`,
                             `<link rel="icon" type="image/png" sizes="192x192" href="${icon(192)}">`,
                             `<link rel="apple-touch-icon" href="${icon(192)}">`,
                             `<meta name="theme-color" content="${THEME_COLOUR}">`].join('\n'))
    .replace('/*BUILD*/', `window.zdBuild = ${JSON.stringify({ version, files: build })};`)
    .replace('<!--LOADER-->', `<script src="${build.loader.name}"></script>`)
    .replaceAll('BACKDROP_URL', build.backdrop.name);
  // The worker keeps the files of its build (not the icons: the browser fetches the one it
  // shows itself, once); its own text changes with every build, so the browser installs the
  // new one.
  const kept = files.filter((f) => !f.role.startsWith('icon')).map((f) => f.name);
  const worker = readFileSync(join(o.source, 'sw.js'), 'utf8')
    .replace('/*FILES*/', `const FILES = ${JSON.stringify(kept)};`);

  const served = {};
  const publish = (path, bytes, immutable) => {
    const file = join(o.out, path);
    writeFileSync(file, bytes);
    const entry = { type: TYPES[extname(path)], etag: `"${sha256(bytes).slice(0, 32)}"`, immutable, size: bytes.length, encodings: {} };
    if (entry.type !== 'image/png') {
      const copies = { br: () => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                                      [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }),
                       gzip: () => gzipSync(bytes, { level: 9 }) };
      for (const [encoding, compress] of Object.entries(copies)) {
        const packed = compress();
        if (packed.length > bytes.length * (1 - WORTH_COMPRESSING)) continue;
        writeFileSync(`${file}.${encoding === 'gzip' ? 'gz' : 'br'}`, packed);
        entry.encodings[encoding] = { file: `${path}.${encoding === 'gzip' ? 'gz' : 'br'}`, size: packed.length };
      }
    }
    served['/' + path] = entry;
  };
  for (const f of files) publish(f.name, f.bytes, true);
  publish('index.html', Buffer.from(page), false);
  publish('sw.js', Buffer.from(worker), false);

  // Away with the files of earlier builds.
  const listPath = join(o.out, FILE_LIST);
  if (existsSync(listPath)) {
    const before = JSON.parse(readFileSync(listPath, 'utf8'));
    for (const [path, entry] of Object.entries(before.files || {})) {
      if (served[path]) continue;
      for (const f of [path.slice(1), ...Object.values(entry.encodings || {}).map((e) => e.file)]) rmSync(join(o.out, f), { force: true });
    }
  }
  writeFileSync(listPath, JSON.stringify({ version, files: served }, null, 1));
  rmSync(stage, { recursive: true, force: true });
  const total = (pick) => Object.values(served).reduce((n, e) => n + pick(e), 0);
  console.log(`make-page: ${Object.keys(served).length} files, ${(total((e) => e.size) / 1e6).toFixed(2)} MB, ` +
              `${(total((e) => (e.encodings.br || e.encodings.gzip || e).size) / 1e6).toFixed(2)} MB compressed`);
}

main();
