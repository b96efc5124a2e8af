// The game's side of the page, run inside the module before the game starts: the data
// folder kept in the browser's IndexedDB, sound unlocked by the first touch, and the calls
// the game makes to copy its saves to lasting storage.
var VEXMOOR_DATA_DIR = "/vexmoor-data";
Module["vexmoorFrames"] = 0;

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  // The data folder lives in memory while the game runs and is copied to and from IndexedDB:
  // read back in full before the game starts, written after every save.
  FS.mkdir(VEXMOOR_DATA_DIR);
  FS.mount(IDBFS, {}, VEXMOOR_DATA_DIR);
  ENV["VEXMOOR_DATA_DIR"] = VEXMOOR_DATA_DIR;
  // A settings overlay the page hands in, as VEXMOOR_SETTINGS names one on the desktop (the
  // page's test points the remote tuning at its own loopback server this way).
  if (typeof Module["vexmoorSettings"] === "string") {
    FS.writeFile("/vexmoor-settings.json", Module["vexmoorSettings"]);
    ENV["VEXMOOR_SETTINGS"] = "/vexmoor-settings.json";
  }
  addRunDependency("vexmoor-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("vexmoor: the saved game could not be read back: " + err);
    Module["vexmoorDataLoaded"] = !err;
    // The folder now matches the storage: later copies carry only what changes.
    if (!err) Module["vexmoorRemember"]();
    removeRunDependency("vexmoor-data");
  });
});

// Copies of the data folder to IndexedDB. Each copy is handed to the browser whole within
// the call: the files changed since the last copy are put into one transaction and it is
// committed at once, with nothing left for a later task. So the copy made as the page goes
// away (pagehide, tab closed) is in the browser's hands before the page is, and the last
// save always reaches storage. Copies may overlap; the browser applies them in order.
(function () {
  var stored = null; // path -> the modification time (ms) and size last handed over
  var running = 0;   // copies handed over and not yet complete
  var failed = false;
  Module["vexmoorCopies"] = 0;

  // The data folder as it is now: path -> { time, size, dir }.
  function localSet() {
    var out = {};
    var check = [VEXMOOR_DATA_DIR];
    while (check.length) {
      var dir = check.pop();
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var st = FS.stat(path);
        var isDir = FS.isDir(st.mode);
        if (isDir) check.push(path);
        out[path] = { time: st.mtime.getTime(), size: isDir ? 0 : st.size, dir: isDir, mode: st.mode, mtime: st.mtime };
      });
    }
    return out;
  }
  Module["vexmoorRemember"] = function () {
    stored = {};
    var now = Date.now();
    var local = localSet();
    Object.keys(local).forEach(function (path) {
      // A file changed in this very millisecond may change again unseen: copied again next time.
      stored[path] = local[path].time >= now ? "again" : local[path].time + ":" + local[path].size;
    });
  };

  // What a failed copy carried is copied (or removed) again with the next.
  function again(put, gone) {
    put.concat(gone).forEach(function (path) { stored[path] = "again"; });
  }

  Module["vexmoorPersist"] = function () {
    var db = IDBFS.dbs[VEXMOOR_DATA_DIR];
    if (!db || !stored) {
      // The folder was never read back from storage: nothing is written over it.
      if (!failed) console.warn("vexmoor: the game cannot be saved in the browser: its storage did not open");
      failed = true;
      return;
    }
    var now = Date.now();
    var local = localSet();
    var put = [], gone = [];
    Object.keys(local).forEach(function (path) {
      var e = local[path];
      if (stored[path] !== e.time + ":" + e.size) put.push(path);
    });
    Object.keys(stored).forEach(function (path) {
      if (!local[path]) gone.push(path);
    });
    if (!put.length && !gone.length) return;
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      var store = tx.objectStore(IDBFS.DB_STORE_NAME);
      // IndexedDB copies each value as it is put, so what is stored is the file as it is now.
      put.sort().forEach(function (path) {
        var e = local[path];
        if (e.dir) {
          store.put({ timestamp: e.mtime, mode: e.mode }, path);
        } else {
          var node = FS.lookupPath(path).node;
          store.put({ timestamp: e.mtime, mode: e.mode, contents: MEMFS.getFileDataAsTypedArray(node).slice() }, path);
        }
        stored[path] = e.time >= now ? "again" : e.time + ":" + e.size;
      });
      gone.sort().reverse().forEach(function (path) {
        store.delete(path);
        delete stored[path];
      });
      if (tx.commit) tx.commit();
    } catch (err) {
      console.warn("vexmoor: the game could not be saved in the browser: " + err);
      if (tx) try { tx.abort(); } catch (ignored) {}
      again(put, gone);
      return;
    }
    running++;
    tx.oncomplete = function () {
      running--;
      Module["vexmoorCopies"]++;
    };
    // A failed write aborts the whole copy (its error is not held back), and the abort is
    // where the copy ends.
    tx.onabort = function () {
      running--;
      console.warn("vexmoor: the game could not be saved in the browser: " + (tx.error || "the copy was aborted"));
      again(put, gone);
    };
  };
  // True when no copy is under way: everything saved so far is in storage.
  Module["vexmoorSaved"] = function () {
    return running === 0;
  };
})();

// Browsers keep sound off until the person touches the page: the first touch, click or key
// wakes the game's audio.
(function () {
  var events = ["touchstart", "touchend", "pointerdown", "mousedown", "keydown"];
  function stopListening() {
    events.forEach(function (e) {
      document.removeEventListener(e, unlock, true);
    });
  }
  function unlock() {
    var sdl = Module["SDL2"];
    var ctx = sdl && sdl.audioContext;
    if (!ctx) return;
    if (ctx.state === "running") {
      stopListening();
      return;
    }
    ctx.resume().then(function () {
      if (ctx.state === "running") stopListening();
    }, function () {});
  }
  events.forEach(function (e) {
    document.addEventListener(e, unlock, true);
  });
})();
