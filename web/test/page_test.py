#!/usr/bin/env python3
"""The page in headless Chromium, driven through chromedriver, in Czech and in English: a pasted
text formatted, its finding seen and fixed, the preview paged through, the download and the add
through the File System Access API compared byte for byte with the command line's, a generated
folder's library searched; and no request leaves the page. Run by tools/test_web.sh."""
import base64
import functools
import http.server
import json
import os
import pathlib
import random
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[2]
PAGE = pathlib.Path(os.environ.get("QUILLMARK_PAGE", ROOT / "build-web/page/quillmark.html"))
CLI = pathlib.Path(os.environ.get("QUILLMARK_CLI", ROOT / "build/src/cli/quillmark-cli"))

# A line of the text that starts with "[" would start a section of its own: a fatal finding.
TEXT = "První řádek knihy o koni.\n[tajné] poznámky, které server nesmí číst.\n" + " ".join(
    f"Kůň běžel přes louku {i}." for i in range(60))


def serve_site():
    """The site folder on this machine's loopback: the private file system needs an origin, which a
    page from disk lacks."""
    class Quiet(http.server.SimpleHTTPRequestHandler):
        def log_message(self, *args):
            pass

    handler = functools.partial(Quiet, directory=str(PAGE.parent / "site"))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def cli(*args, data=b"", cwd=None):
    env = dict(os.environ, LANG="C", LC_ALL="", LC_MESSAGES="")
    return subprocess.run([str(CLI), *args], input=data, capture_output=True, cwd=cwd, env=env, check=False)


