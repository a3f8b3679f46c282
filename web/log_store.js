// The session logs in the browser. IndexedDB keeps every piece a tab appends
// to a log as a record of its own, so no tab can write over rows another tab
// stored (each tab once stored its whole copy of the file, and a stale copy
// wiped rows). The files the game reads and appends to are a copy in memory,
// built from the records when the page loads and again before the log is
// shown or downloaded.
//
// A record: { key: [time, tab, n], file, head, body }. `head` is the file's
// first line (its header) when the tab began the file; `body` is the rows.
// A log is the first head of its records followed by every body, in key order.
Module.jogakmalLogStore = (function () {
  'use strict';

  var DB_NAME = 'jogakmal-logs';
  var PIECES = 'pieces';
  var META = 'meta';
  // A storage that never answers counts as none.
  var OPEN_TIMEOUT_MS = 10000;
  // A tab that took the log's lock and then hung lets it go after this long.
  var LOCK_TIMEOUT_MS = 15000;

  var db = null;
  var dir = null;
  var tab = '';
  var count = 0;
  var stored = {};   // file name -> bytes of the copy in memory already in records
  var inFlight = []; // records put but not yet committed, with their promises
  var letLockGo = function () {};

  function path(file) {
    return dir + '/' + file;
  }

  // Every file under the folder, by its path from there: each named player's
  // log lies in a folder of their own ("players/2/...").
  function logFiles(under) {
    var found = [];
    try {
      FS.readdir(under ? path(under) : dir).forEach(function (name) {
        if (name === '.' || name === '..') {
          return;
        }
        var file = under ? under + '/' + name : name;
        var mode = FS.stat(path(file)).mode;
        if (FS.isFile(mode)) {
          found.push(file);
        } else if (FS.isDir(mode)) {
          found = found.concat(logFiles(file));
        }
      });
    } catch (e) {
      // a folder that cannot be read holds nothing to store
    }
    return found;
  }

  // The folders a file's path names, made where they are missing.
  function makeFolders(file) {
    var parts = file.split('/');
    for (var i = 1; i < parts.length; i++) {
      try {
        FS.mkdir(path(parts.slice(0, i).join('/')));
      } catch (e) {
        // already there
      }
    }
  }

  function openDatabase() {
    return new Promise(function (resolve) {
      var settled = false;
      function done(value) {
        if (!settled) {
          settled = true;
          resolve(value);
        }
      }
      setTimeout(function () { done(null); }, OPEN_TIMEOUT_MS);
      try {
        var request = indexedDB.open(DB_NAME, 1);
        request.onupgradeneeded = function () {
          request.result.createObjectStore(PIECES, { keyPath: 'key' });
          request.result.createObjectStore(META);
        };
        request.onsuccess = function () {
          if (settled) {
            request.result.close(); // too late: this page already keeps its rows in memory
          }
          done(request.result);
        };
        request.onerror = function () { done(null); };
        request.onblocked = function () { done(null); };
      } catch (e) {
        done(null); // no IndexedDB at all, or access denied
      }
    });
  }

  function whenDone(transaction) {
    return new Promise(function (resolve, reject) {
      transaction.oncomplete = function () { resolve(true); };
      transaction.onabort = transaction.onerror = function () { reject(transaction.error); };
    });
  }

  function readPieces() {
    return new Promise(function (resolve, reject) {
      var transaction = db.transaction(PIECES, 'readonly');
      var request = transaction.objectStore(PIECES).getAll();
      request.onsuccess = function () { resolve(request.result); };
      transaction.onabort = transaction.onerror = function () { reject(transaction.error); };
    });
  }

  function texts(pieces) {
    var heads = {};
    var bodies = {};
    pieces.forEach(function (piece) {
      if (!(piece.file in bodies)) {
        bodies[piece.file] = '';
      }
      if (piece.head && !(piece.file in heads)) {
        heads[piece.file] = piece.head;
      }
      bodies[piece.file] += piece.body;
    });
    var out = {};
    Object.keys(bodies).forEach(function (file) {
      out[file] = (heads[file] || '') + bodies[file];
    });
    return out;
  }

  // The copy in memory becomes what the records hold, with this tab's pieces
  // still on their way.
  function writeCopy(pieces) {
    var known = {};
    pieces.forEach(function (piece) { known[JSON.stringify(piece.key)] = true; });
    var all = pieces.concat(inFlight.map(function (entry) { return entry.piece; })
      .filter(function (piece) { return !known[JSON.stringify(piece.key)]; }));
    all.sort(function (a, b) { return indexedDB.cmp(a.key, b.key); });
    var files = texts(all);
    Object.keys(files).forEach(function (file) {
      makeFolders(file);
      FS.writeFile(path(file), files[file]);
      stored[file] = FS.stat(path(file)).size;
    });
  }

  // What the game appended to its files since the last call goes into records.
  // The promise says whether every piece of this tab is stored now.
  function persist() {
    logFiles().forEach(function (file) {
      var bytes;
      try {
        bytes = FS.readFile(path(file));
      } catch (e) {
        console.error('jogakmal: ' + file + ' could not be read: ' + e);
        return; // its rows go at the next call
      }
      var from = stored[file] || 0;
      if (bytes.length < from) {
        from = 0; // the file was begun again: all of it is new
      }
      if (bytes.length === from) {
        return;
      }
      var text = new TextDecoder().decode(bytes.subarray(from));
      var head = '';
      if (from === 0) {
        var lineEnd = text.indexOf('\n');
        head = lineEnd < 0 ? text : text.slice(0, lineEnd + 1);
        text = text.slice(head.length);
      }
      stored[file] = bytes.length;
      count += 1;
      var piece = { key: [Date.now(), tab, count], file: file, head: head, body: text };
      if (!db) {
        return; // nowhere to keep it: the copy in memory is all there is
      }
      var entry = { piece: piece, done: null };
      try {
        var transaction = db.transaction(PIECES, 'readwrite');
        transaction.objectStore(PIECES).put(piece);
        entry.done = whenDone(transaction);
      } catch (e) {
        entry.done = Promise.reject(e);
      }
      entry.done = entry.done.then(function () {
        inFlight.splice(inFlight.indexOf(entry), 1);
        return true;
      }, function (error) {
        console.error('jogakmal: a row could not be stored: ' + error);
        return false;
      });
      inFlight.push(entry);
    });
    if (!db) {
      return Promise.resolve(false);
    }
    return Promise.all(inFlight.map(function (entry) { return entry.done; })).then(function (results) {
      return results.every(Boolean);
    });
  }

  function refresh() {
    if (!db) {
      return Promise.resolve();
    }
    persist();
    return readPieces().then(writeCopy, function (error) {
      console.warn('jogakmal: the stored log could not be read again: ' + error);
    });
  }

  // A log stored by an earlier version of the page (IndexedDB's file system,
  // the whole file at once) becomes the first records, once for all tabs.
  function takeOverEarlierLog() {
    var earlier = {};
    logFiles().forEach(function (file) {
      earlier[file] = FS.readFile(path(file), { encoding: 'utf8' });
    });
    var files = Object.keys(earlier);
    if (files.length === 0) {
      return Promise.resolve();
    }
    var transaction = db.transaction([PIECES, META], 'readwrite');
    var meta = transaction.objectStore(META);
    var request = meta.get('earlier-log-taken');
    request.onsuccess = function () {
      if (request.result) {
        return;
      }
      files.forEach(function (file, index) {
        var text = earlier[file];
        var lineEnd = text.indexOf('\n');
        var head = lineEnd < 0 ? text : text.slice(0, lineEnd + 1);
        transaction.objectStore(PIECES).put({ key: [0, '', index], file: file, head: head,
          body: text.slice(head.length) });
      });
      meta.put(true, 'earlier-log-taken');
    };
    return whenDone(transaction);
  }

  function loadEarlierFiles() {
    return new Promise(function (resolve) {
      try {
        FS.mount(IDBFS, {}, dir);
        FS.syncfs(true, function () { resolve(); });
      } catch (e) {
        resolve();
      }
    });
  }

  function load() {
    return openDatabase().then(function (opened) {
      db = opened;
      Module.jogakmalStorageBlocked = !db;
      if (!db) {
        return null;
      }
      return loadEarlierFiles().then(takeOverEarlierLog).then(readPieces).then(writeCopy);
    }).catch(function (error) {
      console.error('jogakmal: the stored log could not be read: ' + error);
      Module.jogakmalStorageBlocked = !db;
    });
  }

  function withLogLock(work) {
    var held = new Promise(function (resolve) {
      letLockGo = resolve;
      setTimeout(resolve, LOCK_TIMEOUT_MS);
    });
    try {
      navigator.locks.request('jogakmal.log', function () {
        return work().then(function () { return held; });
      });
    } catch (e) {
      work(); // no Web Locks (an old browser, a page not served securely)
    }
  }

  return {
    // Loads the logs into `dirPath` and calls `ready`. One tab at a time goes
    // from here to `recovered`, so two tabs starting together never both turn
    // the same journal into a row.
    mount: function (dirPath, tabId, ready) {
      dir = dirPath;
      tab = tabId;
      try {
        FS.mkdir(dir);
      } catch (e) {
      }
      withLogLock(function () { return load().then(ready, ready); });
    },
    // The game has written the rows it held and those of journals left behind.
    recovered: function () {
      persist().then(function () { letLockGo(); }, function () { letLockGo(); });
    },
    persist: persist,
    refresh: refresh,
    // A log as the records hold it now (other tabs' rows included); null when there is none.
    text: function (file) {
      return Promise.resolve().then(refresh).then(function () {
        try {
          return FS.readFile(path(file), { encoding: 'utf8' });
        } catch (e) {
          if (e && (e.code === 'ENOENT' || e.errno === 44 || e.errno === 2)) {
            return null;
          }
          throw e;
        }
      });
    }
  };
})();
