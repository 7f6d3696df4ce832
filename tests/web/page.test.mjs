// The game's page in headless Chromium against the desktop program: the first-day demo
// played by the same script with the same seed and clock looks the same at every screen it
// reaches (within what anti-aliasing and a different text rasteriser change) and ends in the
// same state, the profile it leaves survives closing the tab and a reload in the middle of a
// battle, real touches (two fingers at once in the battle) and the browser's back button and
// Esc reach the game, a hidden page stands still, and on a phone-sized touch screen the page
// draws what the desktop draws at that size and asks for the whole screen on the first tap.
//
//   node --test tests/web/page.test.mjs
// with ZD_WEB (the page's build, default build/web), ZD_GAME (a native zombie-defence, default
// build/dev/zombie-defence) and ZD_ASSETS (its assets, default next to it).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

import { launch, pageFile, runPage, runTimeReaches, slowDownAt, speedUp } from './browser.mjs';
import { comparePictures, readPng } from './png.mjs';
import { serve } from './serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = resolve(process.env.ZD_WEB || join(ROOT, 'build/web'));
const GAME = resolve(process.env.ZD_GAME || join(ROOT, 'build/dev/zombie-defence'));
const ASSETS = resolve(process.env.ZD_ASSETS || join(dirname(GAME), 'assets'));
const OUT = resolve(process.env.ZD_WEB_TEST_OUT || join(ROOT, 'build/web-test'));
const DEMO = join(ROOT, 'assets/demo/first-day.txt');
const SEED = 5, CLOCK = 1699972200;  // the demo's own
const LATER = CLOCK + 2 * 3600;      // a restart later the same day
const SIZE = '1136x640';
// Fixed frames per animation frame of the page: the demo's 200 s replay in a few seconds.
const STEPS = 30;
const PAGE_TIMEOUT_MS = 180000;

// A pixel differs when a channel is off by more than this (edges of turned figures, whose
// kept parts land on whole pixels on the desktop, and the glyphs of two rasterisers); the
// share of such pixels and the mean difference bound a screen. Both place a picture by one
// rule and sample it alike, so what is left is up to about a quarter of a percent of a
// screen's pixels and a mean of 1.2 (the desktop's blending rounds down, a level darker under
// the night's shade). A panel, a figure or a page of the map missing or misplaced differs far
// more than that.
const PIXEL_THRESHOLD = 48;
const MAX_DIFFERING_SHARE = 0.01;
const MAX_MEAN_DIFFERENCE = 2.0;
// The platform side's notices ("Ad: ...", shown at the armoury's first visit) are drawn
// nowhere, on the page as on the desktop: every screenshot is compared whole.

// The demo's marked moments ("#@ NAME SECONDS").
function marks(script) {
  const out = [];
  for (const line of script.split('\n')) {
    const m = /^#@ (\S+) ([\d.]+)/.exec(line);
    if (m) out.push({ name: m[1], at: Number(m[2]) });
  }
  return out;
}

const demo = readFileSync(DEMO, 'utf8');
const moments = marks(demo);
const end = moments[moments.length - 1];
// The demo with a screenshot at each mark and a dump at its end.
const playScript = demo + '\n' + moments.map((m) => `at ${m.at} screenshot ${m.name}.png`).join('\n') +
                   `\nat ${end.at} dump end.json\nat ${end.at} quit\n`;
const restartScript = 'at 18 screenshot home.png\nat 18 dump home.json\nat 18.1 quit\n';
// The page's restart goes on: a finger on the home screen's play button, later the browser's
// back button, each followed by a look at the screen.
// Then the page is hidden (another tab) and shown again.
const pageRestartScript = 'at 18 screenshot home.png\nat 18 dump home.json\nat 21 dump touched.json\n' +
                          'at 24 dump back.json\nat 27 dump hidden.json\nat 30 dump shown.json\nat 30.1 quit\n';
