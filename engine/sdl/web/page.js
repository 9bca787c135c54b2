// The page's side of the web build (SdlWebPage), linked into the module as a pre-js: it
// runs inside the module's scope, before main.
//
//   storage   the persistent-data folder lives on IndexedDB (emscripten's IDBFS): read
//             back before main runs, copied by syncStorage() after each write pass and
//             when the page is hidden. One copy at a time; a copy asked for meanwhile
//             follows it. Each copy is one IndexedDB transaction: a tab killed during it
//             keeps the previous copy whole.
//   gestures  the sound starts, and an address the game asked for opens, inside the
//             handler of a touch, a click or a key, as phones' browsers require.
//   back      the browser's back (history, a phone's back button) is the game's back key.
//   hidden    visibility changes reach the game at once, in the browser's event.
(function () {
  'use strict';
  var kFolder = '/persistent';

  var page = {
    storage: {syncs: 0, errors: 0, busy: false, again: false, lastError: null, readError: null,
              waiting: []},
    opened: [],       // addresses opened (tests read it)
    refused: [],      // addresses that were not web or mail addresses
    pendingUrl: null, // waiting for the next gesture
    clipboard: null,
  };
  Module.plonkitPage = page;

  function callGame(name, arg) {
    var f = Module['_' + name];
    if (typeof f === 'function' && runtimeInitialized) {
      f(arg);
    }
  }

  // ---- storage
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    try {
      FS.mkdir(kFolder);
    } catch (e) {
      // already there
    }
    FS.mount(IDBFS, {}, kFolder);
    addRunDependency('page-storage');
    FS.syncfs(true, function (err) {
      if (err) {
        page.storage.readError = String(err);
        console.error('storage: the saved data could not be read (' + err +
                      '); the game starts without it');
      }
      removeRunDependency('page-storage');
    });
  });

  // Copies the folder to IndexedDB; `done` runs once a copy that began after this call ends.
  page.syncStorage = function (done) {
    var s = page.storage;
    if (done) {
      s.waiting.push(done);
    }
    if (s.busy) {
      s.again = true;
      return;
    }
    s.busy = true;
    var waiting = s.waiting;
    s.waiting = [];
    FS.syncfs(false, function (err) {
      s.busy = false;
      s.syncs++;
      if (err) {
        s.errors++;
        if (s.lastError === null) {
          console.error('storage: the saved data could not be kept (' + err + ')');
        }
        s.lastError = String(err);
      } else if (s.lastError !== null) {
        console.log('storage: the saved data is kept again');
        s.lastError = null;
      }
      waiting.forEach(function (f) { f(!err); });
      if (s.again) {
        s.again = false;
        page.syncStorage();
      }
    });
  };

  // ---- addresses and the clipboard
  function openNow(url) {
    var w = window.open(url, '_blank');
    if (!w) {
      return false;  // blocked: outside a gesture
    }
    try {
      w.opener = null;
    } catch (e) {
      // a cross-origin window may refuse
    }
    page.opened.push(url);
    return true;
  }

  page.openUrl = function (url) {
    if (!/^(https?:\/\/|mailto:)/i.test(url)) {
      page.refused.push(url);
      console.error('page: refused to open "' + url + '"');
      return;
    }
    var active = navigator.userActivation ? navigator.userActivation.isActive : true;
    if (active && openNow(url)) {
      return;
    }
    page.pendingUrl = url;  // the next touch opens it, inside its handler
  };

  page.setClipboard = function (text) {
    page.clipboard = text;
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function () {});
    }
  };

  // ---- gestures: sound and waiting addresses
  function onGesture() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') {
      ctx.resume();
    }
    // Only an event that lets the page open a tab (a touch's end, a click, a key; not a
    // touch's start) may take the address: one that cannot would lose it.
    var active = navigator.userActivation ? navigator.userActivation.isActive : true;
    if (page.pendingUrl !== null && active && openNow(page.pendingUrl)) {
      page.pendingUrl = null;
    }
  }
  ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'mouseup', 'keydown',
   'click'].forEach(function (type) {
    window.addEventListener(type, onGesture, true);
  });

  // ---- the back key
  var kState = {plonkit: true};
  if (!(history.state && history.state.plonkit)) {
    history.pushState(kState, '');
  }
  window.addEventListener('popstate', function () {
    history.pushState(kState, '');
    callGame('webpage_back');
  });

  // ---- visibility
  document.addEventListener('visibilitychange', function () {
    callGame('webpage_set_hidden', document.hidden ? 1 : 0);
  });
  window.addEventListener('pagehide', function () {
    callGame('webpage_set_hidden', 1);
  });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) {
      callGame('webpage_set_hidden', document.hidden ? 1 : 0);
    }
  });

  // ---- quit: the folder is copied, then the page is left (back in history) or, when
  // there is nothing to go back to, loaded afresh.
  page.quit = function () {
    page.syncStorage(function () {
      var here = location.href;
      history.go(-2);
      setTimeout(function () {
        if (location.href === here) {
          location.reload();
        }
      }, 500);
    });
  };
})();
