#!/usr/bin/env python3
"""Maintain the string tables in resources/i18n/<area>_<language>.ts.

  scripts/i18n.py add AREA 'English text' ru='…' zh-Hans='…' es='…' hi='…' de='…' fr='…'
  scripts/i18n.py add AREA 'English text' disambiguation='what it names' ru='…' …
  scripts/i18n.py add-json AREA entries.json    # [{"en": "...", "ru": "...", ...}, ...]
  scripts/i18n.py check                          # every text present and translated in all six tables

Texts are keyed by their English wording in the one context "Velarix". Where one English
wording stands for two things that another language words differently, the second gets an
entry of its own with a disambiguation (the message's <comment>, "disambiguation" in JSON);
the code looks it up with the same disambiguation and gets the plain entry where a language
has no entry of its own. Such an entry needs the plain entry of its wording in the same table:
lrelease keeps a disambiguation only where the table holds the wording more than once, and
would otherwise turn the entry into a plain one.
"""
import json
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

LANGS = ["ru", "zh-Hans", "es", "hi", "de", "fr"]
QT_LANG = {"ru": "ru_RU", "zh-Hans": "zh_CN", "es": "es_ES", "hi": "hi_IN", "de": "de_DE", "fr": "fr_FR"}
ROOT = Path(__file__).resolve().parent.parent / "resources" / "i18n"


def load(area, lang):
    path = ROOT / f"{area}_{lang}.ts"
    entries = {}
    if path.exists():
        tree = ET.parse(path)
        for msg in tree.getroot().iter("message"):
            key = (msg.findtext("source"), msg.findtext("comment") or "")
            entries[key] = msg.findtext("translation") or ""
    return path, entries


def save(path, lang, entries):
    root = ET.Element("TS", version="2.1", language=QT_LANG[lang])
    ctx = ET.SubElement(root, "context")
    ET.SubElement(ctx, "name").text = "Velarix"
    for source, disambiguation in sorted(entries):
        msg = ET.SubElement(ctx, "message")
        ET.SubElement(msg, "source").text = source
        if disambiguation:
            ET.SubElement(msg, "comment").text = disambiguation
        ET.SubElement(msg, "translation").text = entries[(source, disambiguation)]
    ET.indent(root)
    body = ET.tostring(root, encoding="unicode")
    path.write_text('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n", encoding="utf-8")


def unpaired(entries):
    """The disambiguated entries whose wording has no plain entry in the same table."""
    return sorted(key for key in entries if key[1] and (key[0], "") not in entries)


def add(area, rows):
    ROOT.mkdir(parents=True, exist_ok=True)
    for lang in LANGS:
        path, entries = load(area, lang)
        for row in rows:
            if lang not in row or not row[lang].strip():
                sys.exit(f"missing {lang} translation for {row['en']!r}")
            entries[(row["en"], row.get("disambiguation", ""))] = row[lang]
        for source, disambiguation in unpaired(entries):
            sys.exit(f"{area}_{lang}: add the plain entry of {source!r} before its {disambiguation!r} one")
        save(path, lang, entries)


def check():
    problems = []
    areas = sorted({p.name.rsplit("_", 1)[0] for p in ROOT.glob("*.ts")})
    for area in areas:
        tables = {lang: load(area, lang)[1] for lang in LANGS}
        sources = set().union(*[set(t) for t in tables.values()])
        for lang, table in tables.items():
            for source, disambiguation in sorted(sources):
                text = table.get((source, disambiguation), "")
                if not text.strip():
                    what = f"{source!r} ({disambiguation})" if disambiguation else repr(source)
                    problems.append(f"{area}_{lang}: no translation for {what}")
            for source, disambiguation in unpaired(table):
                problems.append(f"{area}_{lang}: {source!r} ({disambiguation}) has no plain entry beside it")
    for p in problems:
        print(p)
    return 1 if problems else 0


def main(argv):
    if len(argv) >= 3 and argv[0] == "add":
        row = {"en": argv[2]}
        for item in argv[3:]:
            lang, _, text = item.partition("=")
            row[lang] = text
        add(argv[1], [row])
    elif len(argv) == 3 and argv[0] == "add-json":
        add(argv[1], json.loads(Path(argv[2]).read_text(encoding="utf-8")))
    elif argv == ["check"]:
        return check()
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
