#!/usr/bin/env python3
"""Maintain the string tables in resources/i18n/<area>_<language>.ts.

  scripts/i18n.py add AREA 'English text' ru='…' zh-Hans='…' es='…' hi='…' de='…' fr='…'
  scripts/i18n.py add-json AREA entries.json    # [{"en": "...", "ru": "...", ...}, ...]
  scripts/i18n.py check                          # every text present and translated in all six tables

Texts are keyed by their English wording in the one context "Velarix".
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
            entries[msg.findtext("source")] = msg.findtext("translation") or ""
    return path, entries


def save(path, lang, entries):
    root = ET.Element("TS", version="2.1", language=QT_LANG[lang])
    ctx = ET.SubElement(root, "context")
    ET.SubElement(ctx, "name").text = "Velarix"
    for source in sorted(entries):
        msg = ET.SubElement(ctx, "message")
        ET.SubElement(msg, "source").text = source
        ET.SubElement(msg, "translation").text = entries[source]
    ET.indent(root)
    body = ET.tostring(root, encoding="unicode")
    path.write_text('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE TS>\n' + body + "\n", encoding="utf-8")


def add(area, rows):
    ROOT.mkdir(parents=True, exist_ok=True)
    for lang in LANGS:
        path, entries = load(area, lang)
        for row in rows:
            if lang not in row or not row[lang].strip():
                sys.exit(f"missing {lang} translation for {row['en']!r}")
            entries[row["en"]] = row[lang]
        save(path, lang, entries)


def check():
    problems = []
    areas = sorted({p.name.rsplit("_", 1)[0] for p in ROOT.glob("*.ts")})
    for area in areas:
        tables = {lang: load(area, lang)[1] for lang in LANGS}
        sources = set().union(*[set(t) for t in tables.values()])
        for lang, table in tables.items():
            for source in sorted(sources):
                text = table.get(source, "")
                if not text.strip():
                    problems.append(f"{area}_{lang}: no translation for {source!r}")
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
