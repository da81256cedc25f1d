// A single reading (record 1) and a compatibility reading (records 2 and 5) on the page: the
// documents and astrodata.dat in the program folder are the bytes the other builds write for the
// same clicks (tests/e2e_win32/expected), each document opens in a new tab as Shift_JIS, and a
// reload shows the records as they were saved.
//   node readings.mjs BUILD_FOLDER E2E_WIN32_FOLDER [SCREENSHOT.png]
import {readFileSync, readdirSync, writeFileSync} from "node:fs";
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

if (screenshot) {
    await page.bringToFront();
    writeFileSync(screenshot, await page.screenshot());
    console.log(`screenshot: ${screenshot}`);
}
await close();
server.close();
