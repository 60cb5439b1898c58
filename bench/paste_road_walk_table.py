#!/usr/bin/env python3
"""The table of a paste road walk (bench/paste_road_walk.sh): one row per case and load.

Reads DIR/<case>.<quiet|stress>.txt (paste_road_walk's output) and prints a markdown table:
press → window (median, range, how many presses showed it), press → clipboard back, the user's
clipboard back after the run, whether a user clipboard ever landed in the document (U!) and how
often the translation did (T), presses that lost the translation (neither in the document nor
in a window), how long the paste check (the selection copied again after the paste) took, the
outcomes and the trace's marks (numbers of ms folded, with how many presses had each).

Walks with the user's own copy during the paste (--user-copies) get a second table, one row per
press: the delay of the user's Ctrl+C after the hot key (and when the double-click and the
Ctrl+C really went out), press → window, where the translation went (window, document, both,
LOST), what the clipboard held at the end and whether the old clipboard was pasted into the
document, with the press's marks.
"""
import re
import statistics
import sys
from collections import Counter
from pathlib import Path

PRESS = re.compile(
    r"^press (\d+): window (none|[\d.]+) ?(?:ms)?, clipboard back ([\d.]+) ms \((.*)\), "
    r"user's clipboard (back|NOT BACK), (.*?), doc (\S+(?: T)?(?: U!)?) · (.*)$"
)
NO_RUN = re.compile(r"^press (\d+): no run ended")
USER_COPY = re.compile(
    r"^  user copy at (\d+) ms: double-click ([\d.]+) ms, Ctrl\+C ([\d.]+)–([\d.]+) ms · translation (.*?) · "
    r"clipboard at end: (.*?) · old clipboard in doc: (\S+)$"
)


def figure(values, of):
    if not values:
        return f"none of {of}"
    text = f"{statistics.median(values):.0f} ({min(values):.0f}–{max(values):.0f})"
    return text if len(values) == of else f"{text} [{len(values)} of {of}]"


CHECK = re.compile(r"^paste check · .* · ([\d.]+) ms$")


def fold(mark):
    return re.sub(r"\d+(\.\d+)? ms", "N ms", mark)


def row(path):
    name, load = path.stem.rsplit(".", 1)
    header = path.read_text(errors="replace").splitlines()
    access = "?"
    program = ""
    presses = []
    copies = []
    no_runs = 0
    problems = []
    for line in header:
        if line.startswith("# case "):
            access = line.split("accessibility ")[1].split(" ·")[0]
        elif line.startswith("program: "):
            program = line[len("program: "):].split(",")[0]
        elif m := PRESS.match(line):
            presses.append(m.groups())
        elif (m := USER_COPY.match(line)) and presses:
            copies.append((presses[-1], m.groups()))
        elif NO_RUN.match(line):
            no_runs += 1
        elif line.startswith(("no window", "no X display", "the hot key was not", "no window of")) or (
            "failed" in line and line.startswith("press")
        ):
            problems.append(line.strip())
    total = len(presses) + no_runs
    windows = [float(p[1]) for p in presses if p[1] != "none"]
    clips = [float(p[2]) for p in presses]
    user_back = sum(1 for p in presses if p[4] == "back")
    outcomes = Counter(p[5] for p in presses)
    if no_runs:
        outcomes["no run"] = no_runs
    docs = [p[6] for p in presses]
    read = [d for d in docs if d not in ("-", "?")]
    landed = sum(1 for d in docs if "U!" in d)
    translated = sum(1 for d in read if d.startswith("T"))
    # Lost: no window and the document read back without the translation.
    lost = sum(1 for p in presses if p[1] == "none" and p[6] not in ("-", "?") and not p[6].startswith("T"))
    marks = Counter()
    checks = []
    for p in presses:
        for mark in p[7].split("; "):
            if m := CHECK.match(mark):
                checks.append(float(m.group(1)))
        for mark in dict.fromkeys(fold(m) for m in p[7].split("; ") if m):
            marks[mark] += 1
    return {
        "case": name,
        "access": access,
        "load": load,
        "window": figure(windows, total) if total else "—",
        "clip": figure(clips, total) if total else "—",
        "user": f"{user_back}/{total}" if total else "—",
        "landed": (f"**{landed}**" if landed else "0") if read else "not read",
        "lost": (f"**{lost}**" if lost else "0") if read else "—",
        "check": figure(checks, total) if checks else "—",
        "doc": f"T {translated}/{len(read)}" + (f", ? {docs.count('?')}" if "?" in docs else "") if docs else "—",
        "outcome": ", ".join(f"{n}× {o}" for o, n in outcomes.most_common()) or "; ".join(problems) or "no press",
        "marks": "; ".join(f"{m} ({n})" for m, n in marks.most_common()) or "—",
        "program": program,
        "problems": problems,
        "copies": copies,
    }


def copy_rows(r):
    for press, (delay, click, key_from, key_to, where, end, old) in r["copies"]:
        window = "none" if press[1] == "none" else f"{float(press[1]):.0f}"
        where = f"**{where}**" if where == "LOST" else where
        end = end if end in ("user's copy",) else f"**{end}**"
        old = "**yes**" if old == "YES" else "no"
        marks = "; ".join(m for m in press[7].split("; ") if m)
        yield (f"| {r['case']} | {r['load']} | {press[0]} | {delay} | {float(click):.0f} | "
               f"{float(key_from):.0f}–{float(key_to):.0f} | {window} | {where} | {end} | {old} | {marks or '—'} |")


def main():
    directory = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    files = sorted(directory.glob("*.txt"), key=lambda p: (p.stem.rsplit(".", 1)[0], p.stem.endswith("stress")))
    print("| case | a11y | load | press → window ms | press → clipboard back ms | user clip back | "
          "user clip in doc (U!) | doc | lost | paste check ms | outcome | marks |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    rows = [row(path) for path in files]
    for r in rows:
        print(f"| {r['case']} | {r['access']} | {r['load']} | {r['window']} | {r['clip']} | {r['user']} | "
              f"{r['landed']} | {r['doc']} | {r['lost']} | {r['check']} | {r['outcome']} | {r['marks']} |")
    copied = [r for r in rows if r["copies"]]
    if copied:
        print()
        print("The user's own copy during the paste (bold: not the user's copy at the end, or a fault):")
        print()
        print("| case | load | press | user Ctrl+C at ms | double-click went out ms | Ctrl+C went out ms | "
              "press → window ms | translation | clipboard at end | old clipboard in doc | marks |")
        print("|---|---|---|---|---|---|---|---|---|---|---|")
        for r in copied:
            for line in copy_rows(r):
                print(line)


if __name__ == "__main__":
    main()
