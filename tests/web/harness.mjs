// What every browser test of the page shares: the built page served on 127.0.0.1, Debian's
// Chromium headless with a profile of its own, the program folder of the origin-private file
// system read and written from the page's origin, and waits for the page's states.
import {mkdtempSync, readFileSync, rmSync, existsSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {extname, join, normalize} from "node:path";
import puppeteer from "puppeteer-core";

const kTypes = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png",
};

// Serves the build folder; /blank.html is an empty page of the same origin, from which a test
// prepares the program folder before the program's page is first opened.
export async function serve(folder) {
    const server = createServer((request, response) => {
        const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
        if (path === "/favicon.ico") {  // the blank page's: none
            response.writeHead(204);
            response.end();
            return;
        }
        if (path === "/blank.html") {
            response.writeHead(200, {"content-type": kTypes[".html"]});
            response.end("<!DOCTYPE html><title>blank</title>");
            return;
        }
        const file = normalize(join(folder, path === "/" ? "index.html" : path));
        if (!file.startsWith(folder) || !existsSync(file)) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {"content-type": kTypes[extname(file)] || "application/octet-stream"});
        response.end(readFileSync(file));
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    return {server, origin: `http://127.0.0.1:${server.address().port}`};
}

export async function launch() {
    const profile = mkdtempSync(join(tmpdir(), "revo-chromium-"));
    const args = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
                  "--lang=ja", "--window-size=1280,960"];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const browser = await puppeteer.launch({
        executablePath: process.env.REVO_CHROMIUM || "/usr/bin/chromium",
        headless: true, args, defaultViewport: {width: 1280, height: 960},
        // A busy machine may take long to start a browser: its start is waited for, however
        // long it takes within the test's own time limit.
        timeout: 0, protocolTimeout: 180000,
        // A UTF-8 locale, so the downloads keep their Japanese names.
        env: {...process.env, LANGUAGE: "ja", LANG: "C.UTF-8", LC_ALL: "C.UTF-8"},
    });
    const close = async () => {
        await browser.close().catch(() => {});
        rmSync(profile, {recursive: true, force: true});
    };
    return {browser, close};
}

// A page of the browser that fails the test on an error of the page's script.
export async function newPage(browser) {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        Object.defineProperty(navigator, "language", {get: () => "ja-JP"});
        Object.defineProperty(navigator, "languages", {get: () => ["ja-JP", "ja"]});
    });
    page.on("pageerror", (error) => fail(`the page's script failed: ${error.message}`));
    page.on("console", (message) => {
        if (message.type() === "error") console.log(`page: ${message.text()}`);
    });
    return page;
}

export function fail(text) {
    console.error(`FAIL: ${text}`);
    process.exit(1);
}

// Puts files into the page's program folder (OPFS Revororer, or another folder of OPFS), from a
// page of its origin.
export async function plantFiles(page, origin, planted, folder = "Revororer") {
    await page.goto(`${origin}/blank.html`);
    await page.evaluate(async (entries, folder) => {
        const root = await navigator.storage.getDirectory();
        const dir = await root.getDirectoryHandle(folder, {create: true});
        for (const [name, bytes] of entries) {
            const stream = await (await dir.getFileHandle(name, {create: true})).createWritable();
            await stream.write(Uint8Array.from(bytes));
            await stream.close();
        }
    }, Object.entries(planted).map(([name, buffer]) => [name, [...buffer]]), folder);
}

// The program folder's files: name → bytes.
export async function folderFiles(page) {
    const entries = await page.evaluate(async () => {
        const root = await navigator.storage.getDirectory();
        const dir = await root.getDirectoryHandle("Revororer");
        const out = [];
        for await (const [name, handle] of dir.entries()) {
            if (handle.kind !== "file") continue;
            out.push([name, [...new Uint8Array(await (await handle.getFile()).arrayBuffer())]]);
        }
        return out;
    });
    return new Map(entries.map(([name, bytes]) => [name, Buffer.from(bytes)]));
}

// Waits until the page's state holds (document.body.dataset); never for a time.
export async function waitForState(page, key, value, what) {
    try {
        // Polled on each change of the page's elements: a page behind a document's new tab
        // gets no animation frames.
        await page.waitForFunction((k, v) => document.body.dataset[k] === v,
                                   {timeout: 60000, polling: "mutation"}, key, value);
    } catch (error) {
        fail(`${what}: the page never reached ${key}=${value}`);
    }
}

// Waits until the page has handled every event given to the program.
export async function settled(page, what) {
    await waitForState(page, "idle", "1", what);
}

// Opens the program's page and waits until it has started (or was refused).
export async function openProgram(page, origin) {
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => document.body.dataset.started === "1" ||
                                      document.body.dataset.refused === "1",
                             {timeout: 60000, polling: "mutation"});
}

// The text of the open dialog, once one is open.
export async function dialogText(page, what) {
    try {
        await page.waitForSelector("#dialog[open]", {timeout: 60000});
    } catch (error) {
        fail(`${what}: no dialog`);
    }
    return page.$eval("#dialog .text", (e) => e.textContent);
}

export async function dismissDialog(page, value = "ok") {
    await page.click(`#dialog[open] button[value="${value}"]`);
    await page.waitForFunction(() => !document.querySelector("#dialog").open);
}
