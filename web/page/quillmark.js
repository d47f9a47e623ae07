'use strict';
// The page: the command line's own commands (the module's run) on files in the module's memory, and
// the browser's files and folders brought in and out. Nothing from a file ever becomes markup: every
// text goes into the page as textContent or a field's value.
(() => {
  const $ = (id) => document.getElementById(id);
  const english = JSON.parse($('english').textContent);
  // The page's own texts, which the window does not have: [Czech, English].
  const OWN = {
    language: ['Jazyk', 'Language'],
    openText: ['Otevřít .txt', 'Open .txt'],
    download: ['Stáhnout skript', 'Download the script'],
    replace: ['Nahradit', 'Replace'],
    keep: ['Přidat druhou kopii', 'Add a second copy'],
    kind: ['Druh', 'Kind'], name: ['Jméno', 'Name'], title: ['Název', 'Title'], author: ['Autor', 'Author'],
    file: ['Soubor', 'File'],
    loading: ['Načítám…', 'Loading…'],
    ready: ['Připraveno.', 'Ready.'],
    formatted: ['Naformátováno: {1} bajtů.', 'Formatted: {1} bytes.'],
    nothingWritten: ['Nic se nezapsalo.', 'Nothing was written.'],
    noFindings: ['Žádné nálezy.', 'No findings.'],
    formatFirst: ['Nejdřív stiskněte „formátuj“.', 'Press "Format" first.'],
    tooBig: ['Soubor {1} je příliš velký ({2} MB, nejvýš {3} MB).', 'The file {1} is too large ({2} MB, at most {3} MB).'],
    notText: ['Soubor {1} není text (obsahuje bajt NUL).', 'The file {1} is not text (it holds a NUL byte).'],
    notScript: ['Soubor {1} není skript (.scp).', 'The file {1} is not a script (.scp).'],
    noFileAccess: ['Tento prohlížeč neumí zapisovat do souborů na disku. Stáhněte skript a přidejte ho ručně.',
      'This browser cannot write files on disk. Download the script and add it by hand.'],
    added: ['Skript přidán na začátek souboru {1}.', 'The script was added at the top of {1}.'],
    whatNow: ['Nahradit staré, nebo přidat druhou kopii?', 'Replace the old ones, or add a second copy?'],
    libraryRead: ['{1} knih a svitků v {2} souborech.', '{1} books and scrolls in {2} files.'],
    opened: ['Otevřeno: {1}', 'Opened: {1}'],
    book: ['kniha', 'book'], scroll: ['svitek', 'scroll'],
    page: ['Strana {1}/{2}', 'Page {1}/{2}'],
    importRecord: ['Načíst con1_2.ynd', 'Import con1_2.ynd'],
    recordDamaged: ['Soubor {1} není záznam nastavení (je kratší než {2} bajtů).',
      'The file {1} is no settings record (it is shorter than {2} bytes).'],
    recordRead: ['Nastavení načteno z {1}.', 'Settings read from {1}.'],
    importLibrary: ['Načíst kni1_3.ynd', 'Import kni1_3.ynd'],
    exportLibrary: ['Uložit kni1_3.ynd', 'Export kni1_3.ynd'],
    libraryRecordRead: ['Vlastnosti načteny z {1}.', 'Properties read from {1}.'],
    hiddenBy: ['Server ukáže pozdější kopii: {1}', 'The server shows a later copy: {1}'],
    notLoaded: ['Server tento soubor nenačte.', 'The server never loads this file.'],
    filesNotLoaded: ['Souborů, které server nenačte: {1}.', 'Files the server never loads: {1}.'],
  };
  const kMaxText = 20 * 1024 * 1024;
  const kMaxScript = 64 * 1024 * 1024;
  const kMaxLibrary = 512 * 1024 * 1024;

  let czech = true;
  let core = null;
  let mode = 'book';
  const made = { book: null, scroll: null }; // the last script made: { bytes, target, name, fix }
  const texts = { book: '', scroll: '' };
  let pages = [];
  let pageIndex = 0;
  let pendingAdd = null;

  const say = (key, ...args) => OWN[key][czech ? 0 : 1].replace(/\{(\d)\}/g, (_, n) => String(args[n - 1]));
  const tr = (cs) => (czech ? cs : english[cs] ?? cs);
  const utf8 = new TextDecoder('utf-8');

  function status(text, error = false) {
    $('status').textContent = text;
    $('status').className = error ? 'error' : '';
  }

  function applyLanguage() {
    document.documentElement.lang = czech ? 'cs' : 'en';
    for (const e of document.querySelectorAll('[data-text]')) e.textContent = tr(e.dataset.text);
    for (const e of document.querySelectorAll('[data-own]')) e.textContent = say(e.dataset.own);
    $('language').value = czech ? 'cs' : 'en';
    drawPage();
  }

  function run(args, input = new Uint8Array()) {
    const r = core.run(args, input, czech);
    return { status: r.status, out: r.out.slice(), err: utf8.decode(r.err) };
  }

  // --- settings, kept in the browser's storage -------------------------------------------------
  const kStore = 'quillmark.settings';
  function saveSettings() {
    const kept = { language: czech ? 'cs' : 'en', target: $('target').value, book: {}, scroll: {} };
    for (const [form, into] of [[$('bookFields'), kept.book], [$('scrollFields'), kept.scroll]])
      for (const e of form.elements) if (e.name) into[e.name] = e.type === 'checkbox' ? e.checked : e.value;
    try { localStorage.setItem(kStore, JSON.stringify(kept)); } catch (e) { /* storage off: nothing kept */ }
  }
  function loadSettings() {
    let kept = null;
    try { kept = JSON.parse(localStorage.getItem(kStore) || 'null'); } catch (e) { kept = null; }
    // As the window: Czech where the browser speaks Czech, English anywhere else, until chosen.
    czech = kept && kept.language ? kept.language === 'cs' : /^cs\b/i.test(navigator.language || '');
    if (!kept) return;
    if (kept.target === 'sphere-x' || kept.target === 'sphere-055') $('target').value = kept.target;
    for (const [form, from] of [[$('bookFields'), kept.book], [$('scrollFields'), kept.scroll]])
      for (const e of form.elements)
        if (e.name && from && typeof from[e.name] === (e.type === 'checkbox' ? 'boolean' : 'string'))
          e.type === 'checkbox' ? (e.checked = from[e.name]) : (e.value = from[e.name]);
  }

  // --- the creators ----------------------------------------------------------------------------
  function optionsOf(book) {
    const f = (book ? $('bookFields') : $('scrollFields')).elements;
    const args = [book ? 'book' : 'scroll', '--target', $('target').value];
    if (book) {
      args.push('--width', f.width.value, '--lines', f.lines.value, '--script', f.script.value, '--title', f.title.value,
        '--author', f.author.value, '--look', f.look.value, '--more1', f.more1.value);
      if (f.dclick.checked) args.push('--dclick');
    } else {
      args.push('--number', f.number.value);
    }
    args.push('--category', f.category.value, '--subsection', f.subsection.value, '--description', f.description.value);
    // Own property lines, one a line (the command refuses more than it takes, and says so).
    for (const row of f.rows.value.split('\n')) if (row.trim()) args.push('--row', row);
    return args;
  }

  // The text of a script's bytes as the server's client reads them.
  function scriptText(bytes, target, book) {
    const encoding = target === 'sphere-x' ? (book ? 'utf-8' : 'windows-1252') : 'windows-1250';
    return new TextDecoder(encoding).decode(bytes);
  }

  function showFindings(err) {
    const list = $('findings');
    list.replaceChildren();
    for (const line of err.split('\n').filter((l) => l.length)) {
      const li = document.createElement('li');
      li.textContent = line.replace(/^-:/, '');
      if (/: (error|chyba): /.test(line)) li.className = 'fatal';
      list.append(li);
    }
    if (!list.children.length) {
      const li = document.createElement('li');
      li.textContent = say('noFindings');
      list.append(li);
    }
  }

  function format(fix = false) {
    const book = mode === 'book';
    texts[mode] = $('source').value;
    const args = optionsOf(book);
    if (fix) args.push('--fix');
    const r = run(args, new TextEncoder().encode(texts[mode]));
    showFindings(r.err);
    if (r.status !== 0) {
      made[mode] = null;
      $('script').value = '';
      pages = [];
      drawPage();
      status(r.err.split('\n').filter((l) => l).pop() || say('nothingWritten'), true);
      showTab('check');
      return;
    }
    const target = $('target').value;
    made[mode] = { bytes: r.out, target, fix, name: undefined };
    $('script').value = scriptText(r.out, target, book);
    status(say('formatted', r.out.length));
    // The pages are laid out when the preview is looked at: a long book's formatting need not wait for them.
    pages = null;
    showTab(r.err.trim() ? 'check' : 'script');
  }

  // The name `list` gives the script's book or scroll: what the preview asks for.
  function nameOf(m) {
    if (m.name === undefined) {
      core.FS.writeFile('/tmp/made.scp', m.bytes);
      const r = run(['list', '--target', m.target, '/tmp/made.scp']);
      core.FS.unlink('/tmp/made.scp');
      const first = utf8.decode(r.out).split('\n')[0].split('\t');
      m.name = first.length > 1 ? first[1] : null;
    }
    return m.name;
  }

  // --- the preview: the pages as the game shows them, from the command line's `preview` ----------
  function layOutPreview() {
    pages = [];
    pageIndex = 0;
    const m = made[mode];
    if (m && nameOf(m)) {
      core.FS.writeFile('/tmp/view.scp', m.bytes);
      const all = utf8.decode(run(['preview', '/tmp/view.scp', m.name, '--target', m.target]).out).split('\n');
      core.FS.unlink('/tmp/view.scp');
      if (mode === 'book') {
        // Each page starts with its heading "Strana N/M" ("Page N/M"), which the command writes itself.
        const heading = /^(Strana|Page) \d+\/\d+( \*)?$/;
        for (const line of all) {
          if (heading.test(line)) pages.push([]);
          else if (pages.length) pages[pages.length - 1].push(line);
        }
      } else {
        pages = [all];
      }
      for (const p of pages) while (p.length && p[p.length - 1] === '') p.pop();
    }
    drawPage();
  }

  function drawPage() {
    if (!pages) return;
    const canvas = $('page');
    const g = canvas.getContext('2d');
    g.fillStyle = '#efe3c4';
    g.fillRect(0, 0, canvas.width, canvas.height);
    // A book opens on two pages; a scroll is one sheet.
    const sides = mode === 'book' ? 2 : 1;
    if (sides === 2) {
      g.strokeStyle = '#8a6d3b';
      g.beginPath();
      g.moveTo(canvas.width / 2, 10);
      g.lineTo(canvas.width / 2, canvas.height - 10);
      g.stroke();
    }
    g.fillStyle = '#2b1d0e';
    g.font = '15px "DejaVu Serif", serif';
    const width = canvas.width / sides;
    for (let side = 0; side < sides; ++side) {
      const lines = pages[pageIndex + side];
      if (!lines) continue;
      lines.forEach((line, i) => g.fillText(line, 20 + side * width, 40 + i * 24, width - 34));
    }
    $('pageNumber').textContent = pages.length ? say('page', pageIndex + 1, pages.length) : '';
    $('pagePrev').disabled = pageIndex === 0;
    $('pageNext').disabled = pageIndex + 2 >= pages.length;
  }

  // --- saving ----------------------------------------------------------------------------------
  function downloadBytes(bytes, name) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 60000);
  }

  function needScript() {
    if (!made[mode]) status(say('formatFirst'), true);
    return made[mode];
  }

  // The script again, this time through a write of the command line into a file in memory.
  function writeThrough(args, path) {
    const book = mode === 'book';
    const all = optionsOf(book).concat(made[mode].fix ? ['--fix'] : [], args);
    const r = run(all, new TextEncoder().encode(texts[mode]));
    const bytes = r.status === 0 ? core.FS.readFile(path) : null;
    return { r, bytes };
  }

  function newFile() {
    const m = needScript();
    if (!m) return;
    const { r, bytes } = writeThrough(['--new', '/tmp/new.scp'], '/tmp/new.scp');
    if (core.FS.analyzePath('/tmp/new.scp').exists) core.FS.unlink('/tmp/new.scp');
    if (!bytes) return status(r.err.trim(), true);
    downloadBytes(bytes, (nameOf(m) || mode) + '.scp');
  }

  // Adds the script at the top of the file `handle` points to, as `--add-to` does; the file is
  // written whole through createWritable (the browser swaps it in at close) or not at all.
  async function addToHandle(handle, choice = null) {
    if (!needScript()) return 'none';
    const file = await handle.getFile();
    if (!/\.scp$/i.test(file.name)) { status(say('notScript', file.name), true); return 'refused'; }
    if (file.size > kMaxScript) { status(say('tooBig', file.name, mb(file.size), mb(kMaxScript)), true); return 'refused'; }
    const path = '/tmp/add/' + 'target.scp';
    core.FS.mkdirTree('/tmp/add');
    core.FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    const extra = choice === 'replace' ? ['--replace'] : choice === 'keep' ? ['--keep-duplicates'] : [];
    const { r, bytes } = writeThrough(['--add-to', path].concat(extra), path);
    core.FS.unlink(path);
    if (!bytes) {
      const old = r.err.split('\n').filter((l) => l.startsWith(path + ':')).map((l) => l.slice(path.length + 1));
      if (old.length && !choice) {
        pendingAdd = handle;
        // The command's own refusal names the old definitions; the page asks what to do with them.
        const refusal = r.err.trim().split('\n').pop().split(path).join(file.name);
        $('questionText').textContent = refusal + ' ' + say('whatNow');
        $('question').hidden = false;
        return 'question';
      }
      status(r.err.trim().split(path).join(file.name), true);
      return 'refused';
    }
    const writable = await handle.createWritable();
    try {
      await writable.write(bytes);
      await writable.close();
    } catch (e) {
      await writable.abort().catch(() => {});
      throw e;
    }
    status(say('added', file.name));
    return 'added';
  }

  async function addToFile() {
    if (!needScript()) return;
    if (!window.showOpenFilePicker) {
      status(say('noFileAccess'), true);
      return;
    }
    let handle;
    try {
      [handle] = await window.showOpenFilePicker({ types: [{ description: 'Sphere', accept: { 'text/plain': ['.scp'] } }] });
    } catch (e) {
      return; // the choice was cancelled
    }
    try { await addToHandle(handle); } catch (e) { status(String(e.message || e), true); }
  }

  async function answer(choice) {
    $('question').hidden = true;
    const handle = pendingAdd;
    pendingAdd = null;
    if (handle && choice) await addToHandle(handle, choice).catch((e) => status(String(e.message || e), true));
  }

  const mb = (n) => (n / 1048576).toFixed(1);

  // --- the window's settings record (con1_2.ynd), read and written by the window's own code --------
  const kRecord = 'quillmark.record';
  const kRecordSize = 920;
  const base64Of = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''));
  const bytesOfBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  async function importRecord(file) {
    if (file.size > 1024 * 1024) return status(say('tooBig', file.name, mb(file.size), mb(1024 * 1024)), true);
    const bytes = new Uint8Array(await file.arrayBuffer());
    const fields = core.settingsOfRecord(bytes);
    if (!fields) return status(say('recordDamaged', file.name, kRecordSize), true);
    const f = $('bookFields').elements;
    for (const name of ['width', 'lines', 'script', 'title', 'author']) f[name].value = fields[name];
    // The whole record is kept: bytes the fields do not hold go back out as they came.
    try { localStorage.setItem(kRecord, base64Of(bytes.subarray(0, kRecordSize))); } catch (e) { /* not kept */ }
    saveSettings();
    status(say('recordRead', file.name));
  }

  function exportRecord() {
    let kept = '';
    try { kept = localStorage.getItem(kRecord) || ''; } catch (e) { kept = ''; }
    const f = $('bookFields').elements;
    const fields = {};
    for (const name of ['width', 'lines', 'script', 'title', 'author']) fields[name] = f[name].value;
    const r = core.recordWithSettings(kept ? bytesOfBase64(kept) : new Uint8Array(), fields);
    if (r.error) return status(r.error, true);
    downloadBytes(r.bytes.slice(), 'con1_2.ynd');
  }

  // --- the window's property library (kni1_3.ynd): its rows are the book's own property lines ------
  const kLibraryRecord = 'quillmark.library';
  const kLibraryRecordSize = 11900;

  async function importLibrary(file) {
    if (file.size > 1024 * 1024) return status(say('tooBig', file.name, mb(file.size), mb(1024 * 1024)), true);
    const bytes = new Uint8Array(await file.arrayBuffer());
    // A record of any other size is refused by the module, in the page's language.
    const r = core.rowsOfLibrary(bytes, file.name, czech);
    if (r.error) return status(r.error, true);
    // The panel's script lines: each ticked row, its key immediately followed by its value.
    $('bookFields').elements.rows.value = r.rows.filter((row) => row.ticked).map((row) => row.key + row.value).join('\n');
    try { localStorage.setItem(kLibraryRecord, base64Of(bytes)); } catch (e) { /* not kept */ }
    saveSettings();
    status(say('libraryRecordRead', file.name));
  }

  function exportLibrary() {
    let kept = '';
    try { kept = localStorage.getItem(kLibraryRecord) || ''; } catch (e) { kept = ''; }
    const lines = $('bookFields').elements.rows.value.split('\n').filter((row) => row.trim());
    // Without an imported record the lines go into a fresh one, as the window creates a missing library.
    const record = kept ? bytesOfBase64(kept) : new Uint8Array(kLibraryRecordSize);
    const r = core.libraryWithLines(record, 'kni1_3.ynd', lines, czech);
    if (r.error) return status(r.error, true);
    downloadBytes(r.bytes.slice(), 'kni1_3.ynd');
  }

  // --- opening a text --------------------------------------------------------------------------
  async function openText(file) {
    if (file.size > kMaxText) return status(say('tooBig', file.name, mb(file.size), mb(kMaxText)), true);
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.includes(0)) return status(say('notText', file.name), true);
    let text;
    try { text = new TextDecoder('utf-8', { fatal: true }).decode(bytes); } catch (e) { text = new TextDecoder('windows-1250').decode(bytes); }
    $('source').value = text.replace(/^\uFEFF/, '');
    showTab('text');
    status(say('opened', file.name));
  }

  // --- the library of a shard's folder ----------------------------------------------------------
  let libraryRows = [];
  async function readFolder(files) {
    const wanted = files.filter((f) => /\.(scp|ini)$/i.test(f.name));
    const total = wanted.reduce((n, f) => n + f.size, 0);
    if (total > kMaxLibrary) return status(say('tooBig', '', mb(total), mb(kMaxLibrary)), true);
    removeTree('/lib');
    core.FS.mkdirTree('/lib');
    const root = wanted.length ? (wanted[0].webkitRelativePath || wanted[0].name).split('/')[0] : '';
    for (const f of wanted) {
      let rel = f.webkitRelativePath || f.name;
      if (root && rel.startsWith(root + '/')) rel = rel.slice(root.length + 1);
      const parts = rel.split('/').filter((p) => p && p !== '.' && p !== '..');
      if (!parts.length) continue;
      if (parts.length > 1) core.FS.mkdirTree('/lib/' + parts.slice(0, -1).join('/'));
      core.FS.writeFile('/lib/' + parts.join('/'), new Uint8Array(await f.arrayBuffer()));
    }
    search();
  }

  function removeTree(path) {
    if (!core.FS.analyzePath(path).exists) return;
    for (const name of core.FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const p = path + '/' + name;
      core.FS.isDir(core.FS.stat(p).mode) ? removeTree(p) : core.FS.unlink(p);
    }
    core.FS.rmdir(path);
  }

  function search() {
    if (!core.FS.analyzePath('/lib').exists) return;
    const q = $('search').value.trim();
    const r = run(['library', '/lib', '--json'].concat(q ? ['--search', q] : []));
    const body = $('libraryTable').tBodies[0];
    body.replaceChildren();
    // Status 3 says the shard has copies the server hides or files it never loads: still a listing.
    if (!r.out.length) return ($('libraryState').textContent = r.err.trim());
    const doc = JSON.parse(utf8.decode(r.out));
    libraryRows = doc.entries || [];
    for (const e of libraryRows) {
      const tr = body.insertRow();
      if (e.hiddenBy) tr.className = 'hidden-copy';
      else if (e.loaded === false) tr.className = 'not-loaded';
      for (const v of [say(e.kind === 'scroll' ? 'scroll' : 'book'), e.name, e.title, e.author, e.file + ':' + e.line])
        tr.insertCell().textContent = v ?? '';
      // Why a row is red or grey, and the server check's findings, on the pointer.
      const why = [];
      if (e.hiddenBy) why.push(say('hiddenBy', e.hiddenBy.file + ':' + e.hiddenBy.line));
      if (e.loaded === false) why.push(say('notLoaded'));
      for (const f of e.findings || []) why.push(f.line + ': ' + f.message);
      tr.title = why.join('\n');
      tr.addEventListener('dblclick', () => openEntry(e));
    }
    const files = doc.files || [];
    const unloaded = files.filter((f) => f.state !== 'loaded').length;
    $('libraryState').textContent = say('libraryRead', libraryRows.length, files.length)
      + (unloaded ? ' ' + say('filesNotLoaded', unloaded) : '') + (r.err.trim() ? ' ' + r.err.trim() : '');
  }

  function openEntry(e) {
    const r = run(['extract', '/lib/' + e.file, e.name]);
    if (r.status !== 0) return status(r.err.trim(), true);
    show(e.kind === 'scroll' ? 'scroll' : 'book');
    $('source').value = utf8.decode(r.out);
    if (e.kind !== 'scroll') {
      const f = $('bookFields').elements;
      f.script.value = e.name;
      f.more1.value = e.name;
      f.title.value = e.title ?? f.title.value;
      f.author.value = e.author ?? f.author.value;
    }
    showTab('text');
    status(say('opened', e.name));
  }

  // --- panels ----------------------------------------------------------------------------------
  function showTab(name) {
    for (const b of document.querySelectorAll('[data-tab]')) b.setAttribute('aria-selected', String(b.dataset.tab === name));
    for (const t of document.querySelectorAll('.tab')) t.hidden = t.id !== 'tab-' + name;
    if (name === 'preview' && !pages) layOutPreview();
  }

  function show(what) {
    if (what !== 'library' && what !== mode) {
      texts[mode] = $('source').value;
      mode = what;
      $('source').value = texts[mode];
      $('script').value = made[mode] ? scriptText(made[mode].bytes, made[mode].target, mode === 'book') : '';
      pages = null;
      if (!$('tab-preview').hidden) layOutPreview();
    }
    status('');
    $('creator').hidden = what === 'library';
    $('library').hidden = what !== 'library';
    $('bookFields').hidden = what !== 'book';
    $('scrollFields').hidden = what !== 'scroll';
    for (const [id, panel] of [['showBook', 'book'], ['showScroll', 'scroll'], ['showLibrary', 'library']])
      $(id).setAttribute('aria-pressed', String(panel === what));
  }

  async function start() {
    loadSettings();
    applyLanguage();
    status(say('loading'));
    // The module's bytes lie in the page: handed over, nothing is fetched.
    core = await QuillmarkCore({ wasmBinary: Uint8Array.from(atob($('wasm').textContent), (c) => c.charCodeAt(0)) });
    $('format').addEventListener('click', () => format(false));
    $('fix').addEventListener('click', () => format(true));
    $('download').addEventListener('click', () => {
      const m = needScript();
      if (m) downloadBytes(m.bytes, (nameOf(m) || mode) + '.scp');
    });
    $('newFile').addEventListener('click', newFile);
    // Each choice is taken anew, the same file again too.
    const chosen = (id, take) => $(id).addEventListener('change', (e) => {
      const files = [...e.target.files];
      e.target.value = '';
      if (files.length) take(files).catch((error) => status(String(error.message || error), true));
    });
    chosen('importRecord', (files) => importRecord(files[0]));
    chosen('openText', (files) => openText(files[0]));
    chosen('folder', (files) => readFolder(files));
    $('exportRecord').addEventListener('click', exportRecord);
    chosen('importLibrary', (files) => importLibrary(files[0]));
    $('exportLibrary').addEventListener('click', exportLibrary);
    $('addToFile').addEventListener('click', addToFile);
    $('replace').addEventListener('click', () => answer('replace'));
    $('keep').addEventListener('click', () => answer('keep'));
    $('cancel').addEventListener('click', () => answer(null));
    $('search').addEventListener('input', search);
    $('pagePrev').addEventListener('click', () => { pageIndex = Math.max(0, pageIndex - 2); drawPage(); });
    $('pageNext').addEventListener('click', () => { if (pageIndex + 2 < pages.length) pageIndex += 2; drawPage(); });
    for (const b of document.querySelectorAll('[data-tab]')) b.addEventListener('click', () => showTab(b.dataset.tab));
    $('showBook').addEventListener('click', () => show('book'));
    $('showScroll').addEventListener('click', () => show('scroll'));
    $('showLibrary').addEventListener('click', () => show('library'));
    $('language').addEventListener('change', () => { czech = $('language').value === 'cs'; applyLanguage(); saveSettings(); });
    for (const f of [$('bookFields'), $('scrollFields')]) f.addEventListener('input', saveSettings);
    $('target').addEventListener('change', saveSettings);
    show('book');
    showTab('text');
    status(say('ready'));
    document.body.dataset.readyAt = String(performance.now());
    document.body.dataset.ready = 'true';
  }

  // What a test drives without a picker: the add through a handle (the private file system's).
  window.quillmark = { addToHandle, readFolder };
  start().catch((e) => status(String(e.message || e), true));
})();