const HIDE_AT = 24.5, SHOW_AT = 27.5;
const CLICK_MS = 500;
let hiddenAt = 0, shownAt = 0;  // the run's times when it happened
const sounds = {};  // sources playing on the page's Web Audio then

// Level 1's battle, reached by the demo (cut before it arms a bomb, so that a tap fires): a
// finger goes down and stays, a second one taps, then the first lifts; Esc pauses the battle
// and Esc again resumes it; then the page is reloaded, before its run is over.
const FINGERS_AT = 103.6;
const battleScript = demo.split('\n').filter((l) => !/^at /.test(l) || Number(l.split(' ')[1]) < 103).join('\n') +
                     '\nat 18 dump reloaded.json\nat 103.4 dump before.json\nat 106.6 dump fingers.json' +
                     '\nat 108 dump paused.json\nat 110 dump resumed.json\nat 300 quit\n';
const FIELD = { x: 800, y: 291 };  // a place on the field, in design units

// A phone held across: 740x360 CSS pixels at twice the density, touch only. Without a size
// in its address the game's picture has the screen's pixels.
const PHONE = { viewport: { width: 740, height: 360 }, deviceScaleFactor: 2, isMobile: true };
const PHONE_SIZE = '1480x720';
const phoneScript = 'at 10 screenshot phone-splash.png\nat 30 screenshot phone-training.png\n' +
                    'at 30 dump phone-training.json\nat 30.1 quit\n';
const phoneShots = ['phone-splash.png', 'phone-training.png'];

function desktopRun(folder, script, clock, size = SIZE, profile = 'desktop.db') {
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'script.txt'), script);
  const r = spawnSync(GAME, ['--headless', '--profile', join(OUT, profile), '--assets', ASSETS, '--window', size,
                             '--seed', String(SEED), '--clock', String(clock), '--script', 'script.txt', '--log', 'game.log'],
                      { cwd: folder, encoding: 'utf8', env: { ...process.env, TZ: 'UTC', ASAN_OPTIONS: 'detect_leaks=0' },
                        maxBuffer: 64 << 20 });
  assert.equal(r.status, 0, `the desktop run failed: ${r.stderr}`);
}

let server, browser, port;
const pages = {};

async function pageRun(name, script, clock, during, { on = browser, size = SIZE } = {}) {
  const folder = join(OUT, 'page', name);
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, 'script.txt'), script);
  const url = `http://127.0.0.1:${port}/?${size ? `window=${size}&` : ''}seed=${SEED}&clock=${clock}&steps=${STEPS}` +
              `&script=/test/${name}.txt`;
  const result = await runPage(on.context, url, PAGE_TIMEOUT_MS, during);
  writeFileSync(join(folder, 'console.log'), result.log.join('\n') + '\n');
  assert.equal(result.run.error, null, `the page failed: ${result.run.error}`);
  return { ...result, folder };
}

async function keep(run, file) {
  writeFileSync(join(run.folder, file), await pageFile(run.page, '/' + file));
}

