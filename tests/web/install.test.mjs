// The page a player installs, in headless Chromium: the server serves only the page's files
// with their types and caching and survives a bad request; Chromium finds the page
// installable; after one visit a second one transfers nothing but the page's check and the
// game starts and plays a battle with the server gone; each fault (an old browser, no WebGL,
// no storage, storage refused, a file missing, a file damaged) shows its own screen, and a
// retry helps where it can; a purchase survives a reload (or a killed tab) right after it is
// shown; storage that refuses during play is told once and catches up; two tabs on one profile
// lose nothing, whichever plays; a phone held upright is asked to turn.
//
//   node --test tests/web/install.test.mjs
// with ZD_WEB (the page's build, default build/web) and ZD_GAME (a native zombie-defence,
// default build/dev/zombie-defence, which reads the profiles back).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readFileSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { dirname, join, resolve } from 'node:path';
import { after, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { brotliDecompressSync } from 'node:zlib';

import { launch, pageFile, runTimeReaches, slowDownAt } from './browser.mjs';
import { serve } from './serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = resolve(process.env.ZD_WEB || join(ROOT, 'build/web'));
const GAME = resolve(process.env.ZD_GAME || join(ROOT, 'build/dev/zombie-defence'));
// Beside the page test's folder, which that test empties when it starts.
const OUT = resolve(process.env.ZD_WEB_INSTALL_TEST_OUT || join(ROOT, 'build/web-install-test'));
const DEMO = join(ROOT, 'assets/demo/first-day.txt');
const SEED = 5, CLOCK = 1699972200;
const TIMEOUT_MS = 120000;
const RUN = `window=1136x640&seed=${SEED}&clock=${CLOCK}`;
const LIST = JSON.parse(readFileSync(join(WEB, 'page-files.json'), 'utf8')).files;
const named = (stem, ext) => Object.keys(LIST).find((p) => p.startsWith(`/${stem}.`) && p.endsWith(ext));
const PACK = named('assets', '.data');
const packFiles = () => [PACK.slice(1), ...Object.values(LIST[PACK].encodings).map((e) => e.file)];

// The first day up to the armoury, where the player's tap at PURCHASE_AT unlocks the M15 (its
// unlocking takes a moment), then nothing until long after.
// The first tap once the journey reaches the armoury is the one on FREE.
const ARMOURY_AT = Number(/^#@ armoury (\S+)$/m.exec(readFileSync(DEMO, 'utf8'))[1]);
const PURCHASE_AT = Number(readFileSync(DEMO, 'utf8').split('\n').map((l) => /^at (\S+) tap /.exec(l))
  .filter((m) => m && Number(m[1]) >= ARMOURY_AT).map((m) => m[1])[0]);
const UNLOCK_FROM = PURCHASE_AT + 0.5;
const purchaseScript = readFileSync(DEMO, 'utf8').split('\n')
  .filter((l) => !/^at /.test(l) || Number(l.split(' ')[1]) <= PURCHASE_AT).join('\n') + '\nat 900 quit\n';
// An input script carried in the page's address itself (it needs no server: it plays offline).
const scriptUrl = (text) => encodeURIComponent('data:text/plain,' + encodeURIComponent(text));

rmSync(OUT, { recursive: true, force: true });
mkdirSync(OUT, { recursive: true });
const browsers = [];
const servers = [];
after(async () => {
  for (const b of browsers) await b.close();
  for (const s of servers) {
    s.closeAllConnections();
    s.close();
  }
});

async function browser(device = {}, args = []) {
  const b = await launch(device, args);
  browsers.push(b);
  return b;
}

async function site(root = WEB) {
  const served = [];
  const server = await serve(root, 0, '127.0.0.1', {}, { onServed: (e) => served.push(e) });
  servers.push(server);
  return { server, served, url: `http://127.0.0.1:${server.address().port}/` };
}

function get(port, path, headers = {}) {
  return new Promise((done, failed) => {
    const req = request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    });
    req.on('error', failed);
    req.end();
  });
}

