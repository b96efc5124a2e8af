// The browser build's end-to-end test: serves build/web on loopback, opens it in headless
// Chromium as a phone (390x844 CSS pixels, touch, device scale 3), follows the first-run
// tutorial with real taps on the canvas where its hand points, checks the screenshots show
// the game, reloads the page and finds the progress kept. Prints the figures it measured.
//   node play-test.mjs FOLDER        (scripts/web test builds and calls it)
// VEXMOOR_CHROMIUM names the browser (default: chromium on PATH); VEXMOOR_WEB_SHOTS keeps
// the screenshots in that folder.
import { mkdtempSync, mkdirSync, rmSync, statSync, writeFileSync, readdirSync, readFileSync } from "node:fs";
import { execFileSync } from "node:child_process";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { gzipSync } from "node:zlib";
import puppeteer from "puppeteer-core";
import { serve } from "./serve.mjs";

const folder = resolve(process.argv[2] || "build/web");
const shots = process.env.VEXMOOR_WEB_SHOTS ? resolve(process.env.VEXMOOR_WEB_SHOTS) : null;
if (shots) mkdirSync(shots, { recursive: true });

let failures = 0;
let passes = 0;
function check(ok, what, detail = "") {
  if (ok) passes++;
  else failures++;
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
  return ok;
}
function fatal(what) {
  check(false, what);
  throw new Error(what);
}

function findChromium() {
  if (process.env.VEXMOOR_CHROMIUM) return process.env.VEXMOOR_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", 'command -v "$0"', name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("no Chromium found on PATH (install the chromium package or set VEXMOOR_CHROMIUM)");
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Asks the page: runs fn(arg) in it and returns the result. Unlike puppeteer's evaluate,
// this is no user gesture, so the test's questions never unlock what only a touch may (the
// sound): only the test's taps are gestures.
const sessions = new WeakMap();
async function ask(page, fn, arg) {
  let cdp = sessions.get(page);
  if (!cdp) {
    cdp = await page.createCDPSession();
    sessions.set(page, cdp);
  }
  const answer = await cdp.send("Runtime.evaluate", {
    expression: `(${fn})(${arg === undefined ? "" : JSON.stringify(arg)})`,
    returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (answer.exceptionDetails)
    throw new Error(`the page threw: ${answer.exceptionDetails.exception?.description || answer.exceptionDetails.text}`);
  return answer.result.value;
}

// Polls fn in the page until it returns something truthy; null after timeoutMs.
async function waitFor(page, fn, arg, timeoutMs, everyMs = 100) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const v = await ask(page, fn, arg).catch(() => null);
    if (v) return v;
    await sleep(everyMs);
  }
  return null;
}

// Where a named button shows now, in the page's CSS pixels, and whether a tap would press it.
async function locate(page, name) {
  return ask(page, (name) => {
    if (!window.Module || !Module.ccall || !Module.vexmoorFrames) return null;
    const found = JSON.parse(Module.ccall("vexmoor_web_locate", "string", ["string"], [name]));
    if (!found.found) return found;
    const r = Module.canvas.getBoundingClientRect();
    found.cssX = r.left + (found.x * r.width) / Module.canvas.width;
    found.cssY = r.top + (found.y * r.height) / Module.canvas.height;
    return found;
  }, name);
}

// Waits until the button can be pressed, then taps its centre with a finger.
async function tap(page, name, timeoutMs = 15000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < end) {
    last = await locate(page, name);
    if (last && last.ready) {
      await page.touchscreen.tap(last.cssX, last.cssY);
      return check(true, `tapped ${name}`, `at ${Math.round(last.cssX)},${Math.round(last.cssY)} CSS px`);
    }
    await sleep(100);
  }
  fatal(`${name} never became tappable (${last ? last.why || "not found" : "the game did not answer"})`);
}

async function prefs(page) {
  return ask(page, () => JSON.parse(Module.ccall("vexmoor_web_prefs", "string", [], [])));
}

