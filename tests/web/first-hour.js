// The browser build end to end in the system's Chromium with phone emulation
// (412×915 at device pixel ratio 2.625, touch):
//   1. a real touch on the start button opens a battle (fresh storage);
//   2. the first-hour steps the desktop plays, from an empty storage, several game
//      frames per drawn frame (the software renderer draws a few frames a second);
//   3. the save read out of the browser decodes with the desktop's key and format
//      and agrees with what the desktop build saves after the same steps;
//   4. with the network gone, the page starts again from the service worker's cache
//      (no game file reaches the server);
//   5. a reload finds the same gold on screen and the same level in the save, and
//      the queued analytics records are still there;
//   6. a second tab over the same storage waits while the first runs the game;
//   7. a fresh page pointed at dev-services registers with it through fetch (CORS).
// usage: node tests/web/first-hour.js --site build/web --modules build/web-test/node_modules
//          --desktop build/release/siegeline --services build/release/dev-services
//          --out build/web-test/run [--shots docs/web]
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const {findChromium, chromiumArguments} = require("../../scripts/web.d/chromium.js");
const {serve} = require("../../scripts/web.d/serve.js");

const repo = path.resolve(__dirname, "../..");
const options = parseArguments(process.argv.slice(2));
const puppeteer = require(path.resolve(options.modules, "puppeteer-core"));
const phone = {
  viewport: {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true},
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
};
const storedSave = "/siegeline/TarvoloDataSave/GameDataSave.save";
const saveKeys = {level: "201", gold: "802"};
// The start button's centre as a share of the portrait game area (letterboxed inside the canvas).
const startButton = {x: 0.5, y: 0.729};
const designAspect = 750 / 1624;
const runLimitMs = 25 * 60 * 1000;
// Game frames of 1/60 s per drawn frame while the steps play: the same game, only drawn less often.
const framesPerDraw = Number(process.env.WEB_FRAMES_PER_DRAW || 60);
// The desktop's first-hour run is seeded; the page gets the same seed.
const seed = 1;
// The first-hour screenshots that show the page in docs/web/.
const shots = {menu: "01-main-menu", battle: "06-second-battle", victory: "04-first-victory"};

function parseArguments(list) {
  const parsed = {shots: "", out: path.join(repo, "build/web-test/run")};
  for (let i = 0; i < list.length; i += 2) parsed[list[i].replace(/^--/, "")] = list[i + 1];
  for (const required of ["site", "modules", "desktop", "services"]) {
    if (!parsed[required]) throw new Error(`first-hour: --${required} is required`);
  }
  return parsed;
}

function fail(message, lines) {
  if (lines) console.error(lines.slice(-40).join("\n"));
  throw new Error(`first-hour: ${message}`);
}

