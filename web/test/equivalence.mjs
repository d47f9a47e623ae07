// The page's module against the native command line: the same bytes out, the same messages and the
// same exit status for `book`, `scroll`, `check`, `list` and the add, over random texts and every
// option set below. Run: node --test web/test/equivalence.mjs (tools/test_web.sh does).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const cli = process.env.QUILLMARK_CLI || path.join(root, 'build/src/cli/quillmark-cli');
const corePath = process.env.QUILLMARK_CORE || path.join(root, 'build-web/web/quillmark_core.js');
// The bytes handed over, as the page hands them: the module then fetches nothing.
const core = await createRequire(import.meta.url)(corePath)({ wasmBinary: fs.readFileSync(corePath.replace(/\.js$/, '.wasm')) });
const seed = Number(process.env.QUILLMARK_SEED || Date.now() % 100000);
console.log(`seed ${seed}`);

// A small deterministic generator (mulberry32), so that a failing seed can be run again.
let state = seed;
function random() {
  state = (state + 0x6d2b79f5) | 0;
  let t = Math.imul(state ^ (state >>> 15), 1 | state);
  t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
  return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
}
const pick = (list) => list[Math.floor(random() * list.length)];

// Words that reach the rules: Czech and other letters, brackets at a line's start, quotes, the euro,
// a letter no one-byte code page has, long words, tabs and line breaks of every kind.
const words = ['kůň', 'Žluťoučký', 'úpěl', 'ďábelské', 'ódy', 'the', 'quill', 'wrote', 'a', 'tale', '[eof]', '[BOOK x]',
  '[', ']', '„uvozovky“', '€', 'naïve', 'Łódź', 'ß', '→', '中', 'word'.repeat(12), '\t', 'ON=@Create', '//', 'ID=x'];
const breaks = ['\n', '\r\n', '\n\n', '\r', ' '];
function randomText(words_ = 1 + Math.floor(random() * 120)) {
  let text = '';
  for (let i = 0; i < words_; ++i) text += pick(words) + (random() < 0.15 ? pick(breaks) : ' ');
  return random() < 0.3 ? text.trimEnd() + '\r\n' : text;
}
const bytesOf = (text, encoding) => (encoding === 'cp1250' ? Buffer.from(cp1250(text)) : Buffer.from(text, 'utf8'));
// Windows-1250 bytes of the letters it has, "?" for the rest: a source file written on the old system.
function cp1250(text) {
  const decoder = new TextDecoder('windows-1250');
  const table = new Map();
  for (let b = 0; b < 256; ++b) table.set(decoder.decode(Uint8Array.of(b)), b);
  return Uint8Array.from([...text].map((c) => table.get(c) ?? 0x3f));
}

// The option sets: each runs over its share of random cases on both sides.
const bookSets = [
  [],
  ['--target', 'sphere-x'],
  ['--client-layout'],
  ['--width', '80', '--lines', '8'],
  ['--width', '60', '--lines', '3', '--fix'],
  ['--target', 'sphere-x', '--fix', '--lines', '6'],
  ['--ascii', '--title', 'Kůň a „já“', '--author', 'Žofie'],
  ['--output-encoding', 'utf-8', '--dclick', '--look', 'i_book_sm', '--more1', 'dalsi'],
  ['--script', 'Kniha_042_x', '--row', 'COLOR=0481', '--row', 'WEIGHT=2', '--category', 'Č', '--subsection', 'S', '--description', 'D'],
  ['--input-encoding', 'windows-1250'],
  ['--target', 'sphere-x', '--width', '200'],
  ['--title', 'a\nb'],
];
const scrollSets = [
  [],
  ['--target', 'sphere-x'],
  ['--fix'],
  ['--number', '0042', '--category', 'Svitky', '--subsection', 'Ž', '--description', 'popis'],
  ['--ascii', '--target', 'sphere-x', '--fix'],
  ['--output-encoding', 'utf-8', '--row', 'COLOR=0481'],
];

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillmark-web-'));
core.FS.mkdirTree('/work');
core.FS.chdir('/work');

