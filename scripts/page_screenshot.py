#!/usr/bin/env python3
"""Makes docs/screens/page.png, the page of the README: the demo collection
(the sample cards, a set being built, its value recorded) as
`stackwise page` writes it, in headless Chromium.

  python3 scripts/page_screenshot.py [BUILD]     BUILD defaults to build/"""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "page"))
import browser  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
folder = tempfile.mkdtemp(prefix="stackwise-page-shot.")
try:
    def run(*args):
        subprocess.run([os.path.join(BUILD, "stackwise"), *args], cwd=folder, check=True, capture_output=True)
    run("--init")
    subprocess.run([os.path.join(BUILD, "make_sample_cards"), "."], cwd=folder, check=True, capture_output=True)
    with open(os.path.join(folder, "sets.csv"), "w") as f:
        f.write("card_type,manufacturer,year,first_number,last_number,note,quantity,low_price,high_price\n"
                "Baseball,TOPPS,1987,1,792,Base set,0,0,0\n")
    run("import", "sets.csv")
    run("history", "--record")
    run("page", "-o", "page.html")
    with browser.Browser(width=1280, height=860) as b:
        b.open("file://" + os.path.join(folder, "page.html"))
        b.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
        b.screenshot(os.path.join(ROOT, "docs", "screens", "page.png"))
finally:
    shutil.rmtree(folder, ignore_errors=True)
print("docs/screens/page.png")