before(async () => {
  rmSync(OUT, { recursive: true, force: true });
  desktopRun(join(OUT, 'desktop', 'play'), playScript, CLOCK);
  desktopRun(join(OUT, 'desktop', 'restart'), restartScript, LATER);
  desktopRun(join(OUT, 'desktop', 'phone'), phoneScript, CLOCK, PHONE_SIZE, 'desktop-phone.db');
  const scripts = {};
  for (const name of ['play', 'restart', 'battle', 'phone', 'upright']) scripts[`/test/${name}.txt`] = join(OUT, 'page', name, 'script.txt');
  server = await serve(WEB, 0, '127.0.0.1', scripts);
  port = server.address().port;
  browser = await launch();
  pages.play = await pageRun('play', playScript, CLOCK);
  for (const m of moments) await keep(pages.play, `${m.name}.png`);
  await keep(pages.play, 'end.json');
  // The tab closes; a new one opens the page later that day with what the browser stored.
  await pages.play.page.close();
  const play = findNode(JSON.parse(readFileSync(join(OUT, 'desktop/restart/home.json'), 'utf8')).root,
                        (n) => /MenuItem/.test(n.class) && n.image === 'play_btn_home.png' && n.visible);
  assert.ok(play, 'the desktop\'s home screen shows no play button');
  pages.restart = await pageRun('restart', pageRestartScript, LATER, async (page) => {
    // The canvas fills the view one to one; design units count up from the bottom.
    await slowDownAt(page, 18.2, PAGE_TIMEOUT_MS);
    await page.touchscreen.tap(play.box[0] + play.box[2] / 2, 640 - (play.box[1] + play.box[3] / 2));
    await speedUp(page, STEPS);
    await slowDownAt(page, 21.2, PAGE_TIMEOUT_MS);
    await page.evaluate(() => history.back());
    await speedUp(page, STEPS);
    await slowDownAt(page, HIDE_AT, PAGE_TIMEOUT_MS);
    // The back button's click (0.3 s) came a moment of real time ago at the run's pace: it
    // ends first, and the music is what plays then.
    await page.waitForTimeout(CLICK_MS);
    hiddenAt = await page.evaluate(() => window.zdRun.runTime);
    [sounds.beforeHiding, sounds.hidden] = await setHidden(page, true);
    await speedUp(page, STEPS);
    shownAt = await slowDownAt(page, SHOW_AT, PAGE_TIMEOUT_MS);
    [, sounds.shown] = await setHidden(page, false);
    await speedUp(page, STEPS);
  });
  for (const file of ['home.png', 'home.json', 'touched.json', 'back.json', 'hidden.json', 'shown.json']) {
    await keep(pages.restart, file);
  }
  await pages.restart.page.close();
  await battleWithFingers();
  await onPhone();
  await upright();
});

// Two fingers, the back key and a reload in the battle, in a browser of its own (a new player).
async function battleWithFingers() {
  const fresh = await launch();
  try {
    const run = await pageRun('battle', battleScript, CLOCK, async (page) => {
      const touch = await fresh.context.newCDPSession(page);
      const at = (t) => runTimeReaches(page, t, PAGE_TIMEOUT_MS);
      const css = (dx) => ({ x: FIELD.x + dx, y: 640 - FIELD.y });
      const first = { ...css(0), id: 1 }, second = { ...css(60), id: 2 };
      const t0 = await slowDownAt(page, FINGERS_AT, PAGE_TIMEOUT_MS);
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first] });
      await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [first, second] });
      await at(t0 + 0.3);
      // The finger named in a touch end is the one that lifts; the other stays down.
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [second] });
      await at(t0 + 1.5);  // past the hero's pause between two shots
      await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      await at(106.8);
      await page.keyboard.press('Escape');
      await at(108.2);
      await page.keyboard.press('Escape');
      await at(110.2);
      // A second of the page's own pace for the game's writes to reach the browser's storage,
      // then the reload: the run is cut off, nothing is stored on the way out.
      await page.waitForTimeout(1000);
      for (const file of ['before.json', 'fingers.json', 'paused.json', 'resumed.json']) {
        writeFileSync(join(OUT, 'page/battle', file), await pageFile(page, '/' + file));
      }
      await page.reload();
      await slowDownAt(page, 18.1, PAGE_TIMEOUT_MS);
      writeFileSync(join(OUT, 'page/battle/reloaded.json'), await pageFile(page, '/reloaded.json'));
      await page.evaluate(() => { window.zdRun.finished = true; });
    }, { on: fresh });
    await run.page.close();
  } finally {
    await fresh.close();
  }
}

