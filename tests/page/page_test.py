#!/usr/bin/env python3
"""`stackwise page` in a real browser (headless Chromium): the numbers on the
page against `summary`, the filter typed into, a column sorted, names that
look like markup shown as text, accents, the want and trade lists, phone,
print and dark styles, and no request leaving the page.

  page_test.py STACKWISE MAKE_SAMPLE_CARDS [--screenshot FILE.png]

Chromium missing fails the test, unless STACKWISE_NO_BROWSER=1 says to skip
it (exit 77)."""

import base64
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

STACKWISE, SAMPLES = (os.path.abspath(a) for a in sys.argv[1:3])
SCREENSHOT = sys.argv[sys.argv.index("--screenshot") + 1] if "--screenshot" in sys.argv else None
PLANTED = "</script><b>x"  # a last name that would end the data block and open markup
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(*args, cwd):
    done = subprocess.run([STACKWISE, *args], cwd=cwd, capture_output=True, text=True,
                          env=dict(os.environ, STACKWISE_FAST="1"))
    if done.returncode != 0:
        raise SystemExit("stackwise %s: %d\n%s" % (" ".join(args), done.returncode, done.stderr))
    return done.stdout


def table(text):
    return list(csv.DictReader(io.StringIO(text)))


def make_collection(folder):
    run("--init", cwd=folder)
    subprocess.run([SAMPLES, "."], cwd=folder, check=True, capture_output=True)
    with open(os.path.join(folder, "more.csv"), "w", encoding="utf-8") as f:
        f.write("card_type,manufacturer,year,card_number,first_initial,last_name,quantity,low_price,high_price\n"
                "Baseball,TOPPS,1987,700,X.,%s,3,1.00,2.00\n"
                "Baseball,TOPPS,1987,701,T.,Peña,1,0.25,0.75\n" % PLANTED)
        # More cards than the table draws at once.
        for n in range(1, 121):
            f.write("Baseball,BOWMAN,%d,%d,A.,Rookie %d,1,0.%02d,%d.00\n" % (1980 + n % 3, n, n, n % 100, n % 7))
    run("import", "more.csv", cwd=folder)
    with open(os.path.join(folder, "sets.csv"), "w", encoding="utf-8") as f:
        f.write("card_type,manufacturer,year,first_number,last_number,note,quantity,low_price,high_price\n"
                "Baseball,TOPPS,1987,1,20,<i>Base</i>,0,0,0\n")
    run("import", "sets.csv", cwd=folder)
    run("history", "--record", cwd=folder)


def page_rows(b, selector):
    return b.evaluate("Array.from(document.querySelectorAll(%s)).map(tr => Array.from(tr.cells)"
                      ".map(td => td.textContent))" % json.dumps(selector + " tbody tr"))


def check_numbers(b, folder):
    summary = table(run("summary", "--csv", cwd=folder))
    shown = page_rows(b, "#by-file")
    check([[r["card_type"], r["file"], r["records"], r["copies"], r["value"]] for r in summary] ==
          [[r[0], r[1], r[2], r[3], r[5]] for r in shown],
          "the page's totals by file are the summary's: %s" % shown)
    by_type = page_rows(b, "#by-type")
    check([[r["card_type"], r["records"], r["copies"], r["value"]] for r in summary if r["file"] == "total"] ==
          [[r[0], r[1], r[2], r[4]] for r in by_type], "the totals by card type are the summary's: %s" % by_type)
    cards = table(run("export", cwd=folder))
    years = {}
    for c in cards:
        years[c["year"]] = years.get(c["year"], 0) + int(c["quantity"])
    check({r[0]: int(r[2]) for r in page_rows(b, "#by-year")} == years, "the copies by year")


def shown_totals(b):
    return b.evaluate("['shown-cards', 'shown-copies', 'shown-high'].map(id => document.getElementById(id)"
                      ".textContent)")


def drawn_rows(b):
    return page_rows(b, "#cards")


