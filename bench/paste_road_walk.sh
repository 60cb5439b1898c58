#!/usr/bin/env bash
# Walks the paste road (bench/paste_road_walk) in real programs on a private display.
#
# Starts its own Xvfb and openbox, then for each case a session bus of its own, the program on
# a local file (bench/walk-pages/ for the browsers, a one-line text for the editors) and the walk,
# first on a quiet machine, then beside `stress-ng --cpu 8`. Each walk's output goes to
# OUT/<case>.<quiet|stress>.txt; OUT/summary.md is the table of them all (bench/paste_road_walk_table.py).
#
# Accessibility, per case:
#   off   a session bus without the accessibility bus (nothing can start it);
#   bus   the accessibility bus is up, as on most desktops, the program is not asked to use it;
#   flag  Chromium: the accessibility bus is up and Chromium started with
#         --force-renderer-accessibility (which alone does not put it on the bus);
#   on    the accessibility bus is up and the program asked to use it (Chromium:
#         --force-renderer-accessibility and ACCESSIBILITY_ENABLED=1, Firefox: GNOME_ACCESSIBILITY=1).
# The walk's output ends with the programs that were on the accessibility bus.
#
# Run (from a worktree with build/bench/paste_road_walk built):
#   bash bench/paste_road_walk.sh [--out DIR] [--build DIR] [--presses N] [--only REGEX] [--no-stress]
#       [--no-quiet] [--stress-cpu N] [--user-copies MS[,MS...]] [--list] [--trace]
# --presses N: presses per walk (the walk's default: 5; with --user-copies, one per delay).
# --stress-cpu N: the stress walk runs beside `stress-ng --cpu N` (8). --no-quiet: only that one.
#
# The user's own copy during the paste (the cases *-copy-*: a page with a second paragraph of
# other words): with --user-copies, in each press the user double-clicks a word of that
# paragraph and presses Ctrl+C (xdotool, real XTEST input) at the next of the delays after the
# hot key. Each press then has a second line: where the translation went (window, document,
# both, LOST), what the clipboard holds at the end (the user's copy, the old clipboard, the
# selection, the translation, empty) and whether the old clipboard was pasted into the
# document; the summary has a second table of them. The cases and runs:
#   bash bench/paste_road_walk.sh --only '^(chromium|firefox)-(paragraph|textarea)-copy-off$' \
#       --user-copies 300,450,600,1000 --out DIR/user-copy
#   bash bench/paste_road_walk.sh --only '^firefox-readonly-off$' --presses 30 --no-quiet \
#       --stress-cpu 12 --out DIR/readonly
# (the read-only textarea: no user copy; it shows the window and the user's clipboard back).
# To walk another commit, build paste_road_walk in a worktree of it and point --build there:
#   bash bench/paste_road_walk.sh --build /path/to/that/worktree/build --out DIR
# (each output names the commit its walk was built from).
# Needs: Xvfb, openbox, xdotool, dbus-run-session, stress-ng, and the programs: chromium,
# firefox-esr, mousepad, featherpad, libreoffice-writer (+ libreoffice-gtk3), xterm.
# Chromium runs with --no-sandbox (the walk is usually run as root).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)

out=/work/walk-results/run
build=$root/build
presses=
only=
quiet=1
stress=1
stress_cpu=8
user_copies=
trace=
list=
inner=
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --presses) presses=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    --no-stress) stress=; shift ;;
    --no-quiet) quiet=; shift ;;
    --stress-cpu) stress_cpu=$2; shift 2 ;;
    --user-copies) user_copies=$2; shift 2 ;;
    --trace) trace=--trace; shift ;;
    --list) list=1; shift ;;
    --case) inner=$2; shift 2 ;; # internal: one case, inside its session bus
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
walk=$build/bench/paste_road_walk
# The sources the walk was built from (its commit is noted in each output).
source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt" 2>/dev/null)
source=${source:-$root}
pages=$here/walk-pages
work=${WALK_WORK:-/tmp/velarix-walk}

