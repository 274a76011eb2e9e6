// The web game in Debian's Chromium: a phone held upright (360 x 640 CSS
// pixels at three device pixels each, touch), driven by real touch events.
//
// RUNNER_WEB_SHOTS is where the menu and play pictures go (optional);
// RUNNER_SIM is the simulator that plays a replay saved from the page again;
// harness.mjs says what else is read from the environment.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  useBrowser, openGame, waitForFirstFrame, objectAt, waitForObject, waitForLine, canvasColours,
  storedLevel, playerX, recordKey, phone as phoneOf, wait, url,
} from './harness.mjs';

const shots = process.env.RUNNER_WEB_SHOTS;
const phone = phoneOf();
const browserOf = useBrowser();

async function screenshot(page, name) {
  if (shots) await page.screenshot({ path: path.join(shots, `web-${name}.png`) });
}

test('a phone plays: menu, tap to play, steering by a held finger, a win that is saved', async () => {
  const context = await browserOf().newContext(phone);
  const { page, lines } = await openGame(context);

  // The canvas fills the phone's screen at its full pixel count.
  assert.deepEqual(await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, document.scrollingElement.scrollHeight];
  }), [1080, 1920, 640], 'drawing buffer 1080 x 1920, nothing to scroll');

  await page.waitForTimeout(500);
  assert.ok(await canvasColours(page) > 40, 'the menu is drawn (the canvas is not one flat colour)');
  assert.equal((await objectAt(page, 'UI/Menu/Hint')).text, 'TAP TO PLAY');
  assert.equal(await page.evaluate(() => Module.ccall('runner_audio_state', 'string')), 'off',
               'no sound before the first tap');
  await screenshot(page, 'menu');

  await page.touchscreen.tap(180, 400);
  await waitForLine(lines, '[info] Lvl started 0', page);
  await waitForObject(page, 'Player', (o) => o.animation === 'Run', 'the character runs after the tap');
  assert.equal(await page.evaluate(() => Module.ccall('runner_audio_state', 'string')), 'running',
               'the tap started the sound');
  const level = await objectAt(page, 'UI/Gameplay/LevelText');
  assert.ok(level.active && level.text === 'LEVEL 1', `the HUD shows LEVEL 1: ${JSON.stringify(level)}`);

  // A held drag to the right steers into the right lane; a second finger on the
  // left side meanwhile changes nothing.
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const first = (x) => ({ x, y: 450, id: 1 });
  const startX = await playerX(page);
  await touch('touchStart', [first(180)]);
  for (let x = 190; x <= 330; x += 10) {
    await touch('touchMove', [first(x)]);
    await page.waitForTimeout(30);
  }
  await waitForObject(page, 'Player', (o) => o.position[0] > 4.0, 'the held drag steers right');
  await screenshot(page, 'play');
  await touch('touchStart', [first(330), { x: 30, y: 300, id: 2 }]);
  for (let x = 40; x <= 120; x += 20) {
    await touch('touchMove', [first(330), { x, y: 300, id: 2 }]);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(600);
  assert.ok(await playerX(page) > 4.0, 'the second finger does not move the pointer');
  await touch('touchEnd', [{ x: 120, y: 300, id: 2 }]);
  await touch('touchEnd', []);
  assert.ok(startX < 3.0, `the character started in the middle lane (x ${startX})`);

  assert.ok(!(await objectAt(page, 'UI/Gameplay/DebugWin')).active, 'no debug buttons for a player');

  // With ?dev the HUD's debug win ends the level won: the counter goes up and is stored.
  lines.length = 0;
  await page.goto(url + '?keep-frame&dev');
  await waitForFirstFrame(page, lines);
  await page.touchscreen.tap(180, 400);
  await waitForLine(lines, '[info] Lvl started 0', page);
  const win = await page.evaluate(() =>
    JSON.parse(Module.ccall('runner_point_of', 'string', ['string'], ['Window_Gameplay.debugWinLevel'])));
  assert.ok(win.x > 0 && win.y > 0, `the debug win button is on the screen: ${JSON.stringify(win)}`);
  await page.touchscreen.tap(win.x, win.y);
  await waitForLine(lines, '[info] Lvl up to 1', page);
  assert.equal(await storedLevel(page), 1, 'the counter is in local storage');

  // After a reload the counter is kept: the next level is set up and shown.
  lines.length = 0;
  await page.reload();
  await waitForFirstFrame(page, lines);
  await waitForObject(page, 'UI/Gameplay/LevelText', (o) => o.text === 'LEVEL 2',
                      'the HUD shows the kept counter');
  assert.equal(await storedLevel(page), 1);
  assert.ok(!lines.some((l) => l.includes('NEW GAME STARTED')), 'no new game after the reload');
  await context.close();
});

