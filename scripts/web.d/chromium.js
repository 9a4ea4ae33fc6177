// Finds Debian's Chromium on PATH and the flags the browser test and the
// benchmark start it with: WebGL 2 through the software renderer, sound
// without a gesture, and no sandbox only when running as root (it refuses to).
"use strict";
const fs = require("fs");
const path = require("path");

function findChromium() {
  for (const directory of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(directory, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch (error) {
        // not in this folder
      }
    }
  }
  throw new Error("no chromium on PATH (scripts/deps.sh web installs Debian's)");
}

function chromiumArguments() {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

module.exports = {findChromium, chromiumArguments};
