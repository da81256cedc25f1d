// フォルダーを開く: where the browser lets the page choose a folder, the chosen one becomes the
// program folder and stays so after a reload (here the picker is given a folder of the page's
// own storage, since a headless browser shows no picker); where it does not, astrodata.dat is
// exported as a download and another one imported in its place, the one there kept as
// astrodata.dat.bak.
//   node folder_choice.mjs BUILD_FOLDER E2E_WIN32_FOLDER DATA_FOLDER
import {mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {fail, folderFiles, launch, newPage, openProgram, plantFiles, serve, settled,
        waitForState} from "./harness.mjs";

const [build, e2e, data] = process.argv.slice(2);
const records = join(e2e, "records.dat");
const {server, origin} = await serve(build);

async function openFolderFromMenu(page) {
    await page.click("#drawing", {button: "right", offset: {x: 700, y: 500}});
    await waitForState(page, "menu", "1", "the drawing's menu");
    await page.click("#menu button[data-name=openFolder]");
}

async function expectLabel(page, text, what) {
    const shown = await page.$eval("#labelBox1", (e) => e.value);
    if (shown !== text) fail(`${what}: record 1 shows '${shown}', not '${text}'`);
}

{
    const {browser, close} = await launch();
    const page = await newPage(browser);
    await page.evaluateOnNewDocument(() => {
        window.showDirectoryPicker = async () =>
            (await navigator.storage.getDirectory()).getDirectoryHandle("Chosen");
    });
    await plantFiles(page, origin, {"astrodata.dat": readFileSync(records)}, "Chosen");
    await openProgram(page, origin);
    await settled(page, "the first start");
    await expectLabel(page, "", "the browser's own folder");
    await Promise.all([page.waitForNavigation(), openFolderFromMenu(page)]);
    await waitForState(page, "started", "1", "the start on the chosen folder");
    await settled(page, "the start on the chosen folder");
    await expectLabel(page, "花子", "the chosen folder");
    await page.reload();
    await waitForState(page, "started", "1", "the reload");
    await settled(page, "the reload");
    await expectLabel(page, "花子", "the chosen folder after a reload");
    console.log("the chosen folder is the program folder, also after a reload");
    await close();
}

{
    const {browser, close} = await launch();
    const page = await newPage(browser);
    await page.evaluateOnNewDocument(() => {
        delete window.showDirectoryPicker;
        delete Window.prototype.showDirectoryPicker;
    });
    await openProgram(page, origin);
    await settled(page, "the first start");

    // Export: the record file as a download.
    const downloads = mkdtempSync(join(tmpdir(), "revo-downloads-"));
    const cdp = await browser.target().createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads,
                                                   eventsEnabled: true});
    const done = new Promise((resolve) => cdp.on("Browser.downloadProgress", (event) => {
        if (event.state === "completed") resolve();
    }));
    await openFolderFromMenu(page);
    await waitForState(page, "dialog", "records", "the records' dialog");
    await page.click('#dialog button[value="export"]');
    await done;
    if (!readFileSync(join(downloads, "astrodata.dat")).equals(readFileSync(join(data, "astrodata.dat"))))
        fail("the exported astrodata.dat is not the record file");
    rmSync(downloads, {recursive: true, force: true});
    console.log("astrodata.dat exported");

    // Import: another record file in its place, the one there kept.
    await settled(page, "the export");
    await openFolderFromMenu(page);
    await waitForState(page, "dialog", "records", "the records' dialog");
    const [chooser] = await Promise.all([page.waitForFileChooser(),
                                         page.click('#dialog button[value="import"]')]);
    await Promise.all([page.waitForNavigation(), chooser.accept([records])]);
    await waitForState(page, "started", "1", "the start after the import");
    await settled(page, "the start after the import");
    await expectLabel(page, "花子", "after the import");
    const folder = await folderFiles(page);
    if (!folder.get("astrodata.dat").equals(readFileSync(records)))
        fail("the imported astrodata.dat is not the file chosen");
    if (!folder.get("astrodata.dat.bak").equals(readFileSync(join(data, "astrodata.dat"))))
        fail("the record file there before was not kept as astrodata.dat.bak");
    console.log("astrodata.dat imported, the one before kept as astrodata.dat.bak");
    await close();
}
server.close();