test('a first press held into the run: sound from the first moment allowed, with what already plays; blows vibrate', async () => {
  const context = await browserOf().newContext(phone);
  await context.addInitScript(() => {
    window.vibrations = [];
    navigator.vibrate = (pattern) => { window.vibrations.push(pattern); return true; };
  });
  const { page, lines } = await openGame(context);
  const audio = () => page.evaluate(() => Module.ccall('runner_audio_state', 'string'));
  const heard = () => page.waitForFunction(
    () => Module.ccall('runner_audio_state', 'string') === 'running' &&
          Module.ccall('runner_audio_voices', 'number') > 0, null, wait);
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });

  // The finger goes down on the menu and stays down in the middle lane: play starts
  // and the output is opened at once (running if this browser allows it at a
  // touch's start, suspended if it waits for the touch's end, as phones' browsers do).
  await touch('touchStart', [{ x: 180, y: 450, id: 1 }]);
  await waitForLine(lines, '[info] Lvl started 0', page);
  assert.ok(['running', 'suspended'].includes(await audio()), 'the output opened at the press');
  // The wood block in the middle lane: each blow vibrates through the page's API.
  await page.waitForFunction(() => window.vibrations.length >= 3, null, wait);
  assert.deepEqual(await page.evaluate(() => window.vibrations.slice(0, 3)), [15, 15, 15],
                   'a light pulse for each blow');

  // The finger lifts: the sound runs, and the fire's crackle, playing since the
  // start, is heard (it joined where it stood).
  await touch('touchEnd', []);
  await heard();
  // A suspended context (a hidden tab) leaves the game unheard; the next touch
  // brings back what plays.
  await page.evaluate(() => AL.currentCtx.audioCtx.suspend());
  await page.waitForFunction(() => Module.ccall('runner_audio_voices', 'number') === 0, null, wait);
  await page.touchscreen.tap(180, 450);
  await heard();
  await context.close();
});

// Records the game cannot read, each kept aside whole: broken JSON, and a sound
// record followed by a NUL and more, which a reader of C strings took for the
// sound record alone and wrote over.
const unreadableRecords = [
  { what: 'broken JSON', text: '{"level": "seven"', why: 'parse error' },
  { what: 'a NUL byte after a record', text: '{"level":3}\u0000junk', why: 'a NUL byte at line 1' },
];

for (const { what, text, why } of unreadableRecords) test(`a stored record of ${what} is kept aside whole, reported in the console, and a fresh game starts`, async () => {
  const context = await browserOf().newContext(phone);
  await context.addInitScript(([key, stored]) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem(key, stored);
    }
  }, [recordKey, text]);
  const { page, lines } = await openGame(context);
  const report = lines.find((l) => l.includes('saved data under "PlayerData" cannot be read'));
  assert.ok(report, 'the console names the unreadable record:\n' + lines.join('\n'));
  assert.match(report, /^\[error\] .*kept under "PlayerData\.unreadable\.1"/);
  assert.ok(report.includes(why), report);
  assert.equal(await page.evaluate(() => localStorage.getItem('ember-dash/PlayerData.unreadable.1')),
               text, 'the unreadable text is kept as it was, every character of it');
  assert.equal(await storedLevel(page), 0, 'a fresh record replaces it');
  assert.ok(lines.includes('[info] NEW GAME STARTED'));
  await context.close();
});

