// Figures of the web page on this machine's headless Chromium (software WebGL):
//   node bench/web/figures.mjs [build/web]
// - the download: every file of the page, as built and gzip-compressed (-9);
// - time to the first frame: from the start of navigation to the first frame the game drew,
//   a fresh browser profile each time (median and p90 of 5 loads);
// - frames per second of the level 1 battle: the first-day demo replayed fast up to the
//   battle, then played frame by frame at the browser's pace for 10 s (frames drawn per second,
//   the game's own time per frame and the draw calls per frame).
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { launch } from '../../tests/web/browser.mjs';
import { serve } from '../../tests/web/serve.mjs';

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const WEB = resolve(process.argv[2] || join(ROOT, 'build/web'));
const DEMO = join(ROOT, 'assets/demo/first-day.txt');
const SEED = 5, CLOCK = 1699972200;

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function download() {
  let raw = 0, packed = 0;
  for (const name of readdirSync(WEB)) {
    const file = join(WEB, name);
    if (!statSync(file).isFile() || !/\.(html|js|wasm|data)$/.test(name)) continue;
    const bytes = readFileSync(file);
    raw += bytes.length;
    packed += gzipSync(bytes, { level: 9 }).length;
  }
  return { raw, packed };
}

async function firstFrame(port) {
  const browser = await launch();
  try {
    const page = await browser.context.newPage();
    await page.goto(`http://127.0.0.1:${port}/?window=1136x640&seed=${SEED}&clock=${CLOCK}`);
    await page.waitForFunction(() => window.zdRun && window.zdRun.firstFrame !== null, null, { timeout: 60000 });
    return await page.evaluate(() => window.zdRun.firstFrame);
  } finally {
    await browser.close();
  }
}

async function battleRate(port) {
  const level1 = Number(/^#@ level1 ([\d.]+)/m.exec(readFileSync(DEMO, 'utf8'))[1]);
  const browser = await launch();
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

const server = await serve(WEB, 0, '127.0.0.1', { '/demo.txt': DEMO });
const port = server.address().port;
const size = download();
console.log(`download: ${(size.raw / 1e6).toFixed(2)} MB as built, ${(size.packed / 1e6).toFixed(2)} MB gzip -9`);
const times = [];
for (let i = 0; i < 5; ++i) times.push(await firstFrame(port));
console.log(`first frame: median ${quantile(times, 0.5).toFixed(0)} ms, p90 ${quantile(times, 0.9).toFixed(0)} ms ` +
            `(${times.map((t) => t.toFixed(0)).join(', ')})`);
const rate = await battleRate(port);
console.log(`level 1 battle: ${rate.fps.toFixed(1)} frames/s drawn, ${rate.msPerFrame.toFixed(2)} ms of the game's ` +
            `work per frame, ${rate.callsPerFrame.toFixed(0)} WebGL draw calls per frame (run time ${rate.runTime.toFixed(1)} s at the end)`);
server.close();
