// Serves the browser build's folder on 127.0.0.1 only, for playing and for the page's test.
//   node serve.mjs FOLDER [PORT]      PORT 0 (the default) takes any free port
// Prints "http://127.0.0.1:PORT/" on its first line once it listens. Only files inside the
// folder are served; anything else is a 404.
import { createServer } from "node:http";
import { createReadStream, statSync } from "node:fs";
import { extname, join, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { readFileSync } from "node:fs";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
};

// The folder's file for a request path, or null when the path leaves the folder or names
// no regular file.
export function fileFor(root, urlPath) {
  let path;
  try {
    path = decodeURIComponent(new URL(urlPath, "http://127.0.0.1").pathname);
  } catch {
    return null;
  }
  if (path.includes("\0")) return null;
  if (path.endsWith("/")) path += "index.html";
  const full = resolve(join(root, path));
  if (full !== root && !full.startsWith(root + sep)) return null;
  try {
    return statSync(full).isFile() ? full : null;
  } catch {
    return null;
  }
}

// extra: further documents by exact path, { "/tuning.json": { status, type, headers, body } },
// or { "/slow.json": { handle(req, res) } } to answer in a way of its own (the test's).
export function serve(folder, port = 0, { gzip = true, extra = {} } = {}) {
  const root = resolve(folder);
  const packed = new Map(); // compressed copies, made once per file and size
  const server = createServer((req, res) => {
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const path = String(req.url || "/").split("?")[0];
    if (Object.prototype.hasOwnProperty.call(extra, path)) {
      const doc = extra[path];
      if (typeof doc.handle === "function") {
        doc.handle(req, res);
        return;
      }
      res.writeHead(doc.status || 200, { "Content-Type": doc.type || "application/json", "Cache-Control": "no-store", ...doc.headers });
      res.end(req.method === "HEAD" ? undefined : doc.body);
      return;
    }
    const file = fileFor(root, req.url || "/");
    if (!file) {
      res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    const headers = {
      "Content-Type": TYPES[extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    };
    const accepts = /\bgzip\b/.test(String(req.headers["accept-encoding"] || ""));
    if (gzip && accepts) {
      const size = statSync(file).size;
      let body = packed.get(file);
      if (!body || body.size !== size) {
        body = { size, bytes: gzipSync(readFileSync(file), { level: 9 }) };
        packed.set(file, body);
      }
      headers["Content-Encoding"] = "gzip";
      headers["Content-Length"] = body.bytes.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : body.bytes);
      return;
    }
    headers["Content-Length"] = statSync(file).size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") res.end();
    else createReadStream(file).pipe(res);
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, portText = "0"] = process.argv.slice(2);
  const port = Number(portText);
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node serve.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(folder, port);
  console.log(`http://127.0.0.1:${server.address().port}/`);
  const stop = () => server.close(() => process.exit(0));
  process.on("SIGINT", stop);
  process.on("SIGTERM", stop);
}
