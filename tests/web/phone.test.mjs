// The web game as real phones give it a hard time: a slow first download with a
// tap in it, turning the phone, a notch and a home bar, a lost drawing context,
// two tabs at once, no network after a first visit, and the frame rate at three
// device pixels before and after the render budget (printed, not judged: speed
// goals are the benchmarks').
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import {
  useBrowser, openPage, openGame, waitFor, waitForFirstFrame, waitForLine, waitForObject,
  objectAt, sceneDump, renderState, rectOf, audioState, canvasColours, storedLevel, playerX,
  notice, startLevel, winLevel, playNextLevel, finger, phone, url, launchProfile,
} from './harness.mjs';

const browserOf = useBrowser();
const gameTime = async (page) => (await sceneDump(page)).time;

test('the loading counts every byte, the code too, and a tap made meanwhile starts the level', async () => {
  const context = await browserOf().newContext(phone());
  // Each status the page shows, with when it showed.
  await context.addInitScript(() => {
    window.statuses = [];
    document.addEventListener('DOMContentLoaded', () => {
      const status = document.getElementById('status');
      new MutationObserver(() => statuses.push([performance.now(), status.textContent]))
        .observe(status, { childList: true, characterData: true, subtree: true });
    });
  });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline: false, latency: 20, downloadThroughput: 600 * 1024, uploadThroughput: -1 });
  await page.goto(url + '?keep-frame');
  await page.waitForFunction(() => /Loading… [1-9]/.test(document.getElementById('status').textContent));
  await page.touchscreen.tap(180, 400);
  await waitForFirstFrame(page, lines);
  await waitForLine(lines, '[info] Lvl started 0', page);

  const seen = await page.evaluate(() => {
    const end = (name) => performance.getEntriesByType('resource')
      .find((r) => r.name.endsWith('/' + name) && r.initiatorType === 'fetch').responseEnd;
    return { statuses, data: end('runner.data'), wasm: end('runner.wasm') };
  });
  const percents = seen.statuses.map(([t, s]) => [t, /(\d+) %/.exec(s)]).filter(([, m]) => m)
    .map(([t, m]) => [t, Number(m[1])]);
  assert.ok(percents.length > 5, `the status counts up: ${JSON.stringify(seen.statuses)}`);
  for (let i = 1; i < percents.length; ++i)
    assert.ok(percents[i][1] >= percents[i - 1][1], `never back: ${JSON.stringify(percents)}`);
  assert.equal(percents.at(-1)[1], 100);
  const atDataEnd = percents.filter(([t]) => t <= seen.data).at(-1)?.[1] ?? 0;
  assert.ok(atDataEnd < 100, `below 100 % when the content was in (${atDataEnd} %)`);
  const first100 = percents.find(([, p]) => p === 100)[0];
  assert.ok(first100 >= seen.wasm - 1, `100 % once the code was in (${first100} vs ${seen.wasm})`);
  await context.close();
});

// Both ways a phone turns: upright to sideways and back in the middle of a
// level, and opened sideways then turned upright. Sideways, the page says to turn
// the phone and the game stands still; upright again, a finger steers into each
// of the three lanes (x 0, 2.5 and 5 across the band from 10 % to 90 % of the
// width) whatever width the game was started at, and a finger held in its lane
// keeps it while the window's size changes the picture's.
const turns = [
  { width: 390, height: 844, openedSideways: false },
  { width: 412, height: 915, openedSideways: true },
];

