// After the first visit the page starts without a network: its service worker keeps every file
// of it, and the records are in the browser.
//   node offline.mjs BUILD_FOLDER
import {fail, launch, newPage, openProgram, serve, settled} from "./harness.mjs";

const [build] = process.argv.slice(2);
const {server, origin} = await serve(build);
const {browser, close} = await launch();
const page = await newPage(browser);
await openProgram(page, origin);
await settled(page, "the first visit");
// The service worker has kept the files once it controls the page.
await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
        await new Promise((resolve) =>
            navigator.serviceWorker.addEventListener("controllerchange", resolve, {once: true}));
});
await page.setOfflineMode(true);
await page.reload();
await page.waitForFunction(() => document.body.dataset.started === "1",
                           {timeout: 60000, polling: "mutation"}).catch(() => fail("no start offline"));
await settled(page, "the start without a network");
if (!(await page.evaluate(() => navigator.serviceWorker.controller !== null)))
    fail("the page started offline without its service worker");
console.log("the page started again without a network");
await close();
server.close();