// The phone: the scripted run at the screen's size, then an unscripted page and a first tap.
async function onPhone() {
  const phone = await launch(PHONE);
  try {
    pages.phone = await pageRun('phone', phoneScript, CLOCK, undefined, { on: phone, size: null });
    for (const file of [...phoneShots, 'phone-training.json']) await keep(pages.phone, file);
    pages.phone.canvas = await pages.phone.page.evaluate(() => [canvas.width, canvas.height]);
    await pages.phone.page.close();
    const page = await phone.context.newPage();
    await page.goto(`http://127.0.0.1:${port}/?seed=${SEED}&clock=${CLOCK}`);
    await page.waitForFunction(() => window.zdRun && window.zdRun.firstFrame !== null, null, { timeout: PAGE_TIMEOUT_MS });
    pages.phone.fullScreenBefore = await page.evaluate(() => document.fullscreenElement !== null);
    await page.touchscreen.tap(370, 180);
    await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 10000 }).catch(() => {});
    pages.phone.fullScreenAfter = await page.evaluate(() => document.fullscreenElement !== null);
    await page.close();
  } finally {
    await phone.close();
  }
}

// A phone held upright, in a browser that says it has touch and in one that does not: what
// the page shows, what a finger can touch there, and what it shows once turned across.
const UPRIGHT = { viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true };
const FINGER = 40;  // CSS pixels: the least a thumb hits reliably
// The game's time, read by dumps on either side of a spell held upright under the prompt.
const UPRIGHT_FROM = 3.2, UPRIGHT_TO = 6.2;
const uprightScript = 'at 3 dump before.json\nat 6 dump upright.json\nat 9 dump after.json\nat 9.1 quit\n';
async function upright() {
  pages.upright = {};
  const phone = await launch(PHONE);
  try {
    const run = await pageRun('upright', uprightScript, CLOCK, async (page) => {
      await slowDownAt(page, UPRIGHT_FROM, PAGE_TIMEOUT_MS);
      await page.setViewportSize(UPRIGHT.viewport);
      await speedUp(page, STEPS);
      await slowDownAt(page, UPRIGHT_TO, PAGE_TIMEOUT_MS);
      await page.setViewportSize(PHONE.viewport);
      await speedUp(page, STEPS);
    }, { on: phone, size: null });
    for (const file of ['before.json', 'upright.json', 'after.json']) {
      pages.upright[file] = JSON.parse((await pageFile(run.page, '/' + file)).toString('utf8')).time;
    }
    await run.page.close();
  } finally {
    await phone.close();
  }
  for (const hasTouch of [true, false]) {
    const phone = await launch({ ...UPRIGHT, hasTouch });
    try {
      const page = await phone.context.newPage();
      await page.goto(`http://127.0.0.1:${port}/?seed=${SEED}&clock=${CLOCK}`);
      await page.waitForFunction(() => window.zdRun && window.zdRun.firstFrame !== null, null, { timeout: PAGE_TIMEOUT_MS });
      const look = () => page.evaluate((finger) => {
        // What a finger lands on across the whole screen, and how big that target is.
        const small = [], seen = new Set();
        let onPrompt = 0, points = 0;
        for (let y = 10; y < innerHeight; y += 40) {
          for (let x = 10; x < innerWidth; x += 40) {
            ++points;
            const hit = document.elementFromPoint(x, y);
            if (hit && hit.closest('#turn')) ++onPrompt;
            const target = hit && hit.closest('button, a, input, canvas');
            if (!target || seen.has(target)) continue;
            seen.add(target);
            const r = target.getBoundingClientRect();
            // The canvas is one target for the page; the game's own are measured by its layout
            // check, and a strip of it is what must not be offered.
            if (target.tagName === 'CANVAS') small.push(`the game's picture at ${innerWidth} px across`);
            else if (r.width < finger || r.height < finger) small.push(`${target.tagName} ${r.width}x${r.height}`);
          }
        }
        return { prompt: getComputedStyle(document.getElementById('turn')).display !== 'none',
                 onPrompt, points, small, centre: document.elementFromPoint(innerWidth / 2, innerHeight / 2).tagName };
      }, FINGER);
      const held = await look();
      await page.setViewportSize({ width: 740, height: 360 });
      await page.waitForTimeout(300);
      const across = await look();
      pages.upright[hasTouch ? 'touch' : 'noTouch'] = { held, across };
      await page.close();
    } finally {
      await phone.close();
    }
  }
}

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
});