for (const { width, height, openedSideways } of turns) test(`a ${width} x ${height} phone ${openedSideways ? 'opened sideways and turned upright' : 'turned sideways and back mid-level'} steers into all three lanes`, async () => {
  const upright = { width, height };
  const sideways = { width: height, height: width };
  const context = await browserOf().newContext(phone(width, height));
  const opened = await openPage(context);
  const { page, lines } = opened;
  const turnTo = async (size, isSideways) => {
    await page.setViewportSize(size);
    await waitFor(page, () => notice(page), (n) => (n.text === 'Turn your phone upright to play.') === isSideways,
                  `the turn message ${isSideways ? 'shows' : 'goes'}`);
    await waitFor(page, () => renderState(page), (s) => ((s.holds & 1) !== 0) === isSideways,
                  `the game ${isSideways ? 'stands still' : 'goes on'}`);
  };
  if (openedSideways) await page.setViewportSize(sideways);
  await waitForFirstFrame(page, lines);
  if (openedSideways) {
    await turnTo(sideways, true);
    await turnTo(upright, false);
  }
  await startLevel(page, lines);
  if (!openedSideways) {
    await page.waitForTimeout(300);
    await turnTo(sideways, true);
    const still = await gameTime(page);
    await page.waitForTimeout(500);
    assert.equal(await gameTime(page), still, 'no game time passes sideways');
    assert.equal(await audioState(page), 'suspended', 'and no sound plays');
    await turnTo(upright, false);
    await waitFor(page, () => gameTime(page), (t) => t > still, 'the game goes on upright');
  }

  const hand = await finger(context, page);
  const y = height * 0.7;
  const lanes = [[0.5, 2.5], [0.1, 0], [0.9, 5], [0.5, 2.5]];
  let at = width * lanes[0][0];
  await hand.down(at, y);
  for (const [fraction, x] of lanes) {
    await hand.slide(at, width * fraction, y);
    at = width * fraction;
    await waitForObject(page, 'Player', (o) => Math.abs(o.position[0] - x) < 0.3,
                        `the finger at ${fraction * 100} % of the width steers to x ${x}`);
  }
  // The finger stays down in the middle while the page's window is made taller
  // and back (a split screen, a foldable): the drawing buffer, capped, gets
  // narrower and wider again, and the finger keeps its lane.
  for (const size of [{ width, height: 1200 }, upright]) {
    await page.setViewportSize(size);
    await waitFor(page, () => renderState(page), (s) => s.picture[3] > 0 &&
                  Math.abs(s.buffer[1] / s.buffer[0] - size.height / size.width) < 0.01, 'the new picture');
    await page.waitForTimeout(300);
    assert.ok(Math.abs(await playerX(page) - 2.5) < 0.3, `still in the middle lane at ${size.height} tall`);
  }
  await hand.up();
  assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.join('\n'));
  await context.close();
});

test('a notch of 47 px and a home bar of 34 px keep the HUD inside the safe area', async () => {
  const context = await browserOf().newContext(phone(390, 844));
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: { top: 47, bottom: 34, left: 0, right: 0 } });
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url + '?keep-frame&dev');
  await waitForFirstFrame(page, lines);
  const state = await renderState(page);
  const pixels = state.buffer[0] / 390;  // under 3: the drawing buffer is capped
  assert.deepEqual(state.safeArea, [Math.ceil(47 * pixels), 0, Math.ceil(34 * pixels), 0],
                   `the insets in the game's pixels, ${pixels} a CSS pixel`);
  assert.deepEqual(state.picture, [0, 0, ...state.buffer], 'the world fills the screen');
  await startLevel(page, lines);
  for (const target of ['UI/Gameplay/LevelText', 'UI/Gameplay/LevelBar', 'Window_Gameplay.debugWinLevel',
                        'Window_Gameplay.debugLoseLevel']) {
    const r = await rectOf(page, target);
    assert.ok(r.top >= 47 && r.top < 47 + 30, `${target} just under the notch: ${JSON.stringify(r)}`);
  }
  await winLevel(page, lines);  // the debug button still takes its tap where it is now
  await context.close();
});

test('a lost drawing context stands the game still, comes back drawing the same level, or says it cannot', async () => {
  const context = await browserOf().newContext(phone());
  const { page, lines } = await openGame(context);
  await startLevel(page, lines);
  await page.waitForTimeout(500);
  const lose = () => page.evaluate(() => {
    window.lostContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    lostContext.loseContext();
  });
  await lose();
  await waitFor(page, () => notice(page), (n) => n.text.startsWith('The picture was lost.'), 'the page says so');
  const still = await gameTime(page);
  const runner = await objectAt(page, 'Player');
  await page.waitForTimeout(500);
  assert.equal(await gameTime(page), still, 'no game time passes without a picture');

  await page.evaluate(() => lostContext.restoreContext());
  await waitForLine(lines, 'web: the WebGL context is back: every GL resource was made again', page);
  await waitFor(page, () => notice(page), (n) => n.text === '', 'the notice goes');
  await waitFor(page, () => gameTime(page), (t) => t > still + 0.3, 'the game goes on');
  const after = await objectAt(page, 'Player');
  assert.ok(after.position[2] > runner.position[2], 'running on from where it stood');
  assert.equal((await objectAt(page, 'UI/Gameplay/LevelText')).text, 'LEVEL 1', 'in the same level');
  assert.ok(await canvasColours(page) > 40, 'drawn again: the world, its shadows, the HUD text');

  await lose();  // and this time the browser does not give it back
  await waitFor(page, () => notice(page), (n) => n.text.includes('has not given it back. Reload the page'),
                'the page says the picture cannot be restored');
  await context.close();
});

