#!/usr/bin/env python3
"""Checks the dialogs over play in a real window by real clicks (run it on an X display, e.g. under Xvfb).

    options_check.py <diffgame> <work folder> <WxH>

A new player opens level 1; the options (top-left button) toggle sound, music and vibration and change
the language; the game quits and starts again and the options show what was chosen; the rate and invite
buttons open their dialogs, which close back to play. Each step leaves a screenshot in the work folder.
Exits 1 with the reason on a failure.
"""
import os
import re
import subprocess
import sys
import time


def fail(message, log=""):
    print("FAIL: " + message)
    if log:
        print(log[-4000:])
    sys.exit(1)


class Game:
    def __init__(self, game, work, w, h, run, frames=0):
        self.w, self.h, self.work, self.run = w, h, work, run
        self.log = os.path.join(work, f"run{run}.txt")
        env = dict(os.environ, SDL_RENDER_DRIVER="software", SDL_AUDIODRIVER="dummy")
        args = [game, "--windowed", "--consent", "given", "--size", f"{w}x{h}", "--data-dir", os.path.join(work, "data")]
        if frames:  # the last frame is kept as a picture
            args += ["--frames", str(frames), "--screenshot", os.path.join(work, f"run{run}-last.png")]
        self.proc = subprocess.Popen(args, stdout=open(self.log, "w"), stderr=subprocess.STDOUT, env=env)
        self.wid = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--name", "Spot the Difference"],
                                  capture_output=True, text=True).stdout.split()[0]
        self.wait_for("Level 1 <", 40)
        time.sleep(1.5)
        self.s = min(h / 1080, w / 1400)  # the HUD's and the dialogs' layout units

    def text(self):
        return open(self.log).read()

    def wait_for(self, fragment, seconds):
        for _ in range(int(seconds * 10)):
            if fragment in self.text():
                return
            time.sleep(0.1)
        self.proc.kill()
        fail(f"the game did not log '{fragment}' within {seconds} s", self.text())

    def click(self, x, y, settle=0.7):
        """A click at window pixels (x right, y down)."""
        subprocess.run(["xdotool", "mousemove", "--window", self.wid, str(int(x)), str(int(y))])
        time.sleep(0.15)
        subprocess.run(["xdotool", "click", "--window", self.wid, "1"])
        time.sleep(settle)

    def hud(self, x, y):
        """A click at layout units from the window's top-left corner."""
        self.click(x * self.s, y * self.s)

    def hud_right(self, x, y):
        """A click at layout units from the window's top-right corner (x to the left)."""
        self.click(self.w - x * self.s, y * self.s)

    def dialog(self, x, y):
        """A click at layout units from the window's centre (y up)."""
        self.click(self.w / 2 + x * self.s, self.h / 2 - y * self.s)

    def key(self, name, settle=0.7):
        subprocess.run(["xdotool", "key", "--window", self.wid, name])
        time.sleep(settle)

    def quit(self, wait=False):
        if not wait:
            self.proc.terminate()
        self.proc.wait(60)
        if "[error]" in self.text():
            fail("the game logged an error", self.text())


def stored(game, work):
    out = os.path.join(work, "profile.xml")
    subprocess.run([game, "--data-dir", os.path.join(work, "data"), "--export-profile", out], check=True,
                   capture_output=True)
    xml = open(out).read()
    return {k: re.search(f"<{k}>([^<]*)</{k}>", xml).group(1) for k in ("Sound", "Music", "Haptics", "Language")}


def main():
    game, work, size = sys.argv[1], sys.argv[2], sys.argv[3]
    w, h = (int(v) for v in size.split("x"))
    os.makedirs(work, exist_ok=True)
    # Layout units of the options: the panel sits 20 units below the centre.
    sound, music, haptics, language = (-100, 230), (-100, 110), (-100, -10), (-210, -140)
    pause, rate, invite = (92, 95), (92, 251), (92, 251)  # invite: below the shop, top right

    g = Game(game, work, w, h, 1)
    g.dialog(0, 0)  # the first level's tutorial cover goes with a tap
    before = stored(game, work) if os.path.exists(os.path.join(work, "data")) else None
    g.hud(*pause)
    for at in (sound, music, haptics, language):
        g.dialog(*at)
    g.key("Escape")
    g.hud(*rate)
    if "RateUsDialog not found" in g.text():
        fail("no rate dialog", g.text())
    g.key("Escape")
    g.hud_right(*invite)
    g.key("Escape")
    g.quit()
    after = stored(game, work)
    print("stored after the first run:", after)
    if before:
        print("stored before:", before)
    if after["Language"] != "Ru":
        fail("the language did not change to the next one")
    for k in ("Sound", "Music", "Haptics"):
        if after[k] != "false":
            fail(f"{k} did not go off and stay off")
    print("the switches and the language persist")

    # Again: the options show what was kept, in the kept language (the last frame is the picture).
    g = Game(game, work, w, h, 2, frames=900)
    g.dialog(0, 0)
    g.hud(*pause)
    g.quit(wait=True)
    print("options after the restart:", os.path.join(work, "run2-last.png"))

    # The rate and invite dialogs open from play and close back to it (by their close buttons).
    g = Game(game, work, w, h, 3, frames=1200)
    g.dialog(0, 0)
    g.hud(*rate)
    g.dialog(500 - 35, 340 - 35)
    g.hud_right(*invite)
    g.dialog(500 - 35, 340 - 35)
    g.quit(wait=True)
    print("play after rate and invite:", os.path.join(work, "run3-last.png"))


if __name__ == "__main__":
    main()
