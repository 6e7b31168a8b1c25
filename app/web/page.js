// The page's own script: starts the game's download and compile, makes its WebGL context early,
// runs the covers ("Tap to play", turn upright) and the error bar, and gives the tests
// window.hoopsiege. It is a file rather than inline in index.html so that the page's
// Content-Security-Policy allows no inline script. index.html loads it deferred, before game.js
// (deferred too, so it runs after this: Module must exist when game.js starts).
(function () {
  'use strict';

  // The deploy folder's names of the game's files (content-hashed: game.js is game.<hash>.js
  // there), written in by app/web/make_dist.mjs; empty in the build folder, where every file has
  // its plain name.
  var files = {/*@HS_FILES@*/};
  var file = function (name) { return files[name] || name; };

  // The wasm compiles from here (the browser compiles in the background while game.js arrives and
  // runs) rather than once game.js asks for it; game.js takes the compiled module through
  // Module.instantiateWasm below. The download itself started earlier, with the page (its preload
  // link), and this fetch takes that same response. A server that does not send the wasm's type
  // gets it compiled from its bytes instead.
  var wasm = typeof WebAssembly !== 'object' ? null : (function () {
    var get = function () { return fetch(file('game.wasm'), { credentials: 'same-origin' }); };
    var fromBytes = function () {
      return get().then(function (r) { return r.arrayBuffer(); }).then(function (b) { return WebAssembly.compile(b); });
    };
    return WebAssembly.compileStreaming ? WebAssembly.compileStreaming(get()).catch(fromBytes) : fromBytes();
  })();

  // The game starts behind the cover as soon as its files and the save are in; the tap takes the
  // cover away and, being a user gesture, lets the game start its sound.
  var cover = document.getElementById('start');
  var canvas = document.getElementById('canvas');
  var ready = false;
  window.hsShowError = function (text) {
    var e = document.getElementById('error');
    e.textContent = text;
    e.style.display = 'block';
  };
  window.hsShowStorageNote = function () {
    document.getElementById('storage-note').style.display = 'block';
  };

  // The turn-upright cover is the style sheet's (its media query); the game is told when it comes
  // and goes, and pauses under it.
  var rotate = document.getElementById('rotate');
  var rotated = false;
  function tellRotated() {
    var now = getComputedStyle(rotate).display !== 'none';
    if (now === rotated || !ready) return;
    rotated = now;
    Module._hs_set_covered(now ? 1 : 0);
  }
  window.addEventListener('resize', tellRotated);
  window.addEventListener('orientationchange', tellRotated);

  // The game's touch callbacks prevent nothing (web_main.cpp): the page prevents every touch on the
  // canvas that the browser lets it cancel, so that it never scrolls, zooms or fakes mouse clicks.
  // One that cannot be cancelled (a scroll under way) is left alone: preventing it only logs an error.
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    canvas.addEventListener(type, function (ev) {
      if (ev.cancelable) ev.preventDefault();
    }, { passive: false });
  });

  // The WebGL 2 context is made while the game's files download and compile rather than after
  // them: making it (a phone's millions of pixels) is a good share of the start-up. It is made
  // once game.js has run, as game.js starts those downloads; hs_start then takes this same
  // context. The size and attributes are the ones hs_start asks for (web_main.cpp), so that
  // nothing is made twice.
  var started = false;
  function makeContextEarly() {
    // When the game got here first (its module was compiled by the time game.js ran), it has
    // made the context itself: sizing the canvas now would only make its buffer anew.
    if (started || Module.calledRun) return;
    var ratio = Math.max(window.devicePixelRatio || 1, 0.25);
    var box = canvas.getBoundingClientRect();
    canvas.width = Math.max(1, Math.floor(box.width * ratio + 0.5));
    canvas.height = Math.max(1, Math.floor(box.height * ratio + 0.5));
    canvas.getContext('webgl2', { alpha: false, depth: true, stencil: false, antialias: ratio < 2,
                                  premultipliedAlpha: true, preserveDrawingBuffer: false });
  }
  document.getElementById('game-script').addEventListener('load', makeContextEarly);

  window.hsOnReady = function () {
    started = true;
    if (!Module._hs_start()) return;
    ready = true;
    tellRotated();  // a phone already held sideways
    cover.classList.remove('loading');
    document.getElementById('tap').textContent = 'Tap to play';
  };

  // The cover may be zoomed with two fingers (its text is the page's only text to read); the game
  // may not: the canvas takes every touch, so a page still zoomed in when play starts could never
  // be zoomed out again. Asking for a largest scale of 1 brings the page back to its own size; the
  // request is taken back once the browser has applied it, so that zoom stays allowed.
  var viewport = document.querySelector('meta[name="viewport"]');
  function unzoom() {
    if (!window.visualViewport || window.visualViewport.scale <= 1.001) return;
    var allowed = viewport.content;
    viewport.content = allowed + ', maximum-scale=1';
    requestAnimationFrame(function () { requestAnimationFrame(function () { viewport.content = allowed; }); });
  }

  // A tap (a click: a pinch or a pan makes none) takes the cover away. The click comes after the
  // tap's touch and mouse events, which all went to the cover, so none reaches the canvas.
  cover.addEventListener('click', function (ev) {
    ev.preventDefault();
    if (!ready) return;
    Module._hs_unlock_audio();
    unzoom();
    cover.style.display = 'none';
    canvas.focus();
  });
  // The licences open in a new tab and leave the cover where it is.
  document.getElementById('notices').addEventListener('click', function (ev) { ev.stopPropagation(); });
  document.addEventListener('contextmenu', function (ev) { ev.preventDefault(); });

  // The test reads the game through this.
  window.hoopsiege = {
    ready: function () { return ready; },
    labelText: function (path) { return Module.ccall('hs_label_text', 'string', ['string'], [path]); },
    buttonRect: function (name) {
      var r = Module.ccall('hs_button_rect', 'string', ['string'], [name]);
      if (!r) return null;
      var v = r.split(' ').map(Number);
      return { x: v[0], y: v[1], width: v[2], height: v[3] };
    },
    store: function () { return JSON.parse(Module.ccall('hs_store_json', 'string', [], [])); },
    fieldObjects: function () {
      return Module.ccall('hs_field_objects', 'string', [], []).split('\n').filter(Boolean).map(function (l) {
        var v = l.split(' ');
        return { kind: v[0], id: v[1], x: Number(v[2]), y: Number(v[3]), placement: v[4], flags: v[5] === '-' ? [] : v[5].split(',') };
      });
    },
    saved: function () { return Module._hs_save_synced() === 1; },
    frames: function () { return Module._hs_frame_count(); }
  };

  var Module = window.Module = {
    canvas: canvas,
    // Where game.js finds the files it fetches itself (game.data; game.wasm only when the page's
    // own compile is not there).
    locateFile: function (name) { return file(name); },
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    onAbort: function (what) { window.hsShowError('The game stopped: ' + what); }
  };
  if (wasm) {
    Module.instantiateWasm = function (imports, receive) {
      wasm.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (e) { window.hsShowError('The game could not start: ' + e); });
      return {};
    };
  }
})();
