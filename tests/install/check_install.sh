#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that the desktop finds Velarix there: the
# executable, a valid desktop entry named after the application id whose Exec and Icon resolve
# inside the prefix, the icon in the hicolor theme, and the generic name in every interface
# language.
set -euo pipefail
build_dir=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/app.quorbel.velarix.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/app.quorbel.velarix.svg
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$prefix/bin/velarix" ] || fail "no executable bin/velarix"
[ -f "$entry" ] || fail "no desktop entry at share/applications"
[ -f "$icon" ] || fail "no icon in the hicolor theme"
desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"

field() { sed -n "s/^$1=//p" "$entry" | head -n 1; }
[ "$(field Exec)" = velarix ] || fail "Exec is not the installed executable"
[ "$(field Icon)" = app.quorbel.velarix ] || fail "Icon does not name the installed icon"
grep -q '<svg' "$icon" || fail "the icon is no SVG"

english=$(field GenericName)
[ -n "$english" ] || fail "no GenericName"
for lang in ru zh_CN es hi de fr; do
  translated=$(field "GenericName\\[$lang\\]")
  [ -n "$translated" ] || fail "no GenericName[$lang]"
  [ "$translated" != "$english" ] || fail "GenericName[$lang] is the English text"
  [ -n "$(field "Comment\\[$lang\\]")" ] || fail "no Comment[$lang]"
done
echo "installed desktop entry and icon check out"
