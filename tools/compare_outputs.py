#!/usr/bin/env python3
"""Runs two builds of quillmark-cli on the same random texts and options and reports any difference
in standard output, standard error, exit status or --output file, byte for byte.

Texts of every shape (prose, short lines, one long line, long words, dense diacritics and tabs, byte
soup with every kind of line end), Windows-1250 and UTF-8 (with and without BOM, malformed too),
several widths and line counts, through a file, standard input, --output, --new and --add-to, as a
book or a scroll, for either target, with --fix; then check, list, extract and preview of the script
file made, and bad options of every command.

Usage: tools/compare_outputs.py [--ignore-stderr] [--no-usage] BEFORE AFTER [rounds] [seed]
--ignore-stderr compares the exit status and the script only (for a change to the messages).
--no-usage leaves out the reading runs BEFORE answers with a usage error, and the --help runs (for a
change to the help texts).
The programs run in the caller's locale, which chooses the language of their messages.
"""
import os
import random
import subprocess
import sys
import tempfile

WORDS = ("kniha svitek pergamen hrad král rytíř příběh čarodějnice žena muž se na pod ve když ale byl "
         "byla bylo Ďábel úsvit řeka údolí šíp meč štít koruna zlato síň věž brána hvozd & && a&b").split()
DENSE = "ěščřžýáíé ůúďťňó řčšž příšerně žluťoučký kůň úpěl ďábelské ódy Šťávičňák".split()
LETTERS = "abcdefghijklmnoprstuvzáéíóúůýčďěňřšťž"
# Every byte Windows-1250 defines, as Python decodes it.
CP1250_CHARS = "".join(c for c in (bytes([b]).decode("cp1250", "ignore") for b in range(256)) if c)


def long_word(rng):
    return "".join(rng.choice(LETTERS) for _ in range(rng.randint(50, 300)))


def paragraph(rng, shape, lo, hi):
    target = rng.randint(lo, hi)
    words = [rng.choice(WORDS)]
    length = len(words[0])
    while length < target:
        if shape == "longwords" and rng.random() < 0.07:
            w = long_word(rng)
        elif shape == "dense":
            w = rng.choice(DENSE)
        else:
            w = rng.choice(WORDS)
        sep = "\t" if shape == "dense" and rng.random() < 0.3 else " "
        words.append(sep + w)
        length += len(w) + 1
    return "".join(words) + "."


def soup(rng, size):
    pieces = [" ", " ", " ", "\r\n", "\r", "\n", "\t", "&", "a", "W", "i", "m" * rng.randint(1, 40), " \n", " \r"]
    out, total = [], 0
    while total < size:
        out.append(rng.choice(CP1250_CHARS) if rng.random() < 0.1 else rng.choice(pieces))
        total += len(out[-1])
    return "".join(out)[:size]


def text(rng, shape, size):
    if shape == "soup":
        return soup(rng, size)
    parts, total, group = [], 0, 0
    if shape == "oneline":
        while total < size:
            p = paragraph(rng, "prose", 200, 800) + " "
            parts.append(p)
            total += len(p)
        return "".join(parts)[:size]
    while total < size:
        if shape == "short":
            p = paragraph(rng, shape, 10, 60)
            group += 1
            if group >= rng.randint(2, 6):
                p += "\r\n"
                group = 0
        else:
            p = paragraph(rng, shape, 200, 800)
        p += "\r\n"
        parts.append(p)
        total += len(p)
    return "".join(parts)[:size]


def line_ends(rng, t):
    """Keep CR LF, or turn the text into LF-only, CR-only or mixed line ends."""
    kind = rng.choice(["crlf", "crlf", "lf", "cr", "mixed"])
    if kind == "crlf":
        return t
    if kind == "lf":
        return t.replace("\r\n", "\n")
    if kind == "cr":
        return t.replace("\r\n", "\r")
    return "".join(rng.choice(["\r\n", "\n", "\r"]) if piece == "" else piece
                   for piece in _split_keep(t))


def _split_keep(t):
    for i, line in enumerate(t.split("\r\n")):
        if i:
            yield ""
        yield line


def encode(rng, t):
    """Bytes of the text and the --input-encoding to read them with."""
    choice = rng.choice(["cp1250", "cp1250-auto", "utf8", "utf8-auto", "utf8-bom", "utf8-bad", "bytes"])
    if choice.startswith("cp1250"):
        return t.encode("cp1250", "replace"), "windows-1250" if choice == "cp1250" else "auto"
    data = t.encode("utf-8")
    if choice == "utf8-bom":
        data = b"\xef\xbb\xbf" + data
    if choice == "utf8-bad" and data:
        at = rng.randrange(len(data))
        data = data[:at] + rng.choice([b"\xff", b"\xc3", b"\xed\xa0\x80", b"\xe2\x82"]) + data[at:]
        return data, rng.choice(["auto", "utf-8"])
    if choice == "bytes":
        return bytes(rng.randrange(256) for _ in range(rng.randint(0, 300))), rng.choice(
            ["auto", "utf-8", "windows-1250"])
    return data, "utf-8" if choice == "utf8" else "auto"


