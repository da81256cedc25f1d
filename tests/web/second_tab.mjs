// One tab per program folder: a second tab on the same folder says so, as a second program
// does, and starts nothing; the first one goes on working. A browser that gives the page no
// folder at all says so too, and starts nothing.
//   node second_tab.mjs BUILD_FOLDER
import {dialogText, dismissDialog, fail, launch, newPage, openProgram, serve, settled,
        waitForState} from "./harness.mjs";

const [build] = process.argv.slice(2);
const {server, origin} = await serve(build);
const {browser, close} = await launch();
const first = await newPage(browser);
await openProgram(first, origin);
await settled(first, "the first tab");

const second = await newPage(browser);
await openProgram(second, origin);
if (await second.evaluate(() => document.body.dataset.refused) !== "1")
    fail("the second tab started on the folder the first one holds");
const text = await dialogText(second, "the second tab");
const expected = "このフォルダー（/Revororer）は、ほかのRevororer♪のウィンドウが使っています。" +
    "そのウィンドウで続けるか、閉じてから起動し直してください。";
if (text !== expected) fail(`the second tab says '${text}'`);
await dismissDialog(second);
if (await second.evaluate(() => document.body.dataset.started)) fail("the second tab started");
console.log("the second tab was refused with the folder's message");

// The first tab still has the folder: a reading there is written.
await first.bringToFront();
await first.click("#recordButton0");
await first.click("#reportButton");
await waitForState(first, "documents", "1", "a reading in the first tab");
await settled(first, "a reading in the first tab");
console.log("the first tab goes on working");

// Once the first tab has gone, a new one gets the folder.
await first.close();
const third = await newPage(browser);
await openProgram(third, origin);
if (await third.evaluate(() => document.body.dataset.started) !== "1")
    fail("a tab after the first one closed did not start");
console.log("a tab after the first one closed started on the folder");

// A browser without a folder for the page (as some private windows refuse it).
const refused = await newPage(browser);
await refused.evaluateOnNewDocument(() => {
    navigator.storage.getDirectory = () =>
        Promise.reject(new DOMException("refused", "SecurityError"));
});
await openProgram(refused, origin);
const refusal = await dialogText(refused, "a browser without a folder");
if (!refusal.startsWith("このブラウザーはページにフォルダーを使わせないため"))
    fail(`a browser without a folder says '${refusal}'`);
await dismissDialog(refused);
if (await refused.evaluate(() => document.body.dataset.started))
    fail("the page started without a folder");
console.log("a browser without a folder for the page was told so");
await close();
server.close();
