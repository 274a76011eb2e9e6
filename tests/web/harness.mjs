// What the browser tests share: Debian's Chromium through playwright-core,
// pages of the game as phones open them, and views into the running game
// through its test hooks (apps/web/WebTestHooks.cpp).
//
// RUNNER_WEB_URL is the served game (scripts/test-web.sh serves it on
// 127.0.0.1); CHROMIUM names the browser (default: chromium on PATH).
import { before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';

export const url = process.env.RUNNER_WEB_URL;
export const recordKey = 'ember-dash/PlayerData';
export const wait = { timeout: 60000 };
// A phone held upright, CSS pixels at three device pixels each, with touch.
export const phone = (width = 360, height = 640) =>
  ({ viewport: { width, height }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  } catch {
    throw new Error('no chromium on PATH: install it (scripts/setup.sh browser) or set CHROMIUM');
  }
}

function launchOptions() {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root has no sandbox
  return { executablePath: chromiumPath(), args };
}

// The browser of a test file: launched before its tests, closed after them.
// Its contexts are fresh profiles that keep nothing (incognito, to the browser).
export function useBrowser() {
  const held = {};
  before(async () => {
    assert.ok(url, 'RUNNER_WEB_URL must name the served game (scripts/test-web.sh sets it)');
    held.browser = await chromium.launch(launchOptions());
  });
  after(async () => { await held.browser?.close(); });
  return () => held.browser;
}

// A browser with a profile of its own in `folder`, as a person's browser is (the
// one kind that may install a web app), with `contextOptions`; close it after.
export const launchProfile = (folder, contextOptions) =>
  chromium.launchPersistentContext(folder, { ...launchOptions(), ...contextOptions });

// A page of the game with its console lines collected, not yet waited for;
// `query` adds to the address's query ('&autoplay'). Its frames stay readable
// for the tests' looks at the canvas unless `keepFrame` is false (as players have it).
export async function openPage(context, query = '', keepFrame = true) {
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));
  await page.goto(url + (keepFrame ? '?keep-frame' : '?') + query);
  return { page, lines };
}

// A page of the game once it has drawn its first frame.
export async function openGame(context, query = '', keepFrame = true) {
  const opened = await openPage(context, query, keepFrame);
  await waitForFirstFrame(opened.page, opened.lines);
  return opened;
}

export async function waitForFirstFrame(page, lines) {
  try {
    await page.waitForFunction(() => window.Module && Module.firstFrameTime > 0, null, wait);
  } catch (e) {
    throw new Error('the game drew no frame; console:\n' + lines.join('\n'));
  }
}

// Waits until `probe()` gives something `holds` accepts; its last answer.
export async function waitFor(page, probe, holds, what) {
  const deadline = Date.now() + wait.timeout;
  let last;
  while (Date.now() < deadline) {
    last = await probe();
    if (holds(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what}: ${JSON.stringify(last)}`);
}

const hook = (page, name, ...args) => page.evaluate(([n, a]) =>
  JSON.parse(Module.ccall(n, 'string', a.map(() => 'string'), a)), [name, args]);

export const sceneDump = (page) => hook(page, 'runner_scene_dump');
export const renderState = (page) => hook(page, 'runner_render_state');
export const pointOf = (page, target) => hook(page, 'runner_point_of', target);
export const rectOf = (page, target) => hook(page, 'runner_rect_of', target);
export const audioState = (page) => page.evaluate(() => Module.ccall('runner_audio_state', 'string'));

export async function objectAt(page, objectPath) {
  const found = (await sceneDump(page)).objects.find((o) => o.path === objectPath);
  assert.ok(found, `no object '${objectPath}' in the scene`);
  return found;
}

// Waits until `predicate(object)` holds for the object at `objectPath`.
export const waitForObject = (page, objectPath, predicate, what) =>
  waitFor(page, () => objectAt(page, objectPath), predicate, `${what}: '${objectPath}' is`);

export async function waitForLine(lines, line, page) {
  const deadline = Date.now() + wait.timeout;
  while (!lines.some((l) => l.includes(line))) {
    if (Date.now() > deadline) assert.fail(`no console line '${line}'; console:\n${lines.join('\n')}`);
    await page.waitForTimeout(100);
  }
}

// How many distinct colours (in steps of 16) a 90 x 160 copy of the canvas holds.
export const canvasColours = (page) => page.evaluate(() => {
  const copy = document.createElement('canvas');
  copy.width = 90;
  copy.height = 160;
  const g = copy.getContext('2d');
  g.drawImage(document.getElementById('canvas'), 0, 0, copy.width, copy.height);
  const d = g.getImageData(0, 0, copy.width, copy.height).data;
  const seen = new Set();
  for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 4) << 8 | (d[i + 1] >> 4) << 4 | d[i + 2] >> 4);
  return seen.size;
});

export const storedLevel = (page) =>
  page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.level, recordKey);

export const playerX = async (page) => (await objectAt(page, 'Player')).position[0];

// The page's notice over the game ('' when none) and its button's label.
export const notice = (page) => page.evaluate(() => {
  const box = document.getElementById('notice');
  const button = document.getElementById('notice-action');
  return box.hidden ? { text: '', action: '' }
    : { text: document.getElementById('notice-text').textContent, action: button.hidden ? '' : button.textContent };
});

// Does `act()` and waits for one more console line holding `line` than before.
async function andOneMore(page, lines, line, act, what) {
  const count = () => lines.filter((l) => l.includes(line)).length;
  const before = count();
  await act();
  await waitFor(page, async () => count(), (n) => n > before, what);
}

// Taps the menu open and waits for the level to start.
export async function startLevel(page, lines) {
  const { width, height } = page.viewportSize();
  await andOneMore(page, lines, '[info] Lvl started', () => page.touchscreen.tap(width / 2, height * 0.62),
                   'the tap on the menu starts the level');
  await waitForObject(page, 'Player', (o) => o.animation === 'Run', 'the character runs');
}

// Taps the HUD's debug win and waits for the level counter to go up.
export async function winLevel(page, lines) {
  const win = await pointOf(page, 'Window_Gameplay.debugWinLevel');
  await andOneMore(page, lines, '[info] Lvl up to', () => page.touchscreen.tap(win.x, win.y),
                   'the debug win raises the counter');
}

// After a win: the result window's button, then the menu's tap into the next level.
export async function playNextLevel(page, lines) {
  await waitForObject(page, 'UI/Result/Win/Next', (o) => o.active, 'the result offers the next level');
  const next = await pointOf(page, 'Window_Result._winButton');
  await andOneMore(page, lines, '[WindowSystem] Show', () => page.touchscreen.tap(next.x, next.y),
                   'the menu shows again');
  await startLevel(page, lines);
}

// A finger held on the screen through CDP touch events (playwright taps only).
export async function finger(context, page) {
  const cdp = await context.newCDPSession(page);
  const send = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  return {
    cdp,
    down: (x, y) => send('touchStart', [{ x, y, id: 1 }]),
    // Slides the held finger to (x, y) in `steps` moves a frame or two apart.
    slide: async (from, to, y, steps = 8) => {
      for (let i = 1; i <= steps; ++i) {
        await send('touchMove', [{ x: from + ((to - from) * i) / steps, y, id: 1 }]);
        await page.waitForTimeout(30);
      }
    },
    up: () => send('touchEnd', []),
    send,
  };
}
