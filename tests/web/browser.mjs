// Headless Chromium for the page tests, found on PATH or through $ZD_CHROMIUM, started with a
// fresh empty profile folder and driven by playwright-core.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';

export function findChromium() {
  if (process.env.ZD_CHROMIUM) return process.env.ZD_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium package, or set ZD_CHROMIUM)');
}

// A desktop-sized window by default; a phone is { viewport: { width: 740, height: 360 },
// deviceScaleFactor: 2, isMobile: true }. extraArgs go to Chromium (--disable-webgl).
export async function launch(device = {}, extraArgs = []) {
  const userData = mkdtempSync(join(tmpdir(), 'zd-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const context = await chromium.launchPersistentContext(userData, {
    executablePath: findChromium(), headless: true, args, viewport: { width: 1136, height: 640 }, hasTouch: true, ...device,
    // Local time of day matters to the game; the desktop runs beside it use the same zone.
    timezoneId: 'UTC',
  });
  return {
    context,
    async close() {
      await context.close();
      rmSync(userData, { recursive: true, force: true });
    },
  };
}

// Opens the page, lets `during` act on it while it runs, and waits until its run is over (or
// failed); returns what the page counted.
export async function runPage(context, url, timeoutMs, during = async () => {}) {
  const page = await context.newPage();
  const log = [];
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(url);
  await during(page);
  await page.waitForFunction(() => window.zdRun && (window.zdRun.finished || window.zdRun.error), null,
                             { timeout: timeoutMs, polling: 250 });
  const run = await page.evaluate(() => window.zdRun);
  return { page, run, log };
}

// A file the run wrote into the page's memory, as a Buffer.
export async function pageFile(page, path) {
  const b64 = await page.evaluate((p) => {
    const bytes = FS.readFile(p);
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, path);
  return Buffer.from(b64, 'base64');
}

// Has the scripted run go one frame per animation frame from `seconds` of its time on, waits
// until it is there and returns its time then (within a fixed frame of `seconds`), so that
// what the test does next lands close to a known moment.
export async function slowDownAt(page, seconds, timeoutMs) {
  await page.waitForFunction(() => window.zdRun && window.zdRun.frames > 0, null, { timeout: timeoutMs, polling: 20 });
  await page.evaluate((t) => Module._zd_slow_down_at(t), seconds);
  await page.waitForFunction((t) => window.zdRun.runTime >= t - 1 / 60, seconds, { timeout: timeoutMs, polling: 20 });
  return page.evaluate(() => {
    Module._zd_set_steps_per_frame(1);  // in case it was past the moment already
    return window.zdRun.runTime;
  });
}

// Waits, at whatever pace the run goes, until its time reaches `seconds`; returns its time then.
export async function runTimeReaches(page, seconds, timeoutMs) {
  await page.waitForFunction((t) => window.zdRun && window.zdRun.runTime >= t, seconds, { timeout: timeoutMs, polling: 20 });
  return page.evaluate(() => window.zdRun.runTime);
}

export async function speedUp(page, steps) {
  await page.evaluate((n) => Module._zd_set_steps_per_frame(n), steps);
}