for (const m of moments) {
  test(`the page shows what the desktop shows at "${m.name}"`, (t) => {
    const desktop = readPng(join(OUT, 'desktop/play', `${m.name}.png`));
    const page = readPng(join(OUT, 'page/play', `${m.name}.png`));
    const d = comparePictures(desktop, page, PIXEL_THRESHOLD);
    t.diagnostic(`${(d.differingShare * 100).toFixed(2)}% of pixels differ, mean difference ${d.meanDifference.toFixed(2)}`);
    assert.ok(d.sameSize, `sizes differ: ${desktop.width}x${desktop.height} and ${page.width}x${page.height}`);
    assert.ok(d.differingShare <= MAX_DIFFERING_SHARE && d.meanDifference <= MAX_MEAN_DIFFERENCE,
              `${(d.differingShare * 100).toFixed(2)}% of pixels differ, mean difference ${d.meanDifference.toFixed(2)}`);
  });
}

// What the browser does when the page goes behind another tab and comes back; returns the
// sounds that the page's OpenAL plays on Web Audio just before and just after.
async function setHidden(page, hidden) {
  return page.evaluate((h) => {
    const AL_PLAYING = 0x1012;
    const playing = () => {
      const context = AL.currentCtx;
      if (!context || context.audioCtx.state !== 'running') return 0;
      // The music: a looping source, or one streamed as a queue of pieces. An effect (one
      // buffer, once) may still ring out from a tap, since the page runs the game faster than
      // the sound plays.
      const music = (source) => source.looping || source.bufQueue.length > 1;
      return Object.values(context.sources).filter((source) => source.state === AL_PLAYING && music(source)).length;
    };
    const before = playing();
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
    return [before, playing()];
  }, hidden);
}

function findNode(node, wanted) {
  if (wanted(node)) return node;
  for (const c of node.children || []) {
    const found = findNode(c, wanted);
    if (found) return found;
  }
  return null;
}

// Where the desktop's log has the notices, the page's console has them, in the same order; the
// screenshots above, compared whole, show that none is drawn over the game (the armoury's is
// taken while its notices are fresh).
test('the platform side\'s notices reach the page\'s console, as they reach the desktop\'s log, and are not drawn', () => {
  const notices = (lines) => lines.filter((l) => l.startsWith('Notice: '));
  const desktop = notices(readFileSync(join(OUT, 'desktop/play/game.log'), 'utf8').split('\n'));
  assert.ok(desktop.includes('Notice: Ad: Brightwall cross-promotion panel'), JSON.stringify(desktop));
  assert.deepEqual(notices(pages.play.log), desktop);
  assert.deepEqual(pages.play.run.notices.map((n) => 'Notice: ' + n), desktop);
});

test('the first day ends on the same screen in the same state as on the desktop', () => {
  const desktop = JSON.parse(readFileSync(join(OUT, 'desktop/play/end.json'), 'utf8'));
  const page = JSON.parse(readFileSync(join(OUT, 'page/play/end.json'), 'utf8'));
  // Every node, its picture, text, size and place: the page measures its text as the desktop does.
  assert.equal(page.scene, desktop.scene);
  assert.deepEqual(page, desktop);
});

test('the profile survives closing the tab: a later visit starts where the desktop does', () => {
  const desktop = JSON.parse(readFileSync(join(OUT, 'desktop/restart/home.json'), 'utf8'));
  const page = JSON.parse(readFileSync(join(OUT, 'page/restart/home.json'), 'utf8'));
  assert.equal(desktop.scene, '_HomeLayer');
  assert.equal(page.scene, desktop.scene);
  assert.deepEqual(page, desktop);
});