# The cases: name|accessibility|program|class|page (browsers)|select|read-back|the user's
# double-click on a word outside the selection (xdotool arguments; the last field only where
# --user-copies can use it).
# The browsers' select clicks in the middle of the window (the pages' element fills it), then
# selects all: the paragraph pages hold nothing else, and in a field Ctrl+A selects its text.
# The *-words pages hold their paragraph or textarea in the window's upper half (selected with
# a triple click on the paragraph, or a click in the textarea and Ctrl+A) and the user's words
# below; the user's double-click takes the focus out of the textarea, so its read-back clicks
# in it first.
click='getactivewindow mousemove --window %1 600 450 click 1'
editor_select='key ctrl+End shift+Home'
read_all='key ctrl+a ctrl+c'
upper='getactivewindow mousemove --window %1 300 300 click'
user_word='getactivewindow mousemove --window %1 180 700 click --repeat 2 --delay 80 1'
cases=(
  "chromium-paragraph-off|off|chromium|chromium|paragraph.html|$click key ctrl+a|$read_all"
  "chromium-paragraph-flag|flag|chromium|chromium|paragraph.html|$click key ctrl+a|$read_all"
  "chromium-paragraph-on|on|chromium|chromium|paragraph.html|$click key ctrl+a|$read_all"
  "chromium-textarea-off|off|chromium|chromium|textarea.html|$click key ctrl+a|$read_all"
  "chromium-textarea-flag|flag|chromium|chromium|textarea.html|$click key ctrl+a|$read_all"
  "chromium-textarea-on|on|chromium|chromium|textarea.html|$click key ctrl+a|$read_all"
  "firefox-paragraph-off|off|firefox|firefox|paragraph.html|$click key ctrl+a|$read_all"
  "firefox-paragraph-bus|bus|firefox|firefox|paragraph.html|$click key ctrl+a|$read_all"
  "firefox-paragraph-on|on|firefox|firefox|paragraph.html|$click key ctrl+a|$read_all"
  "firefox-listener-off|off|firefox|firefox|paragraph-paste-listener.html|$click key ctrl+a|$read_all"
  "firefox-listener-on|on|firefox|firefox|paragraph-paste-listener.html|$click key ctrl+a|$read_all"
  "firefox-textarea-off|off|firefox|firefox|textarea.html|$click key ctrl+a|$read_all"
  "firefox-textarea-bus|bus|firefox|firefox|textarea.html|$click key ctrl+a|$read_all"
  "firefox-textarea-on|on|firefox|firefox|textarea.html|$click key ctrl+a|$read_all"
  "firefox-input-off|off|firefox|firefox|text-input.html|$click key ctrl+a|$read_all"
  "firefox-input-on|on|firefox|firefox|text-input.html|$click key ctrl+a|$read_all"
  "firefox-contenteditable-off|off|firefox|firefox|contenteditable.html|$click key ctrl+a|$read_all"
  "firefox-contenteditable-on|on|firefox|firefox|contenteditable.html|$click key ctrl+a|$read_all"
  "mousepad|bus|mousepad|mousepad|text|$editor_select|$read_all"
  "featherpad|bus|featherpad|featherpad|text|$editor_select|$read_all"
  "writer-gen|bus|writer-gen|libreoffice|text|$editor_select|$read_all"
  "writer-gtk3|bus|writer-gtk3|libreoffice|text|$editor_select|$read_all"
  "xterm|bus|xterm|xterm|text|getactivewindow mousemove --window %1 60 12 click --repeat 3 --delay 80 1|"
  "chromium-paragraph-copy-off|off|chromium|chromium|paragraph-words.html|$upper --repeat 3 --delay 80 1|$read_all|$user_word"
  "chromium-textarea-copy-off|off|chromium|chromium|textarea-words.html|$upper 1 key ctrl+a|$upper 1 $read_all|$user_word"
  "firefox-paragraph-copy-off|off|firefox|firefox|paragraph-words.html|$upper --repeat 3 --delay 80 1|$read_all|$user_word"
  "firefox-textarea-copy-off|off|firefox|firefox|textarea-words.html|$upper 1 key ctrl+a|$upper 1 $read_all|$user_word"
  "firefox-readonly-off|off|firefox|firefox|textarea-readonly.html|$click key ctrl+a|$read_all"
)

if [ -n "$list" ]; then
  for c in "${cases[@]}"; do echo "${c%%|*}"; done
  exit 0
fi

log() { printf '[walk %s] %s\n' "$(date +%T)" "$*" >&2; }

