#!/usr/bin/env python3
"""Makes the page: quillmark.html, one file with the module (its WebAssembly as base64 text), the
script and the styles inlined, and
site/, the same page as index.html for a web server. The page's English texts are the window's own
(translations/quillmark_en.ts); the Content-Security-Policy allows exactly the inlined script and
styles, by their hashes, and no connection of any kind.

Usage: assemble.py CORE.js OUTPUT_FOLDER"""
import base64
import hashlib
import json
import pathlib
import sys
import xml.etree.ElementTree as ET

here = pathlib.Path(__file__).resolve().parent
root = here.parent


def english_texts():
    """The window's Czech texts and their English, as the window's translation file has them."""
    texts = {}
    for context in ET.parse(root / "translations" / "quillmark_en.ts").getroot().iter("context"):
        for message in context.iter("message"):
            source, translation = message.findtext("source"), message.findtext("translation")
            if source and translation:
                texts.setdefault(source, translation)
    return texts


def digest(text):
    return "'sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode() + "'"


def main():
    core_js, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    core = core_js.read_text()
    wasm = base64.b64encode(core_js.with_suffix(".wasm").read_bytes()).decode()
    page = (here / "page" / "quillmark.js").read_text()
    css = (here / "page" / "quillmark.css").read_text()
    # Inside <script> a "</" could end the element early; JSON escapes it.
    english = json.dumps(english_texts(), ensure_ascii=False).replace("</", "<\\/")
    for name, text in (("core", core), ("page", page)):
        if "</script" in text.lower():
            sys.exit(f"assemble.py: the {name} script holds </script")
    csp = "; ".join([
        "default-src 'none'",
        f"script-src {digest(core)} {digest(page)} 'wasm-unsafe-eval'",
        f"style-src {digest(css)}",
        "img-src data: blob:",
        "connect-src 'none'",
        "base-uri 'none'",
        "form-action 'none'",
    ])
    html = (here / "page" / "index.html").read_text()
    for key, value in (("@CSP@", csp), ("@CSS@", css), ("@ENGLISH@", english), ("@WASM@", wasm), ("@CORE@", core), ("@PAGE@", page)):
        html = html.replace(key, value, 1)
    (out / "site").mkdir(parents=True, exist_ok=True)
    (out / "quillmark.html").write_text(html)
    (out / "site" / "index.html").write_text(html)
    print(out / "quillmark.html")


main()
