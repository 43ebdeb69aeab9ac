#!/usr/bin/env python3
"""Starts the game full screen (its default) on a virtual X display with no window manager and larger than
the window size it is given, and checks that the window covers the display, that F11 brings it back to the
given size and that F11 again covers the display once more. (Without a window manager nothing acts on a
full-screen request: the window must take the display's size itself, or the frame, drawn at the display's
size, is cut to the window.)

    fullscreen_check.py <diffgame> <work folder>   (exits 77, skipped, without xvfb-run, Xvfb or xdotool)
"""
import os
import shutil
import subprocess
import sys
import time

DISPLAY_SIZE = (1600, 900)
WINDOW_SIZE = (1280, 720)


def fail(message, log=""):
    print("FAIL: " + message)
    if log:
        print(log)
    sys.exit(1)


def inner(game, work):
    shutil.rmtree(os.path.join(work, "data"), ignore_errors=True)
    os.makedirs(work, exist_ok=True)
    log = os.path.join(work, "fullscreen.txt")
    env = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
    proc = subprocess.Popen([game, "--level", "0", "--size", "%dx%d" % WINDOW_SIZE, "--data-dir",
                             os.path.join(work, "data")], stdout=open(log, "w"), stderr=subprocess.STDOUT, env=env)

    def text():
        return open(log).read()

    try:
        found = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--name", "Spot the Difference"],
                               capture_output=True, text=True).stdout.split()
        if not found:
            fail("no game window appeared", text())
        wid = found[0]
        for _ in range(300):
            if "Level 1 <" in text():
                break
            time.sleep(0.1)
        else:
            fail("the game did not open level 1 within 30 s", text())

        def size_becomes(expected, what):
            for _ in range(50):
                geometry = dict(line.split("=") for line in subprocess.run(
                    ["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True).stdout.split())
                seen = (int(geometry["WIDTH"]), int(geometry["HEIGHT"]))
                if seen == expected:
                    return
                time.sleep(0.1)
            fail("%s: the window is %dx%d, not %dx%d" % ((what,) + seen + expected), text())

        size_becomes(DISPLAY_SIZE, "full screen at the start")
        for expected, what in ((WINDOW_SIZE, "after F11"), (DISPLAY_SIZE, "after F11 again")):
            subprocess.run(["xdotool", "mousemove", "200", "200", "key", "F11"])
            size_becomes(expected, what)
        if proc.poll() is not None:
            fail("the game stopped", text())
    finally:
        proc.kill()
        proc.wait()
    print("PASS")


def main():
    if sys.argv[1] == "inner":
        inner(sys.argv[2], sys.argv[3])
        return
    game, work = sys.argv[1:3]
    missing = [t for t in ("xvfb-run", "Xvfb", "xdotool") if not shutil.which(t)]
    if missing:
        print("SKIP: " + ", ".join(missing) + " not installed (tools/setup.sh installs them)")
        sys.exit(77)
    # The X11 libraries SDL loads leave a few bytes behind that cannot be attributed.
    env = dict(os.environ, ASAN_OPTIONS=(os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":"))
    code = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %dx%dx24" % DISPLAY_SIZE, sys.executable,
                           os.path.abspath(__file__), "inner", game, work], env=env).returncode
    sys.exit(code)


if __name__ == "__main__":
    main()
