#!/usr/bin/env bash
# Opens the level preview of level 0 in a real window on a virtual X display and clicks it with xdotool:
# a click on a difference must find it in both pictures (two found marks in the final screenshot), a
# click on empty background must log a miss; Esc must close it.
#
#   tools/preview_window_check.sh <diffgame> <preview_marks> <work folder>
#
# Exits 77 (skipped) when Xvfb, xvfb-run or xdotool is missing.
set -euo pipefail

GAME=$1
MARKS=$2
WORK=$3

for tool in xvfb-run Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
    exit 77
  fi
done

# Under the sanitizers, leak checking is off for this process only: the X11 and D-Bus libraries that SDL
# loads at video start-up leave a few bytes behind that cannot be attributed (the unit tests leak-check
# the game's own code). Xvfb has no GPU, so SDL's software renderer is taken straight away.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export SDL_RENDER_DRIVER=software

if [ -z "${PREVIEW_CHECK_ON_DISPLAY:-}" ]; then
  rm -rf "$WORK"
  mkdir -p "$WORK"
  exec xvfb-run -a -s "-screen 0 1280x720x24" env PREVIEW_CHECK_ON_DISPLAY=1 "$0" "$@"
fi

OUT="$WORK/out.txt"
FRAMES=900   # about 15 s at 60 frames a second: time enough for the clicks below
"$GAME" --preview 0 --size 1280x720 --data-dir "$WORK/data" --frames "$FRAMES" --screenshot "$WORK/shot.png" \
  >"$OUT" 2>&1 &
PID=$!
trap 'kill "$PID" 2>/dev/null || true' EXIT

wait_for() {  # wait_for <fixed text> <seconds>
  local i
  for ((i = 0; i < $2 * 10; i++)); do
    if grep -qF -- "$1" "$OUT"; then return 0; fi
    sleep 0.1
  done
  echo "FAIL: the preview did not log '$1' within $2 s"
  cat "$OUT"
  exit 1
}

wait_for "differences (screen pixels" 30
# The window id, once its geometry can be read (a busy machine may report a window that is not mapped yet).
GEOMETRY=""
for ((i = 0; i < 50; i++)); do
  WID=$(xdotool search --name "Spot the Difference" 2>/dev/null | tail -n 1 || true)
  if [ -n "$WID" ] && GEOMETRY=$(xdotool getwindowgeometry --shell "$WID" 2>/dev/null); then break; fi
  GEOMETRY=""
  sleep 0.2
done
if [ -z "$GEOMETRY" ]; then
  echo "FAIL: the preview window cannot be found"
  cat "$OUT"
  exit 1
fi
eval "$GEOMETRY"   # WIDTH, HEIGHT of the window
sleep 0.5

# The first difference on screen in picture 1, with its tap point (pixels from the bottom-left).
LINE=$(grep -E 'Difference <[a-z0-9_]+>.*: tap at \(-?[0-9]+, -?[0-9]+\) in picture 1' "$OUT" | head -n 5 |
  grep -vE 'tap at \(-?[0-9]+, -?[0-9]+\) \(off screen\) in picture 1' | head -n 1 || true)
if [ -z "$LINE" ]; then
  echo "FAIL: no difference of level 0 is on screen"
  cat "$OUT"
  exit 1
fi
KEY=$(sed -E 's/.*Difference <([a-z0-9_]+)>.*/\1/' <<<"$LINE")
X=$(sed -E 's/.*tap at \((-?[0-9]+), (-?[0-9]+)\) in picture 1.*/\1/' <<<"$LINE")
Y=$(sed -E 's/.*tap at \((-?[0-9]+), (-?[0-9]+)\) in picture 1.*/\2/' <<<"$LINE")
echo "clicking <$KEY> at ($X, $Y) from the bottom-left of a ${WIDTH}x${HEIGHT} window"
xdotool mousemove --window "$WID" "$X" $((HEIGHT - Y))
sleep 0.3
xdotool click --window "$WID" 1
wait_for "Found <$KEY>: 1 of 5" 10

# Empty background: the first of a few spots at least 150 pixels from every difference's tap point.
POINTS=$(grep -oE 'tap at \(-?[0-9]+, -?[0-9]+\)' "$OUT" | sed -E 's/tap at \((-?[0-9]+), (-?[0-9]+)\)/\1 \2/' | head -n 5)
EMPTY=""
for spot in "60 680" "580 680" "320 690" "60 40" "580 40" "320 360"; do
  read -r sx sy <<<"$spot"
  far=1
  while read -r px py; do
    [ -z "$px" ] && continue
    if (((px - sx) * (px - sx) + (py - sy) * (py - sy) < 150 * 150)); then far=0; fi
  done <<<"$POINTS"
  if [ "$far" = 1 ]; then EMPTY=$spot; break; fi
done
if [ -z "$EMPTY" ]; then
  echo "FAIL: no empty spot found to click"
  exit 1
fi
read -r sx sy <<<"$EMPTY"
echo "clicking empty background at ($sx, $sy)"
xdotool mousemove --window "$WID" "$sx" $((HEIGHT - sy))
sleep 0.3
xdotool click --window "$WID" 1
wait_for "Miss at" 10

trap - EXIT
if ! wait "$PID"; then
  echo "FAIL: the preview exited with an error"
  cat "$OUT"
  exit 1
fi
if grep -q '\[error\]' "$OUT"; then
  echo "FAIL: the preview logged an error"
  cat "$OUT"
  exit 1
fi
COUNT=$("$MARKS" "$WORK/shot.png")
echo "screenshot: $COUNT"
if [ "$COUNT" != "yellow 2 green 0" ]; then
  echo "FAIL: expected the found mark in both pictures (yellow 2 green 0)"
  exit 1
fi
# Esc closes the preview.
"$GAME" --preview 0 --size 1280x720 --data-dir "$WORK/data" >"$WORK/esc.txt" 2>&1 &
PID=$!
trap 'kill "$PID" 2>/dev/null || true' EXIT
WID=$(timeout 20 xdotool search --sync --name "Spot the Difference" | head -n 1)
sleep 1
xdotool key --window "$WID" Escape
for ((i = 0; i < 100; i++)); do
  if ! kill -0 "$PID" 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 "$PID" 2>/dev/null; then
  echo "FAIL: Esc did not close the preview"
  exit 1
fi
trap - EXIT
if ! wait "$PID"; then
  echo "FAIL: the preview closed by Esc exited with an error"
  cat "$WORK/esc.txt"
  exit 1
fi
echo "PASS"