# Starts the program of a case on $DISPLAY in a process group of its own; prints its process id
# (the group's).
start_program() {
  local program=$1 access=$2 target=$3 dir=$4
  local text=$dir/doc.txt
  # Settings, sessions and caches of the case's own: an editor ended by the walk finds no
  # crashed session to restore (Mousepad asks about it in a dialog) in the next case.
  export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache GSETTINGS_BACKEND=memory
  printf 'The quick brown fox jumps over the lazy dog.' > "$text"
  case $program in
    chromium)
      local flags=() envs=()
      case $access in
        flag) flags+=(--force-renderer-accessibility) ;;
        # The flag alone leaves Chromium off the accessibility bus: the toolkit's bridge starts
        # when the desktop's accessibility setting (or this variable) says so.
        on) flags+=(--force-renderer-accessibility); envs+=(ACCESSIBILITY_ENABLED=1) ;;
      esac
      setsid env "${envs[@]}" chromium --no-sandbox --user-data-dir="$dir/profile" --no-first-run --no-default-browser-check \
        --disable-gpu --password-store=basic --disable-session-crashed-bubble \
        --window-position=0,0 --window-size=1200,900 "${flags[@]}" "file://$pages/$target" \
        >"$dir/program.log" 2>&1 &
      ;;
    firefox)
      mkdir -p "$dir/profile"
      cat > "$dir/profile/user.js" <<'EOF'
user_pref("browser.shell.checkDefaultBrowser", false);
user_pref("browser.startup.homepage_override.mstone", "ignore");
user_pref("startup.homepage_welcome_url", "");
user_pref("startup.homepage_welcome_url.additional", "");
user_pref("browser.aboutwelcome.enabled", false);
user_pref("trailhead.firstrun.didSeeAboutWelcome", true);
user_pref("datareporting.policy.dataSubmissionEnabled", false);
user_pref("datareporting.policy.dataSubmissionPolicyBypassNotification", true);
user_pref("datareporting.policy.firstRunURL", "");
user_pref("toolkit.telemetry.reportingpolicy.firstRun", false);
user_pref("browser.sessionstore.resume_from_crash", false);
user_pref("app.update.enabled", false);
user_pref("browser.newtabpage.enabled", false);
EOF
      local envs=()
      [ "$access" = on ] && envs+=(GNOME_ACCESSIBILITY=1)
      setsid env "${envs[@]}" firefox-esr --no-remote --profile "$dir/profile" --width 1200 --height 900 \
        "file://$pages/$target" >"$dir/program.log" 2>&1 &
      ;;
    mousepad) setsid mousepad "$text" >"$dir/program.log" 2>&1 & ;;
    featherpad) setsid featherpad "$text" >"$dir/program.log" 2>&1 & ;;
    writer-gen|writer-gtk3)
      local plugin=${program#writer-}
      SAL_USE_VCLPLUGIN=$plugin setsid soffice --norestore --nologo --nodefault \
        "-env:UserInstallation=file://$dir/profile" --writer "$text" >"$dir/program.log" 2>&1 &
      ;;
    xterm)
      setsid xterm -geometry 80x10+0+0 -fa Monospace -fs 14 \
        -e sh -c "cat '$text'; echo; exec cat" >"$dir/program.log" 2>&1 &
      ;;
  esac
  echo $!
}

# The programs on the accessibility bus (the names of the registry's children).
a11y_programs() {
  local address children names=()
  address=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress 2>/dev/null | sed "s/^('//; s/',)$//")
  [ -n "$address" ] || { echo none; return; }
  children=$(gdbus call --address "$address" --dest org.a11y.atspi.Registry \
    --object-path /org/a11y/atspi/accessible/root --method org.a11y.atspi.Accessible.GetChildren 2>/dev/null)
  while read -r bus path; do
    names+=("$(gdbus call --address "$address" --dest "$bus" --object-path "$path" \
      --method org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name 2>/dev/null \
      | sed "s/^(<'//; s/'>,)$//")")
  done < <(grep -oE "\(':[0-9.]+', (objectpath )?'[^']+'\)" <<<"$children" | sed 's/objectpath //' | tr -d "(),'")
  local IFS=,
  echo "${names[*]:-nothing}"
}

# Ends the program and its helpers (browsers and LibreOffice start several): its process group.
end_program() {
  kill -TERM -- "-$1" 2>/dev/null
  for _ in $(seq 50); do kill -0 -- "-$1" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "-$1" 2>/dev/null
  wait 2>/dev/null
}

