// Linked into sparksquad.js (--pre-js): the game's side of the page. The page's loader.js has
// made window.sparkSquad (the status object) and Module (canvas, arguments, hooks) before.
//
// Saves: the game writes its data folder /data (prefs.sqlite3, analytics.jsonl) in memory;
// IndexedDB keeps the copy that outlives the page. The folder is loaded from IndexedDB before
// main runs. After every commit the game calls commit(), which copies every file of the folder
// in one IndexedDB transaction, issued at once, so a reload right after a commit already has
// it queued. One copy runs at a time: commits that arrive meanwhile are folded into one more
// copy when it completes. A page being hidden or left does not wait for that: its copy is
// issued at once and IndexedDB, which runs transactions on one store in order, lands it last.
// The format is IDBFS's own (one record per file, keyed by path), so IDBFS reads it back.

(function () {
  "use strict";
  const DATA = "/data";
  const status = window.sparkSquad;

  let db = null;           // IDBFS's database for DATA, once loaded
  let inFlight = 0;        // copies issued and not yet complete
  let waiting = false;     // a commit came while a copy was in flight
  let stored = new Set();  // the paths IndexedDB holds

  function filesOfFolder() {
    return FS.readdir(DATA)
      .filter((name) => name !== "." && name !== "..")
      .map((name) => DATA + "/" + name)
      .filter((path) => FS.isFile(FS.stat(path).mode));
  }

  function copy() {
    if (db === null) return;
    let tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (e) {
      // The connection closed under us (the browser clearing site data): saving stops here.
      console.warn("Spark Squad: saves cannot be copied to IndexedDB (" + e + ")");
      db = null;
      return;
    }
    const store = tx.objectStore(IDBFS.DB_STORE_NAME);
    const present = new Set(filesOfFolder());
    for (const path of present) {
      IDBFS.loadLocalEntry(path, (err, entry) => {
        if (!err) store.put(entry, path);
      });
    }
    for (const path of stored) {
      if (!present.has(path)) store.delete(path);
    }
    stored = present;
    inFlight++;
    status.storage.issued++;
    // Either way the copy is over: commits that came meanwhile get one more.
    const settled = () => {
      inFlight--;
      if (waiting && inFlight === 0) {
        waiting = false;
        copy();
      }
    };
    tx.oncomplete = () => {
      status.storage.copies++;
      status.storage.lastCopyMs = performance.now();
      settled();
    };
    tx.onabort = () => {
      status.storage.failed++;
      console.warn("Spark Squad: copying the saves to IndexedDB failed (" + tx.error + ")");
      settled();
    };
  }

  Module.sparkSquadStorage = {
    commit() {
      if (inFlight > 0) {
        waiting = true;
        return;
      }
      copy();
    },
    // The page is being hidden or left: what waits goes now.
    flush() {
      if (!waiting) return;
      waiting = false;
      copy();
    },
  };

  window.addEventListener("pagehide", () => Module.sparkSquadStorage.flush());
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") Module.sparkSquadStorage.flush();
  });

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(() => {
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency("sparksquad-saves");
    FS.syncfs(true, (err) => {
      if (err) {
        // Private windows of some browsers have no IndexedDB: the game runs, unsaved.
        console.warn("Spark Squad: no saved progress in this browser (" + err + ")");
      } else {
        db = IDBFS.dbs[DATA] || null;
        stored = new Set(filesOfFolder());
      }
      status.storage.loaded = db !== null;
      removeRunDependency("sparksquad-saves");
    });
  });

  // Where UI nodes are on the page, in CSS pixels (for tests and measurements).
  status.uiRects = (path) => JSON.parse(Module.ccall("spark_ui_rects", "string", ["string"], [path]));

  if (status.debugMode) {
    // ?debug: a debug option by name, as the console's button would run it.
    status.debug = (name, value) =>
      Module.ccall("spark_debug_option", "number", ["string", "string"],
                   [name, value === undefined || value === null ? "" : String(value)]) === 1;
    // A debug console entry by category and label, as its button would run it.
    status.consoleAction = (category, label, argument) =>
      Module.ccall("spark_console_action", "number", ["string", "string", "string"],
                   [category, label, argument === undefined ? "" : String(argument)]) === 1;
  }
})();