// A page of the game as a browser without Web Locks opens it: it plays at once.
async function openWithoutLocks(context) {
  const page = await context.newPage();
  await page.addInitScript(() => Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined }));
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url + '?keep-frame&dev');
  await waitForFirstFrame(page, lines);
  return { page, lines };
}

test('two tabs at once: the second says the game is open in the other, takes it over, and the higher progress stays', async () => {
  const context = await browserOf().newContext(phone());
  const first = await openGame(context, '&dev');
  await startLevel(first.page, first.lines);
  await winLevel(first.page, first.lines);
  await playNextLevel(first.page, first.lines);  // the first tab plays level 2 from its record

  const second = await openPage(context, '&dev');
  await waitFor(second.page, () => notice(second.page), (n) => n.text !== '', 'the second tab says something');
  assert.deepEqual(await notice(second.page), { text: 'Ember Dash is open in another tab.', action: 'Play here' });
  assert.equal(await second.page.evaluate(() => window.Module.firstFrameTime), undefined, 'its game waits');

  await second.page.click('#notice-action');
  await waitForFirstFrame(second.page, second.lines);
  await waitFor(first.page, () => notice(first.page), (n) => n.text !== '', 'the first tab hears of it');
  assert.deepEqual(await notice(first.page), { text: 'Ember Dash is now played in another tab.', action: 'Play here' });
  await waitFor(first.page, () => renderState(first.page), (s) => (s.holds & 2) !== 0, 'and stands still');
  await waitForObject(second.page, 'UI/Gameplay/LevelText', (o) => o.text === 'LEVEL 2',
                      'the second tab plays on from the progress the first saved');
  const third = await openWithoutLocks(context);  // it has read the record, at its menu
  await startLevel(second.page, second.lines);
  await winLevel(second.page, second.lines);
  await playNextLevel(second.page, second.lines);
  await winLevel(second.page, second.lines);
  assert.equal(await storedLevel(second.page), 3);

  // A tab that plays regardless, as on a page served without Web Locks, with the
  // record it read before the second tab's wins: its win is not written over them.
  assert.equal(await storedLevel(third.page), 3);
  await startLevel(third.page, third.lines);
  await winLevel(third.page, third.lines);
  await waitForLine(third.lines, "[error] storage: 'PlayerData' was changed by another tab", third.page);
  assert.equal(await storedLevel(third.page), 3, 'the higher progress stays');

  // Taking the game back reloads the first tab, which plays from that progress.
  first.lines.length = 0;
  await first.page.click('#notice-action');
  await waitForFirstFrame(first.page, first.lines);
  await waitForObject(first.page, 'UI/Gameplay/LevelText', (o) => o.text === 'LEVEL 4', 'the first tab is back');
  await waitFor(second.page, () => notice(second.page),
                (n) => n.text === 'Ember Dash is now played in another tab.', 'and the second tab stands still');
  await context.close();
});

test('after a first visit the game loads and plays with no network, and can be installed', async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ember-profile-'));
  const context = await launchProfile(profile, phone());
  const { page, lines } = await openGame(context);
  const kept = await waitFor(page, () => page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration || !registration.active) return 0;
    const names = await caches.keys();
    return names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
  }), (n) => n >= 13, 'the service worker keeps the files');
  assert.ok(kept >= 13, `${kept} files kept`);
  const cdp = await context.newCDPSession(page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, [], 'the browser can add it to the home screen');

  await context.setOffline(true);
  lines.length = 0;
  await page.reload();
  await waitForFirstFrame(page, lines);
  await startLevel(page, lines);
  assert.ok(await canvasColours(page) > 40);
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
});