function native(args, input) {
  const r = spawnSync(cli, args, { input, cwd: work, env: { ...process.env, LANG: 'C', LC_ALL: '', LC_MESSAGES: '' } });
  return { status: r.status, out: Buffer.from(r.stdout), err: r.stderr.toString() };
}
function module_(args, input) {
  const r = core.run(args, input, false);
  return { status: r.status, out: Buffer.from(r.out), err: Buffer.from(r.err).toString() };
}
function same(args, input, what) {
  const a = native(args, input);
  const b = module_(args, input);
  assert.deepEqual(b, a, `${what}: quillmark-cli ${args.join(' ')} (seed ${seed})`);
  return a;
}
// A file on both sides under one relative name.
function place(name, bytes) {
  fs.writeFileSync(path.join(work, name), bytes);
  core.FS.writeFile(name, bytes);
}
function both(name) {
  return [fs.readFileSync(path.join(work, name)), Buffer.from(core.FS.readFile(name))];
}

const kCases = Number(process.env.QUILLMARK_CASES || 24);

test('book and scroll make the same bytes', () => {
  for (const [command, sets] of [['book', bookSets], ['scroll', scrollSets]])
    for (const set of sets)
      for (let i = 0; i < kCases; ++i) {
        const input = bytesOf(randomText(), set.includes('windows-1250') || random() < 0.2 ? 'cp1250' : 'utf8');
        same([command, ...set], input, command);
      }
});

test('check and list read script files the same', () => {
  for (let i = 0; i < kCases * 4; ++i) {
    const target = pick(['sphere-055', 'sphere-x']);
    const made = module_([pick(['book', 'scroll']), '--target', target, '--fix'], bytesOf(randomText() + ' abc'));
    // Damage the script the way hand edits do: a bracket line, a line cut short, bytes of the other encoding.
    let script = Buffer.from(made.out);
    const cut = Math.floor(random() * script.length);
    script = Buffer.concat([script.subarray(0, cut), Buffer.from(pick(['\n[', '\r\n[BOOK b]\r\n', '\x00', '\xe8', '', 'PAGE=1\n'])), script.subarray(cut)]);
    place('case.scp', script);
    same(['check', '--target', target, 'case.scp'], Buffer.alloc(0), 'check');
    same(['check', '--client-layout', 'case.scp'], Buffer.alloc(0), 'check');
    same(['list', 'case.scp'], Buffer.alloc(0), 'list');
    same(['list', '--target', target, 'case.scp'], Buffer.alloc(0), 'list');
  }
});

test('the add writes the same file: duplicates, replace, keep, and the size refusal', () => {
  const choices = [[], ['--replace'], ['--keep-duplicates']];
  for (let i = 0; i < kCases * 2; ++i) {
    const number = String(1 + Math.floor(random() * 3)).padStart(3, '0');
    const command = pick(['book', 'scroll']);
    const target = pick(['sphere-055', 'sphere-x']);
    const names = command === 'book' ? ['--script', `Kniha_${number}_kestrin`] : ['--number', `0${number}`];
    // An existing file that may already hold the same book or scroll (the numbers repeat).
    const old = module_([command, '--target', target, ...names], bytesOf(randomText() + ' abc')).out;
    place('add.scp', Buffer.concat([old, Buffer.from(pick(['', '\r\n[eof]\r\n', '\n// note\n']))]));
    same([command, '--target', target, ...names, '--add-to', 'add.scp', ...pick(choices)], bytesOf(randomText() + ' xyz'), 'add');
    const [a, b] = both('add.scp');
    assert.ok(a.equals(b), `the added file differs (seed ${seed})`);
  }
  // Past the 5,000,000 bytes the server loads, the add is refused and the file stays as it was.
  const big = Buffer.from('// a line of padding\r\n'.repeat(227270));
  place('big.scp', big);
  const refused = same(['book', '--add-to', 'big.scp'], Buffer.from('a text of some words'), 'the size refusal');
  assert.notEqual(refused.status, 0);
  const [a, b] = both('big.scp');
  assert.ok(a.equals(big) && b.equals(big));
});