def check_filter(b, folder):
    cards = table(run("export", cwd=folder))
    b.click("#filter")
    b.type_text("Griffey")
    wanted = [c for c in cards if "griffey" in ",".join(c.values()).lower()]
    check(len(wanted) >= 1, "the samples hold a Griffey card")
    expected = [str(len(wanted)), str(sum(int(c["quantity"]) for c in wanted)),
                "%.2f" % sum(int(c["quantity"]) * float(c["high_price"]) for c in wanted)]
    check(shown_totals(b) == expected, "typing Griffey shows %s, not %s" % (shown_totals(b), expected))
    rows = [r for r in drawn_rows(b) if len(r) > 1]
    check(len(rows) == len(wanted) and all("Griffey" in r[4] for r in rows), "the rows after the filter: %s" % rows)
    # Two words: both must be in a card; accents need not be typed.
    b.evaluate("(() => { const f = document.getElementById('filter'); f.select(); })()")
    b.type_text("pena 1987")
    rows = [r for r in drawn_rows(b) if len(r) > 1]
    check([r[4] for r in rows] == ["T. Peña"], "pena 1987 finds T. Peña, in UTF-8: %s" % rows)
    b.evaluate("(() => { const f = document.getElementById('filter'); f.value = '';"
               " f.dispatchEvent(new Event('input')); })()")
    check(shown_totals(b)[0] == str(len(cards)), "an empty filter shows every card")


def check_sort(b, folder):
    cards = table(run("export", cwd=folder))
    high = "#cards thead th:nth-child(8)"
    check(b.evaluate("document.querySelector(%s).textContent" % json.dumps(high)) == "High", "column 8 is High")
    b.click(high)
    values = [float(r[7]) for r in drawn_rows(b) if len(r) > 1]
    check(len(values) < len(cards), "only the rows in view are drawn")
    check(values == sorted(float(c["high_price"]) for c in cards)[:len(values)], "sorted by High, rising: %s" % values)
    check(b.evaluate("document.querySelector(%s).getAttribute('aria-sort')" % json.dumps(high)) == "ascending",
          "the High column says it is sorted")
    b.click(high)
    values = [float(r[7]) for r in drawn_rows(b) if len(r) > 1]
    check(values == sorted((float(c["high_price"]) for c in cards), reverse=True)[:len(values)],
          "sorted by High, falling")
    b.click("#cards thead th:nth-child(5)")
    names = [r[4] for r in drawn_rows(b) if len(r) > 1]
    everyone = sorted((" ".join(filter(None, (c["first_initial"], c["last_name"]))) for c in cards),
                      key=lambda n: n.lower())
    check(names == everyone[:len(names)], "sorted by name: %s" % names)
    # Scrolled to the end, the last rows are drawn.
    b.evaluate("(() => { const s = document.querySelector('.scroller'); s.scrollTop = s.scrollHeight; })()")
    b.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    names = [r[4] for r in drawn_rows(b) if len(r) > 1]
    check(names[-3:] == everyone[-3:], "the end of the table: %s" % names[-3:])


def check_escaping(b):
    check(b.evaluate("document.scripts.length") == 2, "no script element came from the data")
    check(b.evaluate("document.querySelectorAll('#cards tbody b, .want h3 i').length") == 0,
          "no element came from the data")
    b.evaluate("(() => { const f = document.getElementById('filter'); f.value = 'script';"
               " f.dispatchEvent(new Event('input')); })()")
    names = [r[4] for r in drawn_rows(b) if len(r) > 1]
    check(names == ["X. " + PLANTED], "the planted name is shown as text: %s" % names)
    b.evaluate("(() => { const f = document.getElementById('filter'); f.value = '';"
               " f.dispatchEvent(new Event('input')); })()")


def check_lists(b, folder):
    want = b.evaluate("document.querySelector('.want').textContent")
    wants = run("wants", cwd=folder).splitlines()
    check("<i>Base</i>" in want and wants[0].split(": ")[1] in want and wants[1].strip() in want,
          "the want list as `wants` gives it: %r against %r" % (want, wants))
    trades = run("trades", cwd=folder).splitlines()
    check(b.evaluate("document.getElementById('trade-total').textContent") == trades[-1],
          "the trade list's total is the one of `trades`: %s" % trades[-1])
    rows = [r for r in page_rows(b, "#trade-table") if len(r) > 1]
    check([r[0] + " " + r[1] for r in rows] == [" ".join(line.split()[:2]) for line in trades[1:-1]],
          "the trade list's cards in the order of `trades`")
    check(b.evaluate("document.getElementById('chart').naturalWidth") == 800, "the value chart is drawn")


def check_quiet(b, url):
    events = b.drain_events()
    requests = [e["params"]["request"]["url"] for e in events if e["method"] == "Network.requestWillBeSent"]
    check(all(u == url or u.startswith("data:") for u in requests), "requests left the page: %s" % requests)
    complaints = [e["params"] for e in events if e["method"] in ("Log.entryAdded", "Runtime.exceptionThrown")]
    check(not complaints, "the browser complained (a refused script or style?): %s" % complaints)
    # The policy allows nothing from outside: a fetch tried now is refused.
    refused = b.evaluate("fetch('https://example.com/').then(() => false, () => true)")
    check(refused, "a fetch from the page was refused")


