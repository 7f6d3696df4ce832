// The page's loader: checks what the browser gives the game (WebAssembly, WebGL, storage),
// takes the profile for this tab (one tab at a time plays it), downloads the program and its
// asset pack with a progress bar, checks each file's size and SHA-256, and starts the game;
// the music follows in a pack of its own. Each fault has a screen of its own that says what
// happened and what the player can do. The profile lives in IndexedDB and is stored after each
// commit the game makes, only what changed, in one transaction; when the browser refuses a
// store, the game tells the player once and all that is not stored goes again at the next
// commit. The platform side's notices go to the console, never over the game.
//
// The page's address carries the command line of a run: window=WxH, seed, clock, script (the
// address of an input script), steps (fixed frames per animation frame of a scripted run),
// scene, max-seconds and set (key=type:value, repeatable). Without them the game fills the
// screen and plays in real time.
'use strict';
(function () {
  if (window.zdOldBrowser) return;
  const build = window.zdBuild;
  const params = new URLSearchParams(location.search);
  const scripted = params.has('script');
  const canvas = document.getElementById('canvas');

  // What a test reads back: the screen shown (a fault's name), errors, the first frame, frame
  // counts, the end of the run, the stores of the profile (and those the browser refused), the
  // game's message boxes and the platform side's notices.
  const run = window.zdRun = { error: null, fault: null, finished: false, firstFrame: null, frames: 0, workMs: 0,
                               drawCalls: 0, runTime: 0, progress: 0, stores: 0, storesRefused: 0, lateFiles: false,
                               messages: [], notices: [] };

  // --- screens -----------------------------------------------------------------------------
  // What each fault says: what happened, what the player can do, and the buttons that help.
  const FAULTS = {
    'no-webgl': { title: 'This browser cannot draw the game',
                  text: 'The game is drawn with WebGL, and this browser gives the page none (it may be turned off, or the graphics driver is blocked).',
                  advice: 'Turn on hardware acceleration in the browser\'s settings and retry, or open the page in another browser.',
                  buttons: ['retry'] },
    'no-storage': { title: 'Your progress cannot be kept here',
                    text: 'This browser gives the page no storage (IndexedDB) for saved games, as some private windows do.',
                    advice: 'Open the page in a normal window to keep your progress, or play now without saving.',
                    buttons: ['unsaved'] },
    'storage-refused': { title: 'The browser refused the saved game',
                         text: 'The page asked for its storage and the browser said no, so your progress can neither be read nor kept.',
                         advice: 'Allow this site to store data (site settings, cookies and site data) and retry, or play without saving.',
                         buttons: ['retry', 'unsaved'] },
    missing: { title: 'A part of the game is missing',
               text: 'FILE is not on the server (it answered HTTP STATUS).',
               advice: 'The game may be being updated: wait a moment and retry.',
               buttons: ['retry'] },
    damaged: { title: 'A part of the game arrived damaged',
               text: 'FILE did not arrive whole: DETAIL.',
               advice: 'Retry to download it again; if it happens again, the connection is changing what it carries.',
               buttons: ['retry'] },
    offline: { title: 'The game cannot be reached',
               text: 'FILE could not be downloaded: the network is down or the server is not running.',
               advice: 'Check the connection and retry.',
               buttons: ['retry'] },
    start: { title: 'The game could not start', text: 'DETAIL.',
             advice: 'Reload the page; your progress up to the last thing the game showed as done is kept.',
             buttons: ['retry'] },
    crashed: { title: 'The game stopped', text: 'Something went wrong inside the game: DETAIL.',
               advice: 'Reload the page; your progress up to the last thing the game showed as done is kept.',
               buttons: ['retry'] },
    elsewhere: { title: 'The game is open in another tab',
                 text: 'Only one tab at a time plays your profile, so that neither undoes what the other did.',
                 advice: 'Go back to that tab, or play here: the other tab saves your progress and stops.',
                 buttons: ['takeOver'] },
    moved: { title: 'The game moved to another tab',
             text: 'Another tab took over your profile; everything you did here is saved and goes on there.',
             advice: 'Play here to bring it back to this tab.',
             buttons: ['takeBack'] },
  };
  const BUTTONS = {
    retry: { label: 'Retry', go: true }, unsaved: { label: 'Play without saving' },
    takeOver: { label: 'Play here', go: true }, takeBack: { label: 'Play here', go: true },
  };
  // Screens the player chooses from rather than faults of the page.
  const CHOICES = new Set(['elsewhere', 'moved']);

  function show(id) {
    for (const s of document.querySelectorAll('.screen:not(#turn)')) s.classList.toggle('shown', s.id === id);
  }

  // Shows the fault's screen; resolves with the button the player pressed. A fault stays on
  // the screen until a button is pressed: nothing of the loading clears it.
  function fault(kind, fill = {}) {
    const f = FAULTS[kind];
    const text = (s) => s.replace('FILE', fill.file || 'a file').replace('STATUS', fill.status || '')
      .replace('DETAIL', fill.detail || 'no reason given');
    run.fault = kind;
    if (!CHOICES.has(kind)) run.error = text(f.text);
    document.getElementById('panel-title').textContent = f.title;
    document.getElementById('panel-text').textContent = text(f.text);
    document.getElementById('panel-advice').textContent = f.advice;
    const buttons = document.getElementById('panel-buttons');
    buttons.textContent = '';
    show('panel');
    console.warn(`${kind}: ${text(f.text)}`);
    return new Promise((chosen) => {
      for (const name of f.buttons) {
        const b = document.createElement('button');
        b.textContent = BUTTONS[name].label;
        b.dataset.action = name;
        if (BUTTONS[name].go) b.className = 'go';
        b.addEventListener('click', () => {
          // The player's choice ends the fault: what follows is loading again.
          run.fault = null;
          run.error = null;
          show('loading');
          chosen(name);
        }, { once: true });
        buttons.appendChild(b);
      }
    });
  }

  // A retry loads the page again and downloads past the browser's caches.
  function retry() {
    sessionStorage.setItem('zdRetry', '1');
    location.reload();
  }
  async function faultWithRetry(kind, fill) {
    if ((await fault(kind, fill)) === 'retry') retry();
  }
  const retrying = sessionStorage.getItem('zdRetry') === '1';
  sessionStorage.removeItem('zdRetry');

  class Fault extends Error {
    constructor(kind, fill) {
      super(kind);
      this.kind = kind;
      this.fill = fill;
    }
  }

  function progress(share) {
    const percent = Math.floor(Math.min(1, share) * 100);
    run.progress = percent;
    document.getElementById('fill').style.width = percent + '%';
    document.getElementById('loading').setAttribute('aria-valuenow', String(percent));
    document.getElementById('status').textContent = percent < 100 ? `Loading… ${percent}%` : 'Starting…';
  }

  // --- what the browser gives ---------------------------------------------------------------
  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      const gl = window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl'));
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
      return true;
    } catch (e) {
      return false;
    }
  }

  // --- downloads -----------------------------------------------------------------------------
  const FILE_CACHE = 'zd-files';
  const TYPES = { '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

  function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
  }

  // Why the bytes are not the file the build made; null when they are. Without crypto.subtle
  // (a page served over plain http to another machine) only the size is checked.
  async function damage(bytes, file) {
    if (bytes.length !== file.size) return `${bytes.length} bytes of ${file.size}`;
    if (!(window.crypto && crypto.subtle)) return null;
    const digest = hex(await crypto.subtle.digest('SHA-256', bytes));
    return digest === file.sha256 ? null : 'its SHA-256 is not the build\'s';
  }

  // How a fault names a file to the player.
  const FILE_LABELS = { program: 'The game\'s program', wasm: 'The game\'s program', pack: 'The game\'s pictures and sounds',
                        packLoader: 'The list of the game\'s pictures and sounds', music: 'The game\'s music',
                        musicLoader: 'The list of the game\'s music' };
  function label(file) {
    const role = Object.keys(build.files).find((r) => build.files[r] === file);
    return `${FILE_LABELS[role] || 'A file of the game'} (${file.name})`;
  }

  async function fileCache() {
    try {
      return window.caches ? await caches.open(FILE_CACHE) : null;
    } catch (e) {
      return null;  // no cache storage here (an insecure address, or storage refused)
    }
  }

  // The file's bytes, checked; `counted(n)` hears of each n bytes that arrive. A kept copy is
  // used when it is whole; a downloaded one is kept for the next visit.
  async function download(file, counted) {
    const cache = await fileCache();
    if (cache && !retrying) {
      const kept = await cache.match(file.name);
      if (kept) {
        const bytes = new Uint8Array(await kept.arrayBuffer());
        if (!(await damage(bytes, file))) {
          counted(bytes.length);
          return bytes;
        }
        await cache.delete(file.name);
      }
    }
    let response;
    try {
      response = await fetch(file.name, { cache: retrying ? 'reload' : 'default' });
    } catch (e) {
      throw new Fault('offline', { file: label(file) });
    }
    // The body of an error is no part of the file: it is not counted.
    if (!response.ok) throw new Fault('missing', { file: label(file), status: `${response.status} ${response.statusText}`.trim() });
    const parts = [];
    let length = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        counted(value.length);
      }
    } catch (e) {
      throw new Fault('offline', { file: label(file) });
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const p of parts) {
      bytes.set(p, at);
      at += p.length;
    }
    const why = await damage(bytes, file);
    if (why) throw new Fault('damaged', { file: label(file), detail: why });
    if (cache) {
      const type = TYPES[file.name.slice(file.name.lastIndexOf('.'))] || 'application/octet-stream';
      cache.put(file.name, new Response(bytes, { headers: { 'Content-Type': type } })).catch(() => {});
    }
    return bytes;
  }

  // Downloads the files of these roles at once, with one progress bar over their real total.
  function downloadAll(roles, onProgress) {
    const files = roles.map((r) => build.files[r]);
    const total = files.reduce((n, f) => n + f.size, 0);
    let arrived = 0;
    const counts = files.map(() => 0);
    return Promise.all(files.map((f, i) => download(f, (n) => {
      // A file counts at most its size, also when a first try was cut off and tried again.
      const add = Math.min(n, f.size - counts[i]);
      counts[i] += add;
      arrived += add;
      if (onProgress) onProgress(arrived / total);
    })));
  }

  // Runs a downloaded script as the page's own and resolves once it has run.
  function runScript(bytes) {
    return new Promise((done, failed) => {
      const url = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
      const s = document.createElement('script');
      s.src = url;
      s.onload = () => {
        URL.revokeObjectURL(url);
        done();
      };
      s.onerror = () => failed(new Fault('damaged', { detail: 'it does not run' }));
      document.body.appendChild(s);
    });
  }

  // --- the profile ---------------------------------------------------------------------------
  // Stored as the browser's file system of emscripten stored it before (database "/profile",
  // one record per file), so a profile kept by an earlier page is read as it is.
  const DATABASE = '/profile', DATABASE_VERSION = 21, STORE = 'FILE_DATA', FOLDER = '/profile';
  const LOCK = 'zombie-defence-profile', CHANNEL = 'zombie-defence';
  let db = null;                 // null: nothing is kept (no storage, or played without saving)
  let connectionLost = false;    // the browser closed the database under the page: open it again
  let reconnecting = null;
  let kept = new Map();          // path -> the bytes the storage holds (or is about to)
  let lastStore = Promise.resolve(true);
  let handedOver = false;        // another tab has the profile: this one writes nothing more
  let releaseLock = null;
  let profileAtStart = new Map();

  function openDatabase() {
    return new Promise((opened, refused) => {
      let request;
      try {
        request = indexedDB.open(DATABASE, DATABASE_VERSION);
      } catch (e) {
        refused(e);
        return;
      }
      request.onupgradeneeded = () => {
        const database = request.result;
        if (!database.objectStoreNames.contains(STORE)) {
          database.createObjectStore(STORE).createIndex('timestamp', 'timestamp', { unique: false });
        }
      };
      request.onsuccess = () => opened(request.result);
      request.onerror = () => refused(request.error || new Error('refused'));
      request.onblocked = () => refused(new Error('blocked by another tab'));
    });
  }

  // The profile's files as stored: path -> { contents, mode }.
  function readProfile(database) {
    return new Promise((done, failed) => {
      const files = new Map();
      const tx = database.transaction(STORE, 'readonly');
      const cursor = tx.objectStore(STORE).openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        const v = c.value;
        if (typeof c.key === 'string' && c.key.startsWith(FOLDER + '/') && v && v.contents) {
          files.set(c.key, { contents: new Uint8Array(v.contents), mode: v.mode });
        }
        c.continue();
      };
      tx.oncomplete = () => done(files);
      tx.onerror = tx.onabort = () => failed(tx.error || new Error('read failed'));
    });
  }

  function sameBytes(a, b) {
    if (!a || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // The browser refused a store: the game tells the player (once). The caller has marked the
  // files as not known to be stored, so the next store sends them again.
  function notStored(why) {
    console.error('profile not stored: ' + why);
    run.storesRefused += 1;
    if (window.Module && Module._zd_profile_not_stored && Module.calledRun) Module._zd_profile_not_stored();
  }

  // Marks the files as not known to be stored: each one there is sent, each one gone deleted,
  // at the next store.
  function forgetWhatIsKept(paths) {
    for (const path of [...kept.keys(), ...paths]) kept.set(path, null);
  }

  // A connection the browser closed (the site's data cleared, the storage shut down) takes no
  // more transactions: the next store opens the database again.
  function watchConnection(database) {
    database.onclose = () => {
      connectionLost = true;
    };
    return database;
  }

  function reconnect() {
    if (!reconnecting) {
      reconnecting = openDatabase().then((database) => {
        db = watchConnection(database);
        connectionLost = false;
        return true;
      }, (e) => {
        notStored('the storage cannot be opened again (' + e + ')');
        return false;
      }).finally(() => {
        reconnecting = null;
      });
    }
    return reconnecting;
  }

  // Stores the files of the profile that changed since the last store, in one transaction
  // (all of them or none), and resolves with whether they are in the storage.
  function storeProfile() {
    if (!db || handedOver || !window.FS) return lastStore;
    if (connectionLost) {
      lastStore = reconnect().then((ok) => (ok ? storeProfile() : false));
      return lastStore;
    }
    const files = new Map();
    for (const name of FS.readdir(FOLDER)) {
      const path = `${FOLDER}/${name}`;
      const stat = FS.stat(path);
      if (FS.isFile(stat.mode)) files.set(path, { contents: FS.readFile(path), mode: stat.mode });
    }
    const changed = [...files].filter(([path, f]) => !sameBytes(kept.get(path), f.contents));
    const removed = [...kept.keys()].filter((path) => !files.has(path));
    if (!changed.length && !removed.length) return lastStore;
    let tx;
    try {
      tx = db.transaction(STORE, 'readwrite');
      const store = tx.objectStore(STORE);
      for (const [path, f] of changed) store.put({ timestamp: new Date(), mode: f.mode, contents: f.contents }, path);
      for (const path of removed) store.delete(path);
      // Sent at once, not at the end of this task: a reload right after still finds it stored.
      if (tx.commit) tx.commit();
    } catch (e) {
      // None of it, rather than a part: the files of the profile go together.
      if (tx) {
        try {
          tx.abort();
        } catch (ignored) { /* already over */ }
      }
      // The connection refused to begin one: it is closed or closing.
      if (!tx && e && e.name === 'InvalidStateError') connectionLost = true;
      forgetWhatIsKept(removed);
      notStored(e);
      lastStore = Promise.resolve(false);
      return lastStore;
    }
    for (const [path, f] of changed) kept.set(path, f.contents);
    for (const path of removed) kept.delete(path);
    lastStore = new Promise((done) => {
      let over = false;
      tx.oncomplete = () => {
        run.stores += 1;
        done(true);
      };
      // A request's error reaches the transaction first, then its abort: one failure.
      tx.onabort = tx.onerror = () => {
        if (over) return;
        over = true;
        // What the storage holds is not known for sure now (a store sent after this one may
        // have got through with only a part of the files): the next store sends them all.
        forgetWhatIsKept([...files.keys(), ...removed]);
        notStored(tx.error || 'the transaction was aborted');
        done(false);
      };
    });
    return lastStore;
  }

  // Each commit of the game is stored once the frame that made it returns, before the
  // browser shows that frame.
  let storeQueued = false;
  function profileCommitted() {
    if (storeQueued) return;
    storeQueued = true;
    queueMicrotask(() => {
      storeQueued = false;
      storeProfile();
    });
  }
  // A page that goes away stores what changed (normally nothing: commits are stored at once).
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') storeProfile();
  });
  window.addEventListener('pagehide', () => storeProfile());

  // --- one tab owns the profile --------------------------------------------------------------
  // The tab holding the lock plays; another tab says so and, when asked, takes it over: the
  // owner stores everything, stops and lets go, and the new tab reads the profile after that.
  const channel = window.BroadcastChannel ? new BroadcastChannel(CHANNEL) : null;

  function requestLock(options) {
    return new Promise((granted) => {
      navigator.locks.request(LOCK, options, (lock) => {
        if (!lock) {
          granted(false);
          return null;
        }
        granted(true);
        return new Promise((release) => { releaseLock = release; });
      }).catch(() => granted(false));
    });
  }

  function delay(ms) {
    return new Promise((done) => setTimeout(done, ms));
  }

  async function takeProfile() {
    if (!(navigator.locks && navigator.locks.request)) {
      console.warn('no Web Locks here (an insecure address): another tab may play the same profile');
      return;
    }
    if (await requestLock({ ifAvailable: true })) return;
    // In the line for the lock: a tab being closed or reloaded lets go in a moment.
    const queued = requestLock({});
    const wantsIt = sessionStorage.getItem('zdTakeOver') === '1';
    sessionStorage.removeItem('zdTakeOver');
    if (!wantsIt && await Promise.race([queued, delay(600).then(() => false)])) return;
    const asked = wantsIt ? Promise.resolve('takeOver') : fault('elsewhere');
    const got = await Promise.race([queued.then(() => 'free'), asked]);
    show('loading');
    run.fault = null;
    if (got === 'free') return;
    if (channel) channel.postMessage({ type: 'take-over' });
    // An owner that does not answer (a frozen tab) loses the lock after a while.
    if (await Promise.race([queued, delay(5000).then(() => false)])) return;
    if (releaseLock === null) await requestLock({ steal: true });
  }

  async function handOver() {
    if (handedOver) return;
    if (window.Module && Module._zd_hand_over && Module.calledRun) Module._zd_hand_over();
    await storeProfile();
    handedOver = true;
    const release = releaseLock;
    releaseLock = null;
    if (release) release();
    await fault('moved');
    sessionStorage.setItem('zdTakeOver', '1');
    location.reload();
  }
  if (channel) {
    channel.onmessage = (event) => {
      if (event.data && event.data.type === 'take-over' && releaseLock) handOver();
    };
  }

  // --- storage: opened, or the player chooses to play without it ----------------------------
  async function openStorage() {
    if (!window.indexedDB) {
      await fault('no-storage');
      return null;
    }
    try {
      return watchConnection(await openDatabase());
    } catch (e) {
      console.warn('storage refused: ' + e);
      if ((await fault('storage-refused')) === 'retry') retry();
      return null;
    }
  }

  // --- the game ------------------------------------------------------------------------------
  function surface() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.round(window.innerWidth * ratio), Math.round(window.innerHeight * ratio)];
  }

  // The command line of the run. The game's picture has the screen's pixels unless the address
  // gives a size, and is laid out once, at the start, across: a phone held upright gets the
  // picture of its screen turned. The canvas always covers the window at the screen's density;
  // the picture is letterboxed into it, so turning the phone only moves the bars.
  function commandLine() {
    let width, height;
    const size = /^(\d+)x(\d+)$/.exec(params.get('window') || '');
    if (size) {
      width = Number(size[1]);
      height = Number(size[2]);
    } else {
      const [w, h] = surface();
      width = Math.max(w, h);
      height = Math.min(w, h);
    }
    const args = ['--window', width + 'x' + height];
    for (const name of ['seed', 'clock', 'scene', 'max-seconds']) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    }
    for (const value of params.getAll('set')) args.push('--set', value);
    if (scripted) args.push('--script', '/input/script.txt', '--steps-per-frame', params.get('steps') || '1');
    return args;
  }

  async function fetchScript() {
    try {
      const r = await fetch(params.get('script'));
      if (!r.ok) throw new Error(r.status + ' ' + r.statusText);
      return await r.text();
    } catch (e) {
      throw new Fault('start', { detail: `the input script ${params.get('script')} cannot be fetched (${e.message})` });
    }
  }

  // Whether the page's turn prompt stands over the game (its style decides when).
  const turnPrompt = document.getElementById('turn');
  function covered() {
    return getComputedStyle(turnPrompt).display !== 'none';
  }

  // A phone turned upright gets the prompt over the game: the game goes to the background
  // under it, as when the page is hidden (a battle pauses rather than running on unseen).
  function fit() {
    if (window.Module && Module._zd_resize_surface) Module._zd_resize_surface(...surface());
    if (window.Module && Module._zd_page_covered) Module._zd_page_covered(covered() ? 1 : 0);
  }
  window.addEventListener('resize', fit);

  // The music's pack, once the game runs: its files appear in /assets and the game hears so.
  let lateFiles = null;
  function fetchLateFiles() {
    if (!build.files.music) return Promise.resolve();
    if (!lateFiles) {
      lateFiles = downloadAll(['music', 'musicLoader']).then(([data, loader]) => {
        packs['music.data'] = data.buffer;
        return runScript(loader);
      }).then(() => {
        run.lateFiles = true;
        if (Module._zd_late_files_arrived) Module._zd_late_files_arrived();
      }).catch((e) => console.warn('the music did not arrive: ' + (e.fill ? JSON.stringify(e.fill) : e)));
    }
    return lateFiles;
  }

  const packs = {};  // the packs' bytes by the name the packer's loader asks for

  function startGame(wasm, profile, script) {
    window.Module = {
      arguments: commandLine(),
      canvas,
      wasmBinary: wasm,
      getPreloadedPackage: (name) => {
        const pack = packs[name.replace(/^.*\//, '')];
        return pack || null;
      },
      preRun: [() => {
        FS.mkdir(FOLDER);
        for (const [path, f] of profile) {
          FS.writeFile(path, f.contents);
          kept.set(path, f.contents);
        }
        if (script !== null) {
          FS.mkdir('/input');
          FS.writeFile('/input/script.txt', script);
        }
      }],
      postRun: [fit],
      setStatus: () => {},  // the loader shows the progress; nothing of the program's clears a fault
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => faultWithRetry('crashed', { detail: String(what) }),
      zdProfileCommitted: profileCommitted,
      zdStoreProfile: (finished) => {
        storeProfile().then(() => {
          if (finished) run.finished = true;
        });
      },
      // The game's message boxes, drawn in the canvas, are noted for the record of the run.
      zdMessageShown: (title, text) => {
        run.messages.push({ title, text });
        console.info(`Message box: ${title}: ${text}`);
      },
      // The platform side's notices are for whoever looks at the console, never drawn over the
      // game: a phone has buttons everywhere.
      zdNotice: (text) => {
        run.notices.push(text);
        console.info('Notice: ' + text);
      },
      zdFailed: (message, kind) => faultWithRetry(kind === 'webgl' ? 'no-webgl' : 'start', { detail: message }),
      zdFrame: (workMs, runTime, drawCalls) => {
        if (run.firstFrame === null) firstFrame();
        run.frames += 1;
        run.workMs += workMs;
        run.drawCalls += drawCalls;
        run.runTime = runTime;
      },
    };
  }

  function firstFrame() {
    run.firstFrame = performance.now();
    if (covered()) fit();
    if (!run.fault) show(null);
    fetchLateFiles().then(registerWorker);
  }

  // The worker that keeps the files for the next visit and for offline play, once the game
  // has what it needs (it then finds the files in the page's caches).
  function registerWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no service worker: ' + e));
  }

  if (!scripted) {
    // The first touch asks for the whole screen (a browser grants it only for a gesture).
    canvas.addEventListener('pointerdown', () => {
      const root = document.documentElement;
      if (!document.fullscreenElement && root.requestFullscreen) {
        root.requestFullscreen().then(() => {
          if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
        }).catch(() => {});
      }
    }, { once: true });
  }

  // The browser's back button is the game's back key: a page of history is kept to take it.
  history.pushState({ zd: true }, '');
  window.addEventListener('popstate', () => {
    if (window.Module && Module._zd_back) Module._zd_back();
    history.pushState({ zd: true }, '');
  });

  async function load() {
    if (!hasWebGL()) {
      await fault('no-webgl');
      retry();
      return;
    }
    progress(0);
    // The downloads go on while the storage and the lock are sorted out.
    const roles = ['wasm', 'pack', 'packLoader', 'program', ...(scripted && build.files.music ? ['music', 'musicLoader'] : [])];
    const files = downloadAll(roles, progress);
    files.catch(() => {});
    db = await openStorage();
    let profile = new Map();
    if (db) {
      await takeProfile();
      if (handedOver) return;
      try {
        profile = await readProfile(db);
      } catch (e) {
        console.warn('profile not read: ' + e);
        db = null;
        if ((await fault('storage-refused')) === 'retry') {
          retry();
          return;
        }
      }
      profileAtStart = profile;
    }
    const script = scripted ? await fetchScript() : null;
    const [wasm, pack, packLoader, program, music, musicLoader] = await files;
    if (handedOver) return;
    progress(1);
    packs['assets.data'] = pack.buffer;
    startGame(wasm, profile, script);
    await runScript(packLoader);
    if (music) {
      packs['music.data'] = music.buffer;
      await runScript(musicLoader);
      run.lateFiles = true;
      lateFiles = Promise.resolve();
    }
    await runScript(program);
  }

  load().catch((e) => {
    if (!(e instanceof Fault)) {
      console.error(e);
      e = new Fault('start', { detail: String(e && e.message ? e.message : e) });
    }
    faultWithRetry(e.kind, e.fill);
  });

  // Read by tests: the profile's files as this tab read them from the storage at its start,
  // as base64.
  window.zdProfileAtStart = function () {
    const out = {};
    for (const [path, f] of profileAtStart) {
      let text = '';
      for (let i = 0; i < f.contents.length; i += 0x8000) text += String.fromCharCode.apply(null, f.contents.subarray(i, i + 0x8000));
      out[path] = btoa(text);
    }
    return out;
  };
})();
