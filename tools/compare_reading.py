#!/usr/bin/env python3
"""Runs `check`, `list`, `extract` and `preview` of two builds of quillmark-cli on the same random script files
and reports any difference in standard output, standard error or exit status, byte for byte.

The files mix books (headers, pages out of order and defined twice, far page numbers), item
definitions, scrolls and unknown sections, with LF, CR LF, LF CR and lone CR line ends, empty lines,
indented and lost "[" lines, "[eof]", a byte order mark, Windows-1250 and UTF-8 letters, long lines
and now and then a NUL byte. Each file is asked for a book, a scroll and a name it does not have.

Usage: tools/compare_reading.py [--no-usage] BEFORE AFTER [rounds] [seed]
--no-usage leaves out the runs BEFORE answers with a usage error (for a change to the help texts).
The programs run in the caller's locale, which chooses the language of their messages.
"""
import os
import random
import subprocess
import sys
import tempfile

WORDS = ("kniha svitek pergamen hrad král rytíř příběh čarodějnice žena muž se na pod ve když ale byl "
         "Ďábel úsvit řeka údolí šíp meč štít koruna zlato síň věž brána hvozd").split()
NAMES = ["b1", "B1", "kniha", "scroll_1", "SCROLL_2", "x"]


def text_line(rng, encoding):
    words = " ".join(rng.choice(WORDS) for _ in range(rng.randint(0, 14)))
    if rng.random() < 0.03:
        words = "".join(rng.choice(WORDS) for _ in range(rng.randint(10, 40)))  # a word too long for a line
    if rng.random() < 0.1:
        words = rng.choice(["", " ", "\t", "  odsazeno", "[lost", "  [BOOK b1 2]", "//", "TITLE=x", "MORE1=b1"])
    return words.encode(encoding, "replace")


def header(rng):
    name = rng.choice(NAMES)
    return rng.choice([
        f"[BOOK {name}]", f"[BOOK {name} {rng.randint(1, 6)}]", f"[book {name} {rng.choice([1, 2, 99999, 100000, 100001])}]",
        f"[ITEMDEF i_{name}]", f"[ITEMDEF i_pergamen_{rng.randint(1, 2)}]", f"[SCROLL {name}]", "[FUNCTION f]",
        "[unknown]", "[eof]", "[EOF x]", f"  [BOOK {name} 1]", "[BOOK]",
    ])


def script(rng):
    encoding = rng.choice(["cp1250", "utf-8"])
    ends = rng.choice([b"\n", b"\r\n", b"\r\n", b"\n\r", b"\r"])
    lines = []
    for _ in range(rng.randint(0, 40)):
        lines.append(header(rng).encode())
        if lines[-1].strip().lower().startswith(b"[book") and rng.random() < 0.5:
            lines += [b"TITLE=\"" + text_line(rng, encoding) + b"\"", b"AUTHOR=" + text_line(rng, encoding)]
        if lines[-1].startswith(b"[ITEMDEF") and rng.random() < 0.7:
            lines += [b"ID=i_book", b"ON=@Create", b"MORE1=" + rng.choice(NAMES).encode(),
                      rng.choice([b"ON=@DClick", b"on=@userdclick"]), b"SRC.SCROLL scroll_1", b"RETURN 1"]
        lines += [text_line(rng, encoding) for _ in range(rng.randint(0, 12))]
    data = ends.join(lines) + (ends if rng.random() < 0.8 else b"")
    if rng.random() < 0.1:
        data = b"\xEF\xBB\xBF" + data
    if rng.random() < 0.05:
        at = rng.randint(0, len(data))
        data = data[:at] + rng.choice([b"\0", b"x" * 4100, b"\r"]) + data[at:]
    return data


def commands(path, data, rng):
    """A book and a scroll the file has (when it has one), any name, and a name it lacks."""
    books = [n for n in NAMES if f"[BOOK {n}".encode() in data or f"[book {n}".encode() in data]
    scrolls = [n for n in NAMES if f"[SCROLL {n}".encode() in data]
    runs = [["check", path] + rng.choice([[], ["--target", "sphere-x"]])]
    for asked in (rng.choice(books or NAMES), rng.choice(scrolls or NAMES), rng.choice(NAMES), "neni"):
        runs.append(["list", path])
        runs.append(["extract", path, asked] + rng.choice([[], ["--width", "60"], ["--target", "sphere-x"],
                                                            ["--output-encoding", "windows-1250"]]))
        runs.append(["preview", path, asked] + rng.choice([[], ["--page", "1"], ["--page", "1"], ["--page", "2"], ["--width", "80"],
                                                            ["--target", "sphere-055"]]))
    return runs


def main():
    argv = sys.argv[1:]
    usage = "--no-usage" not in argv
    argv = [a for a in argv if a != "--no-usage"]
    before, after = argv[0], argv[1]
    rounds = int(argv[2]) if len(argv) > 2 else 300
    rng = random.Random(int(argv[3]) if len(argv) > 3 else 1)
    skipped = 0
    differences = 0
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "s.scp")
        for round_ in range(rounds):
            data = script(rng)
            with open(path, "wb") as f:
                f.write(data)
            for args in commands(path, data, rng):
                a = subprocess.run([before] + args, capture_output=True)
                b = subprocess.run([after] + args, capture_output=True)
                if not usage and a.returncode == 2 and b"\n\nUsage: " in a.stderr:
                    skipped += 1
                    continue
                if (a.returncode, a.stdout, a.stderr) != (b.returncode, b.stdout, b.stderr):
                    differences += 1
                    keep = os.path.join(tempfile.gettempdir(), f"compare_reading_{round_}.scp")
                    with open(path, "rb") as src, open(keep, "wb") as dst:
                        dst.write(src.read())
                    print(f"differ: {' '.join(args[:1] + [keep] + args[2:])} (exit {a.returncode} / {b.returncode})")
    print(f"{rounds} files, {differences} differences" + ("" if usage else f", {skipped} usage errors left out"))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
