#!/usr/bin/env bash
# The program in its window, as a person starts it: without a display it
# stops as on a PC without a usable adapter; under a virtual X server it
# shows the start-up notice, the desktop after a key and Enter, and Alt-X
# ends it with exit code 0 after writing the settings file; so does
# closing the window.
#
# With the sample recording as the receiver, F4 builds the test chart in
# the window: its grey wedge shows all 16 levels. An X error that comes
# back for the window after it closed does not end the program.
#
#   WindowSmoke.sh LUMIS WINDOW_GRAB LATE_ERROR SAMPLE.wav OUTDIR
#
# Exit code 77 (skipped) when Xvfb or xdotool is missing.
set -uo pipefail
lumis=$1 grab=$2 late_error=$3 sample=$4 out=$5

rm -rf "$out"
mkdir -p "$out/no-display"

# No display at all: the adapter check's message, exit code 1, and the
# settings file neither read nor written. (An empty runtime folder, so that
# no Wayland desktop of the person running the tests is found either.)
cp "$lumis" "$out/no-display/lumis"
mkdir -p "$out/no-display/runtime"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$out/no-display/runtime" \
  timeout 60 "$out/no-display/lumis" >"$out/no-display/stdout.log" 2>"$out/no-display/stderr.log" </dev/null
code=$?
if [ "$code" -ne 1 ] ||
   [ "$(cat "$out/no-display/stdout.log")" != "Graphics card supported not found. Program aborted." ] ||
   [ "$(wc -l <"$out/no-display/stdout.log")" -ne 2 ] || [ -e "$out/no-display/LUMIS.CNF" ]; then
  echo "FAIL: without a display: exit code $code, output:"
  cat "$out/no-display/stdout.log" "$out/no-display/stderr.log"
  exit 1
fi

for tool in Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

# -noreset: otherwise the server starts afresh whenever its last client
# leaves (one program run ends, an xdotool call ends before the next program
# has connected) and drops the connections being made meanwhile, so that a
# program starting then finds no display.
Xvfb -displayfd 3 -screen 0 1400x1100x24 -nolisten tcp -noreset 3>"$out/display" 2>"$out/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
if [ ! -s "$out/display" ]; then
  echo "FAIL: Xvfb did not start"; cat "$out/xvfb.log"; exit 1
fi
export DISPLAY=":$(head -n1 "$out/display")"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# Under the sanitizers: the X and OpenGL drivers keep memory until exit,
# in modules unloaded by then, so leaks cannot be told from the program's
# here (the unit tests check the program's own).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

run="" lumis_pid="" window=""

fail() {
  echo "FAIL: $*"
  echo "--- program output"; cat "$run/stdout.log" "$run/stderr.log"
  exit 1
}

# Starts the program from a folder of its own (the settings file lives
# beside the executable), with any options after the folder's name, and
# waits for its window: the one this process shows. (The last run's window
# may not be gone from the server yet, and the ids of a program's windows
# come again in the next run.)
start() {
  run="$out/$1"
  shift
  mkdir -p "$run"
  cp "$lumis" "$run/lumis"
  "$run/lumis" "$@" >"$run/stdout.log" 2>"$run/stderr.log" &
  lumis_pid=$!
  pids+=("$lumis_pid")
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --all --onlyvisible --pid "$lumis_pid" --name '^LUMIS$' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$lumis_pid" 2>/dev/null || fail "the program ended before its window opened"
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window titled LUMIS appeared"
  xdotool mousemove --window "$window" 20 20 windowfocus "$window" 2>/dev/null
}

# Waits until text cells X1 Y1 X2 Y2 are mostly COLOUR (and, when given,
# hold at least SHARE percent of COLOUR2); keeps the last screenshot as
# NAME.png.
await() {
  local name=$1 x1=$2 y1=$3 x2=$4 y2=$5 colour=$6 colour2=${7:-} share=${8:-0} line=""
  # Up to 30 s: a loaded machine with the sanitizers is slow.
  for _ in $(seq 300); do
    line=$("$grab" "$window" "$run/$name.png" "$x1" "$y1" "$x2" "$y2" 2>/dev/null)
    if [[ $line == "$colour="* ]]; then
      if [ -z "$colour2" ]; then return 0; fi
      local got
      got=$(grep -o "$colour2=[0-9]*" <<<"$line" | cut -d= -f2)
      [ -n "$got" ] && [ "$got" -ge "$share" ] && return 0
    fi
    sleep 0.1
  done
  fail "$name: cells $x1,$y1-$x2,$y2 show ${line:-nothing}"
}

