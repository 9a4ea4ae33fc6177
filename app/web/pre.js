// Runs before the game in the page: waits until no other tab runs the game,
// mounts the stored data folder from IndexedDB and waits for it, copies it
// back after each write, fetches the font face of the page's language, hands
// the page's address arguments and language to the game, and resumes the
// sound on the first touch (browsers start an AudioContext suspended).
var siegelineStoredDir = "/siegeline";

Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir(siegelineStoredDir);
  // One game per stored data, as on the desktop: two tabs would each overwrite the other's progress.
  addRunDependency("siegeline-one-tab");
  siegelineHoldTheData(function() {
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
    removeRunDependency("siegeline-one-tab");
  });
  var language = (navigator.language || "en").replace("-", "_");
  ENV.LANG = language + ".UTF-8";
  // The one CJK face the language reads (fonts.js), where the game looks for it.
  var font = siegelineFontFile(navigator.language);
  addRunDependency("siegeline-font");
  fetch(font).then(function(reply) {
    if (!reply.ok) throw new Error("HTTP " + reply.status);
    return reply.arrayBuffer();
  }).then(function(bytes) {
    FS.mkdirTree("/fonts");
    FS.writeFile("/fonts/game-face.otf", new Uint8Array(bytes));
    console.log("siegeline: font " + font);
  }).catch(function(error) {
    console.error("siegeline: the font " + font + " could not be loaded; text is measured by estimate", error);
  }).then(function() { removeRunDependency("siegeline-font"); });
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

// Calls start once this page holds the stored data: at once, or when the tab that holds it closes.
// Until then the page says where the game is open and touches nothing.
function siegelineHoldTheData(start) {
  if (!navigator.locks) {
    start();
    return;
  }
  var name = "siegeline-stored-data";
  var hold = function(lock) {
    // Held as long as the page lives.
    start();
    return new Promise(function() {});
  };
  navigator.locks.request(name, {ifAvailable: true}, function(lock) {
    if (lock) return hold(lock);
    Module.siegelineOpenElsewhere = true;
    console.warn("siegeline: the game is open in another tab; it starts here when that tab closes");
    var text = document.getElementById("status-text");
    if (text) text.textContent = "Siegeline is open in another tab. Close it to play here.";
    var bar = document.getElementById("status-bar");
    if (bar) bar.hidden = true;
    navigator.locks.request(name, function(later) {
      Module.siegelineOpenElsewhere = false;
      if (text) text.textContent = "Loading…";
      if (bar) bar.hidden = false;
      return hold(later);
    });
    return null;
  });
}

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
