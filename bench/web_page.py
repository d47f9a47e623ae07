#!/usr/bin/python3
"""The page in headless Chromium: how soon it is ready from disk, how long "formátuj" takes on a 1 MB
text (against the native command line on the same text, the named peer), and the single file's size.
Medians of several runs. Goals: ready < 1 s, 1 MB formatted < 0.5 s, the file < 1.5 MB.
Usage: bench/web_page.py [runs]   (build first: tools/build_web.sh and tools/build.sh quillmark-cli)"""
import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "web" / "test"))
import page_test  # noqa: E402  (its driver setup and paths)

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 7
size = page_test.PAGE.stat().st_size
with tempfile.TemporaryDirectory() as folder:
    text_file = pathlib.Path(folder) / "text.txt"
    subprocess.run([str(page_test.ROOT / "bench" / "make_text.sh"), str(text_file), str(1 << 20), "utf-8"], check=True)
    text = text_file.read_bytes()

page = page_test.Page("run")
page.setUp()
try:
    ready = []
    for _ in range(runs):
        page.open(page_test.PAGE.as_uri())
        ready.append(float(page.driver.execute_script("return document.body.dataset.readyAt")))
    page.paste(text.decode("utf-8"))
    formatted = []
    for _ in range(runs):
        formatted.append(page.driver.execute_script(
            "const t0 = performance.now(); document.getElementById('format').click(); return performance.now() - t0"))
    script = page.by("script").get_attribute("value")
    assert "[BOOK Kniha_001_kestrin]" in script, page.text("status")
finally:
    page.driver.quit()

native = []
for _ in range(runs):
    t0 = time.perf_counter()
    subprocess.run([str(page_test.CLI), "book"], input=text, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=False, env=dict(os.environ, LANG="C"))
    native.append((time.perf_counter() - t0) * 1000)

ready_ms, format_ms, native_ms = (statistics.median(x) for x in (ready, formatted, native))
print(f"Medians of {runs} runs, headless Chromium {page_test.PAGE.name}")
print(f"page ready from disk     {ready_ms:7.1f} ms   (goal < 1000 ms)")
print(f"1 MB text formatted      {format_ms:7.1f} ms   (goal < 500 ms; the script shown, the preview waits for its tab)")
print(f"quillmark-cli book, 1 MB {native_ms:7.1f} ms   page / native = {format_ms / native_ms:.2f}")
print(f"single file              {size / 1e6:7.3f} MB   (goal < 1.5 MB)")
