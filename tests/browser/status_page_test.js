// The status page in a real browser: Debian's chromium, headless, driven by puppeteer-core,
// against `rod-run test --serve` on rod-sim. The page must load, its values must move as the
// test goes on, both charts must draw, and a phone-sized screen must show one column.
// Screenshots of a wide and a narrow screen go to SHOTS.
//
// usage: node status_page_test.js ROD_RUN ROD_SIM PROGRAM.prg SHOTS_DIR
"use strict";

const { spawn } = require("child_process");
const fs = require("fs");
const net = require("net");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const [rodRun, rodSim, program, shots] = process.argv.slice(2).map((p) => path.resolve(p));
if (!shots) {
  console.error("usage: node status_page_test.js ROD_RUN ROD_SIM PROGRAM.prg SHOTS_DIR");
  process.exit(2);
}
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

const children = [];
function start(file, args, cwd) {
  const child = spawn(file, args, { cwd, stdio: ["ignore", "pipe", "pipe"] });
  child.output = "";
  child.stdout.on("data", (d) => (child.output += d));
  child.stderr.on("data", (d) => (child.output += d));
  children.push(child);
  return child;
}
function stopAll() {
  for (const c of children) if (c.exitCode === null && c.signalCode === null) c.kill("SIGTERM");
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, probe, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await probe();
    if (value) return value;
    if (Date.now() > end) throw new Error("timed out waiting for " + what);
    await sleep(100);
  }
}
function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
    s.on("error", reject);
  });
}

function check(ok, what) {
  if (!ok) throw new Error("FAILED: " + what);
  console.log("ok: " + what);
}

async function main() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "rod-browser-"));
  fs.mkdirSync(shots, { recursive: true });
  const simPort = await freePort();
  const sim = start(rodSim, ["--bind", "127.0.0.1", "--port", String(simPort), "--object",
    "liion", "--capacity-mah", "200", "--soc", "0.3", "--speed", "1000"], dir);
  await until("rod-sim to listen", () => sim.output.includes("listening"), 10000);
  // The operator chose the analysis chart's quantities in an earlier session (Q left, E right):
  // the settings file keeps them for the test.
  fs.writeFileSync(path.join(dir, "choose.rod"), "check RadioBAnLQ 1\ncheck RadioBAnRE 1\nclose\n");
  const choose = start(rodRun, ["script", "choose.rod"], dir);
  await until("the analysis choice saved", () => choose.exitCode !== null, 20000);
  check(choose.exitCode === 0, "the analysis chart's quantities chosen");
  const run = start(rodRun, ["test", "127.0.0.1:" + simPort, "--program", program, "--results",
    path.join(dir, "cell.txt"), "--object", "Li-ion 200 мАч", "--cycle-file", "--quiet",
    "--cycles", "8", "--timeout", "300", "--serve", "127.0.0.1:0"], dir);
  const url = await until("the page's address", () => {
    const m = run.output.match(/Страница состояния: (http:\/\/\S+)/);
    return m && m[1];
  }, 20000);
  console.log("page: " + url);

  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage"],
  });
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    await page.setViewport({ width: 1280, height: 900 });
    await page.goto(url, { waitUntil: "load" });
    const text = (id) => page.$eval("#" + id, (e) => e.textContent.trim());
    const points = (id) => page.$eval("#" + id, (e) => Number(e.dataset.points || 0));

    await until("the mode", async () => (await text("mode")) !== "?", 20000);
    check((await text("object")) === "Li-ion 200 мАч", "the object's name as typed");
    check(/В/.test(await text("voltage")), "the voltage with its unit: " + (await text("voltage")));

    // The values move as the test goes on (records taken, time since the start).
    const first = { taken: await text("taken"), elapsed: await text("elapsed") };
    await until("the values to change", async () =>
      (await text("taken")) !== first.taken && (await text("elapsed")) !== first.elapsed, 20000);
    check(true, "records taken went from " + first.taken + " to " + (await text("taken")));

    // Both charts draw: points handed to uPlot and pixels of a series on the canvas.
    await until("the live chart's points", async () => (await points("chart")) > 0, 30000);
    // Two closed cycles at least: one point per series is a line of no length.
    await until("the analysis chart's points", async () => (await points("cycles")) >= 4, 240000);
    // Only the plotting area counts: the axes' labels are coloured too.
    const inked = (id) => page.$eval("#" + id, (host) => {
      const c = host.querySelector("canvas"), over = host.querySelector(".u-over");
      const cr = c.getBoundingClientRect(), or = over.getBoundingClientRect();
      const sx = c.width / cr.width, sy = c.height / cr.height;
      const g = c.getContext("2d").getImageData(Math.round((or.left - cr.left) * sx),
        Math.round((or.top - cr.top) * sy), Math.round(or.width * sx),
        Math.round(or.height * sy)).data;
      let coloured = 0;  // neither white nor grey: a series, not the grid or the axes
      for (let k = 0; k < g.length; k += 4) {
        const [r, gr, b, a] = [g[k], g[k + 1], g[k + 2], g[k + 3]];
        if (a > 0 && Math.max(r, gr, b) - Math.min(r, gr, b) > 60) ++coloured;
      }
      return coloured;
    });
    await sleep(1500);  // the next update redraws with the points of both series
    const live = await inked("chart"), cycles = await inked("cycles");
    check(live > 50, "the live chart draws its series (" + live + " coloured pixels)");
    check(cycles > 10, "the analysis chart draws its series (" + cycles + " coloured pixels)");
    await page.screenshot({ path: path.join(shots, "status-page-wide.png"), fullPage: true });

    // A phone: one column, the charts below the cards and as wide as them.
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true });
    await sleep(1500);
    const box = (sel) => page.$eval(sel, (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width };
    });
    const cards = await box("main > .cards"), charts = await box("main > .charts");
    check(Math.abs(cards.left - charts.left) < 1 && charts.top >= cards.top + 100,
      "one column on 390 px: the charts below the cards");
    check(charts.width <= 390 && cards.width <= 390, "nothing wider than the screen");
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth);
    check(overflow <= 390, "no sideways scrolling (" + overflow + " px)");
    await page.screenshot({ path: path.join(shots, "status-page-narrow.png"), fullPage: true });
    check(errors.length === 0, "no script errors on the page " + errors.join("; "));
  } finally {
    await browser.close();
    stopAll();
  }
  await until("rod-run and rod-sim to stop",
    () => children.every((c) => c.exitCode !== null || c.signalCode !== null), 10000);
  fs.rmSync(dir, { recursive: true, force: true });
}

main().then(
  () => process.exit(0),
  (e) => {
    console.error(String(e.stack || e));
    for (const c of children) console.error("--- " + c.spawnfile + " said:\n" + c.output);
    stopAll();
    process.exit(1);
  },
);
