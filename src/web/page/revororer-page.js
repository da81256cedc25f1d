// Revororer♪ in the browser: the page's side of the program (revororer.wasm). The C++ session
// holds the window's behaviour and every text; this script makes the elements it asks for, hands
// their events to it one at a time, and carries out the ports: the canvas, the files of the
// program folder, the documents' tabs and the dialogs.
"use strict";

const Revo = (() => {
    const kTwipsPerPixel = 15;
    const kFonts = '"Noto Sans CJK JP", "Noto Sans JP", "IPAGothic", "VL Gothic", ' +
        '"Hiragino Sans", "Yu Gothic", "Meiryo", sans-serif';
    const state = document.body.dataset;  // what the page's tests wait for

    // ---- the events, one call at a time ----
    // A call may wait inside the program (a dialog, a file); the next one starts when it ended.
    let queue = Promise.resolve();
    let pending = 0;
    function call(name, types, args) {
        pending += 1;
        state.idle = "0";
        queue = queue.then(() => Module.ccall(name, null, types || [], args || [], {async: true}))
            .catch((error) => console.error(name, error))
            .then(() => {
                pending -= 1;
                if (pending === 0) state.idle = "1";
            });
        return queue;
    }

    // ---- the dialogs ----
    // Puts a button into the dialog for each choice [label, value], each closing it with its
    // value, in place of the buttons there were; gives the buttons.
    function putButtons(dialog, choices) {
        const buttons = dialog.querySelector(".buttons");
        buttons.replaceChildren(...choices.map(([label, value]) => {
            const b = document.createElement("button");
            b.type = "submit";
            b.value = value;
            b.textContent = label;
            return b;
        }));
        return [...buttons.children];
    }

    // ---- the drawing ----
    const canvas = {
        element: document.getElementById("drawing"),
        context: null,
        ratio: 1,
        width: 0,
        height: 0,
        size(width, height) {
            this.ratio = window.devicePixelRatio || 1;
            this.width = width;
            this.height = height;
            this.element.width = Math.round(width * this.ratio);
            this.element.height = Math.round(height * this.ratio);
            this.element.style.width = width + "px";
            this.element.style.height = height + "px";
            this.context = this.element.getContext("2d", {alpha: false});
            this.context.imageSmoothingEnabled = false;
        },
        // A box of whole CSS pixels on whole device pixels.
        fill(x, y, w, h, r, g, b) {
            const c = this.context, k = this.ratio;
            const left = Math.round(x * k), top = Math.round(y * k);
            const right = Math.round((x + w) * k), bottom = Math.round((y + h) * k);
            if (right <= left || bottom <= top) return;
            c.fillStyle = "rgb(" + r + "," + g + "," + b + ")";
            c.fillRect(left, top, right - left, bottom - top);
        },
        font(px) {
            return px + "px " + kFonts;
        },
        measured(text, px) {
            const c = this.context;
            c.font = this.font(px);
            return c.measureText(text);
        },
        advance(text, px) {
            return this.measured(text, px).width;
        },
        // The font's ascent and descent are the same for every text of it.
        ascent(px) {
            return this.measured("M", px).fontBoundingBoxAscent;
        },
        lineHeight(px) {
            const m = this.measured("M", px);
            return m.fontBoundingBoxAscent + m.fontBoundingBoxDescent;
        },
        // A full stop's ink: its centre from the text's start and baseline, and the diameter of
        // a round dot as wide as the ink is high or wide.
        dotBox(px) {
            const m = this.measured(".", px);
            return [(m.actualBoundingBoxRight - m.actualBoundingBoxLeft) / 2,
                            -(m.actualBoundingBoxAscent - m.actualBoundingBoxDescent) / 2,
                            Math.max(m.actualBoundingBoxRight + m.actualBoundingBoxLeft,
                                     m.actualBoundingBoxAscent + m.actualBoundingBoxDescent)];
        },
        family() {
            return kFonts;
        },
        // A text with its first cell's top-left corner at (x, y); its advance in CSS pixels. A
        // full stop alone is a round dot where its ink would be.
        text(text, x, y, px, r, g, b, dot) {
            const c = this.context, k = this.ratio;
            const m = this.measured(text, px);
            const baseline = y + this.ascent(px);
            c.setTransform(k, 0, 0, k, 0, 0);
            c.textBaseline = "alphabetic";
            c.fillStyle = "rgb(" + r + "," + g + "," + b + ")";
            if (dot) {
                const d = Math.max(m.actualBoundingBoxRight + m.actualBoundingBoxLeft,
                                   m.actualBoundingBoxAscent + m.actualBoundingBoxDescent);
                const cx = x + (m.actualBoundingBoxRight - m.actualBoundingBoxLeft) / 2;
                const cy = baseline - (m.actualBoundingBoxAscent - m.actualBoundingBoxDescent) / 2;
                c.beginPath();
                c.arc(cx, cy, d / 2, 0, 2 * Math.PI);
                c.fill();
            } else if (text) {
                c.fillText(text, x, baseline);
            }
            c.setTransform(1, 0, 0, 1, 0, 0);
            return text ? m.width : 0;
        },
    };

    // ---- the program folder ----
    const files = {
        folders: {},  // the path the program names a folder by → its directory handle
        readSize: 0,
        lastError: "",
        bytes: new Uint8Array(0),
        split(path) {
            const at = path.lastIndexOf("/");
            return [this.folders[path.slice(0, at)], path.slice(at + 1)];
        },
        taken() {
            return this.bytes;
        },
        async lookup(folder, name) {
            const dir = this.folders[folder];
            if (!dir) return 0;
            try {
                await dir.getFileHandle(name);
                return 1;
            } catch (error) {
                return error.name === "TypeMismatchError" ? 2 : 0;
            }
        },
        async read(path, limit) {
            const [dir, name] = this.split(path);
            if (!dir) return -1;
            try {
                const file = await (await dir.getFileHandle(name)).getFile();
                this.readSize = file.size;
                this.bytes = new Uint8Array(await file.slice(0, limit).arrayBuffer());
                return this.bytes.length;
            } catch (error) {
                return -1;
            }
        },
        // The browser's writable stream writes into a file of its own and replaces the file
        // with it only on close: until then the file keeps its old bytes.
        async write(path, bytes) {
            const [dir, name] = this.split(path);
            this.lastError = "";
            if (!dir) return 1;
            let handle, stream;
            try {
                handle = await dir.getFileHandle(name, {create: true});
            } catch (error) {
                this.lastError = error.message;
                if (error.name === "TypeMismatchError") return 2;
                return error.name === "NotAllowedError" ? 6 : 3;
            }
            try {
                stream = await handle.createWritable();
            } catch (error) {
                this.lastError = error.message;
                return error.name === "NotAllowedError" ? 6 : 3;
            }
            try {
                await stream.write(bytes);
            } catch (error) {
                this.lastError = error.message;
                await stream.abort().catch(() => {});
                return 4;
            }
            try {
                await stream.close();
            } catch (error) {
                this.lastError = error.message;
                return 7;
            }
            return 0;
        },
        async copy(path, keptPath) {
            const [dir, name] = this.split(path);
            try {
                const file = await (await dir.getFileHandle(name)).getFile();
                return await this.write(keptPath, new Uint8Array(await file.arrayBuffer()));
            } catch (error) {
                this.lastError = error.message;
                return 5;
            }
        },
        // What the browser's streams left in a chosen folder when a tab closed during a save.
        async removeLeftovers(folder) {
            const dir = this.folders[folder];
            if (!dir || !dir.entries) return;
            try {
                for await (const [name, entry] of dir.entries())
                    if (entry.kind === "file" && name.endsWith(".crswap"))
                        await dir.removeEntry(name).catch(() => {});
            } catch (error) {
                // a folder that cannot be listed keeps them
            }
        },
        async whole(path) {
            const [dir, name] = this.split(path);
            const file = await (await dir.getFileHandle(name)).getFile();
            return new Uint8Array(await file.arrayBuffer());
        },
    };

    // ---- the page's elements ----
    const kKind = ["header", "recordButton", "box", "compatibilityButton", "partner",
                   "reportButton"];
    const page = {
        texts: {},
        boxes: {},
        partners: [],
        controls: document.getElementById("controls"),
        dialogElement: document.getElementById("dialog"),
        chartActionsOn: false,
        place(element, left, top, width, height) {
            element.style.left = left / kTwipsPerPixel + "px";
            element.style.top = top / kTwipsPerPixel + "px";
            element.style.width = width / kTwipsPerPixel + "px";
            element.style.height = height / kTwipsPerPixel + "px";
        },
        control(kind, name, left, top, width, height, text, accessibleName, accessibleDescription,
                record, field, partner) {
            let element;
            switch (kKind[kind]) {
            case "header":
                element = document.createElement("div");
                element.className = "header";
                element.textContent = text;
                break;
            case "recordButton":
            case "compatibilityButton":
            case "reportButton":
                element = document.createElement("button");
                element.type = "button";
                element.textContent = text;
                element.addEventListener("click", () => {
                    if (kKind[kind] === "recordButton") {
                        call("revo_record_button", ["number"], [record]);
                    } else if (kKind[kind] === "compatibilityButton") {
                        call("revo_compatibility", ["string", "string"],
                             [this.partners[0].value, this.partners[1].value]);
                    } else {
                        call("revo_report");
                    }
                });
                break;
            case "box":
                element = document.createElement("input");
                element.type = "text";
                element.value = text;
                element.spellcheck = false;
                element.autocomplete = "off";
                this.boxes[record * 10 + field] = element;
                element.addEventListener("input", (event) => {
                    if (event.isComposing) return;  // the input method's text is not typed yet
                    call("revo_box_changed", ["number", "number", "string", "number"],
                         [record, field, element.value, 1]);
                });
                element.addEventListener("compositionend", () => {
                    call("revo_box_changed", ["number", "number", "string", "number"],
                         [record, field, element.value, 1]);
                });
                element.addEventListener("keydown", (event) => {
                    if (event.key === "Enter" && !event.isComposing)
                        call("revo_box_committed", ["number", "number", "string"],
                             [record, field, element.value]);
                });
                element.addEventListener("blur", () => {
                    call("revo_box_committed", ["number", "number", "string"],
                         [record, field, element.value]);
                });
                break;
            case "partner": {
                // Editable, with the entries 0 .. 6 to choose from.
                element = document.createElement("input");
                element.type = "text";
                element.value = text;
                element.setAttribute("list", "partnerEntries");
                element.autocomplete = "off";
                this.partners[partner] = element;
                break;
            }
            }
            element.id = name;
            element.classList.add("control");
            if (accessibleName) element.setAttribute("aria-label", accessibleName);
            if (accessibleDescription) element.title = accessibleDescription;
            this.place(element, left, top, width, height);
            this.controls.appendChild(element);
            if (kKind[kind] === "header") this.fitHeader(element);
        },
        // The header's text just small enough to fit its width.
        fitHeader(element) {
            for (let px = 12; px > 7 && element.scrollWidth > element.clientWidth; --px)
                element.style.fontSize = px - 1 + "px";
        },
        setBoxText(record, field, text) {
            const box = this.boxes[record * 10 + field];
            box.value = text;
            box.scrollLeft = 0;
        },
        setPartnerText(partner, text) {
            this.partners[partner].value = text;
        },
        // A notice (OK) or a question (はい, いいえ the default), modal; resolves with 1 for はい.
        // `extra` is an element shown under the text (a document's link).
        dialog(text, question, extra) {
            const d = this.dialogElement;
            d.querySelector(".caption").textContent = this.texts.caption;
            d.querySelector(".text").textContent = text;
            const more = d.querySelector(".extra");
            more.replaceChildren(...(extra ? [extra] : []));
            // A question's default is いいえ, the last button.
            const focus = putButtons(d, question ? [[this.texts.yes, "yes"], [this.texts.no, "no"]]
                                                 : [[this.texts.ok, "ok"]]).at(-1);
            d.returnValue = "";
            state.dialog = question ? "question" : "notice";
            return new Promise((resolve) => {
                d.addEventListener("close", () => {
                    state.dialog = "";
                    resolve(d.returnValue === "yes" ? 1 : 0);
                }, {once: true});
                d.showModal();
                focus.focus();
            });
        },
        frameLoop: false,
        framesShown: 0,
        frames(on) {
            state.twinkling = on ? "1" : "0";
            if (on === this.frameLoop) return;
            this.frameLoop = on;
            if (!on) return;
            // One frame of the start screen on each of the browser's animation frames, after
            // the events that came before it.
            let waiting = false;
            const next = () => {
                if (!this.frameLoop) return;
                if (!waiting) {
                    waiting = true;
                    call("revo_frame").then(() => {
                        waiting = false;
                        if (this.framesShown === 0)
                            requestAnimationFrame(() => {
                                this.times.startScreen = performance.now();
                            });
                        this.framesShown += 1;
                        state.frames = String(this.framesShown);
                    });
                }
                requestAnimationFrame(next);
            };
            requestAnimationFrame(next);
        },
        // The moments a benchmark reads (performance.now()): the start screen's first frame on
        // the screen, and the last picture the program asked to show now, once on the screen.
        times: {startScreen: 0, shown: 0},
        repainted() {
            requestAnimationFrame(() => {
                this.times.shown = performance.now();
            });
        },
        chartActions() {
            this.chartActionsOn = true;
            state.chartActions = "1";
        },
        describe(name, description) {
            canvas.element.setAttribute("aria-label", name);
            canvas.element.setAttribute("aria-description", description);
        },
        ended() {
            state.ended = "1";
            if (restartWhenEnded) location.reload();
        },
        restart() {
            location.reload();
        },
        // 設定…: resolves with -1 (キャンセル, Escape) or the choice: 1 日本語, 2 west, 4 the precise
        // sky, the hours from bit 3 and the minutes from bit 8.
        settings(japanese, west, hours, minutes, precise, preciseEnabled, preciseReason) {
            const t = this.texts;
            const d = this.dialogElement;
            d.querySelector(".caption").textContent = t.settingsTitle;
            d.querySelector(".text").textContent = "";
            const form = document.createElement("div");
            form.className = "settings";
            const group = (legend) => {
                const f = document.createElement("fieldset");
                const l = document.createElement("legend");
                l.textContent = legend;
                f.appendChild(l);
                form.appendChild(f);
                return f;
            };
            const labelled = (parent, input, text) => {
                const label = document.createElement("label");
                label.appendChild(input);
                label.appendChild(document.createTextNode(text));
                parent.appendChild(label);
            };
            const names = group(t.namesGroup);
            const radio = (value, checked) => {
                const r = document.createElement("input");
                r.type = "radio";
                r.name = "names";
                r.value = value;
                r.checked = checked;
                return r;
            };
            const japaneseRadio = radio("japanese", japanese);
            labelled(names, japaneseRadio, t.japaneseNames);
            labelled(names, radio("english", !japanese), t.englishNames);
            const zone = group(t.zoneGroup);
            zone.appendChild(document.createTextNode("GMT "));
            const sign = document.createElement("select");
            sign.id = "zoneSign";
            sign.setAttribute("aria-label", t.zoneSign);
            sign.append(new Option("+", "+"), new Option("-", "-"));
            sign.value = west ? "-" : "+";
            const number = (id, value, most, label, twoDigits) => {
                const n = document.createElement("input");
                n.type = "number";
                n.id = id;
                n.min = "0";
                n.max = String(most);
                n.value = twoDigits ? String(value).padStart(2, "0") : String(value);
                n.setAttribute("aria-label", label);
                return n;
            };
            const hoursBox = number("zoneHours", hours, 23, t.zoneHours, false);
            const minutesBox = number("zoneMinutes", minutes, 59, t.zoneMinutes, true);
            zone.append(sign, " ", hoursBox, " : ", minutesBox);
            const preciseBox = document.createElement("input");
            preciseBox.type = "checkbox";
            preciseBox.id = "preciseSky";
            preciseBox.checked = precise;
            preciseBox.disabled = !preciseEnabled;
            const preciseLine = document.createElement("div");
            labelled(preciseLine, preciseBox, t.preciseSky);
            form.appendChild(preciseLine);
            if (preciseReason) {
                const reason = document.createElement("div");
                reason.className = "reason";
                reason.textContent = preciseReason;
                form.appendChild(reason);
            }
            const note = document.createElement("p");
            note.textContent = t.settingsNote;
            form.appendChild(note);
            d.querySelector(".extra").replaceChildren(form);
            putButtons(d, [[t.ok, "ok"], [t.cancel, "cancel"]]);
            d.returnValue = "";
            state.dialog = "settings";
            return new Promise((resolve) => {
                d.addEventListener("close", () => {
                    state.dialog = "";
                    d.querySelector(".extra").replaceChildren();
                    if (d.returnValue !== "ok") {
                        resolve(-1);
                        return;
                    }
                    // Out of range or no number: kept within the range, as the other dialogs do.
                    const within = (box, most) =>
                        Math.min(most, Math.max(0, Math.trunc(Number(box.value)) || 0));
                    resolve((japaneseRadio.checked ? 1 : 0) | (sign.value === "-" ? 2 : 0) |
                            (preciseBox.checked && preciseEnabled ? 4 : 0) |
                            (within(hoursBox, 23) << 3) | (within(minutesBox, 59) << 8));
                }, {once: true});
                d.showModal();
                (japanese ? japaneseRadio : names.querySelectorAll("input")[1]).focus();
            });
        },
        // ---- keeping the chart ----
        // A file offered as a download under its name.
        offer(name, blob) {
            const link = document.createElement("a");
            link.href = URL.createObjectURL(blob);
            link.download = name;
            document.body.appendChild(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(link.href), 60000);
            state.downloads = String(Number(state.downloads || 0) + 1);
        },
        downloadCanvas(name) {
            return new Promise((resolve) => canvas.element.toBlob((blob) => {
                if (blob) this.offer(name, blob);
                resolve(blob ? 1 : 0);
            }, "image/png"));
        },
        download(name, text, type) {
            this.offer(name, new Blob([text], {type: type + ";charset=utf-8"}));
        },
        print(title) {
            const before = document.title;
            document.title = title;
            window.print();
            document.title = before;
        },
        async copyCanvas() {
            try {
                const blob = await new Promise((resolve) => canvas.element.toBlob(resolve, "image/png"));
                await navigator.clipboard.write([new ClipboardItem({"image/png": blob})]);
                return "";
            } catch (error) {
                return error.message || String(error);
            }
        },
        // 図を保存…: PNG or SVG, or nothing.
        async chooseSaveType() {
            const d = this.dialogElement;
            d.querySelector(".caption").textContent = this.texts.saveTitle;
            d.querySelector(".text").textContent = "";
            d.querySelector(".extra").replaceChildren();
            const buttons = putButtons(d, [[this.texts.pngType, "png"],
                                           [this.texts.svgType, "svg"],
                                           [this.texts.cancel, "cancel"]]);
            d.returnValue = "";
            state.dialog = "save";
            const chosen = await new Promise((resolve) => {
                d.addEventListener("close", () => resolve(d.returnValue), {once: true});
                d.showModal();
                buttons[0].focus();
            });
            state.dialog = "";
            if (chosen === "png" || chosen === "svg")
                call("revo_save_chart", ["number"], [chosen === "svg" ? 1 : 0]);
        },
        chartAction(name) {
            if (!this.chartActionsOn) return;
            if (name === "saveChart") this.chooseSaveType();
            else if (name === "printChart") call("revo_print_chart");
            else if (name === "copyChart") call("revo_copy_chart");
        },
        // The drawing's menu: the chart's actions with their keys, then フォルダーを開く.
        menuElement: document.getElementById("menu"),
        showMenu(x, y) {
            const menu = this.menuElement;
            menu.replaceChildren();
            const item = (name, label, enabled, run) => {
                const b = document.createElement("button");
                b.type = "button";
                b.dataset.name = name;
                b.setAttribute("role", "menuitem");
                b.textContent = label;
                b.disabled = !enabled;
                b.addEventListener("click", () => {
                    this.hideMenu();
                    run();
                });
                menu.appendChild(b);
                return b;
            };
            for (const [name, key] of [["saveChart", "S"], ["printChart", "P"], ["copyChart", "C"]])
                item(name, this.texts[name] + "\u2003Ctrl+" + key, this.chartActionsOn,
                     () => this.chartAction(name));
            menu.appendChild(document.createElement("hr"));
            item("openFolder", this.texts.openFolder, true, () => call("revo_open_folder"));
            item("settings", this.texts.settings + "\u2003Ctrl+,", true,
                 () => call("revo_open_settings"));
            menu.style.display = "block";
            const w = menu.offsetWidth, h = menu.offsetHeight;
            menu.style.left = Math.max(0, Math.min(x, innerWidth - w)) + "px";
            menu.style.top = Math.max(0, Math.min(y, innerHeight - h)) + "px";
            state.menu = "1";
            (menu.querySelector("button:enabled") || menu).focus();
        },
        hideMenu() {
            this.menuElement.style.display = "none";
            state.menu = "0";
        },
    };

    // The drawing's menu on a right click or a long press (the browser's context menu event),
    // and the chart's keys.
    canvas.element.addEventListener("contextmenu", (event) => {
        event.preventDefault();
        page.showMenu(event.clientX, event.clientY);
    });
    // A browser that gives a long press no context menu (Safari on a touch screen): a finger
    // held still on the drawing for 600 ms opens it.
    let pressed = null;
    canvas.element.addEventListener("pointerdown", (event) => {
        if (event.pointerType !== "touch") return;
        const at = [event.clientX, event.clientY];
        pressed = {at, timer: setTimeout(() => {
            pressed = null;
            page.showMenu(at[0], at[1]);
        }, 600)};
    });
    const release = (event) => {
        if (!pressed) return;
        const stillThere = event.type === "pointermove" &&
            Math.hypot(event.clientX - pressed.at[0], event.clientY - pressed.at[1]) < 10;
        if (stillThere) return;
        clearTimeout(pressed.timer);
        pressed = null;
    };
    for (const type of ["pointerup", "pointercancel", "pointermove", "contextmenu"])
        canvas.element.addEventListener(type, release);
    document.addEventListener("pointerdown", (event) => {
        if (!page.menuElement.contains(event.target)) page.hideMenu();
    });
    document.addEventListener("keydown", (event) => {
        if (event.key === "Escape") page.hideMenu();
        if (!event.ctrlKey || event.altKey || event.repeat || page.dialogElement.open) return;
        if (event.key === ",") {
            event.preventDefault();
            call("revo_open_settings");
            return;
        }
        const inText = document.activeElement && document.activeElement.tagName === "INPUT";
        const name = {s: "saveChart", p: "printChart", c: "copyChart"}[event.key.toLowerCase()];
        if (!name || (name === "copyChart" && inText)) return;
        event.preventDefault();
        page.chartAction(name);
    });

    // ---- the documents ----
    const documentsOpened = [];
    async function openDocument(path, blockedText, linkText) {
        let bytes;
        try {
            bytes = await files.whole(path);
        } catch (error) {
            return 0;
        }
        const url = URL.createObjectURL(new Blob([bytes], {type: "text/html; charset=Shift_JIS"}));
        documentsOpened.push(path);
        state.documents = String(documentsOpened.length);
        if (window.open(url, "_blank")) return 1;
        // The browser blocked the new tab: a link in a notice opens it.
        const link = document.createElement("a");
        link.href = url;
        link.target = "_blank";
        link.textContent = linkText;
        await page.dialog(blockedText, false, link);
        return 1;
    }

    // ---- フォルダーを開く ----
    // The folder the user chose is remembered in the page's IndexedDB (its handle), and the
    // page starts again on it.
    const remembered = {
        open() {
            return new Promise((resolve, reject) => {
                const request = indexedDB.open("revororer", 1);
                request.onupgradeneeded = () => request.result.createObjectStore("folder");
                request.onsuccess = () => resolve(request.result);
                request.onerror = () => reject(request.error);
            });
        },
        async get() {
            const db = await this.open();
            return new Promise((resolve) => {
                const request = db.transaction("folder").objectStore("folder").get("chosen");
                request.onsuccess = () => resolve(request.result);
                request.onerror = () => resolve(undefined);
            });
        },
        async set(handle) {
            const db = await this.open();
            return new Promise((resolve, reject) => {
                const transaction = db.transaction("folder", "readwrite");
                transaction.objectStore("folder").put(handle, "chosen");
                transaction.oncomplete = () => resolve();
                transaction.onerror = () => reject(transaction.error);
            });
        },
    };

    // Starts the page again once the program has saved what was edited (or the user agreed to
    // go without it).
    let restartWhenEnded = false;
    function restart() {
        restartWhenEnded = true;
        call("revo_leave");
    }

    async function chooseFolder() {
        if (window.showDirectoryPicker) {
            let handle;
            try {
                handle = await window.showDirectoryPicker({id: "revororer", mode: "readwrite"});
            } catch (error) {
                return 1;  // the user closed the picker: nothing changes
            }
            await remembered.set(handle);
            restart();
            return 1;
        }
        await exportOrImport();
        return 1;
    }

    // Where the browser chooses no folder: astrodata.dat exported as a download, or another
    // one imported in its place.
    async function exportOrImport() {
        const d = page.dialogElement;
        d.querySelector(".caption").textContent = page.texts.caption;
        d.querySelector(".text").textContent = page.texts.recordsInBrowser;
        d.querySelector(".extra").replaceChildren();
        const buttons = putButtons(d, [[page.texts.exportRecords, "export"],
                                       [page.texts.importRecords, "import"],
                                       [page.texts.cancel, "cancel"]]);
        d.returnValue = "";
        state.dialog = "records";
        const chosen = await new Promise((resolve) => {
            d.addEventListener("close", () => resolve(d.returnValue), {once: true});
            d.showModal();
            buttons.at(-1).focus();
        });
        state.dialog = "";
        if (chosen === "export") {
            try {
                page.offer("astrodata.dat", new Blob([await files.whole(folderPath + "/astrodata.dat")]));
            } catch (error) {
                // no record file yet: nothing to export
            }
        } else if (chosen === "import") {
            const input = document.getElementById("importRecords");
            input.value = "";
            state.importing = "1";
            const file = await new Promise((resolve) => {
                input.onchange = () => resolve(input.files[0]);
                input.oncancel = () => resolve(undefined);
                input.click();
            });
            state.importing = "0";
            if (!file) return;
            const bytes = new Uint8Array(await file.arrayBuffer());
            const at = Module._malloc(Math.max(bytes.length, 1));
            Module.HEAPU8.set(bytes, at);
            // The program takes the bytes once this call has returned; it frees them.
            call("revo_import_records", ["number", "number"], [at, bytes.length]);
        }
    }

    // ---- start-up ----
    let folderPath = "";
    async function programFolder() {
        // A folder the user chose before, while the browser still lets the page write there.
        try {
            const chosen = await remembered.get();
            if (chosen && (await chosen.queryPermission({mode: "readwrite"})) === "granted") {
                folderPath = "/" + chosen.name;
                files.folders[folderPath] = chosen;
                return {path: folderPath, own: false};
            }
        } catch (error) {
            // no remembered folder
        }
        let dir;
        try {
            const root = await navigator.storage.getDirectory();
            dir = await root.getDirectoryHandle("Revororer", {create: true});
        } catch (error) {
            return null;  // no folder of the page's own (none there, or refused)
        }
        folderPath = "/Revororer";
        files.folders[folderPath] = dir;
        return {path: folderPath, own: true};
    }

    // Holds the folder's lock for as long as the tab lives; false when another tab has it.
    function lockFolder(path) {
        if (!navigator.locks) return Promise.resolve(true);
        return new Promise((resolve) => {
            navigator.locks.request("Revororer " + path, {ifAvailable: true}, (lock) => {
                if (!lock) {
                    resolve(false);
                    return undefined;
                }
                resolve(true);
                return new Promise(() => {});
            });
        });
    }

    function viewport() {
        return [document.documentElement.clientWidth, document.documentElement.clientHeight];
    }

    async function boot() {
        Module.ccall("revo_build_page", null, [], []);
        const list = document.createElement("datalist");
        list.id = "partnerEntries";
        for (let i = 0; i <= 6; ++i) list.appendChild(new Option(String(i)));
        document.body.appendChild(list);
        document.title = page.texts.caption;
        const folder = await programFolder();
        const [w, h] = viewport();
        canvas.size(w, h);
        if (!folder) {
            state.refused = "1";
            await call("revo_no_folder");
            return;
        }
        if (!(await lockFolder(folder.path))) {
            state.refused = "1";
            await call("revo_folder_in_use", ["string"], [folder.path]);
            return;
        }
        const japanese = (navigator.languages || [navigator.language])
            .some((l) => /^ja\b/i.test(l));
        await call("revo_start", ["number", "number", "string", "number", "number"],
                   [w, h, folder.path, folder.own ? 1 : 0, japanese ? 1 : 0]);
        await call("revo_activate");
        state.started = "1";
        // The browser closes a tab without asking the page: what was typed is saved whenever
        // the tab is hidden, which it is before it closes.
        document.addEventListener("visibilitychange", () => {
            if (document.visibilityState !== "hidden") return;
            call("revo_keep_records").then(() => {
                state.kept = String(Number(state.kept || 0) + 1);
            });
        });
        let resizing = false;
        window.addEventListener("resize", () => {
            if (resizing) return;
            resizing = true;
            requestAnimationFrame(() => {
                resizing = false;
                const [nw, nh] = viewport();
                if (nw !== canvas.width || nh !== canvas.height)
                    call("revo_resized", ["number", "number"], [nw, nh]);
            });
        });
    }

    if ("serviceWorker" in navigator && location.protocol !== "file:")
        navigator.serviceWorker.register("service-worker.js").catch(() => {});

    // A string for the program, in memory it frees.
    function newString(text) {
        const size = Module.lengthBytesUTF8(text) + 1;
        const at = Module._malloc(size);
        Module.stringToUTF8(text, at, size);
        return at;
    }

    return {canvas, files, page, openDocument, chooseFolder, boot, documentsOpened, call,
            newString};
})();

var Module = {  // eslint-disable-line no-var
    onRuntimeInitialized() {
        Revo.boot().catch((error) => console.error(error));
    },
};
