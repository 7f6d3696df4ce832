// Figures of the web page on this machine's headless Chromium (software WebGL):
//   node bench/web/figures.mjs [build/web] [--battle N]
// (--battle N: only the level 1 battle's frame rate, N runs, with their median and p90)
// - the download: the page's files (page-files.json) as built and as served compressed, the
//   part before the first screen and the music that follows it;
// - time to the first frame: from the start of navigation to the first frame the game drew,
//   a fresh browser profile each time (median and p90 of 5 loads), on this machine's loopback
//   and over a throttled link (6.4 Mbit/s each way, 150 ms latency, as the DevTools protocol
//   emulates it);
// - a second visit: the bytes the server sends (bodies) when the page is opened again in the
//   same browser, and its time to the first frame over the throttled link;
// - frames per second of the level 1 battle: the first-day demo replayed fast up to the
//   battle, then played frame by frame at the browser's pace for 10 s (frames drawn per second,
//   the game's own time per frame and the draw calls per frame).
import { readFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch } from '../../tests/web/browser.mjs';
import { serve } from '../../tests/web/serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const ARGS = process.argv.slice(2);
const BATTLE_ONLY = ARGS.indexOf('--battle');
const BATTLE_RUNS = BATTLE_ONLY >= 0 ? Number(ARGS.splice(BATTLE_ONLY, 2)[1] || 1) : 0;
const WEB = resolve(ARGS[0] || join(ROOT, 'build/web'));
const DEMO = join(ROOT, 'assets/demo/first-day.txt');
const SEED = 5, CLOCK = 1699972200;

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

// The link of a phone on a middling mobile network.
const THROTTLED = { offline: false, latency: 150, downloadThroughput: 6.4e6 / 8, uploadThroughput: 6.4e6 / 8 };

function download() {
  const files = JSON.parse(readFileSync(join(WEB, 'page-files.json'), 'utf8')).files;
  const sizes = { raw: 0, served: 0, music: 0, icons: 0 };
  for (const [path, entry] of Object.entries(files)) {
    const served = (entry.encodings.br || entry.encodings.gzip || entry).size;
    if (/^\/icon-/.test(path)) {
      sizes.icons += served;  // fetched by the browser for an installed page, not by the page
      continue;
    }
    sizes.raw += entry.size;
    sizes.served += served;
    if (/^\/music\./.test(path)) sizes.music += served;
  }
  return sizes;
}

async function firstFrame(context, page, port, link) {
  if (link) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', link);
  }
  await page.goto(`http://127.0.0.1:${port}/?window=1136x640&seed=${SEED}&clock=${CLOCK}`);
  await page.waitForFunction(() => window.zdRun && window.zdRun.firstFrame !== null, null, { timeout: 120000 });
  return page.evaluate(() => window.zdRun.firstFrame);
}

async function freshFirstFrame(port, link) {
  const browser = await launch();
  try {
    return await firstFrame(browser.context, await browser.context.newPage(), port, link);
  } finally {
    await browser.close();
  }
}

// One visit that installs the page, then a second one: its bytes and time to the first frame.
async function secondVisit(port, served, link) {
  const browser = await launch();
  try {
    const first = await browser.context.newPage();
    await firstFrame(browser.context, first, port, null);
    await first.waitForFunction(() => window.zdRun.lateFiles && navigator.serviceWorker.controller !== null, null, { timeout: 120000 });
    await first.close();
    served.length = 0;
    const at = await firstFrame(browser.context, await browser.context.newPage(), port, link);
    return { at, bytes: served.reduce((n, e) => n + e.bytes, 0), requests: served.length };
  } finally {
    await browser.close();
  }
}

function spread(times) {
  return `median ${quantile(times, 0.5).toFixed(0)} ms, p90 ${quantile(times, 0.9).toFixed(0)} ms ` +
         `(${times.map((t) => t.toFixed(0)).join(', ')})`;
}

// Uncapped, the browser draws as fast as it can rather than at the display's 60 a second: how
// much room a frame leaves.
const UNCAPPED = ['--disable-frame-rate-limit', '--disable-gpu-vsync'];