// The profile's settings as the desktop program reads them: key -> value.
function settings(bytes, name) {
  const file = join(OUT, `${name}.db`);
  writeFileSync(file, bytes);
  const r = spawnSync(GAME, ['--headless', '--profile', file, '--print-profile'], { encoding: 'utf8',
                             env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
  assert.equal(r.status, 0, r.stderr);
  const out = {};
  for (const line of r.stdout.split('\n').filter(Boolean)) {
    const e = JSON.parse(line);
    out[e.key] = e.value;
  }
  return out;
}

const profileInMemory = async (page) => pageFile(page, '/profile/profile.db');
async function profileReadAtStart(page) {
  await page.waitForFunction(() => window.zdRun && window.zdRun.firstFrame !== null, null, { timeout: TIMEOUT_MS });
  const files = await page.evaluate(() => window.zdProfileAtStart());
  return files['/profile/profile.db'] ? Buffer.from(files['/profile/profile.db'], 'base64') : Buffer.alloc(0);
}

const started = (page) => page.waitForFunction(() => window.zdRun && (window.zdRun.firstFrame !== null || window.zdRun.error),
                                              null, { timeout: TIMEOUT_MS });
const screen = (page, kind) => page.waitForFunction((k) => window.zdRun && window.zdRun.fault === k, kind, { timeout: TIMEOUT_MS });

// What the fault's screen shows: its title, text and buttons, and whether it covers the page.
function panel(page) {
  return page.evaluate(() => {
    const p = document.getElementById('panel');
    return { shown: getComputedStyle(p).display !== 'none', title: document.getElementById('panel-title').textContent,
             text: document.getElementById('panel-text').textContent, advice: document.getElementById('panel-advice').textContent,
             buttons: [...p.querySelectorAll('button')].map((b) => b.dataset.action), fault: window.zdRun.fault };
  });
}

test('the server serves only the page\'s files, with their types and caching, and a bad request does not stop it', async () => {
  const { server } = await site();
  const port = server.address().port;
  assert.equal((await get(port, '/%E0%A4%A')).status, 400);
  assert.equal((await get(port, '/%')).status, 400);
  for (const path of ['/CMakeCache.txt', '/libzd_game.a', '/build.ninja', '/page-files.json', '/program/zombie-defence.wasm',
                      '/../CMakeCache.txt', '/%2e%2e/CMakeCache.txt', `${PACK}.br`]) {
    assert.equal((await get(port, path)).status, 404, path);
  }
  const page = await get(port, '/');
  assert.equal(page.status, 200);
  assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
  assert.equal(page.headers['cache-control'], 'no-cache');
  assert.equal((await get(port, '/', { 'If-None-Match': page.headers.etag })).status, 304);
  assert.equal((await get(port, '/sw.js')).headers['cache-control'], 'no-cache');
  const wasmPath = named('zombie-defence', '.wasm');
  const wasm = await get(port, wasmPath, { 'Accept-Encoding': 'gzip, deflate, br' });
  assert.equal(wasm.headers['content-type'], 'application/wasm');
  assert.match(wasm.headers['cache-control'], /immutable/);
  assert.equal(wasm.headers['content-encoding'], 'br');
  const bytes = brotliDecompressSync(wasm.body);
  assert.ok(wasmPath.includes(createHash('sha256').update(bytes).digest('hex').slice(0, 16)), 'the name is not the content\'s hash');
  assert.equal((await get(port, wasmPath)).body.length, bytes.length, 'a browser that takes no compression gets the file');
  assert.equal((await get(port, wasmPath, { 'If-None-Match': wasm.headers.etag, 'Accept-Encoding': 'br' })).status, 304);
});

test('installable; a second visit transfers nothing but the page\'s check; offline the game starts and plays a battle', async () => {
  const web = await site();
  const b = await browser();
  const first = await b.context.newPage();
  await first.goto(`${web.url}?${RUN}`);
  await started(first);
  await first.waitForFunction(() => window.zdRun.lateFiles && navigator.serviceWorker.controller !== null, null, { timeout: TIMEOUT_MS });
  const cdp = await b.context.newCDPSession(first);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  const manifest = await cdp.send('Page.getAppManifest');
  assert.deepEqual(manifest.errors, []);
  const firstBytes = web.served.reduce((n, e) => n + e.bytes, 0);
  await first.close();

  web.served.length = 0;
  const second = await b.context.newPage();
  await second.goto(`${web.url}?${RUN}`);
  await started(second);
  await second.waitForFunction(() => window.zdRun.lateFiles, null, { timeout: TIMEOUT_MS });
  await second.waitForTimeout(500);
  await second.close();
  const transferred = web.served.filter((e) => e.status !== 304 || e.bytes > 0);
  assert.deepEqual(transferred, [], `the second visit downloaded ${JSON.stringify(transferred)}`);
  assert.ok(web.served.every((e) => ['/index.html', '/sw.js'].includes(e.path)), JSON.stringify(web.served));
  writeFileSync(join(OUT, 'visits.json'), JSON.stringify({ firstBytes, second: web.served }, null, 1));

  // The server goes away; a battle is played from what the browser keeps.
  web.server.closeAllConnections();
  await new Promise((done) => web.server.close(done));
  const offline = await b.context.newPage();
  const script = 'at 1 tap 800 349\nat 2 tap 800 291\nat 3 tap 800 349\nat 6 dump offline.json\nat 6.1 quit\n';
  await offline.goto(`${web.url}?${RUN}&scene=battle&steps=10&script=${scriptUrl(script)}`);
  await offline.waitForFunction(() => window.zdRun && (window.zdRun.finished || window.zdRun.error), null, { timeout: TIMEOUT_MS });
  assert.equal(await offline.evaluate(() => window.zdRun.error), null);
  const dump = JSON.parse(await pageFile(offline, '/offline.json'));
  assert.equal(dump.scene, '_GamePlayLayer');
  assert.ok(dump.time >= 5.9, `the battle stood at ${dump.time} s`);
  await offline.close();
});

// Each fault: how the page is broken, the screen it must show and the buttons there.
const FAULTS = [
  { kind: 'old-browser', init: () => { delete window.WebAssembly; }, buttons: [] },
  { kind: 'no-webgl', args: ['--disable-webgl'], buttons: ['retry'] },
  { kind: 'no-storage', init: () => { Object.defineProperty(window, 'indexedDB', { value: undefined }); }, buttons: ['unsaved'] },
  { kind: 'storage-refused', buttons: ['retry', 'unsaved'],
    init: () => { IDBFactory.prototype.open = () => { throw new DOMException('The user denied storage', 'SecurityError'); }; } },
  { kind: 'missing', buttons: ['retry'], site: (dir) => {
    for (const f of packFiles()) rmSync(join(dir, f));
  } },
  { kind: 'damaged', buttons: ['retry'], site: (dir) => {
    const file = join(dir, PACK.slice(1));
    truncateSync(file, Math.floor(LIST[PACK].size / 2));
    // Cut as it would be on the way: no whole compressed copies beside it.
    const list = JSON.parse(readFileSync(join(dir, 'page-files.json'), 'utf8'));
    list.files[PACK].encodings = {};
    writeFileSync(join(dir, 'page-files.json'), JSON.stringify(list));
  } },
];

// A copy of the build's page files, for a site to break.
function copySite(name) {
  const dir = join(OUT, 'site-' + name);
  mkdirSync(dir, { recursive: true });
  copyFileSync(join(WEB, 'page-files.json'), join(dir, 'page-files.json'));
  for (const [path, entry] of Object.entries(LIST)) {
    for (const f of [path.slice(1), ...Object.values(entry.encodings).map((e) => e.file)]) copyFileSync(join(WEB, f), join(dir, f));
  }
  return dir;
}

for (const f of FAULTS) {
  test(`a fault shows its own screen: ${f.kind}`, async () => {
    let dir = WEB;
    if (f.site) {
      dir = copySite(f.kind);
      f.site(dir);
    }
    const web = await site(dir);
    const b = await browser({}, f.args || []);
    const page = await b.context.newPage();
    if (f.init) await page.addInitScript(f.init);
    await page.goto(`${web.url}?${RUN}`);
    await screen(page, f.kind);
    // Nothing of the loading that goes on clears it.
    await page.waitForTimeout(1500);
    const shown = await panel(page);
    await page.screenshot({ path: join(OUT, `fault-${f.kind}.png`) });
    assert.equal(shown.fault, f.kind);
    assert.ok(shown.shown, 'the screen is not shown');
    assert.ok(shown.title && shown.text && shown.advice, JSON.stringify(shown));
    assert.deepEqual(shown.buttons, f.buttons);
    const progress = await page.evaluate(() => window.zdRun.progress);
    if (f.kind === 'missing' || f.kind === 'damaged') assert.ok(progress < 100, `progress ${progress}% for a pack that did not arrive`);
    if (f.kind === 'missing') {
      // The file is back on the server: a retry starts the game.
      for (const file of packFiles()) copyFileSync(join(WEB, file), join(dir, file));
      await page.click('#panel button[data-action=retry]');
      await started(page);
      assert.equal(await page.evaluate(() => window.zdRun.error), null);
    }
    if (f.kind === 'no-storage') {
      await page.click('#panel button[data-action=unsaved]');
      await started(page);
      assert.equal(await page.evaluate(() => window.zdRun.firstFrame !== null), true);
    }
    await page.close();
  });
}

// Runs the first day into the armoury until the M15 it unlocks (with its 200 rounds) is the
// player's: from a moment before, the page's profile is looked at every frame, and the first
// frame whose profile has it ends the wait (the purchase is on the screen from that frame on).
// Returns the profile before and then; `then` runs in that same frame's task.
async function buyTheM15(page, then = () => {}) {
  await slowDownAt(page, UNLOCK_FROM, TIMEOUT_MS);
  const before = await profileInMemory(page);
  const after = await page.evaluate(([thenText, timeoutMs]) => new Promise((done, failed) => {
    const decoder = new TextDecoder('latin1');
    const until = performance.now() + timeoutMs;
    const look = () => {
      if (performance.now() > until) {
        failed(new Error(`no M15 by ${window.zdRun.runTime} s`));
        return;
      }
      const bytes = FS.readFile('/profile/profile.db');
      if (!/unlocked_weapons[a-z]*1,2/.test(decoder.decode(bytes))) {
        requestAnimationFrame(look);
        return;
      }
      (0, eval)(thenText)();
      let s = '';
      for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      done(btoa(s));
    };
    look();
  }), [`(${then.toString()})`, TIMEOUT_MS]);
  return { before, after: Buffer.from(after, 'base64') };
}

// Two ways a page goes right after the purchase is on the screen: the player reloads it (the
// page hears that it goes), or the tab's process dies (it hears nothing).
const LEAVING = [
  { how: 'reloaded in the task after the frame that shows it', then: () => setTimeout(() => location.reload(), 0) },
  { how: 'its tab killed as soon as the frame that shows it is done', crash: true },
];

for (const leaving of LEAVING) {
  test(`a purchase survives the page ${leaving.how}`, async () => {
    const web = await site();
    // No service worker: one in the killed process would hold up the next page's navigation.
    const b = await browser(leaving.crash ? { serviceWorkers: 'block' } : {});
    const page = await b.context.newPage();
    await page.goto(`${web.url}?${RUN}&steps=30&script=${scriptUrl(purchaseScript)}`);
    const cdp = await b.context.newCDPSession(page);
    const reloading = leaving.crash ? null : page.waitForEvent('load', { timeout: TIMEOUT_MS });
    const { before, after } = await buyTheM15(page, leaving.then);
    let next = page;
    if (leaving.crash) {
      // Chromium's address for killing the tab's renderer, as a phone's system kills a tab.
      await cdp.send('Page.navigate', { url: 'chrome://kill', transitionType: 'typed' }).catch(() => {});
      next = await b.context.newPage();
      await next.goto(`${web.url}?${RUN}`, { waitUntil: 'commit', timeout: TIMEOUT_MS });
    } else {
      await reloading;
    }
    const kept = settings(await profileReadAtStart(next), `kept-${leaving.crash ? 'crash' : 'reload'}`);
    const bought = settings(after, 'bought'), unbought = settings(before, 'unbought');
    assert.equal(unbought.unlocked_weapons, '1');
    assert.equal(bought.unlocked_weapons, '1,2');
    assert.equal(bought.weapons_ammo_count_2, 200);
    assert.deepEqual(kept, bought);
    await next.close();
  });
}

// Two ways the browser's storage refuses the profile during play, from the first commit on:
// each transaction aborts (as when the site's quota is full), or the connection to the
// database is closed under the page (as when the site's data is cleared). The page's session
// storage says when it works again.
const REFUSALS = [
  { how: 'the transaction aborts (quota exceeded)', init: () => {
    const commit = IDBTransaction.prototype.commit;
    IDBTransaction.prototype.commit = function () {
      if (this.mode === 'readwrite' && sessionStorage.getItem('zdTestStorageWorks') !== '1') this.abort();
      else commit.call(this);
    };
  } },
  { how: 'the database is closed under the page', init: () => {
    const transaction = IDBDatabase.prototype.transaction;
    IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
      if (mode === 'readwrite' && sessionStorage.getItem('zdTestStorageWorks') !== '1') this.close();
      return transaction.call(this, stores, mode, ...rest);
    };
  } },
];

for (const refusal of REFUSALS) {
  test(`storage that refuses during play (${refusal.how}): the game says so once, plays on, and stores all once it works`, async () => {
    const web = await site();
    const b = await browser();
    const page = await b.context.newPage();
    await page.addInitScript(refusal.init);
    await page.goto(`${web.url}?${RUN}&steps=30&script=${scriptUrl(purchaseScript)}`);
    // Into the training: the game has committed again and again, and none of it was stored.
    await runTimeReaches(page, PURCHASE_AT - 10, TIMEOUT_MS);
    const refused = await page.evaluate(() => window.zdRun);
    assert.equal(refused.stores, 0);
    assert.ok(refused.storesRefused >= 2, `${refused.storesRefused} stores refused`);
    assert.equal(refused.messages.length, 1, JSON.stringify(refused.messages));
    assert.match(refused.messages[0].text, /^Progress is not being saved/);
    await page.screenshot({ path: join(OUT, `storage-refused-${REFUSALS.indexOf(refusal)}.png`) });

    // The storage works again; the purchase is the next commit, and it takes all with it.
    await page.evaluate(() => sessionStorage.setItem('zdTestStorageWorks', '1'));
    const { after } = await buyTheM15(page);
    await page.waitForFunction(() => window.zdRun.stores > 0, null, { timeout: TIMEOUT_MS });
    await page.waitForTimeout(300);
    const run = await page.evaluate(() => window.zdRun);
    assert.equal(run.messages.length, 1, 'told more than once');
    assert.ok(run.runTime > PURCHASE_AT, 'the game did not play on');
    const shown = await profileInMemory(page);
    await page.reload();
    const kept = settings(await profileReadAtStart(page), `refused-${REFUSALS.indexOf(refusal)}-kept`);
    assert.equal(settings(after, 'refused-bought').unlocked_weapons, '1,2');
    assert.deepEqual(kept, settings(shown, `refused-${REFUSALS.indexOf(refusal)}-shown`));
    await page.close();
  });
}

test('two tabs on one profile: the second says so and takes over on request, and nothing is lost either way', async () => {
  const web = await site();
  const b = await browser();
  const a = await b.context.newPage();
  await a.goto(`${web.url}?${RUN}&steps=30&script=${scriptUrl(purchaseScript)}`);
  const bought = settings((await buyTheM15(a)).after, 'tab-a-bought');

  const second = await b.context.newPage();
  await second.goto(`${web.url}?${RUN}&set=web_test_mark=int:7`);
  await screen(second, 'elsewhere');
  await second.screenshot({ path: join(OUT, 'tab-elsewhere.png') });
  assert.deepEqual((await panel(second)).buttons, ['takeOver']);
  // Neither tab stores anything when nothing changed: the second going hidden, the first either.
  const storesBefore = await a.evaluate(() => window.zdRun.stores);
  for (const p of [second, a]) {
    await p.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }
  await a.waitForTimeout(300);
  assert.equal(await a.evaluate(() => window.zdRun.stores), storesBefore, 'a hidden tab stored an unchanged profile');
  for (const p of [second, a]) {
    await p.evaluate(() => {
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
  }

  await second.click('#panel button[data-action=takeOver]');
  await screen(a, 'moved');
  const handedOver = settings(await profileInMemory(a), 'tab-a-handed-over');
  for (const [k, v] of Object.entries(bought)) assert.deepEqual(handedOver[k], v, `tab A lost ${k}`);
  const readBySecond = settings(await profileReadAtStart(second), 'tab-b-read');
  assert.deepEqual(readBySecond, handedOver, 'the second tab did not get what the first had');
  // The second tab's ?set= value is stored (it changes nothing else).
  await second.waitForFunction(() => window.zdRun.stores > 0, null, { timeout: TIMEOUT_MS });

  // And back: the first tab takes the profile over again, with the second's mark.
  const reloading = a.waitForEvent('load', { timeout: TIMEOUT_MS });
  await a.click('#panel button[data-action=takeBack]');
  await reloading;
  await screen(second, 'moved');
  const back = settings(await profileReadAtStart(a), 'tab-a-back');
  assert.equal(back.web_test_mark, 7);
  for (const [k, v] of Object.entries(handedOver)) if (k !== 'web_test_mark') assert.ok(k in back, `lost ${k} (${v})`);
  await a.close();
  await second.close();
});

test('a phone held upright is asked to turn; held across it is not', async () => {
  const web = await site();
  const b = await browser({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true });
  const page = await b.context.newPage();
  await page.goto(`${web.url}?${RUN}`);
  const turn = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  assert.equal(await turn(), true);
  await page.screenshot({ path: join(OUT, 'turn.png') });
  await page.setViewportSize({ width: 740, height: 360 });
  assert.equal(await turn(), false);
  await page.close();
});