def check_media(b, folder):
    b.call("Emulation.setEmulatedMedia", session=True, media="print")
    check(b.evaluate("getComputedStyle(document.getElementById('filter')).display") == "none",
          "paper has no filter")
    cards = len(table(run("export", cwd=folder)))
    check(b.evaluate("document.querySelectorAll('#cards tbody tr:not(.gap)').length") == cards,
          "paper gets every card")
    b.call("Emulation.setEmulatedMedia", session=True, media="",
           features=[{"name": "prefers-color-scheme", "value": "dark"}])
    dark = b.evaluate("getComputedStyle(document.body).backgroundColor")
    b.call("Emulation.setEmulatedMedia", session=True, media="",
           features=[{"name": "prefers-color-scheme", "value": "light"}])
    light = b.evaluate("getComputedStyle(document.body).backgroundColor")
    check(dark != light, "dark and light differ: %s %s" % (dark, light))


def check_paper(b, folder):
    """Printed, the page holds every card in one table across the pages."""
    pdf = os.path.join(folder, "page.pdf")
    with open(pdf, "wb") as f:
        f.write(base64.b64decode(b.call("Page.printToPDF", session=True)["data"]))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True, check=True).stdout
    cards = table(run("export", cwd=folder))
    missing = [c["last_name"] for c in cards if c["last_name"] and c["last_name"] not in text]
    check(not missing, "paper lacks the cards %s" % missing)
    check(text.count("\f") >= 2 and len(re.findall(r"Card type +Manufacturer +Year", text)) >= 2,
          "the table goes on over pages, its heading on each")
    check("Filter:" not in text, "paper has no filter")


def with_checklist_names(folder):
    """The page with names for two missing cards in its data, as a checklist
    gives them to the want list; its URL."""
    with open(os.path.join(folder, "cards.html"), encoding="utf-8") as f:
        page = f.read()
    start = page.index('id="data">') + len('id="data">')
    end = page.index("</script>", start)
    data = json.loads(page[start:end])
    data["wants"][0]["names"] = {"2": "<b>Bo</b> Jackson", "3": "Peña"}
    text = json.dumps(data).replace("<", "\\u003c").replace(">", "\\u003e").replace("&", "\\u0026")
    with open(os.path.join(folder, "named.html"), "w", encoding="utf-8") as f:
        f.write(page[:start] + text + page[end:])
    return "file://" + os.path.join(folder, "named.html")


def check_names(b, url):
    b.open(url)
    names = b.evaluate("Array.from(document.querySelectorAll('.want .names li')).map(li => li.textContent)")
    check(names == ["2 <b>Bo</b> Jackson", "3 Peña"], "the want list names the missing cards: %s" % names)


def check_phone(url):
    with browser.Browser(width=390, height=844, mobile=True) as phone:
        phone.open(url)
        check(phone.evaluate("document.documentElement.scrollWidth <= window.innerWidth"),
              "the phone page needs no sideways scrolling")


def main():
    try:
        browser.find_chromium()
    except browser.BrowserMissing as missing:
        if os.environ.get("STACKWISE_NO_BROWSER") == "1":
            print("skipped: %s (STACKWISE_NO_BROWSER=1)" % missing)
            return 77
        print("FAIL: %s; set STACKWISE_NO_BROWSER=1 to skip the browser tests" % missing, file=sys.stderr)
        return 1
    folder = tempfile.mkdtemp(prefix="stackwise-page.")
    try:
        make_collection(folder)
        run("page", "-o", "cards.html", cwd=folder)
        url = "file://" + os.path.join(folder, "cards.html")
        with browser.Browser() as b:
            b.open(url)
            check_quiet(b, url)
            check_numbers(b, folder)
            check_escaping(b)
            check_filter(b, folder)
            check_sort(b, folder)
            check_lists(b, folder)
            if SCREENSHOT:
                b.evaluate("window.scrollTo(0, 0)")
                b.screenshot(SCREENSHOT)
            check_paper(b, folder)
            check_media(b, folder)
            check_names(b, with_checklist_names(folder))
        check_phone(url)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print("ok" if not failures else "%d checks failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