test('a finger on the page presses the button under it, and the browser\'s back button goes back', () => {
  const touched = JSON.parse(readFileSync(join(OUT, 'page/restart/touched.json'), 'utf8'));
  const back = JSON.parse(readFileSync(join(OUT, 'page/restart/back.json'), 'utf8'));
  assert.equal(touched.scene, '_LevelLayer', 'play on the home screen leads to the map');
  assert.equal(back.scene, '_HomeLayer', 'back on the map leads home');
});

test('a hidden page stands still and goes on when shown again', () => {
  const back = JSON.parse(readFileSync(join(OUT, 'page/restart/back.json'), 'utf8'));
  const hidden = JSON.parse(readFileSync(join(OUT, 'page/restart/hidden.json'), 'utf8'));
  const shown = JSON.parse(readFileSync(join(OUT, 'page/restart/shown.json'), 'utf8'));
  // Until then the game's time is the run's; hidden, it stands; shown, it goes on from there.
  // The page hears of each change between two frames: a frame's slack, and one more on coming
  // back, whose first frame counts no time.
  const frame = 1 / 60 + 1e-3;
  assert.equal(back.time.toFixed(2), '24.00');
  assert.ok(Math.abs(hidden.time - hiddenAt) <= frame, `game time ${hidden.time} while hidden at ${hiddenAt}`);
  const expected = hidden.time + (30 - shownAt);
  assert.ok(Math.abs(shown.time - expected) <= 2 * frame, `game time ${shown.time} after showing at ${shownAt}, not ${expected}`);
});

test('the home screen\'s music plays through Web Audio, falls silent while the page is hidden and goes on after', () => {
  assert.equal(sounds.beforeHiding, 1, 'no music on the home screen');
  assert.equal(sounds.hidden, 0, 'sound goes on behind another tab');
  assert.equal(sounds.shown, 1, 'no music once the page is back');
});

// Every round the hero holds: the reserve on the selected weapon's button and the loaded clip.
function rounds(dump) {
  let reserve = null, loaded = 0;
  (function walk(node, onButton) {
    if (onButton && node.class === 'Label') reserve = Number(node.text);
    if (node.image === 'clip_enable.png' && node.visible) loaded += 1;
    for (const c of node.children || []) walk(c, onButton || (node.class === 'WeaponIconMenuItemImage' && /_selected_/.test(node.image)));
  })(dump.root, false);
  return reserve + loaded;
}

function hasNode(dump, className) {
  return findNode(dump.root, (n) => n.class === className) !== null;
}

const battleDump = (file) => JSON.parse(readFileSync(join(OUT, 'page/battle', file), 'utf8'));

test('two fingers at once in the battle: each lift is a shot, the one held down as well', () => {
  const before = battleDump('before.json'), fingers = battleDump('fingers.json');
  assert.equal(fingers.scene, '_GamePlayLayer');
  assert.equal(rounds(before) - rounds(fingers), 2, `rounds ${rounds(before)} before, ${rounds(fingers)} after`);
});

test('Esc in the battle pauses it, and Esc again resumes it', () => {
  const paused = battleDump('paused.json'), resumed = battleDump('resumed.json');
  assert.ok(hasNode(paused, 'GamePauseLayer'), 'no pause popup after Esc');
  assert.ok(!hasNode(resumed, 'GamePauseLayer'), 'the pause popup stays after a second Esc');
  assert.equal(resumed.scene, '_GamePlayLayer');
});

test('a reload in the middle of a battle keeps what the game stored: the training is not played again', () => {
  const reloaded = battleDump('reloaded.json');
  const desktop = JSON.parse(readFileSync(join(OUT, 'desktop/restart/home.json'), 'utf8'));
  assert.equal(reloaded.scene, '_HomeLayer');
  assert.deepEqual(reloaded, desktop);
});

