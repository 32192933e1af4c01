#!/usr/bin/env python3
"""The Cockpit page's texts against its English (cockpit/po.en.js) and the window's: every
Chinese text the page shows has English, with the same printf forms; the file keeps no text
the page no longer has; and a text the window has too is put into the same English as there
(res/translations/vornel_en.ts), so that both front ends say the same thing.
  page_texts_test.py SOURCE_DIR
"""
import json
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

source = pathlib.Path(sys.argv[1])
page = source / "cockpit"
failures = []

# The page's texts: what it passes to _() and what index.html marks translate="yes", and the
# titles and headings it passes on to _() from tables ("打印机ID" in a column's title).
chinese = re.compile(r'"([^"\n]*[\u3000-\u9fff\uff00-\uffef][^"\n]*)"')
used = set()
for script in page.glob("*.js"):
    if script.name.startswith("po."):
        continue
    used.update(chinese.findall(script.read_text(encoding="utf-8")))
html = (page / "index.html").read_text(encoding="utf-8")
used.update(re.findall(r'translate="yes"[^>]*>([^<]+)<', html))
# Column titles that are the same in both languages go through _() all the same.
used.update(re.findall(r'title: "([^"]+)"', (page / "printer_grid.js").read_text(encoding="utf-8")))

text = (page / "po.en.js").read_text(encoding="utf-8")
body = re.fullmatch(r"\s*cockpit\.locale\((\{.*\})\);\s*", text, re.S)
if not body:
    sys.exit("cockpit/po.en.js: not one cockpit.locale({...}) call")
english = {key: value[1] for key, value in json.loads(body.group(1)).items() if key}

window = {}
for message in ElementTree.parse(source / "res/translations/vornel_en.ts").getroot().iter("message"):
    window.setdefault(message.findtext("source"), message.findtext("translation"))


def forms(words):
    return re.findall(r"%[a-z]+", words)


for words in sorted(used):
    if words not in english:
        failures.append(f"{words!r} has no English in cockpit/po.en.js")
    elif forms(words) != forms(english[words]):
        failures.append(f"{words!r}: the English {english[words]!r} has other printf forms")
    elif words in window and window[words] != english[words]:
        failures.append(f"{words!r}: {english[words]!r}, but the window says {window[words]!r}")
for words in sorted(set(english) - used):
    failures.append(f"cockpit/po.en.js keeps {words!r}, which the page no longer has")

for failure in failures:
    print("FAIL " + failure)
print(f"page_texts: {len(used)} texts, {len(failures)} failed")
sys.exit(1 if failures else 0)