async function battleRate(port, extraArgs = []) {
  const level1 = Number(/^#@ level1 ([\d.]+)/m.exec(readFileSync(DEMO, 'utf8'))[1]);
  const browser = await launch({}, extraArgs);
  try {
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${port}/?window=1136x640&seed=${SEED}&clock=${CLOCK}&steps=30&script=/demo.txt`);
    // Into the battle by a few seconds, then one frame per animation frame.
    await page.waitForFunction((t) => window.zdRun.runTime >= t, level1 + 3, { timeout: 120000, polling: 50 });
    await page.evaluate(() => Module._zd_set_steps_per_frame(1));
    const start = await page.evaluate(() => ({ frames: zdRun.frames, work: zdRun.workMs, calls: zdRun.drawCalls, at: performance.now() }));
    await page.waitForTimeout(10000);
    const stop = await page.evaluate(() => ({ frames: zdRun.frames, work: zdRun.workMs, calls: zdRun.drawCalls,
                                              at: performance.now(), runTime: zdRun.runTime }));
    const frames = stop.frames - start.frames;
    return { fps: frames / ((stop.at - start.at) / 1000), msPerFrame: (stop.work - start.work) / frames,
             callsPerFrame: (stop.calls - start.calls) / frames, runTime: stop.runTime };
  } finally {
    await browser.close();
  }
}

const served = [];
const server = await serve(WEB, 0, '127.0.0.1', { '/demo.txt': DEMO }, { onServed: (e) => served.push(e) });
const port = server.address().port;
if (BATTLE_RUNS) {
  for (const [name, args] of [['at the display\'s rate', []], ['uncapped', UNCAPPED]]) {
    const fps = [];
    for (let i = 0; i < BATTLE_RUNS; ++i) {
      const r = await battleRate(port, args);
      fps.push(r.fps);
      console.log(`level 1 battle ${name}, run ${i + 1}: ${r.fps.toFixed(1)} frames/s drawn, ${r.msPerFrame.toFixed(2)} ms ` +
                  `of the game's work, ${r.callsPerFrame.toFixed(0)} draw calls per frame (run time ${r.runTime.toFixed(1)} s at the end)`);
    }
    console.log(`level 1 battle ${name} over ${BATTLE_RUNS} runs: median ${quantile(fps, 0.5).toFixed(1)} frames/s, ` +
                `slowest tenth ${(-quantile(fps.map((f) => -f), 0.9)).toFixed(1)} frames/s`);
  }
  server.close();
  process.exit(0);
}
const size = download();
console.log(`download: ${(size.raw / 1e6).toFixed(2)} MB as built, ${(size.served / 1e6).toFixed(2)} MB served compressed ` +
            `(${((size.served - size.music) / 1e6).toFixed(2)} MB before the first screen, ${(size.music / 1e6).toFixed(2)} MB ` +
            `of music after it; icons ${(size.icons / 1e3).toFixed(0)} kB, fetched only for an installed page)`);
for (const [name, link] of [['loopback', null], ['6.4 Mbit/s, 150 ms', THROTTLED]]) {
  const times = [];
  for (let i = 0; i < 5; ++i) times.push(await freshFirstFrame(port, link));
  console.log(`first frame, first visit, ${name}: ${spread(times)}`);
}
const visits = [];
for (let i = 0; i < 3; ++i) visits.push(await secondVisit(port, served, THROTTLED));
console.log(`second visit: ${visits.map((v) => `${v.bytes} bytes in ${v.requests} answers`).join(', ')}; ` +
            `first frame over 6.4 Mbit/s, 150 ms: ${spread(visits.map((v) => v.at))}`);
const rate = await battleRate(port);
console.log(`level 1 battle: ${rate.fps.toFixed(1)} frames/s drawn, ${rate.msPerFrame.toFixed(2)} ms of the game's ` +
            `work per frame, ${rate.callsPerFrame.toFixed(0)} WebGL draw calls per frame (run time ${rate.runTime.toFixed(1)} s at the end)`);
server.close();
