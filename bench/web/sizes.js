#!/usr/bin/env node
// The sizes of the page's files as a browser downloads them: raw, gzip (level 9) and brotli
// (quality 11, the text mode for all but .wasm and images), in bytes and KiB. The files are
// those the build folder itself holds for the site: the program's .wasm and .js first, then the
// page, its manifest, its service worker and its pictures.
//   node bench/web/sizes.js [BUILD_DIR]        (build-web unless told; scripts/web builds it)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const root = path.resolve(__dirname, "..", "..");
const dir = path.resolve(process.argv[2] || path.join(root, "build-web"));
const first = ["revororer.wasm", "revororer.js"];
const rank = (name) => (first.includes(name) ? first.indexOf(name) : first.length);
const siteFile = /\.(wasm|js|html|css|webmanifest|json|svg|png)$/;
const files = fs.existsSync(dir)
    ? fs
          .readdirSync(dir, { withFileTypes: true })
          .filter((e) => e.isFile() && siteFile.test(e.name) && e.name !== "compile_commands.json")
          .map((e) => e.name)
          .sort((a, b) => rank(a) - rank(b) || a.localeCompare(b))
    : [];
for (const name of first) if (!files.includes(name)) files.push(name);

function gzip(bytes) {
    return zlib.gzipSync(bytes, { level: 9 }).length;
}
function brotli(bytes, text) {
    return zlib.brotliCompressSync(bytes, {
        params: {
            [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
            [zlib.constants.BROTLI_PARAM_MODE]: text
                ? zlib.constants.BROTLI_MODE_TEXT
                : zlib.constants.BROTLI_MODE_GENERIC,
            [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
        },
    }).length;
}
function kib(n) {
    return (n / 1024).toFixed(1);
}

const rows = [];
let missing = false;
for (const name of files) {
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) {
        console.error(`bench/web/sizes.js: ${file} is missing (scripts/web builds it)`);
        missing = true;
        continue;
    }
    const bytes = fs.readFileSync(file);
    rows.push({ name, raw: bytes.length, gzip: gzip(bytes), brotli: brotli(bytes, !/\.(wasm|png)$/.test(name)) });
}
if (rows.length) {
    const total = { name: "together", raw: 0, gzip: 0, brotli: 0 };
    for (const r of rows) for (const k of ["raw", "gzip", "brotli"]) total[k] += r[k];
    rows.push(total);
    const line = (cells) => cells.map((c, i) => (i ? String(c).padStart(18) : String(c).padEnd(16))).join("");
    console.log(line(["file", "raw", "gzip -9", "brotli q11"]));
    for (const r of rows) {
        console.log(line([r.name, ...["raw", "gzip", "brotli"].map((k) => `${r[k]} (${kib(r[k])} KiB)`)]));
    }
}
process.exit(missing ? 1 : 0);
