// The start screen twinkles on the browser's animation frames and ends by itself: the frames
// stop and the picture stays; a notice is a modal dialog whose OK lets the program go on.
//   node start_screen.mjs BUILD_FOLDER
import {dialogText, dismissDialog, fail, launch, newPage, openProgram, serve, settled,
        waitForState} from "./harness.mjs";

const [build] = process.argv.slice(2);
const {server, origin} = await serve(build);
const {browser, close} = await launch();
const page = await newPage(browser);
await openProgram(page, origin);
await waitForState(page, "twinkling", "1", "the start screen");
await waitForState(page, "twinkling", "0", "the end of the start screen");
const frames = Number(await page.evaluate(() => document.body.dataset.frames));
if (!(frames > 1)) fail(`the start screen drew ${frames} frames`);
if (await page.evaluate(() => Revo.page.frameLoop)) fail("the frames go on after the end");
await settled(page, "the end of the start screen");
// Its last picture stays: the title's pixels are not the black of a cleared canvas.
const lit = await page.evaluate(() => {
    const c = document.getElementById("drawing");
    const pixels = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i + 2] > 40) ++n;
    return n;
});
if (lit < 1000) fail("the start screen's picture is gone");
console.log(`the start screen twinkled for ${frames} animation frames and ended`);

// A new size at twice the pixel ratio: the canvas takes the device's pixels and the picture is
// drawn again for it.
await page.setViewport({width: 800, height: 600, deviceScaleFactor: 2});
await page.waitForFunction(() => document.getElementById("drawing").width === 1600 &&
                                 document.getElementById("drawing").height === 1200,
                           {timeout: 60000, polling: "mutation"})
    .catch(() => fail("the canvas did not take the new size at the device's pixel ratio"));
await settled(page, "the new size");
const redrawn = await page.evaluate(() => {
    const c = document.getElementById("drawing");
    const pixels = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < pixels.length; i += 4) if (pixels[i + 2] > 40) ++n;
    return n;
});
if (redrawn < 1000) fail("the picture was not drawn again at the new size");
console.log("the picture was drawn again at a new size, at twice the pixel ratio");

// A notice: 相性診断 with a first partner that is no number.
await page.click("#firstPartner", {clickCount: 3});
await page.keyboard.press("Backspace");
await page.type("#firstPartner", "x");
await page.click("#compatibilityButton");
const text = await dialogText(page, "相性診断 with 'x'");
if (text !== "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。")
    fail(`the notice says '${text}'`);
if (await page.evaluate(() => document.body.dataset.idle) !== "0")
    fail("the program went on while the notice was open");
await dismissDialog(page);
await settled(page, "the notice's OK");
await page.click("#recordButton2");
await page.click("#reportButton");
await waitForState(page, "documents", "1", "a reading after the notice");
console.log("the notice was a modal dialog, and the program went on after its OK");
await close();
server.close();
