// Runs before the game in the page: mounts the stored data folder from
// IndexedDB and waits for it, copies it back after each write, hands the
// page's address arguments and language to the game, and resumes the sound
// on the first touch (browsers start an AudioContext suspended).
var siegelineStoredDir = "/siegeline";

Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir(siegelineStoredDir);
  FS.mount(IDBFS, {}, siegelineStoredDir);
  addRunDependency("siegeline-stored-data");
  FS.syncfs(true, function(error) {
    if (error) {
      // Writing back now would replace whatever the browser still holds with an empty folder.
      Module.siegelineStorageBroken = true;
      console.error("siegeline: the stored data could not be read; this visit will not be saved", error);
    }
    Module.siegelineStoredDataReady = true;
    removeRunDependency("siegeline-stored-data");
  });
  var language = (navigator.language || "en").replace("-", "_");
  ENV.LANG = language + ".UTF-8";
  // A browser test hands over a step script (and where its screenshots and remembered texts go).
  var steps = globalThis.siegelineAutomationSteps;
  if (typeof steps === "string") {
    FS.writeFile("/tmp/automation.steps", steps);
    var out = typeof globalThis.siegelineAutomationOut === "string" ? globalThis.siegelineAutomationOut
                                                                     : "/tmp/automation-out";
    // The runtime keeps the array it was given; it has to grow in place.
    Module.arguments.push("--automation", "/tmp/automation.steps", "--automation-out", out);
  }
});

// One copy to IndexedDB at a time; writes made during a copy are taken by one more copy after it.
Module.siegelinePersistState = {running: false, again: false, done: 0};
Module.siegelinePersist = function() {
  var state = Module.siegelinePersistState;
  if (Module.siegelineStorageBroken) return;
  if (state.running) {
    state.again = true;
    return;
  }
  state.running = true;
  FS.syncfs(false, function(error) {
    state.running = false;
    if (error) console.error("siegeline: the data could not be stored", error);
    if (state.again) {
      state.again = false;
      Module.siegelinePersist();
    } else {
      state.done++;
    }
  });
};

(function() {
  function resumeAudio() {
    if (typeof AL === "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx && context.audioCtx.state === "suspended") context.audioCtx.resume();
    }
  }
  ["touchstart", "touchend", "pointerdown", "keydown"].forEach(function(name) {
    window.addEventListener(name, resumeAudio, {capture: true, passive: true});
  });
})();