// Loads the page with a step script and waits for the game to end it; returns its console lines.
async function playSteps(page, label, stepsFile, onLine, query = `?seed=${seed}&frames-per-draw=${framesPerDraw}`) {
  const steps = fs.readFileSync(path.join(repo, stepsFile), "utf8");
  const lines = [];
  const started = Date.now();
  let shownAt = 0;
  const listener = (message) => {
    const text = message.text();
    lines.push(text);
    if (onLine) onLine(text);
    // Progress for a long run: the step the game is on, at most every 20 seconds.
    const step = /automation\.steps:(\d+): (\S+)/.exec(text);
    if (step && Date.now() - shownAt > 20000) {
      shownAt = Date.now();
      console.log(`first-hour: ${label}: line ${step[1]} (${step[2]}) after ${((shownAt - started) / 1000).toFixed(0)} s`);
    }
  };
  page.on("console", listener);
  page.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
  const script = await page.evaluateOnNewDocument((text) => {
    globalThis.siegelineAutomationSteps = text;
    globalThis.siegelineAutomationOut = "/siegeline/automation";
  }, steps);
  await page.goto(options.url + query, {waitUntil: "load"});
  try {
    await page.waitForFunction(() => window.Module && window.Module.siegelineExitCode !== undefined,
                               {timeout: runLimitMs, polling: 500});
  } catch (error) {
    fail(`${label}: the steps did not end (${error.message})`, lines);
  }
  const code = await page.evaluate(() => window.Module.siegelineExitCode);
  fs.writeFileSync(path.join(options.out, `${label}.log`), lines.join("\n") + "\n");
  if (code !== 0) fail(`${label}: the game ended with code ${code} (log in ${options.out}/${label}.log)`, lines);
  console.log(`first-hour: ${label} passed in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  // What the game wrote on quitting must be in IndexedDB before the page goes.
  await page.waitForFunction(() => {
    const state = window.Module.siegelinePersistState;
    return !state.running && !state.again && state.done > 0;
  }, {timeout: 60000});
  await page.removeScriptToEvaluateOnNewDocument(script.identifier);
  page.off("console", listener);
  return lines;
}

// Taps the start button through the emulated touch screen once the steps wait for the battle.
async function tapStart(page) {
  const area = await page.evaluate((aspect) => {
    const rect = document.getElementById("canvas").getBoundingClientRect();
    const width = Math.min(rect.width, rect.height * aspect);
    const height = width / aspect;
    return {left: rect.left + (rect.width - width) / 2, top: rect.top + (rect.height - height) / 2, width, height};
  }, designAspect);
  // A finger rests a moment, as a person's does; the game sees it down and up in different frames.
  await page.touchscreen.touchStart(area.left + startButton.x * area.width, area.top + startButton.y * area.height);
  await new Promise((resolve) => setTimeout(resolve, 250));
  await page.touchscreen.touchEnd();
}

// The page fetched the face its language reads and the game drew its texts with it.
function checkFont(lines, tag) {
  const loaded = lines.filter((line) => /^siegeline: font /.test(line));
  if (loaded.length !== 1 || !loaded[0].endsWith(`fonts/NotoSansCJK-Bold-${tag}.otf`)) {
    fail(`the page loaded the fonts [${loaded.join(", ")}] where the ${tag} face alone was expected`, lines);
  }
  const missing = lines.find((line) => /no font file found|cannot open font|could not be loaded/.test(line));
  if (missing) fail(`the game had no usable font: ${missing}`, lines);
}

function decodeSave(file) {
  const settings = JSON.parse(fs.readFileSync(path.join(repo, "data/settings/build.json"), "utf8"));
  const plain = childProcess.execFileSync("openssl",
    ["enc", "-d", "-aes-128-ecb", "-K", settings.saveFileKey, "-base64", "-A", "-in", file], {encoding: "utf8"});
  return JSON.parse(plain);
}

// The offline analytics queue: file name to size.
async function analyticsQueue(page) {
  return page.evaluate((folder) => {
    const files = {};
    const walk = (where) => {
      for (const name of window.FS.readdir(where)) {
        if (name === "." || name === "..") continue;
        const full = `${where}/${name}`;
        const stat = window.FS.stat(full);
        if (window.FS.isDir(stat.mode)) walk(full);
        else files[full] = stat.size;
      }
    };
    if (window.FS.analyzePath(folder).exists) walk(folder);
    return files;
  }, "/siegeline/TarvoloAnalysisSave");
}

async function exportSave(page, file) {
  const text = await page.evaluate((where) => window.FS.readFile(where, {encoding: "utf8"}), storedSave);
  fs.writeFileSync(file, text);
  return decodeSave(file);
}

function desktopSave(stepsFile) {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), "siegeline-desktop-"));
  childProcess.execFileSync(path.resolve(options.desktop),
    ["--headless", "--seed", String(seed), "--log-level", "warning", "--data-dir", dataDir,
     "--automation", path.join(repo, stepsFile), "--automation-out", path.join(dataDir, "out")],
    {env: {...process.env, ALSOFT_DRIVERS: "null"}, stdio: ["ignore", "ignore", "pipe"]});
  return decodeSave(path.join(dataDir, "TarvoloDataSave/GameDataSave.save"));
}

// dev-services on a free loopback port, granting the page's origin; resolves with its settings text.
function startServices(origin) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "siegeline-services-"));
  const settings = path.join(folder, "settings.json");
  const child = childProcess.spawn(path.resolve(options.services),
    ["--host", "127.0.0.1", "--port", "0", "--database", path.join(folder, "collector.db"),
     "--settings", path.join(repo, "data/settings/build.json"), "--cors-origin", origin, "--write-settings", settings],
    {stdio: "ignore"});
  return new Promise((resolve, reject) => {
    const started = Date.now();
    const poll = setInterval(() => {
      if (fs.existsSync(settings)) {
        clearInterval(poll);
        resolve({child, settings: fs.readFileSync(settings, "utf8")});
      } else if (Date.now() - started > 10000) {
        clearInterval(poll);
        child.kill();
        reject(new Error("first-hour: dev-services did not start"));
      }
    }, 50);
  });
}

// After one visit the page starts again with the network gone, every game file from the service
// worker's cache: none of them reaches the server (the emulated offline mode may not cover the
// worker's own fetches, so the server's log is the judge).
async function startsOffline(page, server) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  const reached = [];
  const count = (request) => reached.push(new URL(request.url, "http://localhost").pathname);
  server.on("request", count);
  await page.setOfflineMode(true);
  try {
    await playSteps(page, "offline", "tests/e2e/browser-offline.steps");
  } finally {
    await page.setOfflineMode(false);
    server.off("request", count);
  }
  // The local services' settings are asked for on every start and are absent offline by design.
  const served = reached.filter((name) => name !== "/local-settings.json");
  if (served.length > 0) fail(`offline, the page still fetched ${served.join(", ")} from the server`);
  if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
    fail("offline, the page started without its service worker");
  }
  console.log("first-hour: after one visit the page starts offline from the service worker's cache");
}

// A second tab over the same storage while the game runs in a first: it says so and starts nothing
// until the first closes, then starts by itself.
async function secondTab(browser) {
  const handSteps = (page, text) => page.evaluateOnNewDocument((value) => {
    globalThis.siegelineAutomationSteps = value;
  }, text);
  const first = await browser.newPage();
  await first.emulate(phone);
  let menuUp = false;
  first.on("console", (message) => {
    if (/automation\.steps:\d+: wait-seconds$/.test(message.text())) menuUp = true;
  });
  await handSteps(first, "wait-window Panel_Main 60\nwait-seconds 3600\n");
  await first.goto(options.url, {waitUntil: "load"});
  await first.waitForFunction(() => window.Module && window.Module.siegelineStoredDataReady, {timeout: 120000});
  const started = Date.now();
  while (!menuUp && Date.now() - started < 120000) await new Promise((resolve) => setTimeout(resolve, 200));
  if (!menuUp) fail("two tabs: the first tab's menu did not open");

  const second = await browser.newPage();
  await second.emulate(phone);
  const lines = [];
  second.on("console", (message) => lines.push(message.text()));
  await handSteps(second, fs.readFileSync(path.join(repo, "tests/e2e/browser-offline.steps"), "utf8"));
  await second.goto(options.url, {waitUntil: "load"});
  await second.waitForFunction(() => window.Module && window.Module.siegelineOpenElsewhere === true, {timeout: 30000});
  const said = await second.evaluate(() => document.getElementById("status-text").textContent);
  if (!/open in another tab/.test(said)) fail(`two tabs: the second tab says "${said}"`);
  // Long enough for a game that had started to show its menu.
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const ran = await second.evaluate(() => ({stored: !!window.Module.siegelineStoredDataReady,
                                             exit: window.Module.siegelineExitCode}));
  if (ran.stored || ran.exit !== undefined || lines.some((line) => /automation: /.test(line))) {
    fail("two tabs: the second tab ran the game while the first had it open", lines);
  }
  await first.close();
  await second.waitForFunction(() => window.Module && window.Module.siegelineExitCode !== undefined,
                               {timeout: 180000, polling: 500});
  const code = await second.evaluate(() => window.Module.siegelineExitCode);
  if (code !== 0) fail(`two tabs: the second tab's game ended with code ${code} once the first closed`, lines);
  await second.close();
  console.log("first-hour: a second tab waits while the first runs the game, and starts when it closes");
}

async function main() {
  fs.mkdirSync(options.out, {recursive: true});
  if (options.shots) fs.mkdirSync(options.shots, {recursive: true});
  const extra = {};
  const server = await serve(options.site, 0, extra);
  options.url = `http://127.0.0.1:${server.address().port}/`;
  const services = await startServices(`http://127.0.0.1:${server.address().port}`);
  const args = chromiumArguments();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "siegeline-chromium-"));
  // A wait for the game's end is one protocol call: it must be allowed to last as long as the steps.
  const browser = await puppeteer.launch(
    {executablePath: findChromium(), headless: true, args, userDataDir: profile, protocolTimeout: runLimitMs + 60000});
  try {
    const touchContext = await browser.createBrowserContext();
    const touchPage = await touchContext.newPage();
    await touchPage.emulate(phone);
    // The steps log each command as it starts: the wait after the pause is the wait for the battle.
    let paused = false;
    // Drawn every frame, as a player sees it: the finger must land in a frame the game draws.
    await playSteps(touchPage, "touch", "tests/e2e/browser-touch.steps", (line) => {
      if (/automation\.steps:\d+: wait-seconds$/.test(line)) paused = true;
      if (paused && /automation\.steps:\d+: wait-window$/.test(line)) {
        paused = false;
        tapStart(touchPage).catch((error) => console.error(error));
      }
    }, "");
    await touchContext.close();

    const page = await browser.newPage();
    await page.emulate(phone);
    const hour = await playSteps(page, "first-hour", "tests/e2e/first-hour.steps");
    checkFont(hour, "zh-Hans");
    // Both themes stream from the package (menu and battle), through the browser's Vorbis decoder.
    const silent = hour.find((line) => /cannot be played|cannot stream/.test(line));
    if (silent) fail(`the music did not play: ${silent}`, hour);
    // The game's own screenshots, taken in the frame the steps asked for, out of the page's storage.
    for (const [name, shot] of Object.entries(options.shots ? shots : {})) {
      const base64 = await page.evaluate((file) => {
        const bytes = window.FS.readFile(file);
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return btoa(text);
      }, `/siegeline/automation/${shot}.png`);
      fs.writeFileSync(path.join(options.shots, `${name}.png`), Buffer.from(base64, "base64"));
    }
    const first = await exportSave(page, path.join(options.out, "browser-first-hour.save"));
    const desktop = desktopSave("tests/e2e/first-hour.steps");
    for (const [name, key] of Object.entries(saveKeys)) {
      if (first[key] === undefined) fail(`the browser's save has no ${name} (key ${key})`);
      if (first[key] !== desktop[key]) {
        fail(`the browser saved ${name} ${first[key]} where the desktop saves ${desktop[key]} after the same steps`);
      }
    }

    const queued = await analyticsQueue(page);
    if (Object.keys(queued).length === 0) fail("no analytics records were queued in the page's storage");

    await startsOffline(page, server);

    await playSteps(page, "after-reload", "tests/e2e/after-restart.steps");
    const kept = await analyticsQueue(page);
    for (const [file, size] of Object.entries(queued)) {
      if (!(file in kept) || kept[file] < size) fail(`the queued analytics file ${file} did not survive the reload`);
    }
    const reloaded = await exportSave(page, path.join(options.out, "browser-after-reload.save"));
    if (reloaded[saveKeys.level] !== first[saveKeys.level]) {
      fail(`after the reload the level is ${reloaded[saveKeys.level]}, before it was ${first[saveKeys.level]}`);
    }
    console.log(`first-hour: level ${first[saveKeys.level]} and gold ${first[saveKeys.gold]} survive the reload`);

    // The page holds the stored data until it closes.
    await page.close();
    await secondTab(browser);

    // Only this page gets the local services: the phases above play without a network, like the desktop run.
    extra["/local-settings.json"] = services.settings;
    const servicesContext = await browser.createBrowserContext();
    const servicesPage = await servicesContext.newPage();
    await servicesPage.emulate(phone);
    // A phone set to Japanese: the page loads the Japanese face alone.
    await servicesPage.evaluateOnNewDocument(() => Object.defineProperty(navigator, "language", {get: () => "ja-JP"}));
    const lines = await playSteps(servicesPage, "services", "tests/e2e/browser-services.steps");
    if (!lines.some((line) => /Register Success/.test(line))) {
      fail("the page did not register with dev-services through fetch", lines);
    }
    checkFont(lines, "ja");
    await servicesContext.close();
  } finally {
    await browser.close();
    server.close();
    services.child.kill();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
