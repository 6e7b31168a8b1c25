// The page's side of the web app and of the shell: the service worker (offline starts, new builds),
// the request to keep the save for good, the screen wake lock, and the download of a replay. The
// game calls the window.hs* functions; the browser test reads window.hoopsiege.
(function () {
  'use strict';

  // ---- offline: the service worker caches this build's files ---------------------------------------
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    // A new build's worker takes over while the page still shows its cover: load the new build at
    // once. Later, the game goes on with what it has, and the next visit starts the new build.
    var hadController = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      if (!hadController) { hadController = true; return; }  // the first install: nothing to swap
      var cover = document.getElementById('start');
      if (cover && cover.style.display !== 'none') location.reload();
    });
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('hoopsiege: no offline copy', e); });
    });
  }

  // ---- the save, kept for good after the first level ----------------------------------------------
  window.hsPersistRequests = 0;
  window.hsRequestPersist = function () {
    if (!navigator.storage || !navigator.storage.persist) return;
    window.hsPersistRequests++;
    navigator.storage.persisted().then(function (already) {
      return already || navigator.storage.persist();
    }).then(function (granted) {
      if (window.Module && Module._hs_persist_result) Module._hs_persist_result(granted ? 1 : 0);
    }).catch(function () {});
  };

  // ---- the screen stays awake while the game is played --------------------------------------------
  var sentinel = null, wanted = false;
  window.hsWakeLockHeld = function () { return sentinel !== null && !sentinel.released; };
  window.hsWakeLock = function (on) {
    wanted = on;
    if (!('wakeLock' in navigator)) return;
    if (on && !window.hsWakeLockHeld()) {
      navigator.wakeLock.request('screen').then(function (s) {
        sentinel = s;
        if (!wanted) s.release();  // released while the request was on its way
      }).catch(function () { sentinel = null; });
    } else if (!on && sentinel) {
      var s = sentinel;
      sentinel = null;
      s.release().catch(function () {});
    }
  };

  // ---- Save replay: the recording as a file -------------------------------------------------------
  window.hsDownloadReplay = function (text) {
    var stamp = new Date().toISOString().replace(/[:T]/g, '-').replace(/\..*/, '');
    var url = URL.createObjectURL(new Blob([text], { type: 'application/x-ndjson' }));
    var a = document.createElement('a');
    a.href = url;
    a.download = 'hoopsiege-replay-' + stamp + '.jsonl';
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  };

  // ---- for the browser test -----------------------------------------------------------------------
  window.addEventListener('DOMContentLoaded', function () {
    if (!window.hoopsiege) return;
    window.hoopsiege.paused = function () { return Module._hs_paused() === 1; };
    window.hoopsiege.liveVoices = function () { return Module._hs_live_voices(); };
    window.hoopsiege.settings = function () { var s = Module._hs_settings(); return { sound: !!(s & 1), music: !!(s & 2) }; };
    window.hoopsiege.wakeLockHeld = function () { return window.hsWakeLockHeld(); };
    window.hoopsiege.persistRequests = function () { return window.hsPersistRequests; };
  });
})();