BASE_SCRIPT = b"[BOOK kniha_stara]\r\nPAGES=1\r\nTITLE=T\r\nAUTHOR=A\r\n\r\n[BOOK kniha_stara 1]\r\nradek\r\n\r\n"


def run(cli, args, data, via, folder):
    out_file = os.path.join(folder, "out.scp")
    if os.path.exists(out_file):
        os.remove(out_file)
    if via == "add-to":
        with open(out_file, "wb") as f:
            f.write(BASE_SCRIPT)
    stdin = data
    if via == "file":
        src = os.path.join(folder, "in.txt")
        with open(src, "wb") as f:
            f.write(data)
        args = args + [src]
        stdin = b""
    elif via in ("output", "new", "add-to"):
        args = args + ["--" + via, out_file]
    p = subprocess.run([cli] + args, input=stdin, capture_output=True)
    written = open(out_file, "rb").read() if via != "stdin" and os.path.exists(out_file) else None
    # Messages name the file: the same name on both sides.
    return p.returncode, p.stdout, p.stderr.replace(folder.encode(), b"DIR"), written


def reading_runs(cli, folder, rng):
    """check, list, extract and preview of the script file the last run left, and bad options."""
    script = os.path.join(folder, "out.scp")
    runs = []
    for args in (["check", script], ["check", "--target", "sphere-x", folder], ["list", script],
                 ["extract", script, rng.choice(["Kniha_001_kestrin", "kniha_stara", "scroll_0001", "x"])],
                 ["extract", "--width", str(rng.choice([30, 110])), "--output-encoding", "windows-1250", script,
                  "kniha_001_kestrin"],
                 ["preview", script, rng.choice(["Kniha_001_kestrin", "scroll_0001", "nic"])],
                 ["preview", script, "Kniha_001_kestrin", "--page", str(rng.randint(0, 3)), "--target", "sphere-x"],
                 [rng.choice(["book", "scroll", "check", "list", "extract", "preview"]),
                  rng.choice(["--bogus", "--target", "--width", "--help", "-h", "--number", "--dclick"])]):
        p = subprocess.run([cli] + args, capture_output=True, stdin=subprocess.DEVNULL)
        runs.append((args[0], p.returncode, p.stdout, p.stderr.replace(folder.encode(), b"DIR")))
    return runs


def main():
    argv = sys.argv[1:]
    ignore_stderr = "--ignore-stderr" in argv
    usage = "--no-usage" not in argv
    argv = [a for a in argv if a not in ("--ignore-stderr", "--no-usage")]
    before, after = argv[0], argv[1]
    rounds = int(argv[2]) if len(argv) > 2 else 300
    rng = random.Random(int(argv[3]) if len(argv) > 3 else 14)
    shapes = ["prose", "short", "oneline", "longwords", "dense", "soup"]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for r in range(rounds):
            shape = shapes[r % len(shapes)]
            size = rng.choice([0, 1, 3, 50, 700, 5000, 60000, 300000]) if r % 50 else 3_000_000
            t = line_ends(rng, text(rng, shape, size))
            data, encoding = encode(rng, t)
            command = "scroll" if rng.random() < 0.15 else "book"
            args = [command, "--input-encoding", encoding,
                    "--width", str(rng.choice([1, 7, 30, 110, 110, 500, 100000])),
                    "--lines", str(rng.choice([1, 2, 5, 8, 8, 100, 100000]))]
            if command == "scroll":
                args = [a for a in args if a not in ("--width", "--lines")]
                args = args[:3] + ["--number", rng.choice(["0001", "7"])]
            sphere_x = rng.random() < 0.2
            if sphere_x:
                args += ["--target", "sphere-x"]
            elif rng.random() < 0.2:
                args += ["--output-encoding", "utf-8"]
            if rng.random() < 0.2:
                args += ["--fix"]
            if rng.random() < 0.1:
                args += ["--ascii"]
            if rng.random() < 0.2 and command == "book":
                args += ["--title", "Název\r\nknihy", "--author", "A\nB", "--script", "s\r"]
            via = rng.choice(["stdin", "file", "output", "new", "add-to"])
            a = run(before, args, data, via, folder)
            a_reads = reading_runs(before, folder, random.Random(r))
            b = run(after, args, data, via, folder)
            b_reads = reading_runs(after, folder, random.Random(r))
            if not usage:  # the runs BEFORE answers with a usage error
                kept = [i for i, (_, status, out, err) in enumerate(a_reads)
                        if not (status == 2 and b"\n\nUsage: " in err or status == 0 and out.startswith(b"Usage: "))]
                a_reads, b_reads = [a_reads[i] for i in kept], [b_reads[i] for i in kept]
            if a_reads != b_reads:
                a, b = a + (a_reads,), b + (b_reads,)
            if ignore_stderr:
                a, b = (a[0], a[1], a[3]), (b[0], b[1], b[3])
            if a != b:
                failures += 1
                name = os.path.join(tempfile.gettempdir(), f"compare_outputs_{r}.bin")
                with open(name, "wb") as f:
                    f.write(data)
                print(f"DIFFERENT round {r}: shape {shape} size {len(data)} via {via} args {args}; input kept in {name}")
    print(f"{rounds} rounds, {failures} different")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
