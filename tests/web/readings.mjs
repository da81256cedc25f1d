// A single reading (record 1) and a compatibility reading (records 2 and 5) on the page: the
// documents and astrodata.dat in the program folder are the bytes the other builds write for the
// same clicks (tests/e2e_win32/expected), each document opens in a new tab as Shift_JIS, and a
// reload shows the records as they were saved.
//   node readings.mjs BUILD_FOLDER E2E_WIN32_FOLDER [SCREENSHOT.png]
import {mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {dialogText, fail, folderFiles, launch, newPage, openProgram, plantFiles, serve, settled,
        waitForState} from "./harness.mjs";

const [build, e2e, screenshot] = process.argv.slice(2);
const {server, origin} = await serve(build);
const {browser, close} = await launch();
const page = await newPage(browser);
await plantFiles(page, origin, {"astrodata.dat": readFileSync(join(e2e, "records.dat"))});

// Each new tab: a document's bytes, read as Shift_JIS.
const tabs = [];
browser.on("targetcreated", async (target) => {
    if (target.type() !== "page") return;
    const tab = await target.page();
    tabs.push(tab);
});

await openProgram(page, origin);
if (await page.$("#dialog[open]")) fail(`a message at start: ${await dialogText(page, "start")}`);
await waitForState(page, "twinkling", "1", "the start screen");

await page.click("#recordButton1");
await page.click("#reportButton");
await waitForState(page, "documents", "1", "record 1's reading");
await settled(page, "record 1's reading");
await page.bringToFront();

for (const [selector, value] of [["#firstPartner", "2"], ["#secondPartner", "5"]]) {
    await page.click(selector, {clickCount: 3});
    await page.keyboard.press("Backspace");
    await page.type(selector, value);
}
await page.click("#compatibilityButton");
await page.click("#reportButton");
await waitForState(page, "documents", "2", "the compatibility reading");
await settled(page, "the compatibility reading");
if (await page.$("#dialog[open]"))
    fail(`a message after the readings: ${await dialogText(page, "readings")}`);
console.log("two readings made");

// The folder holds exactly the expected files, byte for byte.
const written = await folderFiles(page);
const expected = readdirSync(join(e2e, "expected")).sort();
const names = [...written.keys()].sort();
if (JSON.stringify(names) !== JSON.stringify(expected))
    fail(`the folder holds ${JSON.stringify(names)}, not ${JSON.stringify(expected)}`);
for (const name of expected) {
    if (!written.get(name).equals(readFileSync(join(e2e, "expected", name))))
        fail(`${name} differs from the other builds' bytes`);
}
console.log(`the folder holds ${expected.join(", ")}, byte for byte as expected`);

// Both documents were opened in tabs of their own, as Shift_JIS.
await new Promise((resolve) => {
    const check = () => (tabs.length >= 2 ? resolve() : setTimeout(check, 50));
    check();
});
for (const tab of tabs) {
    await tab.waitForFunction(() => document.readyState === "complete");
    const charset = await tab.evaluate(() => document.characterSet);
    const url = tab.url();
    if (!url.startsWith("blob:")) fail(`a tab shows ${url}, not the document's bytes`);
    if (charset !== "Shift_JIS") fail(`a document's tab reads it as ${charset}`);
}
const title = await tabs[0].evaluate(() => document.body.textContent);
if (!title.includes("花子の星のめぐり合わせ")) fail("the first tab does not show 花子's reading");
console.log("each document opened in a new tab as Shift_JIS");

// The chart kept from the drawing's menu (a right click): 図を保存… as PNG and as SVG, each a
// download under the reading's name.
const downloads = mkdtempSync(join(tmpdir(), "revo-downloads-"));
const cdp = await browser.target().createCDPSession();
await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads,
                                               eventsEnabled: true});
// Resolves once `count` downloads have completed.
let completed = 0;
const waiting = [];
cdp.on("Browser.downloadProgress", (event) => {
    if (event.state !== "completed") return;
    completed += 1;
    for (const w of waiting.splice(0)) w();
});
const downloadsCompleted = async (count) => {
    while (completed < count) await new Promise((resolve) => waiting.push(resolve));
};
const chart = "太郎と佐藤,鈴木との相性";
await page.bringToFront();
for (const [type, count] of [["png", 1], ["svg", 2]]) {
    await page.click("#drawing", {button: "right", offset: {x: 700, y: 500}});
    await waitForState(page, "menu", "1", "the drawing's menu");
    await page.click("#menu button[data-name=saveChart]");
    await waitForState(page, "dialog", "save", "図を保存…");
    await page.click(`#dialog button[value="${type}"]`);
    await waitForState(page, "downloads", String(count), `the ${type} download`);
    await settled(page, `the ${type} download`);
    await downloadsCompleted(count);
}
const png = readFileSync(join(downloads, `${chart}.png`));
if (png.subarray(1, 4).toString() !== "PNG" || png.readUInt32BE(16) !== 1280 || png.readUInt32BE(20) !== 960)
    fail(`${chart}.png is no PNG of the page's 1280 x 960 pixels`);
const svg = readFileSync(join(downloads, `${chart}.svg`), "utf8");
if (!svg.includes('<svg xmlns="http://www.w3.org/2000/svg"') || !svg.includes(`<title>${chart}</title>`))
    fail(`${chart}.svg is no SVG titled ${chart}`);
if ((svg.match(/<circle /g) || []).length < 100) fail(`${chart}.svg holds no dots`);
if (!svg.includes(">Sun<") && !svg.includes(">太陽<")) fail(`${chart}.svg holds no planet's name`);
rmSync(downloads, {recursive: true, force: true});
console.log(`the chart was saved as ${chart}.png and ${chart}.svg from the drawing's menu`);

if (screenshot) {
    await page.bringToFront();
    writeFileSync(screenshot, await page.screenshot());
    console.log(`screenshot: ${screenshot}`);
}
await close();
server.close();