// A copy of the built site served on a port of its own, so that a test can put
// a new version of it in place; `stop()` ends the server and removes the copy.
async function servedCopy() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'ember-site-'));
  fs.cpSync(process.env.RUNNER_WEB_SITE, folder, { recursive: true });
  const server = spawn('python3', [new URL('../../scripts/web-server.py', import.meta.url).pathname,
                                   folder, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  const address = await new Promise((found, failed) => {
    server.stdout.on('data', (d) => {
      const m = /on (http:\S+)/.exec(String(d));
      if (m) found(m[1]);
    });
    server.on('exit', (code) => failed(new Error(`the copy's server ended (${code})`)));
  });
  return {
    address,
    folder,
    stop: () => {
      server.kill();
      fs.rmSync(folder, { recursive: true, force: true });
    },
  };
}

test('a new version of the files is picked up at the next start, never in the middle of a level', async () => {
  assert.ok(process.env.RUNNER_WEB_SITE, 'RUNNER_WEB_SITE must name the built site (scripts/test-web.sh sets it)');
  const site = await servedCopy();
  const context = await browserOf().newContext(phone());
  try {
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(site.address + '?keep-frame');
    await waitForFirstFrame(page, lines);
    const first = await page.evaluate(() => EmberLoader.version);
    await waitFor(page, () => page.evaluate(async () =>
      !!(await navigator.serviceWorker.getRegistration())?.active), (on) => on, 'the worker is active');
    await startLevel(page, lines);
    // A second tab opened now reads its files from the old worker and waits for
    // the first tab to let it play: its game has not started.
    const waiting = await context.newPage();
    await waiting.goto(site.address + '?keep-frame');
    await waitFor(waiting, () => notice(waiting), (n) => n.text !== '', 'the second tab waits');
    assert.equal(await waiting.evaluate(() => EmberLoader.version), first);

    // A new build: another version stamped into the worker and the files' list.
    for (const name of ['service-worker.js', 'files.json']) {
      const file = path.join(site.folder, name);
      fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replaceAll(first, 'a-new-build'));
      fs.rmSync(file + '.gz', { force: true });
    }
    await page.evaluate(async () => {
      navigator.serviceWorker.addEventListener('controllerchange', () => { window.newWorkerTookOver = true; });
      await (await navigator.serviceWorker.getRegistration()).update();
    });
    // The new worker installs and takes over while the level plays.
    await waitFor(page, () => page.evaluate(() => !!window.newWorkerTookOver), (w) => w,
                  'the new worker takes over');
    const playing = await gameTime(page);
    await waitFor(page, () => gameTime(page), (t) => t > playing + 0.5, 'the level plays on');
    assert.equal(await page.evaluate(() => EmberLoader.version), first, 'with the files it started with');
    assert.ok(!lines.some((l) => l.startsWith('pageerror')), lines.join('\n'));
    // The tab whose game had not started reloads onto the new files.
    await waitFor(waiting, () => waiting.evaluate(() => window.EmberLoader?.version).catch(() => null),
                  (v) => v === 'a-new-build', 'the waiting tab reloads onto the new files');
    assert.equal(await waiting.evaluate(() => window.Module?.firstFrameTime), undefined,
                 'and waits on for the other tab');
    await waiting.close();

    lines.length = 0;
    await page.reload();
    await waitFor(page, () => page.evaluate(() => window.EmberLoader?.version).catch(() => null),
                  (v) => v === 'a-new-build', 'the next start plays the new files');
    await waitForFirstFrame(page, lines);
  } finally {
    await context.close();
    site.stop();
  }
});

// Frames a second over `seconds`, counted by the page's animation frames.
const frameRate = (page, seconds) => page.evaluate((s) => new Promise((done) => {
  let frames = 0;
  const start = performance.now();
  const count = () => {
    ++frames;
    if (performance.now() - start < s * 1000) requestAnimationFrame(count);
    else done(frames / ((performance.now() - start) / 1000));
  };
  requestAnimationFrame(count);
}), seconds);

test('the frame rate at three device pixels, before and after the render budget', async () => {
  const cap = 1080 * 2340;
  const rows = [];
  for (const [width, height] of [[360, 640], [412, 915]]) {
    for (const [what, query] of [['before', '&max-pixels=0&render-scale=1'], ['after', '']]) {
      const context = await browserOf().newContext(phone(width, height));
      const { page, lines } = await openGame(context, query, false);
      await startLevel(page, lines);
      // The budget decides within some windows of frames (or has had 40 s to);
      // then it is measured.
      let state = await renderState(page);
      for (const until = Date.now() + 40000; !state.steady && Date.now() < until;) {
        await page.waitForTimeout(500);
        state = await renderState(page);
      }
      const fps = await frameRate(page, 3);
      const [w, h] = state.buffer;
      if (what === 'before') assert.deepEqual(state.buffer, [width * 3, height * 3], 'every device pixel');
      else assert.ok(w * h <= cap, `the drawing buffer is capped: ${w} x ${h}`);
      rows.push(`${width} x ${height} at 3 device pixels, ${what}: ${fps.toFixed(1)} fps, ` +
                `drawing buffer ${w} x ${h}, world at ${state.worldScale.toFixed(2)} of it` +
                (state.steady ? '' : ' (the budget still deciding)'));
      await context.close();
    }
  }
  console.log('frame rates (software WebGL):\n  ' + rows.join('\n  '));
});
