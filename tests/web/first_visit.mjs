// The first visit: the program folder starts with six empty records and the names in Japanese
// (the bytes of data/), with no message; a record typed in and read is there again after a
// reload.
//   node first_visit.mjs BUILD_FOLDER DATA_FOLDER
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {dialogText, dismissDialog, fail, folderFiles, launch, newPage, openProgram, serve, settled,
        waitForState} from "./harness.mjs";

const [build, data] = process.argv.slice(2);
const {server, origin} = await serve(build);
const {browser, close} = await launch();
const page = await newPage(browser);

await openProgram(page, origin);
await settled(page, "the first start");
if (await page.$("#dialog[open]")) fail(`a message at the first start: ${await dialogText(page, "start")}`);
const first = await folderFiles(page);
for (const name of ["astrodata.dat", "rovovira.dat"]) {
    if (!first.has(name)) fail(`the first start wrote no ${name}`);
    if (!first.get(name).equals(readFileSync(join(data, name))))
        fail(`the first start's ${name} is not the data folder's`);
}
console.log("the first start made six empty records and the Japanese names, with no message");

// Record 3 typed in, and read: the record file keeps it.
const typed = {labelBox3: "星子", yearBox3: "1990", monthBox3: "4", dayBox3: "１２", hourBox3: "6",
               minuteBox3: "5"};
for (const [box, text] of Object.entries(typed)) {
    await page.click(`#${box}`, {clickCount: 3});
    await page.keyboard.press("Backspace");
    await page.type(`#${box}`, text);
}
// The browser blocks the document's new tab here: a notice links to it.
await page.evaluate(() => {
    window.open = () => null;
});
await page.click("#recordButton3");
await page.click("#reportButton");
await waitForState(page, "documents", "1", "record 3's reading");
const notice = await dialogText(page, "the blocked tab");
if (notice !== "htm文書を「/Revororer/星子の運勢.htm」に書き出しましたが、ブラウザーが新しいタブを" +
    "止めました。下のリンクから開いてください。")
    fail(`the blocked tab's notice says '${notice}'`);
const link = await page.$eval("#dialog .extra a", (a) => [a.textContent, a.href, a.target]);
if (link[0] !== "htm文書を開く" || !link[1].startsWith("blob:") || link[2] !== "_blank")
    fail(`the notice's link is ${JSON.stringify(link)}`);
const [tab] = await Promise.all([
    new Promise((resolve) => browser.once("targetcreated", (target) => resolve(target.page()))),
    page.click("#dialog .extra a"),
]);
await tab.waitForFunction(() => document.readyState === "complete");
if ((await tab.evaluate(() => document.characterSet)) !== "Shift_JIS")
    fail("the linked document is not read as Shift_JIS");
await page.bringToFront();
await dismissDialog(page);
await settled(page, "record 3's reading");
if (await page.$("#dialog[open]")) fail(`a message after the reading: ${await dialogText(page, "reading")}`);
console.log("a blocked document's tab was offered as a link in a notice");
// The numbers come back as the grid shows a record file's: with the sign's place, a blank
// (the full-width day committed as ASCII digits when the focus left its box).
const shownAgain = {labelBox3: "星子", yearBox3: " 1990", monthBox3: " 4", dayBox3: " 12",
                    hourBox3: " 6", minuteBox3: " 5"};

await page.reload();
await waitForState(page, "started", "1", "the reload");
await settled(page, "the reload");
for (const [box, text] of Object.entries(shownAgain)) {
    const shown = await page.$eval(`#${box}`, (e) => e.value);
    if (shown !== text) fail(`after the reload ${box} shows '${shown}', not '${text}'`);
}
const record = (await folderFiles(page)).get("astrodata.dat");
const line = new TextDecoder("shift_jis").decode(record).split("\r\n")[2];
if (line !== '1990,4,12,6,5,"星子"') fail(`record 3 was saved as '${line}'`);
console.log("record 3 was saved and shown again after the reload");

// A year typed into record 4 is saved when the tab is hidden (as it is before it is closed).
await page.click("#yearBox4", {clickCount: 3});
await page.keyboard.press("Backspace");
await page.type("#yearBox4", "1977");
await settled(page, "the typed year");
const other = await browser.newPage();
await other.goto(`${origin}/blank.html`);
await other.bringToFront();
await waitForState(page, "kept", "1", "the hidden tab's save");
const saved = new TextDecoder("shift_jis").decode((await folderFiles(other)).get("astrodata.dat"));
if (saved.split("\r\n")[3] !== '1977,0,0,0,0,""')
    fail(`record 4 was saved as '${saved.split("\r\n")[3]}' when the tab was hidden`);
console.log("the typed record was saved when the tab was hidden");
await close();
server.close();
