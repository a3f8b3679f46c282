// The host page of the browser build. The game draws its panels, buttons and
// focus ring on the canvas and sends its state as JSON; this page shows the
// menu, the status bar, the toast, the dialogs and every text, and sends the
// player's button presses back as action words. Texts go in with textContent
// only, never as HTML.
(function () {
  'use strict';

  // What the page shares with the game, written by the build (protocol.js).
  var PAGE = window.JOGAKMAL_PAGE;
  var ACTIONS = PAGE.actions;
  var CANVAS_W = PAGE.canvasWidth;
  var CANVAS_H = PAGE.canvasHeight;
  var LOG_FILE = PAGE.logFile;

  var canvas = document.getElementById('canvas');
  var frame = document.getElementById('frame');
  var blocks = document.getElementById('blocks');
  var hud = document.getElementById('hud');
  var toast = document.getElementById('toast');
  var menu = document.getElementById('menu');
  var menuNote = document.getElementById('menu-note');
  var dialog = document.getElementById('dialog');
  var primary = document.getElementById('dialog-primary');
  var secondary = document.getElementById('dialog-secondary');
  var loading = document.getElementById('loading');
  var settingsPanel = document.getElementById('settings');
  var settingsToggles = document.getElementById('settings-toggles');
  var menuWeek = document.getElementById('menu-week');
  var menuPlayers = document.getElementById('menu-players');
  var playersPanel = document.getElementById('players');
  var namingPanel = document.getElementById('naming');
  var namingInput = document.getElementById('naming-input');

  var actions = [];
  var current = null;
  var scale = 1;
  var pointer = { clientX: null, clientY: null };

  // ---- canvas metrics, read by the game for touch positions ----------------
  function publishMetrics() {
    var rect = canvas.getBoundingClientRect();
    window.__vexoCanvasMetrics = {
      left: rect.left,
      top: rect.top,
      width: rect.width,
      height: rect.height,
      clientX: pointer.clientX,
      clientY: pointer.clientY,
      viewportWidth: window.innerWidth,
      viewportHeight: window.innerHeight
    };
  }

  // Three layouts, chosen by the size of the window:
  //  - board:  the largest 16:10 box that fits; the status bar and the toast lie
  //            over the canvas, in the bands the game leaves free for them;
  //  - framed: a tall window puts the status bar above the canvas and the toast
  //            below it;
  //  - stack:  on a phone the canvas would be too small to read or touch, so
  //            the page shows the question and the options as its own buttons.
  var HUD_ZONE = 96;     // room above the canvas in the framed layout
  var TOAST_ZONE = 112;  // room below it
  var BOARD_MIN_SCALE = 0.62; // below it the status bar's 24 px type outgrows its band
  // Below it the canvas's texts would be smaller than the page's own buttons
  // give a tablet held upright: the page's large buttons read better there.
  var FRAMED_MIN_SCALE = 0.7;
  var layout = 'board';

  function chooseLayout(width, height) {
    var board = Math.min(width, height * CANVAS_W / CANVAS_H) / CANVAS_W;
    var framed = Math.min(width, (height - HUD_ZONE - TOAST_ZONE) * CANVAS_W / CANVAS_H) / CANVAS_W;
    if (framed >= FRAMED_MIN_SCALE && framed >= board - 0.001) {
      return { name: 'framed', scale: framed };
    }
    if (board >= BOARD_MIN_SCALE) {
      return { name: 'board', scale: board };
    }
    if (framed >= FRAMED_MIN_SCALE) {
      return { name: 'framed', scale: framed };
    }
    return { name: 'stack', scale: board };
  }

  function fitFrame() {
    var chosen = chooseLayout(window.innerWidth, window.innerHeight);
    var root = document.documentElement;
    if (chosen.name !== layout) {
      root.classList.remove(layout);
      layout = chosen.name;
      stackKey = null;
    }
    root.classList.add(layout);
    scale = chosen.scale;
    var width = scale * CANVAS_W;
    frame.style.width = width + 'px';
    frame.style.height = (width * CANVAS_H / CANVAS_W) + 'px';
    root.style.setProperty('--scale', String(scale));
    root.style.setProperty('--hud-zone', HUD_ZONE + 'px');
    root.style.setProperty('--toast-zone', TOAST_ZONE + 'px');
    root.style.setProperty('--option-columns', window.innerWidth >= 300 ? '2' : '1');
    if (current) {
      renderBlocks(current);
    }
    publishMetrics();
  }
  window.__jogakmalLayout = function () { return layout; };

  function trackPointer(event) {
    pointer.clientX = event.clientX;
    pointer.clientY = event.clientY;
    publishMetrics();
  }

  // Touches are recorded before the game sees them, so it maps the right point.
  ['pointerdown', 'pointermove', 'pointerup'].forEach(function (type) {
    canvas.addEventListener(type, trackPointer, true);
  });
  window.addEventListener('resize', fitFrame);

  // ---- actions ---------------------------------------------------------------
  // The game's loop stops while it waits for the player; any input or action
  // wakes it (after the other listeners, so the game finds the event queued).
  function wake() {
    setTimeout(function () {
      try {
        if (window.Module && Module._jogakmal_wake) {
          Module._jogakmal_wake();
        }
      } catch (e) {
        // A game that failed has shown its message already.
      }
    }, 0);
  }
  ['keydown', 'keyup', 'pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'mouseup', 'wheel']
    .forEach(function (type) {
      canvas.addEventListener(type, wake, { passive: true });
    });

  function send(word) {
    if (word) {
      actions.push(word);
      wake();
    }
  }

  // ---- drawing the state -----------------------------------------------------
  // One element of `tag` (a div unless told) per line, as text.
  function setLines(element, lines, tag) {
    element.replaceChildren();
    (lines || []).forEach(function (line) {
      var row = document.createElement(tag || 'div');
      row.textContent = String(line);
      element.appendChild(row);
    });
  }

  // A text whose words never break inside, not even between "○" and the
  // syllables it stands before: the covered word stays whole on one line.
  function setWords(element, text) {
    element.replaceChildren();
    String(text).split(' ').forEach(function (word, index) {
      if (index > 0) {
        element.appendChild(document.createTextNode(' '));
      }
      var span = document.createElement('span');
      span.className = 'word';
      span.textContent = word;
      element.appendChild(span);
    });
  }

  function renderBlocks(state) {
    if (layout === 'stack') {
      renderStack(state);
      return;
    }
    blocks.replaceChildren();
    (state.contentBlocks || []).forEach(function (block) {
      var item = document.createElement('div');
      item.className = 'block';
      var words = document.createElement('span'); // one flex item, so the blanks between words stay
      setWords(words, block.text);
      item.appendChild(words);
      item.style.left = (block.x * scale) + 'px';
      item.style.top = (block.y * scale) + 'px';
      item.style.width = (block.w * scale) + 'px';
      item.style.height = (block.h * scale) + 'px';
      item.style.padding = (block.paddingY * scale) + 'px ' + (block.paddingX * scale) + 'px';
      item.style.fontSize = Math.max(24, block.fontSize * scale) + 'px';
      item.style.fontWeight = String(block.fontWeight);
      item.style.lineHeight = String(block.lineHeight);
      item.style.color = /^#[0-9a-f]{6}$/.test(block.color) ? block.color : PAGE.ink;
      blocks.appendChild(item);
    });
  }

  // The stacked layout: the option labels (the blocks with the options' line
  // height) become buttons in option order, every other text a paragraph.
  // Rebuilt only when the texts change, so a button keeps its focus while the
  // feedback shows.
  var OPTION_LINE_HEIGHT = PAGE.optionLineHeight;
  var stackKey = null;
  function renderStack(state) {
    var list = state.contentBlocks || [];
    var answering = state.hudVisible && !state.toastText;
    var key = JSON.stringify(list.map(function (block) { return [block.text, block.lineHeight]; }));
    if (key !== stackKey) {
      var hadFocus = blocks.contains(document.activeElement);
      stackKey = key;
      blocks.replaceChildren();
      var options = document.createElement('div');
      options.className = 'stack-options';
      var optionCount = 0;
      list.forEach(function (block) {
        if (block.lineHeight === OPTION_LINE_HEIGHT) {
          var button = document.createElement('button');
          button.type = 'button';
          button.className = 'option';
          button.textContent = String(block.text);
          button.dataset.action = ACTIONS.optionPrefix + optionCount;
          button.addEventListener('click', function () {
            if (button.getAttribute('aria-disabled') !== 'true') {
              send(button.dataset.action);
            }
          });
          options.appendChild(button);
          optionCount += 1;
        } else {
          var text = document.createElement('p');
          text.className = 'stack-question';
          text.tabIndex = -1;
          setWords(text, block.text);
          blocks.appendChild(text);
        }
      });
      if (optionCount > 0) {
        blocks.appendChild(options);
      }
      if (hadFocus || (list.length > 0 && document.activeElement === document.body)) {
        focusStack();
      }
    }
    // An option tried wrong stays out ("try again"); the answer shown is marked.
    var ruledOut = state.ruledOut || [];
    blocks.querySelectorAll('button.option').forEach(function (button, index) {
      var out = ruledOut.indexOf(index) >= 0;
      button.classList.toggle('ruled-out', out);
      button.classList.toggle('right-answer', state.rightOption === index);
      button.setAttribute('aria-disabled', answering && !out ? 'false' : 'true');
    });
  }

  // A new question starts from its sentence, so a screen reader reads it first.
  function focusStack() {
    var first = blocks.querySelector('.stack-question') || blocks.querySelector('button.option');
    if (first) {
      first.focus({ preventScroll: true });
      window.scrollTo(0, 0);
    }
  }

  // Texts of the game that the page shows itself (the guide's lines, the two
  // feedback texts), asked for once the game is there.
  var gameTexts = null;
  function texts() {
    if (!gameTexts && window.Module && Module._jogakmal_page_texts_json) {
      try {
        gameTexts = JSON.parse(Module.UTF8ToString(Module._jogakmal_page_texts_json()));
      } catch (e) {
        gameTexts = null;
      }
    }
    return gameTexts || { guide: [], correct: null, wrong: null, tryAgain: null, answerShown: null };
  }

  // Right and wrong differ by a mark and a colour, not by their words alone.
  function renderToast(text) {
    if (toast.textContent === text) {
      return;
    }
    toast.textContent = text;
    var known = texts();
    toast.classList.toggle('right', text !== '' && text === known.correct);
    toast.classList.toggle('wrong', text !== '' &&
      (text === known.wrong || text === known.tryAgain || text === known.answerShown));
    // On a small screen the toast may lie under the fold: bring it into view.
    if (text && layout === 'stack') {
      toast.scrollIntoView({ block: 'nearest' });
    }
  }

  // Back from the settings, the focus is where it was: on their button.
  function renderMenu(visible, fromSettings, weekLine) {
    var wasHidden = menu.hidden;
    menu.hidden = !visible;
    // With a weekly goal: how this week's practice stands against it.
    menuWeek.textContent = weekLine || '';
    menuWeek.hidden = !weekLine;
    if (visible && wasHidden) {
      menuNote.textContent = '';
      document.getElementById(fromSettings ? 'settings-open' : 'start').focus();
    }
  }

  // One switch a toggle: a box that is filled and ticked when it is on, the
  // label, and the word for its state. The buttons stay, so a toggled one keeps
  // its focus.
  function renderSettings(settings) {
    var wasHidden = settingsPanel.hidden;
    settingsPanel.hidden = !settings;
    if (!settings) {
      return;
    }
    document.getElementById('settings-title').textContent = settings.title;
    var toggles = settings.toggles || [];
    if (settingsToggles.children.length !== toggles.length) {
      settingsToggles.replaceChildren();
      toggles.forEach(function (toggle, index) {
        var button = document.createElement('button');
        button.type = 'button';
        button.className = 'secondary toggle';
        button.setAttribute('role', 'switch');
        var box = document.createElement('span');
        box.className = 'box';
        box.setAttribute('aria-hidden', 'true');
        var label = document.createElement('span');
        label.className = 'label';
        var word = document.createElement('span');
        word.className = 'state';
        button.append(box, label, word);
        button.addEventListener('click', function () { send(ACTIONS.settingPrefix + index); });
        settingsToggles.appendChild(button);
      });
    }
    toggles.forEach(function (toggle, index) {
      var button = settingsToggles.children[index];
      // A choice steps on at each tap: a button whose state is in its words, not a switch.
      if (toggle.choice) {
        button.setAttribute('role', 'button');
        button.removeAttribute('aria-checked');
        button.classList.add('choice');
      } else {
        button.setAttribute('aria-checked', toggle.on ? 'true' : 'false');
      }
      button.querySelector('.label').textContent = toggle.label;
      button.querySelector('.state').textContent = toggle.stateText;
    });
    if (wasHidden && settingsToggles.firstChild) {
      settingsToggles.firstChild.focus();
    }
  }

  // ---- players ------------------------------------------------------------------
  // Buttons as the game lists them, each sending its own word. The buttons are
  // made again only when the list changes, so a pressed one keeps its focus.
  function renderButtons(element, buttons, className) {
    var key = JSON.stringify((buttons || []).map(function (b) { return [b.label, b.action]; }));
    if (element.dataset.key !== key) {
      element.dataset.key = key;
      element.replaceChildren();
      (buttons || []).forEach(function (entry) {
        var button = document.createElement('button');
        button.type = 'button';
        button.className = className;
        button.textContent = entry.label;
        button.addEventListener('click', function () {
          if (button.getAttribute('aria-disabled') !== 'true') {
            send(entry.action);
          }
        });
        element.appendChild(button);
      });
    }
    (buttons || []).forEach(function (entry, index) {
      var button = element.children[index];
      button.classList.toggle('asking', Boolean(entry.asking));
      if (className.indexOf('player') >= 0) {
        button.setAttribute('aria-pressed', entry.chosen ? 'true' : 'false');
      }
      if (entry.enabled === false) {
        button.setAttribute('aria-disabled', 'true');
      } else {
        button.removeAttribute('aria-disabled');
      }
    });
  }

  function renderMenuPlayers(buttons) {
    menuPlayers.hidden = !buttons || buttons.length === 0;
    renderButtons(menuPlayers, buttons, 'secondary player');
  }

  // The players, then "새 사람", "이름 바꾸기" and "빼기".
  function renderPlayers(players) {
    var wasHidden = playersPanel.hidden;
    playersPanel.hidden = !players;
    if (!players) {
      return;
    }
    document.getElementById('players-title').textContent = players.title;
    renderButtons(document.getElementById('players-list'), players.names, 'secondary player');
    renderButtons(document.getElementById('players-actions'), players.actions, 'secondary');
    document.getElementById('players-note').textContent = players.note;
    document.getElementById('players-back').textContent = players.back;
    if (wasHidden) {
      var chosen = playersPanel.querySelector('button.player[aria-pressed="true"]');
      (chosen || document.getElementById('players-back')).focus();
    }
  }

  // The name: typed into the field (an input method's syllables included) or
  // picked from the labels; the field sends it whole with "확인" or Enter.
  var shownName = null;
  function renderNaming(naming) {
    var wasHidden = namingPanel.hidden;
    namingPanel.hidden = !naming;
    if (!naming) {
      shownName = null;
      return;
    }
    document.getElementById('naming-title').textContent = naming.title;
    document.getElementById('naming-problem').textContent = naming.problem;
    document.getElementById('naming-ok').textContent = naming.ok;
    document.getElementById('naming-cancel').textContent = naming.cancel;
    namingInput.maxLength = naming.longest;
    renderButtons(document.getElementById('naming-labels'), naming.labels.map(function (label, index) {
      return { label: label, action: ACTIONS.labelPrefix + index, chosen: label === naming.name };
    }), 'secondary player');
    // What the game holds goes into the field when it changes there (a label
    // picked), never under the fingers of someone typing.
    if (naming.name !== shownName) {
      shownName = naming.name;
      namingInput.value = naming.name;
    }
    if (wasHidden) {
      namingInput.focus();
    }
  }
  document.getElementById('naming-form').addEventListener('submit', function (event) {
    event.preventDefault();
    send(ACTIONS.namePrefix + namingInput.value);
  });
  document.getElementById('naming-cancel').addEventListener('click', function () { send(ACTIONS.menu); });
  document.getElementById('players-back').addEventListener('click', function () { send(ACTIONS.menu); });

  // The look the player chose; before the game says, the one their system asks for.
  function showLook(highContrast) {
    document.documentElement.classList.toggle('high-contrast', highContrast);
  }
  try {
    showLook(matchMedia('(prefers-contrast: more)').matches || matchMedia('(forced-colors: active)').matches);
  } catch (e) {
    // An old browser: the standard look until the game says.
  }

  function renderDialog(state) {
    if (!state.modalVisible) {
      if (dialog.open) {
        dialog.close();
      }
      return;
    }
    document.getElementById('dialog-kicker').textContent = state.modalKicker;
    document.getElementById('dialog-title').textContent = state.modalTitle;
    document.getElementById('dialog-body').textContent = state.modalBody;
    setLines(document.getElementById('dialog-lines'), state.modalLines, 'li');
    var guide = document.getElementById('dialog-guide');
    var isGuide = state.modalKicker === PAGE.guideKicker;
    if (isGuide && !guide.hasChildNodes()) {
      texts().guide.forEach(function (line) {
        var row = document.createElement('p');
        row.textContent = line;
        row.className = line === '' ? 'gap' : (line.indexOf('- ') === 0 ? 'item' : '');
        guide.appendChild(row);
      });
    }
    guide.hidden = !isGuide;
    primary.textContent = state.primaryLabel;
    primary.dataset.action = state.primaryAction;
    secondary.textContent = state.secondaryLabel;
    secondary.dataset.action = state.secondaryAction;
    secondary.hidden = !state.secondaryAction;
    if (!dialog.open) {
      dialog.showModal();
      primary.focus();
    }
  }

  function render(state) {
    var fromSettings = Boolean(current && current.settings);
    current = state;
    loading.hidden = true;
    showLook(Boolean(state.highContrast));
    renderSettings(state.settings);
    renderPlayers(state.players);
    renderNaming(state.naming);
    renderMenu(state.menuVisible, fromSettings, state.weekLine);
    renderMenuPlayers(state.menuVisible ? state.menuPlayers : null);
    hud.hidden = !state.hudVisible;
    setLines(document.getElementById('hud-left'), state.leftLines);
    document.getElementById('hud-center').textContent = state.centerLine;
    setLines(document.getElementById('hud-right'), state.rightLines);
    renderBlocks(state);
    renderToast(state.toastText);
    canvas.style.pointerEvents = state.blockPointer ? 'none' : 'auto';
    renderDialog(state);
  }

  // ---- buttons ---------------------------------------------------------------
  document.getElementById('start').addEventListener('click', function () { send(ACTIONS.start); });
  document.getElementById('guide').addEventListener('click', function () { send(ACTIONS.guide); });
  document.getElementById('settings-open').addEventListener('click', function () { send(ACTIONS.settings); });
  document.getElementById('settings-back').addEventListener('click', function () { send(ACTIONS.menu); });
  // Every layout has a way back to the menu during play; it ends the session as Esc does.
  document.getElementById('quit').addEventListener('click', function () { send(ACTIONS.menu); });

  // One Esc press always leaves a question or the settings, wherever the focus
  // is (the page's option buttons on a phone, the canvas elsewhere, where the
  // game sees it too: a second "menu" on the menu does nothing).
  document.addEventListener('keydown', function (event) {
    if (event.key === 'Escape' && current && (current.hudVisible || current.settings || current.players ||
        current.naming) && !event.repeat) {
      send(ACTIONS.menu);
    }
  }, true);
  primary.addEventListener('click', function () { send(primary.dataset.action); });
  secondary.addEventListener('click', function () { send(secondary.dataset.action); });

  // Esc leaves the guide (as its text says); other dialogs stay until a button is chosen.
  dialog.addEventListener('cancel', function (event) {
    event.preventDefault();
    if (current && current.modalKicker === PAGE.guideKicker) {
      send(current.primaryAction);
    }
  });

  // The log as the game keeps it (every tab's rows), saved as the same CSV
  // file; `note` says how it went.
  var LOG_NAME = LOG_FILE.slice(LOG_FILE.lastIndexOf('/') + 1);
  function downloadLog(note) {
    if (!window.Module || !Module.jogakmalLogLoaded) {
      note.textContent = '기록을 불러오는 중입니다. 잠시 뒤에 다시 눌러 주세요.';
      return;
    }
    // A named player's own log, saved under a name that says whose it is.
    var file = current && current.playerLog ? current.playerLog : LOG_NAME;
    var saveAs = current && current.playerName ? LOG_NAME.replace(/\.csv$/, '_' + current.playerName + '.csv') : LOG_NAME;
    Module.jogakmalLogStore.text(file).then(function (text) {
      if (!text) {
        note.textContent = '아직 저장된 기록이 없습니다.';
        return;
      }
      var link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([text], { type: 'text/csv;charset=utf-8' }));
      link.download = saveAs;
      document.body.appendChild(link);
      link.click();
      link.remove();
      note.textContent = '기록을 내려받았습니다.';
    }, function (error) {
      // A failed read is said as such, never as an empty log.
      console.error('jogakmal: the log could not be read: ' + error);
      note.textContent = '기록을 읽지 못했습니다. 잠시 뒤에 다시 눌러 주세요.';
    });
  }
  document.getElementById('download').addEventListener('click', function () { downloadLog(menuNote); });

  // ---- full screen ----------------------------------------------------------------
  // The page fills the screen as F11 does on the desktop; the board scales with
  // it. Offered only where the browser can do it (not on an iPhone, for one).
  var fullScreenButton = document.getElementById('fullscreen');
  function showFullScreenState() {
    fullScreenButton.textContent = document.fullscreenElement ? '전체 화면 끄기' : '전체 화면';
  }
  if (document.fullscreenEnabled) {
    fullScreenButton.hidden = false;
    fullScreenButton.addEventListener('click', function () {
      var asked = document.fullscreenElement ? document.exitFullscreen()
        : document.documentElement.requestFullscreen({ navigationUI: 'hide' });
      asked.catch(function (error) {
        menuNote.textContent = '전체 화면으로 바꾸지 못했습니다.';
        console.error('jogakmal: full screen: ' + error);
      });
    });
    document.addEventListener('fullscreenchange', showFullScreenState);
    showFullScreenState();
  }

  // ---- the records panel --------------------------------------------------------
  // The game reads its own log (the same reader as the desktop's records
  // screen) and hands over the figures and texts; the page only lays them out.
  var recordsPanel = document.getElementById('records');
  var recordsNote = document.getElementById('records-note');
  var SVG = 'http://www.w3.org/2000/svg';

  function svgElement(name, attributes) {
    var element = document.createElementNS(SVG, name);
    Object.keys(attributes).forEach(function (key) { element.setAttribute(key, String(attributes[key])); });
    return element;
  }

  function fillRows(tbody, rows) {
    tbody.replaceChildren();
    rows.forEach(function (cells) {
      var tr = document.createElement('tr');
      cells.forEach(function (cell, index) {
        var td = document.createElement(index === 0 ? 'th' : 'td');
        if (index === 0) {
          td.scope = 'row';
        }
        td.textContent = String(cell);
        tr.appendChild(td);
      });
      tbody.appendChild(tr);
    });
  }

  function drawAccuracy(points) {
    document.getElementById('records-first-day').textContent = points.length ? points[0].day : '';
    document.getElementById('records-last-day').textContent = points.length > 1 ? points[points.length - 1].day : '';
    var chart = document.getElementById('records-accuracy');
    chart.replaceChildren();
    // The game places every mark; the view box is the size it placed them in.
    var xy = points.map(function (point) { return [point.x, point.y]; });
    if (xy.length > 1) {
      chart.appendChild(svgElement('polyline', {
        points: xy.map(function (p) { return p[0] + ',' + p[1]; }).join(' '),
        fill: 'none', stroke: PAGE.deepBlue, 'stroke-width': 5, 'vector-effect': 'non-scaling-stroke',
        'stroke-linejoin': 'round'
      }));
    }
    xy.forEach(function (p) {
      chart.appendChild(svgElement('line', {
        x1: p[0], y1: p[1], x2: p[0], y2: p[1], stroke: PAGE.deepBlue, 'stroke-width': 14,
        'stroke-linecap': 'round', 'vector-effect': 'non-scaling-stroke'
      }));
    });
    var label = points.length === 0 ? '정답률을 그릴 게임이 아직 없습니다.'
      : '최근 ' + points.length + '번의 정답률: 처음 ' + points[0].percent + '%, 마지막 ' +
        points[points.length - 1].percent + '%';
    chart.setAttribute('aria-label', label);
    fillRows(document.querySelector('#records-accuracy-table tbody'),
      points.map(function (point) { return [point.label, point.percent + '%']; }));
  }

  function drawWeeks(weeks, goalSeconds) {
    var list = document.getElementById('records-weeks');
    list.replaceChildren();
    var most = Math.max.apply(null, weeks.map(function (week) { return week.seconds; }).concat([1, goalSeconds || 0]));
    weeks.forEach(function (week) {
      var item = document.createElement('li');
      var label = document.createElement('span');
      label.textContent = week.label;
      var bar = svgElement('svg', { viewBox: '0 0 100 10', preserveAspectRatio: 'none', 'aria-hidden': 'true' });
      // A week of a few short games still shows a sliver of a bar.
      var width = week.seconds > 0 ? Math.max(1, 100 * week.seconds / most) : 0;
      bar.appendChild(svgElement('rect', { x: 0, y: 0, width: width, height: 10, fill: PAGE.deepBlue }));
      if (goalSeconds) {
        // The weekly goal: a dashed line across every bar at the same place,
        // on a white edge so that it shows over a bar as well.
        var at = 100 * goalSeconds / most;
        ['goal-edge', 'goal'].forEach(function (name) {
          bar.appendChild(svgElement('line', { x1: at, x2: at, y1: 0, y2: 10, class: name,
            'vector-effect': 'non-scaling-stroke' }));
        });
      }
      var minutes = document.createElement('span');
      minutes.className = 'minutes';
      minutes.textContent = week.minutes;
      item.append(label, bar, minutes);
      list.appendChild(item);
    });
    fillRows(document.querySelector('#records-weeks-table tbody'),
      weeks.map(function (week) { return [week.label, week.minutes]; }));
  }

  function showRecords(records) {
    document.getElementById('records-title').textContent = records.title;
    setLines(document.getElementById('records-overview'), records.overview, 'p');
    document.getElementById('records-carer-note').textContent = records.note;
    document.getElementById('records-body').hidden = records.sessions === 0;
    document.getElementById('records-accuracy-title').textContent = records.accuracyTitle;
    document.getElementById('records-weeks-title').textContent = records.weeksTitle;
    document.getElementById('records-recent-title').textContent = records.recentTitle;
    drawAccuracy(records.accuracy);
    drawWeeks(records.weeks, records.weeklyGoalSeconds);
    var head = document.querySelector('#records-recent thead tr');
    head.replaceChildren();
    records.columns.forEach(function (name) {
      var th = document.createElement('th');
      th.scope = 'col';
      th.textContent = String(name);
      head.appendChild(th);
    });
    fillRows(document.querySelector('#records-recent tbody'), records.recent);
  }

  function openRecords() {
    if (!window.Module || !Module.jogakmalLogLoaded || !Module._jogakmal_records_json) {
      menuNote.textContent = '기록을 불러오는 중입니다. 잠시 뒤에 다시 눌러 주세요.';
      return;
    }
    // Rows other tabs stored meanwhile are read in first.
    Module.jogakmalLogStore.refresh().then(showRecordsNow);
  }

  function showRecordsNow() {
    var records = null;
    try {
      records = JSON.parse(Module.UTF8ToString(Module._jogakmal_records_json()));
    } catch (e) {
      console.error('jogakmal: the records could not be read: ' + e);
    }
    if (!records) {
      menuNote.textContent = '기록을 읽지 못했습니다. 잠시 뒤에 다시 눌러 주세요.';
      return;
    }
    showRecords(records);
    recordsNote.textContent = '';
    recordsPanel.showModal();
    // From the top, the title first (a screen reader reads it on opening).
    document.getElementById('records-title').focus({ preventScroll: true });
    recordsPanel.scrollTop = 0;
  }

  document.getElementById('records-open').addEventListener('click', openRecords);
  document.getElementById('records-download').addEventListener('click', function () { downloadLog(recordsNote); });
  document.getElementById('records-close').addEventListener('click', function () { recordsPanel.close(); });
  recordsPanel.addEventListener('close', function () {
    if (!menu.hidden) {
      document.getElementById('records-open').focus();
    }
  });

  // ---- the game-UI global ------------------------------------------------------
  var payloads = [];
  window.__jogakmalPayloads = payloads; // what the page received, for tests and support

  window.__vexoGameUi = {
    consumeAction: function () {
      return actions.length ? actions.shift() : null;
    },
    setState: function (text) {
      payloads.push(text);
      if (payloads.length > 500) {
        payloads.shift();
      }
      render(JSON.parse(text));
    },
    focusCanvas: function () {
      if (layout === 'stack') {
        focusStack();
      } else {
        canvas.focus({ preventScroll: true });
      }
    }
  };

  // ---- when the game stops or the page goes away -----------------------------
  var failed = false;

  // The game stopped for good: a plain message in large type, with a button to reload.
  function showFailure(reason) {
    if (failed) {
      return;
    }
    failed = true;
    console.error('jogakmal: the game stopped: ' + reason);
    if (dialog.open) {
      dialog.close();
    }
    document.getElementById('failure').hidden = false;
    document.getElementById('reload').focus();
  }
  window.__jogakmalShowFailure = showFailure;
  document.getElementById('reload').addEventListener('click', function () { location.reload(); });

  // An error thrown through the game's frame stops its loop without a word:
  // end the open session, shut the game down and tell the player.
  window.addEventListener('error', function (event) {
    if (failed || !window.Module || !Module._jogakmal_stop_after_failure) {
      return; // not the game's: it has not started
    }
    try {
      Module._jogakmal_stop_after_failure();
    } catch (e) {
      // The journal of the session still lets the next start write its row.
    }
    showFailure(String(event.message || event.error));
  });

  // Closing or reloading the tab ends the open session as "stopped"; switching
  // tabs does not (that is visibilitychange, not pagehide).
  window.addEventListener('pagehide', function () {
    try {
      if (window.Module && Module._jogakmal_page_hidden) {
        Module._jogakmal_page_hidden();
      }
    } catch (e) {
      // The journal of the session still lets the next start write its row.
    }
  });

  // Where the browser keeps nothing (a private window, storage blocked), the
  // menu says so for as long as the page is open.
  function showStorageNote() {
    document.getElementById('menu-storage').hidden = !Module.jogakmalStorageBlocked;
  }

  window.Module = {
    canvas: canvas,
    jogakmalOnLogLoaded: showStorageNote,
    onAbort: function (what) { showFailure(String(what)); },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); }
  };

  // Kept for playing offline; a page without service workers (a file:// page,
  // an old browser) simply plays online.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (error) {
        console.warn('jogakmal: no offline copy: ' + error);
      });
    });
  }

  fitFrame();
})();