// Colour statistics of a screenshot, read back by the page's own image decoder: how many
// distinct colours (at 4 bits a channel), the share of near-black pixels, and the mean.
async function picture(page, png) {
  return ask(page, async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let dark = 0, green = 0, sum = 0;
    const n = d.length / 4;
    for (let i = 0; i < d.length; i += 4) {
      const r = d[i], gg = d[i + 1], b = d[i + 2];
      colours.add(((r >> 4) << 8) | ((gg >> 4) << 4) | (b >> 4));
      if (r + gg + b < 30) dark++;
      if (gg > r + 20 && gg > b + 20) green++;
      sum += r + gg + b;
    }
    return { width: c.width, height: c.height, colours: colours.size, dark: dark / n, green: green / n, mean: sum / n / 3 };
  }, png.toString("base64"));
}

async function shot(page, name) {
  const png = await page.screenshot({ type: "png" });
  if (shots) writeFileSync(join(shots, name + ".png"), png);
  return png;
}

// A screenshot that shows the game: the canvas is up, many colours, little black, grass.
function isGame(stats, label) {
  check(stats.width === 390 * 3 && stats.height === 844 * 3, `${label}: phone-sized screenshot`, `${stats.width}x${stats.height}`);
  check(stats.colours > 400, `${label}: the picture has the game's many colours`, `${stats.colours}`);
  check(stats.dark < 0.35, `${label}: not a blank or black page`, `${(stats.dark * 100).toFixed(1)}% near-black`);
  check(stats.green > 0.2, `${label}: the battlefield's grass shows`, `${(stats.green * 100).toFixed(1)}% green`);
}

function downloadFigures() {
  let raw = 0, packed = 0;
  const parts = [];
  for (const name of readdirSync(folder)) {
    if (!/\.(html|js|wasm|data)$/.test(name)) continue;
    const bytes = readFileSync(join(folder, name));
    const z = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += z;
    parts.push(`${name} ${(bytes.length / 1048576).toFixed(2)} MB (${(z / 1048576).toFixed(2)} gzip)`);
  }
  console.log(`figure download: ${(raw / 1048576).toFixed(2)} MB, ${(packed / 1048576).toFixed(2)} MB gzip-compressed: ${parts.join(", ")}`);
}

// A new tab as a phone (390x844 CSS pixels, touch, device scale 3) with the game's settings
// overlay, opened at url; its errors and warnings go to `errors`, all its console lines to
// `lines` when given.
async function openGame(browser, url, settings, errors, lines = null) {
  const page = await browser.newPage();
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => {
    if (lines) lines.push(m.text());
    if (m.type() === "error" || m.type() === "warning") errors.push(m.text());
  });
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    userAgent:
      "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36",
  });
  await page.evaluateOnNewDocument((text) => {
    window.vexmoorSettings = text;
  }, JSON.stringify(settings));
  await page.goto(url, { waitUntil: "load" });
  return page;
}

// What the misbehaving servers saw, by name: bytes sent, whether the browser hung up, and
// whether a redirect's target was ever asked for.
const seen = {};
const timePath = "/api/timezone/Europe/London";

// Servers that break the fetch rules, each under /bad/NAME for the remote tuning and
// /bad/NAME-time/api/timezone/Europe/London for the trusted time: "big" sends an endless
// answer (well past both caps), "hang" starts its answer and never finishes it, "moved"
// answers 302 to a good document elsewhere.
function badServers() {
  const out = {};
  const goodTuning = JSON.stringify({ GameData: JSON.stringify({ barrierMaxHealth: 99 }) });
  const goodTime = JSON.stringify({ utc_datetime: "2031-01-01T00:00:00Z" });
  for (const [suffix, target, good] of [["", "/bad/target.json", goodTuning], ["-time" + timePath, "/bad/target-time.json", goodTime]]) {
    out["/bad/big" + suffix] = {
      handle(req, res) {
        const record = (seen["big" + suffix] = { sent: 0, closed: false });
        res.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" });
        const chunk = Buffer.alloc(64 << 10, 0x20);
        res.on("close", () => (record.closed = true));
        const pour = () => {
          // Stops by itself only far past any cap, in case the browser never hangs up.
          while (!record.closed && record.sent < (256 << 20)) {
            record.sent += chunk.length;
            if (!res.write(chunk)) return res.once("drain", pour);
          }
          res.end();
        };
        res.write("{\"GameData\": \"");
        pour();
      },
    };
    out["/bad/hang" + suffix] = {
      handle(req, res) {
        const record = (seen["hang" + suffix] = { closed: false, at: Date.now() });
        res.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" });
        res.write("{\"Game");
        res.on("close", () => {
          record.closed = true;
          record.after = Date.now() - record.at;
        });
      },
    };
    out["/bad/moved" + suffix] = { status: 302, headers: { Location: target }, body: "" };
    out[target] = {
      handle(req, res) {
        seen["followed" + suffix] = true;
        res.writeHead(200, { "Content-Type": "application/json", "Cache-Control": "no-store" }).end(good);
      },
    };
  }
  return out;
}

