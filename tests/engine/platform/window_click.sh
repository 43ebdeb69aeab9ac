#!/usr/bin/env bash
# Starts the click probe in a virtual X display, clicks its button with a real X pointer (xdotool) and
# expects the probe to report the click. Exits 77 (skipped) when Xvfb or xdotool is missing.
set -u
probe="$1"
for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (tools/setup.sh installs it)"
    exit 77
  fi
done
# Under the sanitizers, leak checking is off for this process only: the X11 and D-Bus libraries that SDL
# loads and unloads at video start-up leave a few hundred bytes behind that cannot be attributed. The
# engine's own code is leak-checked by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# Xvfb has no GPU: take SDL's software renderer straight away instead of loading the GL stack.
export SDL_RENDER_DRIVER=software
exec xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
  probe="$1"
  "$probe" & pid=$!
  wid=$(timeout 15 xdotool search --sync --name DiffgameClickProbe | head -n1)
  if [ -z "$wid" ]; then echo "the window did not open"; kill $pid 2>/dev/null; exit 1; fi
  sleep 1
  xdotool mousemove --window "$wid" 340 160
  sleep 0.3
  xdotool click --window "$wid" 1 2>/dev/null || xdotool click 1
  for i in $(seq 1 100); do
    if ! kill -0 $pid 2>/dev/null; then wait $pid; rc=$?; echo "probe exited with $rc"; exit $rc; fi
    sleep 0.1
  done
  echo "no click arrived"; kill $pid 2>/dev/null; exit 1
' _ "$probe"