for (const shot of phoneShots) {
  test(`on a phone's screen the page shows what the desktop shows at that size ("${shot}")`, (t) => {
    const desktop = readPng(join(OUT, 'desktop/phone', shot));
    const page = readPng(join(OUT, 'page/phone', shot));
    const d = comparePictures(desktop, page, PIXEL_THRESHOLD);
    t.diagnostic(`${(d.differingShare * 100).toFixed(2)}% of pixels differ, mean difference ${d.meanDifference.toFixed(2)}`);
    assert.ok(d.sameSize, `sizes differ: ${desktop.width}x${desktop.height} and ${page.width}x${page.height}`);
    assert.ok(d.differingShare <= MAX_DIFFERING_SHARE && d.meanDifference <= MAX_MEAN_DIFFERENCE,
              `${(d.differingShare * 100).toFixed(2)}% of pixels differ, mean difference ${d.meanDifference.toFixed(2)}`);
  });
}

// Every node's place, size and text must match; only a label's inked extent may not. The
// desktop's rasteriser hints each glyph's advance to whole pixels its own way, so at some
// pixel sizes a run of digits comes out a pixel or two wider or narrower on the page (at the
// phone's scale "188" measured 33.7 against 35.4 units). The ink may differ by a tenth of
// the label's one-line width.
const INK_SHARE = 0.1;
function layoutDifferences(page, desktop, path = '', out = []) {
  if (path.endsWith('/label') && page && desktop) {
    const { ink: pageInk, oneLine: pageLine, ...pageRest } = page;
    const { ink: deskInk, oneLine: deskLine, ...deskRest } = desktop;
    const allowed = INK_SHARE * Math.max(Math.abs(deskLine), 1);
    [...pageInk, pageLine].forEach((v, i) => {
      const d = [...deskInk, deskLine][i];
      if (Math.abs(v - d) > allowed) out.push(`${path} ink ${pageInk} / ${pageLine} against ${deskInk} / ${deskLine}`);
    });
    return layoutDifferences(pageRest, deskRest, path + '/rest', out);
  }
  if (page !== null && desktop !== null && typeof page === 'object' && typeof desktop === 'object') {
    const keys = new Set([...Object.keys(page), ...Object.keys(desktop)]);
    for (const k of keys) layoutDifferences(page[k], desktop[k], `${path}/${k}`, out);
    return out;
  }
  if (page !== desktop) out.push(`${path}: ${JSON.stringify(page)} against ${JSON.stringify(desktop)}`);
  return out;
}

test('on a phone the picture has the screen\'s pixels and lays out as the desktop does at that size', () => {
  assert.deepEqual(pages.phone.canvas, [1480, 720]);
  const desktop = JSON.parse(readFileSync(join(OUT, 'desktop/phone/phone-training.json'), 'utf8'));
  const page = JSON.parse(readFileSync(join(OUT, 'page/phone/phone-training.json'), 'utf8'));
  assert.deepEqual([...new Set(layoutDifferences(page, desktop))], []);
});

for (const kind of ['touch', 'noTouch']) {
  test(`a phone held upright (${kind === 'touch' ? 'touch reported' : 'no touch reported'}) is asked to turn, ` +
       'with nothing too small for a finger, and plays once turned', () => {
    const { held, across } = pages.upright[kind];
    assert.equal(held.prompt, true, 'the turn prompt shows');
    assert.equal(held.onPrompt, held.points, 'every finger lands on the prompt');
    assert.deepEqual(held.small, []);
    assert.equal(across.prompt, false, 'turned across, the prompt goes');
    assert.equal(across.centre, 'CANVAS', 'and a finger reaches the game');
  });
}

test('a phone turned upright in the middle of a run stands still under the prompt and goes on once turned back', () => {
  const { 'before.json': before, 'upright.json': held, 'after.json': after } = pages.upright;
  assert.ok(held - before < UPRIGHT_FROM - 3 + 0.2, `the game went on under the prompt: ${before} s, then ${held} s`);
  assert.ok(after - held > 9 - UPRIGHT_TO - 0.2, `the game did not go on once turned back: ${held} s, then ${after} s`);
});

test('the first tap on a phone asks for the whole screen', () => {
  assert.equal(pages.phone.fullScreenBefore, false);
  assert.equal(pages.phone.fullScreenAfter, true);
});