test('a stored record the browser refuses to read is reported, and the run never writes over it', async () => {
  const context = await browserOf().newContext(phone);
  const stored = '{"level":5,"totalStars":0,"money":0,"lastEarned":0,"keys":0}';
  await context.addInitScript(([key, text]) => {
    localStorage.setItem(key, text);
    const getItem = Storage.prototype.getItem;
    window.readUnrefused = (k) => getItem.call(localStorage, k);
    Storage.prototype.getItem = function (k) {
      if (k === key) throw new DOMException('the read was refused', 'SecurityError');
      return getItem.call(this, k);
    };
  }, [recordKey, stored]);
  const { page, lines } = await openGame(context, '&dev');
  await page.touchscreen.tap(180, 400);
  await waitForLine(lines, '[info] Lvl started 0', page);
  const report = lines.find((l) => l.includes('saved progress under "PlayerData" could not be read'));
  assert.ok(report, 'the console names the refused read:\n' + lines.join('\n'));
  assert.match(report, /^\[error\] .*\(SecurityError: the read was refused\).*saves nothing/);
  assert.ok(!lines.includes('[info] NEW GAME STARTED'), 'a refused read is not a new game');
  const win = await page.evaluate(() =>
    JSON.parse(Module.ccall('runner_point_of', 'string', ['string'], ['Window_Gameplay.debugWinLevel'])));
  await page.touchscreen.tap(win.x, win.y);
  await waitForLine(lines, '[info] Lvl up to 1', page);
  assert.equal(await page.evaluate((key) => window.readUnrefused(key), recordKey), stored,
               'the progress it could not read is as it was');
  await context.close();
});

// Two ways to save the session: the R key, and on a phone the ?replay-button
// button, whose tap must not reach the game.
const replaySavers = [
  { way: 'the R key', query: '', save: (page) => page.keyboard.press('r') },
  {
    way: "the page's button",
    query: '&replay-button',
    save: async (page) => {
      const box = await page.locator('#save-replay').boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    },
  },
];

for (const { way, query, save } of replaySavers) test(`${way} saves the session as a replay that the simulator plays to the same results`, async () => {
  const context = await browserOf().newContext({ ...phone, acceptDownloads: true });
  const { page, lines } = await openGame(context, '&dev' + query);
  await page.touchscreen.tap(180, 400);
  await waitForLine(lines, '[info] Lvl started 0', page);
  const win = await page.evaluate(() =>
    JSON.parse(Module.ccall('runner_point_of', 'string', ['string'], ['Window_Gameplay.debugWinLevel'])));
  await page.touchscreen.tap(win.x, win.y);
  await waitForLine(lines, '[info] Lvl up to 1', page);

  const saved = page.waitForEvent('download', wait);
  await save(page);
  const download = await saved;
  assert.match(download.suggestedFilename(), /^ember-dash-replay-.*\.txt$/);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ember-replay-'));
  try {
    const file = path.join(dir, 'replay.txt');
    await download.saveAs(file);
    const replay = fs.readFileSync(file, 'utf8');
    assert.match(replay, /^# replay 1\n# seed 1\n# level 0\n# save none\n# screen 1080x1920\n/);
    assert.match(replay, /^# frame-time variable$/m, 'each frame has its own time');
    assert.match(replay, /^# dev on$/m, 'the debug buttons were shown');
    assert.match(replay, /^# end \d+ /m);
    const presses = replay.split('\n').filter((l) => / down /.test(l)).length;
    assert.equal(presses, 2, `the menu tap and the debug win, nothing from ${way}`);
    if (process.env.RUNNER_SIM) {
      const events = path.join(dir, 'events.jsonl');
      execFileSync(process.env.RUNNER_SIM, ['--replay', file, '--events', events], { encoding: 'utf8' });
      const statuses = fs.readFileSync(events, 'utf8').trim().split('\n')
        .map((l) => JSON.parse(l)).map((e) => `${e.status} ${e.progression}`);
      assert.deepEqual(statuses.slice(0, 2), ['Start Level_0', 'Complete Level_0']);
    }
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
  await context.close();
});
