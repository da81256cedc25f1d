// 設定… on the page: the dialog shows the settings of the folder; キャンセル writes nothing, OK
// with 日本語 writes the rovovira.dat the other builds' dialogs write (data/rovovira.dat), and the
// next reading names the planets in Japanese.
//   node settings.mjs BUILD_FOLDER E2E_WIN32_FOLDER DATA_FOLDER
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {fail, folderFiles, launch, newPage, openProgram, plantFiles, serve, settled,
        waitForState} from "./harness.mjs";

const [build, e2e, data] = process.argv.slice(2);
const {server, origin} = await serve(build);
const {browser, close} = await launch();
const page = await newPage(browser);
await plantFiles(page, origin, {"astrodata.dat": readFileSync(join(e2e, "records.dat"))});
await openProgram(page, origin);
await settled(page, "the start");

async function openSettings() {
    await page.click("#drawing", {button: "right", offset: {x: 700, y: 500}});
    await waitForState(page, "menu", "1", "the drawing's menu");
    await page.click("#menu button[data-name=settings]");
    await waitForState(page, "dialog", "settings", "設定…");
}

await openSettings();
const shown = await page.evaluate(() => ({
    japanese: document.querySelector('#dialog input[value="japanese"]').checked,
    sign: document.getElementById("zoneSign").value,
    hours: document.getElementById("zoneHours").value,
    minutes: document.getElementById("zoneMinutes").value,
    precise: document.getElementById("preciseSky").disabled,
}));
if (JSON.stringify(shown) !==
    JSON.stringify({japanese: false, sign: "+", hours: "9", minutes: "00", precise: true}))
    fail(`the dialog shows ${JSON.stringify(shown)}`);
await page.click('#dialog input[value="japanese"]');
await page.click('#dialog button[value="cancel"]');
await settled(page, "キャンセル");
if ((await folderFiles(page)).has("rovovira.dat")) fail("キャンセル wrote rovovira.dat");
console.log("設定… shows the folder's settings, and キャンセル writes nothing");

await openSettings();
await page.click('#dialog input[value="japanese"]');
await page.click('#dialog button[value="ok"]');
await settled(page, "OK");
const written = (await folderFiles(page)).get("rovovira.dat");
if (!written || !written.equals(readFileSync(join(data, "rovovira.dat"))))
    fail(`OK wrote ${written ? JSON.stringify(written.toString()) : "nothing"}`);
console.log("OK with 日本語 wrote the rovovira.dat of the Japanese names");

await page.click("#recordButton1");
await page.click("#reportButton");
await waitForState(page, "documents", "1", "a reading after OK");
await settled(page, "a reading after OK");
const doc = new TextDecoder("shift_jis").decode((await folderFiles(page)).get("花子の運勢.htm"));
if (!doc.includes("(金)")) fail("the reading after OK does not use the Japanese names");
console.log("the next reading uses the Japanese names");
await close();
server.close();