# One case, inside its own session bus: the program, then the walk quiet and under load.
run_case() {
  local spec=$1
  IFS='|' read -r name access program class target select readback userclick <<<"$spec"
  local dir=$work/$name
  rm -rf "$dir"; mkdir -p "$dir"
  if [ "$access" != off ]; then
    # The accessibility bus, started as a desktop session would.
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null \
      || log "$name: the accessibility bus did not start"
  fi
  local pid
  pid=$(start_program "$program" "$access" "$target" "$dir")
  log "$name: $program started (process $pid)"
  # The program is ready when a window of it is visible (the browsers: once the page's title is up).
  local ready=()
  case $program in
    chromium|firefox) ready=(--name 'walk:') ;;
    *) ready=(--class "$class") ;;
  esac
  local window=
  for _ in $(seq 120); do
    window=$(xdotool search --onlyvisible "${ready[@]}" 2>/dev/null | tail -1)
    [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    log "$name: no window came up"
    echo "no window came up" > "$out/$name.quiet.txt"
    end_program "$pid"
    return
  fi
  sleep 2 # the first paint and the program's own start-up work
  xdotool windowactivate --sync "$window" >/dev/null 2>&1
  local loads=()
  [ -n "$quiet" ] && loads+=(quiet)
  [ -n "$stress" ] && loads+=(stress)
  local copies=()
  [ -n "$user_copies" ] && [ -n "$userclick" ] && copies=(--user-copies "$user_copies" --user-copy "$userclick")
  # A long walk (many presses) has time enough to end.
  local limit=$(( ${presses:-5} * 20 > 300 ? ${presses:-5} * 20 : 300 ))
  for load in "${loads[@]}"; do
    local stresspid=
    if [ "$load" = stress ]; then
      stress-ng --cpu "$stress_cpu" --timeout $((limit + 60)) --quiet >/dev/null 2>&1 &
      stresspid=$!
      sleep 1
    fi
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    log "$name: walking ($load)"
    {
      echo "# case $name · accessibility $access · $load$([ "$load" = stress ] && echo " (cpu $stress_cpu)") · built from $(git -C "$source" log -1 --format='%h %s') · load average $(cut -d' ' -f1-3 /proc/loadavg)"
      timeout "$limit" "$walk" --class "$class" ${presses:+--presses "$presses"} --select "$select" \
        ${readback:+--read-back "$readback"} "${copies[@]}" $trace
      echo "# exit $?"
      [ "$access" != off ] && echo "# on the accessibility bus: $(a11y_programs)"
      echo "# window title: $(xdotool getwindowname "$window" 2>/dev/null)"
    } > "$out/$name.$load.txt" 2>&1
    if [ -n "$stresspid" ]; then
      kill "$stresspid" 2>/dev/null
      wait "$stresspid" 2>/dev/null
    fi
    [ -n "${WALK_SCREENSHOT:-}" ] && convert "xwd:$work/fb/Xvfb_screen0" "$out/$name.$load.png" 2>/dev/null
  done
  end_program "$pid"
}

if [ -n "$inner" ]; then
  for c in "${cases[@]}"; do
    [ "${c%%|*}" = "$inner" ] && run_case "$c"
  done
  exit 0
fi

[ -x "$walk" ] || { echo "no $walk: build it (cmake --build build --target paste_road_walk)" >&2; exit 1; }
mkdir -p "$out" "$work"
out=$(cd "$out" && pwd)

# The display: Xvfb and openbox of this run.
display=
for n in $(seq 140 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
mkdir -p "$work/fb"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -fbdir "$work/fb" >"$work/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=$display
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$work/openbox.log" 2>&1 &
wm=$!
cleanup() { kill "$wm" "$xvfb" 2>/dev/null; wait 2>/dev/null; }
trap cleanup EXIT
sleep 1

# A session bus on which nothing starts the accessibility bus.
cat > "$work/session-no-a11y.conf" <<'EOF'
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF

log "display $display, results in $out"
for c in "${cases[@]}"; do
  IFS='|' read -r name access _ <<<"$c"
  if [ -n "$only" ] && ! [[ $name =~ $only ]]; then continue; fi
  config=()
  [ "$access" = off ] && config=(--config-file="$work/session-no-a11y.conf")
  env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS WALK_WORK="$work" \
    dbus-run-session "${config[@]}" -- bash "$0" --case "$name" --out "$out" --build "$build" \
    ${presses:+--presses "$presses"} $([ -z "$stress" ] && echo --no-stress) $([ -z "$quiet" ] && echo --no-quiet) \
    --stress-cpu "$stress_cpu" ${user_copies:+--user-copies "$user_copies"} $trace
done
python3 "$here/paste_road_walk_table.py" "$out" > "$out/summary.md"
log "table: $out/summary.md"