# Waits until the screen (above the key bar) shows at least COUNT colours
# that each fill a third of a percent of it; keeps the last screenshot as
# NAME.png.
await_colours() {
  local name=$1 count=$2 line="" got=0
  for _ in $(seq 600); do
    line=$("$grab" "$window" "$run/$name.png" 0 0 79 23 2>/dev/null)
    got=$(tr ' ' '\n' <<<"$line" | awk -F= '$2 >= 0.3' | wc -l)
    [ "$got" -ge "$count" ] && return 0
    sleep 0.1
  done
  fail "$name: $got colours on the screen: ${line:-nothing}"
}

# The notice, the greeting and the bare desktop.
reach_desktop() {
  # The start-up notice: a blue screen.
  await notice 0 0 79 24 0000AA
  xdotool key Return
  # The desktop with the greeting: the menu bar's grey.
  await greeting 40 0 79 0 AAAAAA
  xdotool key Return
  # The greeting closed: the desktop's pattern (blue on grey) where it was.
  await desktop 25 6 55 14 AAAAAA 0000AA 10
}

# Clicks text cell X, Y (the window shows 80 x 25 cells over its 4:3 area;
# the tests' windows are whole multiples of 640 x 480, at their corner).
click_cell() {
  local w h
  eval "$(xdotool getwindowgeometry --shell "$window")"
  w=$WIDTH h=$HEIGHT
  xdotool mousemove --window "$window" $(( ($1 * w + w / 2) / 80 )) $(( ($2 * h + h / 2) / 25 )) click 1
}

# The program has ended normally and written its settings.
ended_well() {
  for _ in $(seq 300); do
    kill -0 "$lumis_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$lumis_pid" 2>/dev/null && fail "$1 did not end the program"
  wait "$lumis_pid"
  local code=$?
  [ "$code" -eq 0 ] || fail "exit code $code after $1"
  [ -f "$run/LUMIS.CNF" ] || fail "no settings file written after $1"
  local size
  size=$(stat -c %s "$run/LUMIS.CNF")
  [ "$size" -eq 164 ] || fail "the settings file has $size bytes after $1"
}

start alt-x
# The desktop finds the program's entry (lumis.desktop) and icon by the
# window's class.
xdotool search --classname '^lumis$' | grep -qx "$window" || fail "the window's class is not lumis"
reach_desktop
# A click on the menu bar's "Options" opens its menu, the first item
# highlighted in green.
click_cell 28 0
await menu 28 2 35 2 00AA00
xdotool key Escape
await desktop-again 25 6 55 14 AAAAAA 0000AA 10
xdotool key alt+x
ended_well "Alt-X"

start close
reach_desktop
"$grab" --close "$window" || fail "cannot ask the window to close"
ended_well "closing the window"

# DOS shell without a terminal to run in: a terminal window (a stand-in
# that notes what it was given and waits to be let go) runs the shell,
# while the program's window shows the message; then the desktop returns.
mkdir -p "$out/dos-shell"
cat >"$out/dos-shell/terminal" <<'SCRIPT'
#!/bin/sh
echo "$@" > "$0.args"
while [ ! -e "$0.go" ]; do sleep 0.05; done
SCRIPT
chmod +x "$out/dos-shell/terminal"
TERMINAL="$out/dos-shell/terminal" SHELL=/bin/stand-in-shell start dos-shell </dev/null
reach_desktop
xdotool key alt+f d
# The message on a black screen.
await dos-shell-message 0 2 79 23 000000
kill -0 "$lumis_pid" 2>/dev/null || fail "the program ended during the shell"
touch "$out/dos-shell/terminal.go"
await dos-shell-back 25 6 55 14 AAAAAA 0000AA 10
[ "$(cat "$out/dos-shell/terminal.args" 2>/dev/null)" = "-e /bin/stand-in-shell" ] ||
  fail "the terminal window was given: $(cat "$out/dos-shell/terminal.args" 2>/dev/null)"
xdotool key alt+x
ended_well "Alt-X after DOS shell"

# The sample recording, read as fast as it goes: F4 receives the chart.
start capture --input "wav:$sample,fast"
reach_desktop
xdotool key F4
await_colours chart 16
"$grab" --close "$window" || fail "cannot ask the window to close"
ended_well "closing the window on the picture"

# An event sent to the window just before it closed that the X server
# takes after (SDL's wake-up messages, over its second connection) comes
# back as BadWindow: the program lives on. Any other X error still ends it
# as Xlib does.
if ! "$late_error" >"$out/late-error.log" 2>&1; then
  echo "FAIL: an X error for the closed window ended the program:"; cat "$out/late-error.log"; exit 1
fi
"$late_error" --other >"$out/late-error-other.log" 2>&1
code=$?
if [ "$code" -ne 1 ] || ! grep -q BadWindow "$out/late-error-other.log"; then
  echo "FAIL: another X error: exit code $code, output:"; cat "$out/late-error-other.log"; exit 1
fi

echo "window smoke test passed: screenshots in $out"
