#!/usr/bin/python3
"""Photographs every panel of the page in headless Chromium, in Czech and in English, into
build-web/screenshots/ (build the page first: tools/build_web.sh)."""
import pathlib
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "web" / "test"))
import page_test  # noqa: E402  (its driver setup, the site's server and the command line)
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

OUT = page_test.ROOT / "build-web" / "screenshots"


class Shots(page_test.Page):
    def runTest(self):
        server = page_test.serve_site()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        self.open(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        shot = lambda name: self.driver.save_screenshot(str(OUT / f"{self.language}-{name}.png"))
        tab = lambda name: self.driver.find_element(By.CSS_SELECTOR, f"[data-tab={name}]").click()
        self.paste(page_test.TEXT)
        shot("book-text")
        self.by("format").click()
        shot("book-check")
        self.by("fix").click()
        tab("script")
        shot("book-script")
        tab("preview")
        self.by("pageNext").click()
        shot("book-preview")
        self.driver.execute_async_script("""
            const done = arguments[0];
            (async () => {
              const handle = await (await navigator.storage.getDirectory()).getFileHandle('shard.scp', { create: true });
              await window.quillmark.addToHandle(handle);
              await window.quillmark.addToHandle(handle);
            })().then(done, done);""")
        shot("book-question")
        self.by("cancel").click()
        self.by("showScroll").click()
        self.paste("Milý čtenáři,\nbrk píše i svitky.")
        self.by("format").click()
        tab("preview")
        shot("scroll-preview")
        with tempfile.TemporaryDirectory() as folder:
            for name, title in (("Kniha_001_a", "Kůň a louka"), ("Kniha_002_b", "Pes"), ("Kniha_001_a", "Kůň znovu")):
                made = page_test.cli("book", "--script", name, "--title", title, "--new",
                                     f"{folder}/{title.split()[0]}{len(title)}.scp", data=b"a short text")
                self.assertEqual(made.returncode, 0, made.stderr)
            self.by("showLibrary").click()
            self.by("folder").send_keys(folder)
            try:
                WebDriverWait(self.driver, 20).until(
                    lambda d: len(d.find_elements(By.CSS_SELECTOR, "#libraryTable tbody tr")) >= 2)
            finally:
                shot("library")


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for language in ("cs", "en"):
        test = type("Shots" + language, (Shots,), {"language": language})()
        result = test.run()
        if not result.wasSuccessful():
            print(result.errors, result.failures)
            sys.exit(1)
    print(OUT)
