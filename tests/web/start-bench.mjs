// Benchmark, not a test: how big the web game is, how soon it draws and how long
// its frames take.
//   node start-bench.mjs URL SITE_DIR [RUNS [LEVELS [JSON]]]
// Prints each file of the site with its size raw and gzip (what the serve
// script sends; the service worker and the icons are fetched after the first
// frame), and the
// time from navigation to the first drawn frame in headless Chromium on the
// test's phone (360 x 640 at 3 device pixels), over RUNS fresh page loads
// (default 7): median, fastest and slowest, and when the runtime was ready
// (files downloaded, code compiled, content unpacked; the rest is the game's
// start: content loading, the font atlas, shaders and the first frame).
// With LEVELS (A-B), the page then times those levels' frames back to back
// (?time-levels, apps/common/LevelFrames.h) and prints each level's frame; JSON
// names a file that gets all the figures.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { chromium } from 'playwright-core';

const [url, site, runsArg, levels, jsonFile] = process.argv.slice(2);
if (!url || !site) {
  console.error('usage: node start-bench.mjs URL SITE_DIR [RUNS [LEVELS [JSON]]]');
  process.exit(2);
}
const runs = Number(runsArg ?? 7);

const kb = (bytes) => (bytes / 1024).toFixed(1).padStart(8) + ' KB';
let raw = 0;
let packed = 0;
const files = {};
console.log('file                    raw          gzip');
// The game's three files first, then the page's own (files.json lists them all).
const game = ['runner.wasm', 'runner.js', 'runner.data'];
const listed = Object.keys(JSON.parse(fs.readFileSync(path.join(site, 'files.json'), 'utf8')).bytes);
for (const name of [...game, ...listed.filter((n) => !game.includes(n)), 'files.json', 'service-worker.js']) {
  const r = fs.statSync(path.join(site, name)).size;
  const g = fs.statSync(path.join(site, name + '.gz')).size;
  raw += r;
  packed += g;
  files[name] = { raw: r, gzip: g };
  console.log(name.padEnd(21) + kb(r) + '   ' + kb(g));
}
console.log('total'.padEnd(21) + kb(raw) + '   ' + kb(packed));

const executablePath = process.env.CHROMIUM ||
  execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--disable-quic'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({ executablePath, args });
const times = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.firstFrameTime > 0, null, { timeout: 60000 });
  times.push(await page.evaluate(() => [Module.runtimeReadyTime, Module.firstFrameTime]));
  await context.close();
}
let timed = null;
if (levels) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 } });
  const page = await context.newPage();
  await page.goto(url + '?time-levels=' + levels);
  await page.waitForFunction(() => window.Module && Module.timedLevels, null, { timeout: 600000 });
  timed = await page.evaluate(() => Module.timedLevels);
  await context.close();
}
await browser.close();
const ms = (t) => Math.round(t) + ' ms';
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
const report = (what, values) => {
  values.sort((a, b) => a - b);
  console.log(`${what} (${runs} loads): median ${ms(values[values.length >> 1])}, ` +
              `fastest ${ms(values[0])}, slowest ${ms(values[values.length - 1])}`);
};
report('runtime ready (downloaded, compiled, content unpacked)', times.map((t) => t[0]));
report('first frame after navigation', times.map((t) => t[1]));
if (timed) {
  for (const t of timed) {
    if (t.error) {
      console.error(`level ${t.level + 1}: ${t.error}`);
      process.exitCode = 1;
      continue;
    }
    console.log(`level ${t.level + 1}: ${t.frames} frames, ${(t.seconds / t.frames * 1e6).toFixed(1)} µs a frame`);
  }
}
if (jsonFile) {
  fs.writeFileSync(jsonFile, JSON.stringify({
    files, raw, gzip: packed,
    runtimeReadyMs: median(times.map((t) => t[0])),
    firstFrameMs: median(times.map((t) => t[1])),
    loads: runs,
    levels: timed ?? [],
  }, null, 1) + '\n');
}
