// The page offline: once a first visit has everything it needs (the title
// shown, every sound arrived), the service worker (sw.js, written by the
// build) is asked to keep the build's files, so its fetches never compete
// with the game's own. The stage editor asks it to keep its files too.
/* global Module */
Module.offline = (function () {
  'use strict';
  let asked = false;

  function keep(what) {
    if (asked || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    asked = true;
    navigator.serviceWorker.register('sw.js').then(() => navigator.serviceWorker.ready).then((r) => {
      // The game's files, too, when the editor installed the worker first.
      if (r.active) r.active.postMessage({ tovak: 'keep', what: what || 'game' });
    }).catch((e) => console.log('tovak-action: the page is not kept for offline play (' + e.message + ')'));
  }

  return { keep };
})();
