#!/usr/bin/env node
// The page's times in Debian's headless Chromium, each the median of RUNS fresh starts (a new
// profile each, so nothing is cached): the start screen's first frame on the screen after the
// page's navigation began, and a click on htm文書出力 for record 1 to its wheel on the screen
// (the first animation frame after the program asked to show it). Uses the page's tests'
// puppeteer-core, which `ctest --test-dir build-web -R web_npm` installs.
//   node bench/web/page_times.mjs [BUILD_DIR] [RUNS]    (build-web and 5 unless told)
import {dirname, join, resolve} from "node:path";
import {fileURLToPath, pathToFileURL} from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");
const build = resolve(process.argv[2] || join(root, "build-web"));
const runs = Number(process.argv[3] || 5);
const harness = await import(pathToFileURL(join(build, "tests", "web", "harness.mjs")));

const {server, origin} = await harness.serve(build);
const startScreen = [], clickToWheel = [];
for (let i = 0; i < runs; ++i) {
    const {browser, close} = await harness.launch();
    const page = await harness.newPage(browser);
    await harness.openProgram(page, origin);
    await page.waitForFunction(() => Revo.page.times.startScreen > 0, {polling: "raf"});
    startScreen.push(await page.evaluate(() => Revo.page.times.startScreen));
    await harness.settled(page, "the start");
    await page.click("#recordButton1");
    await harness.settled(page, "record 1");
    await page.evaluate(() => {
        Revo.page.times.shown = 0;
        document.getElementById("reportButton").addEventListener("click", (event) => {
            Revo.page.times.clicked = event.timeStamp;
        }, {once: true});
    });
    await page.click("#reportButton");
    await page.waitForFunction(() => Revo.page.times.shown > 0, {polling: 50});
    clickToWheel.push(await page.evaluate(() => Revo.page.times.shown - Revo.page.times.clicked));
    await close();
}
server.close();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
console.log(`start screen's first frame after navigation: ${median(startScreen).toFixed(0)} ms ` +
            `(median of ${runs}: ${startScreen.map((v) => v.toFixed(0)).join(", ")})`);
console.log(`click on htm文書出力 to the wheel on the screen: ${median(clickToWheel).toFixed(1)} ms ` +
            `(median of ${runs}: ${clickToWheel.map((v) => v.toFixed(1)).join(", ")})`);
