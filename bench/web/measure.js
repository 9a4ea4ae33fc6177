// The browser build's figures in the system's Chromium with phone emulation
// (412×915 at device pixel ratio 2.625): bytes transferred on a first visit
// (gzip, as a static host sends them), time to the first interactive menu
// frame, and the frame time of the benchmarks' 2,000-soldier battle.
// Not a test: it records what it measures into a Markdown table.
// usage: node bench/web/measure.js --site build/web --bench build/web-bench
//          --modules build/web-test/node_modules --report docs/web/performance.md
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const {findChromium, chromiumArguments} = require("../../scripts/web.d/chromium.js");
const {serve} = require("../../scripts/web.d/serve.js");

const options = {};
const list = process.argv.slice(2);
for (let i = 0; i < list.length; i += 2) options[list[i].replace(/^--/, "")] = list[i + 1];
const puppeteer = require(path.resolve(options.modules, "puppeteer-core"));
const phone = {
  viewport: {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true},
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36",
};
const menuSteps = "wait-window Panel_Main 120\nwait-seconds 0.1\n";
const budgetBytes = 3 * 1024 * 1024;

function percentile(values, share) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

// A first visit by a phone set to `language`: the page fetches the one font face it reads.
async function firstVisit(browser, url, language) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate(phone);
  await page.evaluateOnNewDocument((tag) => {
    Object.defineProperty(navigator, "language", {get: () => tag});
  }, language);
  const session = await page.createCDPSession();
  await session.send("Network.enable");
  await session.send("Network.setCacheDisabled", {cacheDisabled: true});
  let bytes = 0;
  session.on("Network.loadingFinished", (event) => { bytes += event.encodedDataLength; });
  await page.evaluateOnNewDocument((steps) => { globalThis.siegelineAutomationSteps = steps; }, menuSteps);
  let interactiveAt = 0;
  page.on("console", (message) => {
    if (!interactiveAt && /automation\.steps:2: wait-seconds$/.test(message.text())) interactiveAt = Date.now();
  });
  const started = Date.now();
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => window.Module && window.Module.siegelineExitCode !== undefined,
                             {timeout: 300000, polling: 100});
  const code = await page.evaluate(() => window.Module.siegelineExitCode);
  await context.close();
  if (code !== 0 || !interactiveAt) throw new Error(`measure: the menu did not open (code ${code})`);
  return {bytes, menuMs: interactiveAt - started};
}

async function battle(browser, url) {
  const page = await browser.newPage();
  await page.emulate(phone);
  await page.goto(url, {waitUntil: "load"});
  await page.waitForFunction(() => window.Module && window.Module.siegelineBench, {timeout: 600000, polling: 500});
  const result = await page.evaluate(() => window.Module.siegelineBench);
  await page.close();
  return result;
}

async function main() {
  const site = await serve(options.site, 0);
  const bench = await serve(options.bench, 0);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "siegeline-measure-"));
  const browser = await puppeteer.launch(
    {executablePath: findChromium(), headless: true, args: chromiumArguments(), userDataDir: profile,
     protocolTimeout: 900000});
  try {
    const url = `http://127.0.0.1:${site.address().port}/`;
    const visit = await firstVisit(browser, url, "en-US");
    const japanese = await firstVisit(browser, url, "ja-JP");
    const frames = await battle(browser, `http://127.0.0.1:${bench.address().port}/bench.html`);
    const rows = [
      ["Bytes transferred on a first visit (gzip)", `${(visit.bytes / 1048576).toFixed(2)} MB`, "≤ 3 MB",
       visit.bytes <= budgetBytes ? "met" : "missed"],
      ["Bytes transferred on a first visit in Japanese (gzip)", `${(japanese.bytes / 1048576).toFixed(2)} MB`,
       "≤ 3 MB", japanese.bytes <= budgetBytes ? "met" : "missed"],
      ["First interactive menu frame after navigation", `${visit.menuMs} ms`, "recorded", ""],
      [`Battle frame CPU, ${frames.soldiers} soldiers (median / 95th percentile)`,
       `${percentile(frames.cpuMs, 0.5).toFixed(1)} / ${percentile(frames.cpuMs, 0.95).toFixed(1)} ms`, "recorded", ""],
      [`Battle frame interval, ${frames.soldiers} soldiers (median)`,
       `${percentile(frames.intervalMs, 0.5).toFixed(1)} ms (${(1000 / percentile(frames.intervalMs, 0.5)).toFixed(0)} fps)`,
       "60 fps not required on the software renderer", ""],
    ];
    const text = ["# Browser build figures", "",
      `Measured by \`scripts/web bench\` on ${new Date().toISOString().slice(0, 10)} in Debian's Chromium, headless, ` +
      "WebGL 2 through the software renderer (SwiftShader), phone emulation 412×915 at DPR 2.625, " +
      `${os.cpus().length} cores (${os.loadavg()[0].toFixed(0)} load).`, "",
      "| Figure | Measured | Goal | |", "|---|---|---|---|", ...rows.map((row) => `| ${row.join(" | ")} |`), ""].join("\n");
    if (options.report) fs.writeFileSync(options.report, text);
    console.log(text);
  } finally {
    await browser.close();
    site.close();
    bench.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error(error.message || error);
  process.exit(1);
});
