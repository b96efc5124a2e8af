// The loopback server hands out only the files inside its folder.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, mkdirSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileFor, serve } from "./serve.mjs";

const base = mkdtempSync(join(tmpdir(), "vexmoor-serve-"));
const root = join(base, "web");
mkdirSync(join(root, "sub"), { recursive: true });
writeFileSync(join(root, "index.html"), "<p>game</p>");
writeFileSync(join(root, "sub", "a.js"), "1");
writeFileSync(join(base, "secret.txt"), "no");
writeFileSync(join(base, "web-other.txt"), "no");

test("paths inside the folder name their files", () => {
  assert.equal(fileFor(root, "/"), join(root, "index.html"));
  assert.equal(fileFor(root, "/sub/a.js?v=2"), join(root, "sub", "a.js"));
  assert.equal(fileFor(root, "/sub/../index.html"), join(root, "index.html"));
});

test("paths that leave the folder or name no file are refused", () => {
  for (const p of ["/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/sub/%2e%2e/%2e%2e/secret.txt",
                   "/../web-other.txt", "/sub", "/missing.js", "/%00index.html", "/%E0%A4%A"]) {
    assert.equal(fileFor(root, p), null, p);
  }
});

test("the server answers on loopback, compressed when asked, and 404s outside", async (t) => {
  const server = await serve(root, 0, { extra: { "/x.json": { body: "{}" } } });
  t.after(() => server.close());
  const { address, port } = server.address();
  assert.equal(address, "127.0.0.1");
  const url = `http://127.0.0.1:${port}`;
  const page = await fetch(`${url}/`);
  assert.equal(page.status, 200);
  assert.equal(page.headers.get("content-encoding"), "gzip");
  assert.equal(await page.text(), "<p>game</p>");
  assert.equal((await fetch(`${url}/x.json`)).status, 200);
  assert.equal((await fetch(`${url}/%2e%2e/secret.txt`)).status, 404);
  assert.equal((await fetch(`${url}/`, { method: "POST" })).status, 405);
});

test("the test's own documents keep their status and headers, or answer in their own way", async (t) => {
  const server = await serve(root, 0, {
    extra: {
      "/moved": { status: 302, headers: { Location: "/x.json" }, body: "" },
      "/own": { handle: (req, res) => res.writeHead(418, { "X-Own": "yes" }).end("teapot") },
    },
  });
  t.after(() => server.close());
  const url = `http://127.0.0.1:${server.address().port}`;
  const moved = await fetch(`${url}/moved`, { redirect: "manual" });
  assert.equal(moved.status, 302);
  assert.equal(moved.headers.get("location"), "/x.json");
  const own = await fetch(`${url}/own?q=1`);
  assert.equal(own.status, 418);
  assert.equal(own.headers.get("x-own"), "yes");
  assert.equal(await own.text(), "teapot");
});

test.after(() => rmSync(base, { recursive: true, force: true }));
