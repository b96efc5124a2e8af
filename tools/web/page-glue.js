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
    removeRunDependency("vexmoor-data");
  });
});

// Copies of the data folder to IndexedDB, one at a time; a save during a copy is followed
// by one more copy, so the last save always reaches storage.
(function () {
  var copying = false;
  var again = false;
  Module["vexmoorCopies"] = 0;
  Module["vexmoorPersist"] = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn("vexmoor: the game could not be saved in the browser: " + err);
      else Module["vexmoorCopies"]++;
      if (again) {
        again = false;
        Module["vexmoorPersist"]();
      }
    });
  };
  // True when no copy runs or waits: everything saved so far is in storage.
  Module["vexmoorSaved"] = function () {
    return !copying && !again;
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
