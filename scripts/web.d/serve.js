// A static file server for build/web/ on 127.0.0.1 only: node serve.js ROOT PORT.
// It answers GET and HEAD with the file's type (WebAssembly needs its own) and
// never serves anything outside ROOT, gzip-compressed when the browser takes
// it, as a static host would. The browser test and the benchmark use it as a
// module, with extra files served from memory.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".json": "application/json", ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

function answer(root, extra, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405).end();
    return;
  }
  let name;
  try {
    name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  } catch (error) {
    response.writeHead(400).end();
    return;
  }
  if (name.endsWith("/")) name += "index.html";
  const type = types[path.extname(name)] || "application/octet-stream";
  if (Object.prototype.hasOwnProperty.call(extra, name)) {
    response.writeHead(200, {"Content-Type": type, "Cache-Control": "no-cache"});
    response.end(request.method === "HEAD" ? undefined : extra[name]);
    return;
  }
  const file = path.resolve(root, "." + name);
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.stat(file, (error, stat) => {
    if (error || !stat.isFile()) {
      response.writeHead(404, {"Content-Type": "text/plain"}).end("not found");
      return;
    }
    const headers = {"Content-Type": type, "Cache-Control": "no-cache", "Vary": "Accept-Encoding"};
    const gzip = /\bgzip\b/.test(request.headers["accept-encoding"] || "");
    if (gzip) {
      headers["Content-Encoding"] = "gzip";
    } else {
      headers["Content-Length"] = stat.size;
    }
    response.writeHead(200, headers);
    if (request.method === "HEAD") {
      response.end();
      return;
    }
    const stream = fs.createReadStream(file);
    (gzip ? stream.pipe(zlib.createGzip({level: 9})) : stream).pipe(response);
  });
}

// Resolves with the listening server; `extra` maps a path ("/local-settings.json") to its text.
function serve(rootDir, port, extra = {}) {
  const root = path.resolve(rootDir);
  const server = http.createServer((request, response) => answer(root, extra, request, response));
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const root = process.argv[2] || ".";
  serve(root, Number(process.argv[3] || 8765)).then((server) => {
    console.log(`serving ${path.resolve(root)} on http://127.0.0.1:${server.address().port}/`);
  }, (error) => {
    console.error(`web: cannot serve on port ${process.argv[3]}: ${error.message}`);
    process.exit(1);
  });
}