async function main() {
  for (const f of ["index.html", "vexmoor.js", "vexmoor.wasm", "vexmoor.data"])
    if (!statSync(join(folder, f), { throwIfNoEntry: false })) fatal(`${f} is missing from ${folder}`);
  downloadFigures();

  // The remote tuning the game fetches through the browser: the barriers' health changed.
  const tuned = { towerUpgradeMultiplier: 1.35, enemyHealthMultiplier: 1.07, barrierMaxHealth: 77, extraGiftLevelPeriod: 5 };
  const server = await serve(folder, 0, {
    extra: {
      "/test-tuning.json": { body: JSON.stringify({ GameData: JSON.stringify(tuned) }) },
      // The trusted time of day for the store's free packages, from this machine.
      "/api/timezone/Europe/London": { body: JSON.stringify({ utc_datetime: new Date().toISOString() }) },
      ...badServers(),
    },
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), "vexmoor-web-test-"));
  const args = [
    "--headless=new", "--no-first-run", "--disable-background-networking", "--disable-component-update",
    "--disable-sync", "--disable-quic", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--autoplay-policy=document-user-activation-required", "--mute-audio",
  ];
  // Chromium refuses to start as root with its sandbox; ordinary users keep it.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: findChromium(), userDataDir: profile, args });
  try {
    const errors = [];
    const settings = { remoteConfigUrl: `${url}test-tuning.json`, timeServiceHost: url.replace(/\/$/, "") };
    const started = Date.now();
    let page = await openGame(browser, url, settings, errors);
    const first = await waitFor(page, () => window.vexmoorFirstFrameMs || 0, null, 60000, 20);
    if (!first) fatal("the game drew no first frame within 60 s");
    console.log(`figure first frame: ${Math.round(first)} ms after navigation start (${Date.now() - started} ms wall)`);

    const layout = await ask(page, () => ({
      w: Module.canvas.width, h: Module.canvas.height, css: Module.canvas.getBoundingClientRect().toJSON(),
      screenW: Module.vexmoorScreenWidth, screenH: Module.vexmoorScreenHeight,
      scrollable: document.documentElement.scrollHeight > innerHeight || document.documentElement.scrollWidth > innerWidth,
      touchAction: getComputedStyle(document.body).touchAction,
    }));
    check(layout.w * 1920 === layout.h * 887 || Math.abs(layout.w / layout.h - 390 / 844) < 0.01,
      "the canvas takes the phone's portrait shape", `${layout.w}x${layout.h} drawn in ${Math.round(layout.css.width)}x${Math.round(layout.css.height)} CSS px`);
    // The game draws at the device's pixel density (within 1080x1920), not at the canvas's
    // on-screen size in CSS pixels, a third of that on this phone.
    check(layout.w === layout.screenW && layout.h === layout.screenH && layout.h === 1920,
      "the canvas has the device's pixels", `${layout.w}x${layout.h}, the page chose ${layout.screenW}x${layout.screenH}`);
    check(!layout.scrollable && layout.touchAction === "none", "the page neither scrolls nor pans", layout.touchAction);

    // The tuning came through the browser's fetch, was taken and kept in the data folder.
    const keptTuning = await waitFor(page, () => {
      try {
        return new TextDecoder().decode(Module.FS.readFile("/vexmoor-data/remote-config.json"));
      } catch (e) {
        return null;
      }
    }, null, 20000);
    let keptGameData = null;
    try {
      keptGameData = JSON.parse(JSON.parse(keptTuning).GameData);
    } catch {}
    check(keptGameData && keptGameData.barrierMaxHealth === 77, "the remote tuning arrives through the browser's fetch", keptTuning || "nothing kept");

    // The first-run tutorial: its hand shows after the opening talk, then points at the
    // first placement, the crossbow's buy button, its unlock, the placement and buy again.
    if (!(await waitFor(page, () => JSON.parse(Module.ccall("vexmoor_web_locate", "string", ["string"], ["GuideHand"])).found, null, 60000)))
      fatal("the tutorial's hand never showed");
    check(true, "the tutorial's hand shows");
    isGame(await picture(page, await shot(page, "1-tutorial")), "tutorial");
    const before = await prefs(page);
    check(before.FirstTutorialCompleted === undefined || before.FirstTutorialCompleted === 0, "a fresh profile starts in the tutorial");

    const audioState = () => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    const soundBefore = await ask(page, audioState);
    // Chromium here requires a gesture before sound plays: until the first touch the game's
    // audio waits, suspended.
    check(soundBefore === "suspended", "the sound waits for the first touch", soundBefore);
    let firstTap = true;
    for (const [name, pause] of [["TowerPlacement0", 2500], ["BuyButton0", 2500], ["UpgradeTower0", 3000], ["TowerPlacement0", 4500], ["BuyButton0", 2500]]) {
      await sleep(pause);
      await tap(page, name);
      if (firstTap) {
        firstTap = false;
        const soundAfter = await waitFor(page, () => (Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running" ? "running" : null), null, 5000);
        check(soundAfter === "running", "the sound runs after the first touch", `${soundBefore} -> ${soundAfter || "not running"}`);
      }
    }
    const done = await waitFor(page, () => JSON.parse(Module.ccall("vexmoor_web_prefs", "string", [], [])).FirstTutorialCompleted === 1, null, 20000);
    check(Boolean(done), "the tutorial is recorded as completed");

    // Mid-wave (the first wave's enemies walk by then): the game's own work in each frame,
    // and the time from one frame to the next, in Chromium's software rendering.
    await sleep(12000);
    const timing = await ask(page, () => ({ work: Module.vexmoorFrameMs.slice(-300), gaps: Module.vexmoorFrameGapMs.slice(-300) }));
    const quantile = (list, q) => {
      const sorted = [...list].sort((a, b) => a - b);
      return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
    };
    console.log(`figure frame mid-wave: game work median ${quantile(timing.work, 0.5).toFixed(2)} ms, 95th ${quantile(timing.work, 0.95).toFixed(2)} ms; ` +
      `frame to frame median ${quantile(timing.gaps, 0.5).toFixed(1)} ms, 95th ${quantile(timing.gaps, 0.95).toFixed(1)} ms over ${timing.work.length} frames`);
    const memory = await ask(page, () => ({ heap: Module.HEAP8 ? Module.HEAP8.length : 0, js: performance.memory ? performance.memory.usedJSHeapSize : 0 }));
    const metrics = await page.metrics();
    console.log(`figure memory: wasm heap ${(memory.heap / 1048576).toFixed(1)} MB, JS heap ${(metrics.JSHeapUsedSize / 1048576).toFixed(1)} MB`);
    isGame(await picture(page, await shot(page, "2-first-tower")), "first tower");

    // The tab hidden is the game's pause: its saves are written and their copy to the
    // browser's storage starts in that moment, without waiting for a frame; what reaches the
    // storage is what the pause wrote. Shown again, the game runs on.
    const hidden = await ask(page, async () => {
      const dir = "/vexmoor-data";
      const stamps = () => {
        const out = {};
        for (const name of Module.FS.readdir(dir)) {
          if (name === "." || name === "..") continue;
          out[name] = Module.FS.stat(dir + "/" + name).mtime.getTime();
        }
        return out;
      };
      const state = () => JSON.parse(Module.ccall("vexmoor_web_state", "string", [], []));
      const wait = (ms) => new Promise((r) => setTimeout(r, ms));
      while (!Module.vexmoorSaved()) await wait(20);
      const before = stamps();
      const pausedBefore = state().paused;
      await wait(5);
      Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
      document.dispatchEvent(new Event("visibilitychange"));
      const copying = !Module.vexmoorSaved();
      const after = stamps();
      const pausedHidden = state().paused;
      const written = Object.keys(after).filter((n) => n.endsWith(".json") && after[n] !== before[n]);
      // The browser's storage as the page's file system keeps it there (one IndexedDB
      // database named after the folder), compared with the files the pause wrote.
      const end = performance.now() + 10000;
      while (!Module.vexmoorSaved() && performance.now() < end) await wait(20);
      const db = await new Promise((ok, no) => {
        const r = indexedDB.open(dir);
        r.onsuccess = () => ok(r.result);
        r.onerror = () => no(r.error);
      });
      const stored = {};
      await new Promise((ok, no) => {
        const cursor = db.transaction(["FILE_DATA"], "readonly").objectStore("FILE_DATA").openCursor();
        cursor.onsuccess = (e) => {
          const c = e.target.result;
          if (!c) return ok();
          if (c.value && c.value.contents) stored[c.key] = new TextDecoder().decode(c.value.contents);
          c.continue();
        };
        cursor.onerror = () => no(cursor.error);
      });
      db.close();
      const same = written.filter((n) => stored[dir + "/" + n] === new TextDecoder().decode(Module.FS.readFile(dir + "/" + n)));
      delete document.hidden;
      document.dispatchEvent(new Event("visibilitychange"));
      return { written, copying, pausedBefore, pausedHidden, pausedShown: state().paused, same };
    });
    check(!hidden.pausedBefore && hidden.pausedHidden && !hidden.pausedShown, "hiding the tab pauses the game and showing it resumes",
      `paused ${hidden.pausedBefore} -> ${hidden.pausedHidden} -> ${hidden.pausedShown}`);
    check(hidden.written.length > 0, "hiding the tab saves the game's records", hidden.written.join(", "));
    check(hidden.copying, "hiding the tab starts the copy to the browser's storage at once");
    check(hidden.written.length > 0 && hidden.same.length === hidden.written.length,
      "the records the pause wrote are in the browser's storage as written", `${hidden.same.length} of ${hidden.written.length}`);

    // Coins picked up on the battlefield are stored a moment later; the tab closed in that
    // moment, with no wait, still keeps them.
    const coinsBefore = (await prefs(page)).CoinCount;
    const earned = await ask(page, async (base) => {
      const end = performance.now() + 45000;
      while (performance.now() < end) {
        const coins = JSON.parse(Module.ccall("vexmoor_web_prefs", "string", [], [])).CoinCount;
        if (coins > base) return { coins, at: performance.now() };
        await new Promise((r) => requestAnimationFrame(r));
      }
      return null;
    }, coinsBefore);
    if (!earned) fatal("no coin was picked up on the battlefield within 45 s");
    await page.close();
    page = await openGame(browser, url, settings, errors);
    if (!(await waitFor(page, () => window.vexmoorFirstFrameMs || 0, null, 60000, 20))) fatal("no first frame after the tab was reopened");
    const reopened = await prefs(page);
    check(reopened.CoinCount >= earned.coins, "coins earned just before the tab closed are there after reopening it",
      `${coinsBefore} -> ${earned.coins} when it closed, ${reopened.CoinCount} after`);
    check(reopened.FirstTutorialCompleted === 1, "after reopening the tab the tutorial stays completed");

    // Everything saved so far has reached the browser's storage before the reload.
    if (!(await waitFor(page, () => Module.vexmoorSaved() && Module.vexmoorCopies > 0, null, 10000)))
      fatal("the saves never reached the browser's storage");
    const kept = await prefs(page);
    check(kept.FirstTutorialCompleted === 1 && Number.isInteger(kept.CoinCount), "the progress is stored", JSON.stringify(kept));

    await page.reload({ waitUntil: "load" });
    if (!(await waitFor(page, () => window.vexmoorFirstFrameMs || 0, null, 60000, 20))) fatal("no first frame after the reload");
    const again = await prefs(page);
    check(again.FirstTutorialCompleted === 1, "after a reload the tutorial stays completed", JSON.stringify(again));
    check(again.CoinCount === kept.CoinCount, "after a reload the coins are kept", `${kept.CoinCount} -> ${again.CoinCount}`);
    await sleep(8000);
    const hand = await locate(page, "GuideHand");
    check(!hand || !hand.found || !hand.ready, "after a reload the tutorial does not start again");
    isGame(await picture(page, await shot(page, "3-after-reload")), "after reload");

    // A browser without WebAssembly gets a clear message instead of a stuck page.
    const bare = await browser.newPage();
    await bare.evaluateOnNewDocument(() => {
      delete window.WebAssembly;
    });
    await bare.goto(url, { waitUntil: "load" });
    const said = await bare.evaluate(() => ({
      text: document.getElementById("message").textContent,
      shown: getComputedStyle(document.getElementById("message")).display !== "none",
      loading: getComputedStyle(document.getElementById("loading")).display !== "none",
    }));
    check(said.shown && /WebAssembly/.test(said.text) && !said.loading, "without WebAssembly the page says so", said.text);
    if (shots) await bare.screenshot({ path: join(shots, "4-no-webassembly.png") });
    await bare.close();

    // The fetch rules in the browser, as on the desktop: the body capped, one total timeout,
    // no redirect followed, and one clear line in the log for each. Each tab points the
    // remote tuning and the trusted time at two of the misbehaving servers.
    const origin = url.replace(/\/$/, "");
    const tuningLine = /Remote tuning: the fetch failed: (.*)$/;
    const timeLine = /Trusted time: the request failed: (.*)$/;
    const expect = {
      big: { text: /^the response is larger than (1048576|65536) bytes$/, what: "an endless answer is cut off at the cap" },
      hang: { text: /^no complete answer within 8000 ms$/, what: "an answer that never finishes times out" },
      moved: { text: /^the server answered with a redirect, which is not followed$/, what: "a redirect is not followed" },
    };
    for (const [tuningCase, timeCase] of [["big", "hang"], ["hang", "moved"], ["moved", "big"]]) {
      const tab = await openGame(browser, url, {
        remoteConfigUrl: `${origin}/bad/${tuningCase}`, timeServiceHost: `${origin}/bad/${timeCase}-time`,
      }, []);
      // The game's own log of this run (the data folder's log keeps the earlier runs above it).
      let lines = [];
      const readLog = () => ask(tab, () => {
        try {
          const all = new TextDecoder().decode(Module.FS.readFile("/vexmoor-data/vexmoor.log")).split("\n");
          let start = 0;
          all.forEach((l, i) => {
            if (/^--- vexmoor /.test(l)) start = i;
          });
          return all.slice(start);
        } catch (e) {
          return [];
        }
      });
      const end = Date.now() + 30000;
      const said = (re) => lines.map((l) => re.exec(l)).filter(Boolean).map((m) => m[1]);
      while (Date.now() < end && (said(tuningLine).length === 0 || said(timeLine).length === 0)) {
        await sleep(200);
        lines = await readLog();
      }
      await sleep(300);
      lines = await readLog();
      const tuningSaid = said(tuningLine), timeSaid = said(timeLine);
      const asks = lines.filter((l) => /TimeChecker: asking /.test(l)).length;
      check(tuningSaid.length === 1 && expect[tuningCase].text.test(tuningSaid[0]),
        `remote tuning: ${expect[tuningCase].what}, in one line`, tuningSaid.join(" | ") || "no line");
      check(timeSaid.length >= 1 && timeSaid.length <= asks && timeSaid.every((t) => expect[timeCase].text.test(t)),
        `trusted time: ${expect[timeCase].what}, one line a request`, `${timeSaid.join(" | ") || "no line"} (${asks} asked)`);
      const keptNow = await ask(tab, () => {
        try {
          return JSON.parse(JSON.parse(new TextDecoder().decode(Module.FS.readFile("/vexmoor-data/remote-config.json"))).GameData);
        } catch (e) {
          return null;
        }
      });
      check(keptNow && keptNow.barrierMaxHealth === 77, `remote tuning: nothing is taken from the ${tuningCase} server`, JSON.stringify(keptNow));
      await tab.close();
    }
    for (const suffix of ["", "-time" + timePath]) {
      const big = seen["big" + suffix];
      check(big && big.closed && big.sent < (32 << 20), `the browser hung up on the endless answer (${suffix ? "time" : "tuning"})`,
        big ? `${(big.sent / 1048576).toFixed(1)} MB sent` : "never asked");
      const hang = seen["hang" + suffix];
      check(hang && hang.closed, `the browser gave up on the answer that never finished (${suffix ? "time" : "tuning"})`,
        hang ? `after ${hang.after} ms` : "never asked");
      check(!seen["followed" + suffix], `the redirect's target was never asked for (${suffix ? "time" : "tuning"})`);
    }

    const serious = errors.filter((e) => !/favicon|AudioContext was not allowed|The AudioContext/.test(e));
    check(serious.length === 0, "no errors in the page's console", serious.slice(0, 5).join(" | "));
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (e) {
  if (!/never|missing|no first frame/.test(String(e.message))) check(false, "the test ran to its end", String(e.stack || e));
}
console.log(`web: ${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
