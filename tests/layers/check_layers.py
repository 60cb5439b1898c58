#!/usr/bin/env python3
"""Includes point down only: platform <- Models <- Services <- Shell <- Views.

Each folder of src/ may include its own headers and those of the layers below it, never a
layer above. Prints every include that points up and fails when there is one."""
import pathlib
import re
import sys

LAYERS = ["platform", "Models", "Services", "Shell", "Views"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2] / "src")
    upward = []
    for index, layer in enumerate(LAYERS):
        above = set(LAYERS[index + 1:])
        for path in sorted((src / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(1) in above:
                    upward.append(f"{path.relative_to(src)}:{number}: {layer} includes {line.strip()}")
    for line in upward:
        print(line)
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