class Page(unittest.TestCase):
    language = "cs"

    def setUp(self):
        self.downloads = tempfile.TemporaryDirectory()
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         f"--lang={self.language}", "--window-size=1200,900"):
            options.add_argument(argument)
        options.add_experimental_option("prefs", {"intl.accept_languages": self.language,
                                                  "download.default_directory": self.downloads.name})
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads.name})
        self.loaded = set()
        self.open(PAGE.as_uri())

    def open(self, url):
        self.loaded.add(url)
        self.driver.get(url)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.body.dataset.ready === 'true'"))

    def tearDown(self):
        try:
            self.assert_no_request()
        finally:
            self.driver.quit()
            self.downloads.cleanup()

    def assert_no_request(self):
        for entry in self.driver.get_log("browser"):
            self.assertNotEqual(entry.get("source"), "security", entry["message"][:300])
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                url = message["params"]["request"]["url"]
                self.assertTrue(url in self.loaded or url.startswith(("data:", "blob:")), f"a request left the page: {url}")

    def by(self, element_id):
        return self.driver.find_element(By.ID, element_id)

    def text(self, element_id):
        return self.driver.execute_script("return document.getElementById(arguments[0]).textContent", element_id)

    def paste(self, text):
        self.driver.execute_script(
            "const s = document.getElementById('source'); s.value = arguments[0];"
            "s.dispatchEvent(new Event('input'))", text)

    def downloaded(self, name):
        path = pathlib.Path(self.downloads.name) / name
        for _ in range(100):
            if path.exists() and not path.with_name(name + ".crdownload").exists():
                return path.read_bytes()
            time.sleep(0.1)
        self.fail(f"no download {name}")

    def test_book_from_text_to_file(self):
        czech = self.language == "cs"
        self.assertEqual(self.by("format").text, "formátuj" if czech else "Format")
        self.paste(TEXT)
        self.by("format").click()
        findings = self.text("findings")
        self.assertIn("chyba" if czech else "error", findings)
        self.assertTrue(self.by("findings").is_displayed())
        self.by("fix").click()
        self.assertNotIn("chyba:" if czech else "error:", self.text("findings"))
        script = self.by("script").get_attribute("value")
        self.assertIn("[BOOK Kniha_001_kestrin]", script)

        # The preview: two pages at a time.
        self.driver.find_element(By.CSS_SELECTOR, "[data-tab=preview]").click()
        first = self.text("pageNumber")
        self.assertRegex(first, r"^(Strana|Page) 1/\d+$")
        self.by("pageNext").click()
        self.assertRegex(self.text("pageNumber"), r"^(Strana|Page) 3/\d+$")

        # The download is the command line's script, byte for byte.
        expected = cli("book", "--fix", data=TEXT.encode())
        self.assertEqual(expected.returncode, 0, expected.stderr)
        self.by("download").click()
        self.assertEqual(self.downloaded("Kniha_001_kestrin.scp"), expected.stdout)

    def test_add_through_file_system_access(self):
        server = serve_site()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        self.open(f"http://127.0.0.1:{server.server_address[1]}/index.html")
        self.paste(TEXT)
        self.by("format").click()
        self.by("fix").click()
        # The add at the top of a file of the private file system: as --add-to, then the duplicate
        # question and its replace.
        old = b"[BOOK stara]\r\nTITLE=x\r\n[BOOK stara 1]\r\nradek\r\n\r\n[eof]\r\n"
        with tempfile.TemporaryDirectory() as folder:
            target = pathlib.Path(folder) / "shard.scp"
            target.write_bytes(old)
            added = cli("book", "--fix", "--add-to", "shard.scp", data=TEXT.encode(), cwd=folder)
            self.assertEqual(added.returncode, 0, added.stderr)
            once = target.read_bytes()
            replaced = cli("book", "--fix", "--add-to", "shard.scp", "--replace", data=TEXT.encode(), cwd=folder)
            self.assertEqual(replaced.returncode, 0, replaced.stderr)
            twice = target.read_bytes()
        add = """
            const [bytes, choice, done] = arguments;
            (async () => {
              const dir = await navigator.storage.getDirectory();
              const handle = await dir.getFileHandle('shard.scp', { create: true });
              if (bytes !== null) {
                const w = await handle.createWritable();
                await w.write(Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0)));
                await w.close();
              }
              const result = await window.quillmark.addToHandle(handle, choice);
              const now = new Uint8Array(await (await handle.getFile()).arrayBuffer());
              done([result, btoa(String.fromCharCode(...now))]);
            })().catch((e) => done(['failed ' + e, '']));
        """
        result, now = self.driver.execute_async_script(add, base64.b64encode(old).decode(), None)
        self.assertEqual(result, "added")
        self.assertEqual(base64.b64decode(now), once)
        result, now = self.driver.execute_async_script(add, None, None)
        self.assertEqual(result, "question")
        self.assertTrue(self.by("question").is_displayed())
        self.assertIn("shard.scp", self.text("questionText"))
        self.assertEqual(base64.b64decode(now), once)
        result, now = self.driver.execute_async_script(add, None, "replace")
        self.assertEqual(result, "added")
        self.assertEqual(base64.b64decode(now), twice)

    def test_settings_record_in_and_out(self):
        # A record the window wrote, with bytes no field holds (they must come back as they were).
        record = bytearray(random.Random(5).randbytes(920))
        record[0:4], record[4:8] = (5).to_bytes(4, "little"), (110).to_bytes(4, "little")
        for at, text in ((109, "Kniha_007"), (210, "Kůň"), (816, "Žofie")):
            encoded = text.encode("cp1250")
            record[at] = len(encoded)
            record[at + 1:at + 1 + len(encoded)] = encoded
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "con1_2.ynd"
            path.write_bytes(record)
            self.by("importRecord").send_keys(str(path))
            WebDriverWait(self.driver, 10).until(lambda d: self.field("title") == "Kůň")
            self.assertEqual((self.field("script"), self.field("author"), self.field("width")),
                             ("Kniha_007", "Žofie", "110"))
            self.by("exportRecord").click()
            self.assertEqual(self.downloaded("con1_2.ynd"), bytes(record))
            (pathlib.Path(self.downloads.name) / "con1_2.ynd").unlink()
            self.driver.execute_script("document.querySelector('#bookFields [name=title]').value = 'Pes'")
            self.by("exportRecord").click()
            record[210:214] = b"\x03Pes"
            self.assertEqual(self.downloaded("con1_2.ynd"), bytes(record))
            path.write_bytes(record[:919])
            self.by("importRecord").send_keys(str(path))
            WebDriverWait(self.driver, 10).until(lambda d: self.by("status").get_attribute("class") == "error")

    def test_property_library_in_and_out(self):
        # A library record laid out as the window's store writes it: keys in entries 1 ... 100, the
        # thirteen rows' values, ticks and key indexes, and bytes past every text (kept as they came).
        record = bytearray(random.Random(7).randbytes(11900))

        def text(at, value):
            encoded = value.encode("cp1250")
            record[at] = len(encoded)
            record[at + 1:at + 1 + len(encoded)] = encoded

        def row(number, key, value, ticked):
            text(10201 + 101 * (number - 1), value)
            record[11817 + number - 1] = int(ticked)
            record[11836 + 4 * (number - 1):11840 + 4 * (number - 1)] = key.to_bytes(4, "little", signed=True)

        for k in range(101):
            text(101 * k, "")
        text(101, "COLOR=")
        text(202, "NAME=")
        for number in range(1, 14):
            row(number, 0, "", False)
        row(2, 2, "Kůň", True)
        row(3, 1, "skryto", False)
        row(5, 1, "0x0481", True)
        with tempfile.TemporaryDirectory() as folder:
            path = pathlib.Path(folder) / "kni1_3.ynd"
            path.write_bytes(record)
            self.by("importLibrary").send_keys(str(path))
            WebDriverWait(self.driver, 10).until(lambda d: self.field("rows") == "NAME=Kůň\nCOLOR=0x0481")
            self.by("exportLibrary").click()
            self.assertEqual(self.downloaded("kni1_3.ynd"), bytes(record))
            (pathlib.Path(self.downloads.name) / "kni1_3.ynd").unlink()
            # One row changed in the page: the window's rows save writes that value's text and nothing else.
            self.driver.execute_script("const r = document.querySelector('#bookFields [name=rows]');"
                                       "r.value = 'NAME=Pes\\nCOLOR=0x0481'; r.dispatchEvent(new Event('input'))")
            self.by("exportLibrary").click()
            row(2, 2, "Pes", True)
            self.assertEqual(self.downloaded("kni1_3.ynd"), bytes(record))
            # A file of any other size is refused and the rows stay as they were.
            path.write_bytes(record[:11899])
            self.by("importLibrary").send_keys(str(path))
            WebDriverWait(self.driver, 10).until(lambda d: self.by("status").get_attribute("class") == "error")
            self.assertIn("11900", self.text("status"))
            self.assertIn("kni1_3.ynd", self.text("status"))
            self.assertEqual(self.field("rows"), "NAME=Pes\nCOLOR=0x0481")

    def field(self, name):
        return self.driver.execute_script("return document.querySelector('#bookFields [name=' + arguments[0] + ']').value",
                                          name)

    def test_file_of_the_wrong_kind(self):
        with tempfile.TemporaryDirectory() as folder:
            binary = pathlib.Path(folder) / "obrazek.txt"
            binary.write_bytes(b"GIF89a\x00\x01<b>bold</b>")
            self.paste("kept")
            self.by("openText").send_keys(str(binary))
            WebDriverWait(self.driver, 10).until(lambda d: "obrazek.txt" in self.text("status"))
            self.assertEqual(self.by("status").get_attribute("class"), "error")
            self.assertEqual(self.by("source").get_attribute("value"), "kept")
            # A text file opens as text: markup in it stays letters.
            text = pathlib.Path(folder) / "kun.txt"
            text.write_bytes("<img src=x onerror=alert(1)> Kůň".encode("cp1250"))
            self.by("openText").send_keys(str(text))
            WebDriverWait(self.driver, 10).until(
                lambda d: self.by("source").get_attribute("value") == "<img src=x onerror=alert(1)> Kůň")
            self.assertEqual(self.driver.find_elements(By.TAG_NAME, "img"), [])

    def test_library_of_a_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            scripts = pathlib.Path(folder) / "scripts"
            scripts.mkdir()
            for name, title, text in (("Kniha_001_a", "Kůň", "o koni a louce"), ("Kniha_002_b", "Pes", "o psovi")):
                made = cli("book", "--script", name, "--title", title, "--new", str(scripts / f"{name}.scp"),
                           data=text.encode())
                self.assertEqual(made.returncode, 0, made.stderr)
            self.by("showLibrary").click()
            self.by("folder").send_keys(folder)
            WebDriverWait(self.driver, 20).until(
                lambda d: len(d.find_elements(By.CSS_SELECTOR, "#libraryTable tbody tr")) == 2)
            self.by("search").send_keys("kun")
            WebDriverWait(self.driver, 20).until(
                lambda d: len(d.find_elements(By.CSS_SELECTOR, "#libraryTable tbody tr")) == 1)
            row = self.driver.find_element(By.CSS_SELECTOR, "#libraryTable tbody tr")
            self.assertIn("Kniha_001_a", row.text)
            webdriver.ActionChains(self.driver).double_click(row).perform()
            self.assertIn("o koni a louce", self.by("source").get_attribute("value"))


class PageInEnglish(Page):
    language = "en"


if __name__ == "__main__":
    unittest.main(verbosity=2)
