// The page's loader: the status object, the game's flags from the address, the loading bar,
// the service worker, then the data package (data.js) and the game (sparksquad.js).
//
// Address flags: ?debug makes the F1 debug console and window.sparkSquad.debug(name, value)
// available and allows, with it, &autoplay (the bot plays), &levels=N (the bot stops after N
// levels), &level=N (start at level N), &option=NAME[=VALUE] (a debug option once the game is
// up; repeatable) and &seed=N. Players never meet any of them.
(function () {
  "use strict";
  const BUILD = "@BUILD@";
  // What the bar counts: the game's code and its data package, weighed by their gzip'd sizes.
  const WASM_BYTES = @WASM_BYTES@, WASM_WEIGHT = @WASM_GZIP@, DATA_WEIGHT = @DATA_GZIP@;
  const params = new URLSearchParams(location.search);
  const debugMode = params.has("debug");

  // What the page shows of itself and of the running game (the game fills in its part).
  const status = (window.sparkSquad = {
    build: BUILD,
    debugMode: debugMode,
    loaded: 0,             // the downloaded fraction of the game's code and data
    state: "LoadingPage",  // then the game's states: Loading, Menu, InGame...
    reached: {},           // state -> performance.now() when first reached
    firstFrameMs: null,
    frames: 0,
    workMs: 0,             // milliseconds the game spent on all its frames so far
    money: null,
    level: null,
    squadX: null,
    pointerHeld: false,
    consoleOpen: false,
    notices: [],           // the analytics notices: {event, level}
    storage: { loaded: false, issued: 0, copies: 0, failed: 0, lastCopyMs: null },
    offlineReady: false,   // this build's files are cached for offline play
    fault: null,
  });

  const args = ["--data-dir", "/data"];
  if (debugMode) {
    args.push("--debug");
    if (params.has("autoplay")) args.push("--autoplay");
    if (params.has("levels")) args.push("--levels", params.get("levels"));
    if (params.has("level")) args.push("--debug-option", "JumpToLevel=" + (Number(params.get("level")) - 1));
    for (const option of params.getAll("option")) args.push("--debug-option", option);
    if (params.has("seed")) args.push("--seed", params.get("seed"));
  }

  const loading = document.getElementById("loading");
  const fill = loading.querySelector(".fill");
  const label = loading.querySelector(".label");
  const parts = { wasm: 0, data: 0 };
  function showProgress(fraction) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
  }
  function partLoaded(part, fraction) {
    parts[part] = Math.max(parts[part], Math.min(1, fraction));
    status.loaded = (parts.wasm * WASM_WEIGHT + parts.data * DATA_WEIGHT) / (WASM_WEIGHT + DATA_WEIGHT);
    showProgress(status.loaded);
    label.textContent = status.loaded < 1 ? "Loading… " + Math.round(status.loaded * 100) + "%" : "Starting…";
  }

  // The game's code, fetched here so that the bar counts it too: one copy of the download is
  // compiled as it arrives, the other only counted.
  function instantiateWasm(imports, receive) {
    fetch("sparksquad.wasm?v=" + BUILD, { credentials: "same-origin" })
      .then((response) => {
        if (!response.ok) throw new Error("HTTP " + response.status);
        const [compiled, counted] = response.body.tee();
        const reader = counted.getReader();
        let got = 0;
        const count = () => reader.read().then(({ done, value }) => {
          if (done) return;
          got += value.length;
          partLoaded("wasm", got / WASM_BYTES);
          return count();
        });
        count();
        const wasm = new Response(compiled, { headers: { "Content-Type": "application/wasm" } });
        return WebAssembly.instantiateStreaming(wasm, imports);
      })
      .then((result) => receive(result.instance, result.module),
            (e) => fault("The game could not be loaded (" + e.message + "): check the connection and reload."));
    return {};
  }

  function fault(text) {
    status.fault = text;
    console.error("Spark Squad: " + text);
    const box = document.getElementById("fault");
    box.textContent = text;
    box.hidden = false;
    loading.classList.add("done");
  }

  const canvas = document.getElementById("canvas");
  // A long press would open the browser's menu over the game.
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: (text) => console.log(text),
    // The game's log goes to stderr as "[level] text": each line at its console level.
    printErr: (text) => {
      if (/^\[(info|debug)\]/.test(text)) console.info(text);
      else if (/^\[error\]/.test(text)) console.error(text);
      else console.warn(text);
    },
    locateFile: (path, prefix) => prefix + path + "?v=" + BUILD,
    instantiateWasm: instantiateWasm,
    setStatus: (text) => {
      // The data package reports "Downloading data... (loaded/total)".
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m && Number(m[2]) > 0) partLoaded("data", Number(m[1]) / Number(m[2]));
    },
    onAbort: (what) => fault("The game stopped: " + what),
    sparkSquadFault: fault,
    sparkSquadFirstFrame: () => {
      showProgress(1);
      loading.classList.add("done");
    },
  };

  if (debugMode) {
    const button = document.getElementById("console-button");
    button.hidden = false;
    button.addEventListener("click", () => {
      if (Module.ccall) Module.ccall("spark_toggle_console", null, [], []);
    });
  }

  // Offline play: the service worker caches this build's files; the page is ready offline
  // once the cache for this build is complete (the worker installs it before it activates).
  if ("serviceWorker" in navigator) {
    const check = () =>
      caches.has("sparksquad-" + BUILD).then((has) => { status.offlineReady = has; });
    navigator.serviceWorker.addEventListener("controllerchange", check);
    navigator.serviceWorker.register("sw.js").then(() => navigator.serviceWorker.ready).then(check,
      (e) => console.warn("Spark Squad: no offline play here (" + e + ")"));
  }

  for (const file of ["data.js", "sparksquad.js"]) {
    const script = document.createElement("script");
    script.src = file + "?v=" + BUILD;
    script.async = false;  // in this order: the data package registers itself first
    script.onerror = () => fault("The game's files could not be loaded: check the connection and reload.");
    document.body.appendChild(script);
  }
})();
