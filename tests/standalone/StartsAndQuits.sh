#!/usr/bin/env bash
# Starts the Standalone application on the current display (run it under xvfb-run -a), waits until
# its window is shown, asks it to quit the way Ctrl+C in its terminal does (the framework's
# applications on Linux turn SIGINT into a quit request; SIGTERM would just end the process), and
# checks that it quit with status 0 in time, showed the editor, and reported no failed assertion,
# leaked object or dangling pointer. A fresh HOME keeps the user's settings and presets out of it.
# Usage: StartsAndQuits.sh PATH/TO/KESTRAVO START_SECONDS QUIT_SECONDS
set -euo pipefail

app="$1"
start_seconds="$2"
quit_seconds="$3"
window_name="KESTRAVO"
editor_width=1200
editor_height=940

fail() {
  echo "FAIL  $*"
  echo "----- the application's output:"
  cat "$work/output.log"
  exit 1
}

work="$(mktemp -d)"
pid=""
cleanup() {
  if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

command -v xwininfo >/dev/null || { echo "FAIL  xwininfo not found: install x11-utils (scripts/install-deps.sh)"; exit 1; }

started_ms=$(date +%s%3N)
HOME="$work" "$app" >"$work/output.log" 2>&1 &
pid=$!

# The application's windows, as the window server lists them:
# '0x... "KESTRAVO": ("KESTRAVO" "KESTRAVO")  WxH+X+Y  +X+Y'. The framework creates the window
# small and sizes it to the editor (with its own title bar and border) before showing it, so the wait
# is for one shown at least as wide as the editor.
shown_window() {
  local id size
  while read -r id size; do
    ((${size%x*} >= editor_width)) || continue
    if xwininfo -id "$id" 2>/dev/null | grep -q "Map State: IsViewable"; then
      echo "$size"
      return
    fi
  done < <(xwininfo -root -tree 2>/dev/null | grep -F "\"$window_name\": (" | grep -oE '^ *0x[0-9a-f]+|[0-9]+x[0-9]+\+' |
    paste - - | tr -d '+')
}

size=""
deadline=$(($(date +%s) + start_seconds))
while [[ -z "$size" ]]; do
  kill -0 "$pid" 2>/dev/null || fail "the application ended before showing its window"
  (($(date +%s) < deadline)) || fail "no window \"$window_name\" shown as wide as the editor within $start_seconds s"
  size="$(shown_window)"
  [[ -n "$size" ]] || sleep 0.1
done
echo "INFO  window shown after $(($(date +%s%3N) - started_ms)) ms"

height="${size#*x}"
((height >= editor_height)) || fail "window of $size holds no ${editor_width}x${editor_height} editor"
echo "PASS  the window ($size) holds the ${editor_width}x${editor_height} editor"

# Lets the editor paint and the audio device set-up finish before the quit request.
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the application ended on its own"
kill -INT "$pid"
asked_ms=$(date +%s%3N)

status=""
deadline=$(($(date +%s) + quit_seconds))
while kill -0 "$pid" 2>/dev/null; do
  (($(date +%s) < deadline)) || fail "still running $quit_seconds s after the quit request"
  sleep 0.05
done
wait "$pid" && status=0 || status=$?
pid=""
echo "INFO  quit $(($(date +%s%3N) - asked_ms)) ms after the request, status $status"
((status == 0)) || fail "exit status $status"
echo "PASS  quit with status 0"

if grep -E "JUCE Assertion failure|Leaked objects detected|Dangling pointer deletion" "$work/output.log"; then
  fail "the framework reported a failed assertion or a leak"
fi
echo "PASS  no failed assertion, leaked object or dangling pointer reported"
echo "----- the application's output:"
cat "$work/output.log"
