#!/usr/bin/env python3
"""How fast the page of a large collection is in headless Chromium: the
collection of make_bench_files (999 files, 49,950 cards), the page written,
opened, filtered, sorted and scrolled. A measurement, not a test.

  python3 bench/page_browser.py [BUILD]      (BUILD defaults to build/)"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "page"))
import browser  # noqa: E402

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
RUNS = int(os.environ.get("STACKWISE_BENCH_RUNS", "5"))

# Milliseconds from the change to the frame after it is drawn.
TIMED = """(async () => {
  const t0 = performance.now();
  %s;
  await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
  return performance.now() - t0;
})()"""


def typed(text):
    return ("const f = document.getElementById('filter'); f.value = %r;"
            " f.dispatchEvent(new Event('input'))" % text)


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def main():
    folder = tempfile.mkdtemp(prefix="stackwise-page-bench.")
    try:
        run = lambda *a: subprocess.run([os.path.join(BUILD, "stackwise"), *a], cwd=folder, check=True,
                                        capture_output=True)
        run("--init")
        subprocess.run([os.path.join(BUILD, "make_bench_files"), folder], check=True, capture_output=True)
        writes = []
        for _ in range(RUNS):
            t0 = time.monotonic()
            run("page", "-o", "big.html")
            writes.append((time.monotonic() - t0) * 1000)
        size = os.path.getsize(os.path.join(folder, "big.html"))
        url = "file://" + os.path.join(folder, "big.html")
        figures = {"open": [], "filter": [], "filter2": [], "clear": [], "sort": [], "scroll": []}
        for _ in range(RUNS):
            with browser.Browser() as b:
                b.open(url)
                figures["open"].append(b.evaluate("performance.now()"))
                cards = b.evaluate("document.getElementById('shown-cards').textContent")
                figures["filter"].append(b.evaluate(TIMED % typed("griffey")))
                figures["filter2"].append(b.evaluate(TIMED % typed("griffey 1987")))
                figures["clear"].append(b.evaluate(TIMED % typed("")))
                figures["sort"].append(b.evaluate(TIMED % "document.querySelector('#cards th:nth-child(8)').click()"))
                figures["scroll"].append(b.evaluate(
                    TIMED % "document.querySelector('.scroller').scrollTop = 600000"))
                rows = b.evaluate("document.querySelectorAll('#cards tbody tr').length")
        print("cards on the page: %s (%.1f MB), table rows in the document: %d" % (cards, size / 1e6, rows))
        print("median of %d runs, milliseconds:" % RUNS)
        print("  stackwise page (write the file)      %7.0f" % median(writes))
        print("  open until the page is ready         %7.0f" % median(figures["open"]))
        print("  filter 'griffey' to the next frame   %7.0f" % median(figures["filter"]))
        print("  filter 'griffey 1987'                %7.0f" % median(figures["filter2"]))
        print("  clear the filter (every card)        %7.0f" % median(figures["clear"]))
        print("  sort by High                         %7.0f" % median(figures["sort"]))
        print("  scroll to the middle                 %7.0f" % median(figures["scroll"]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
