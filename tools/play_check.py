#!/usr/bin/env python3
"""Plays level 0 of the game as a new player, from the start to the win, and checks each step.

    play_check.py window <diffgame> <work folder> <WxH>   real window (run it on an X display): xdotool clicks
    play_check.py shots  <diffgame> <work folder> <WxH>   headless: the same play as a pointer script, with a
                                                          screenshot after each step (step-N-<what>.png)
    play_check.py xvfb   <diffgame> <work folder> <WxH>   the window run on a virtual X display of that size
                                                          (exits 77, skipped, without xvfb-run, Xvfb or xdotool)

Where to click comes from the designers' preview of the same level at the same size: its list of tap
points, and its hint key (which tells where a hint flies the camera, replayed with the same finds).
Differences off screen are reached with hints, as a player would. Exits 1 with the reason on a failure.
"""
import json
import os
import re
import subprocess
import sys
import time


def fail(message, log=""):
    print("FAIL: " + message)
    if log:
        print(log)
    sys.exit(1)


class Plan:
    """The clicks that win level 0 at one size, in order: (kind, x, y, what), y from the bottom."""

    def __init__(self, game, work, width, height):
        self.game, self.work, self.w, self.h = game, work, width, height
        build = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(game))))
        level = json.load(open(os.path.join(build, "assets/levels/park/park.level.json")))
        self.scale = height / level["Height"]  # fully zoomed out the picture fills the height
        half_view = (width / 4) / self.scale
        self.bound = max(0.0, level["Width"] / 2 - half_view)
        self.s = min(height / 1080, width / 1400)  # the HUD's layout units
        out = self.preview([])
        self.diffs = []
        for m in re.finditer(r"Difference <(\w+)>[^:]*: tap at \((-?\d+), (-?\d+)\)(?: \(off screen\))? in picture 1 "
                             r"or \((-?\d+), (-?\d+)\)", out):
            self.diffs.append((m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4)), int(m.group(5))))
        if len(self.diffs) != 5:
            fail("the preview did not list five differences", out)

    def preview(self, lines):
        script = os.path.join(self.work, "preview.input")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        args = [self.game, "--headless", "--preview", "0", "--completed", "0", "--size", f"{self.w}x{self.h}",
                "--frames", str(20 + 20 * len(lines)), "--data-dir", os.path.join(self.work, "preview")]
        if lines:
            args += ["--input", script]
        return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout

    def free(self, x, y, left):
        """Whether a click at (x, y) lands on its picture and on no part of the HUD."""
        w, h, s = self.w, self.h, self.s
        lo, hi = (10, w / 2 - 20 * s) if left else (w / 2 + 20 * s, w - 10)
        if not (lo < x < hi and 40 * s < y < h - 10):
            return False
        zones = [(w / 2 - 320 * s, w / 2 + 320 * s, h - 230 * s, h),  # level and stars
                 (0, 180 * s, h - 180 * s, h), (w - 180 * s, w, h - 180 * s, h),  # pause, shop
                 (w / 2 - 200 * s, w / 2 + 200 * s, 0, 270 * s)]  # hint button and caption
        return not any(a < x < b and c < y < d for a, b, c, d in zones)

    def make(self):
        steps, history, found, cam, frame = [], [], [], 0.0, 10
        side = 0
        hints = 0
        while len(found) < 5:
            picked = None
            for want in (side, 1 - side):
                for d in self.diffs:
                    if d[0] in found:
                        continue
                    x = (d[1] if want == 0 else d[3]) - cam * self.scale
                    y = d[2] if want == 0 else d[4]
                    if self.free(x, y, want == 0):
                        picked = (d[0], int(round(x)), y, want)
                        break
                if picked:
                    break
            if picked:
                key, x, y, want = picked
                found.append(key)
                steps.append(("find", x, y, f"{key} in the {'left' if want == 0 else 'right'} picture",
                              f"Found <{key}>: {len(found)} of 5"))
                history += [f"{frame} down -1 {x} {y}", f"{frame} up -1 {x} {y}"]
                frame += 20
                side = 1 - want
                if len(found) == 1:
                    steps.append(("miss",) + self.empty(cam) + ("an empty spot", "Miss at"))
                continue
            hints += 1
            if hints > 4:
                fail(f"the differences left ({', '.join(d[0] for d in self.diffs if d[0] not in found)}) stay "
                     "out of reach (off screen or under the HUD)")
            out = self.preview(history + [f"{frame} key h"])
            targets = re.findall(r"Hint at world \((-?[\d.]+), (-?[\d.]+)\)", out)
            if not targets:
                fail("the preview's hint found nothing to point at", out)
            cam = max(-self.bound, min(self.bound, float(targets[-1][0])))
            print(f"plan: a hint toward x {targets[-1][0]}: the camera to {cam:.0f}", flush=True)
            history.append(f"{frame} key h")
            frame += 40
            steps.append(("hint", self.w // 2, int((14 + 120 + 30) * self.s), "the hint button", "Hint used: "))
        return steps

    def empty(self, cam):
        for fx, fy in [(0.12, 0.62), (0.3, 0.58), (0.2, 0.4), (0.62, 0.62), (0.8, 0.58)]:
            x, y = int(self.w * fx), int(self.h * fy)
            if self.free(x, y, x < self.w / 2) and all(
                    (x - (d[1] - cam * self.scale)) ** 2 + (y - d[2]) ** 2 > (150 * self.s) ** 2 and
                    (x - (d[3] - cam * self.scale)) ** 2 + (y - d[4]) ** 2 > (150 * self.s) ** 2 for d in self.diffs):
                return x, y
        fail("no empty spot to miss on")


def window(game, work, w, h, steps):
    log = os.path.join(work, "window.txt")
    env = dict(os.environ, SDL_RENDER_DRIVER="software")
    proc = subprocess.Popen([game, "--level", "0", "--size", f"{w}x{h}", "--data-dir", os.path.join(work, "data")],
                            stdout=open(log, "w"), stderr=subprocess.STDOUT, env=env)

    def text():
        return open(log).read()

    def wait_for(fragment, seconds, after=0):
        for _ in range(int(seconds * 10)):
            if text().count(fragment) > after:
                return
            time.sleep(0.1)
        proc.kill()
        fail(f"the game did not log '{fragment}' within {seconds} s", text())

    wid = subprocess.run(["timeout", "20", "xdotool", "search", "--sync", "--name", "Spot the Difference"],
                         capture_output=True, text=True).stdout.split()[0]
    wait_for("Level 1 <", 30)
    geometry = dict(line.split("=") for line in subprocess.run(
        ["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True).stdout.split())
    height = int(geometry["HEIGHT"])

    def click(x, y):
        subprocess.run(["xdotool", "mousemove", "--window", wid, str(x), str(height - y)])
        time.sleep(0.15)
        subprocess.run(["xdotool", "click", "--window", wid, "1"])

    time.sleep(1.0)  # the opening zoom; the first level's tutorial cover then takes a click or closes itself
    def answers():
        return sum(text().count(k) for k in ("Found <", "Miss at", "Hint used"))

    def act(x, y, expect):
        """Clicks until the game answers: a click the tap-to-continue cover takes gets no answer at all
        (the cover may come up late on a slow machine), so it is repeated; any other answer is final."""
        before = text().count(expect)
        for _ in range(4):
            seen = answers()
            click(x, y)
            for _ in range(30):
                if text().count(expect) > before or answers() > seen:
                    wait_for(expect, 10, before)
                    return
                time.sleep(0.1)
            print("  no answer (a cover took the click?): again")
        fail(f"the game did not answer a click at ({x}, {y})", text())

    for kind, x, y, what, expect in steps:
        print(f"{kind}: {what} at ({x}, {y})")
        act(x, y, expect)
        if kind == "hint":
            print("  " + [l for l in text().splitlines() if "Hint used: " in l][-1].split("] ")[-1])
        time.sleep(0.9 if kind == "hint" else 0.35)
    wait_for("All differences found", 5)
    misses = text().count("Miss at")
    time.sleep(0.3)
    miss = [s for s in steps if s[0] == "miss"][0]
    click(miss[1], miss[2])
    time.sleep(0.4)
    if text().count("Miss at") != misses:
        fail("a click during the win's hold reached a picture", text())
    print("a click during the win's hold reached nothing")
    wait_for("Result: level 1 completed", 5)
    time.sleep(1.0)  # the dialog's opening
    print("the result dialog opened; continue")
    click(w // 2, int(h / 2 - 270 * min(h / 1080, w / 1400)))
    wait_for("Level 2 <", 10)
    print("the next level opened")
    proc.terminate()
    proc.wait(10)
    if "[error]" in text():
        fail("the game logged an error", text())
    saved = os.path.join(work, "saved-profile.xml")
    subprocess.run([game, "--data-dir", os.path.join(work, "data"), "--export-profile", saved],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    level = re.search(r"<Level>(\d+)</Level>", open(saved, encoding="utf-8", errors="replace").read() if os.path.exists(saved) else "")
    if not level or level.group(1) != "1":
        fail("the saved profile does not have Level 1 after the win")
    print("the saved profile has Level 1")


def shots(game, work, w, h, steps):
    lines, frames, frame = ["60 down -1 %d %d" % (w // 2, h // 2), "60 up -1 %d %d" % (w // 2, h // 2)], [], 100
    frames.append((50, "tutorial-cover"))
    frames.append((95, "start"))
    for n, (kind, x, y, what, _) in enumerate(steps, 1):
        lines += [f"{frame} down -1 {x} {y}", f"{frame} up -1 {x} {y}"]
        wait = 45 if kind == "hint" else 30
        label = re.sub(r"[^a-z0-9]+", "-", f"{kind} {what}".lower()).strip("-")
        frames.append((frame + (8 if kind == "miss" else wait - 2), f"{n:02d}-{label}"))
        frame += wait
    frames.append((frame + 30, "win-hold"))
    frames.append((frame + 200, "after-win"))
    script = os.path.join(work, "play.input")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    for at, label in frames:
        png = os.path.join(work, f"shot-{label}.png")
        out = subprocess.run([game, "--headless", "--level", "0", "--size", f"{w}x{h}", "--frames", str(at),
                              "--data-dir", os.path.join(work, f"data-{at}"), "--input", script, "--screenshot", png],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True).stdout
        print(png, "|", ", ".join(l.split("] ")[-1] for l in out.splitlines()
                                   if re.search(r"Found <|Miss at|Hint used|All differences|Level 2", l)))


def xvfb(game, work, size):
    """Runs the window mode on a virtual display as large as the window (so it is not scaled down)."""
    import shutil
    missing = [t for t in ("xvfb-run", "Xvfb", "xdotool") if not shutil.which(t)]
    if missing:
        print("SKIP: " + ", ".join(missing) + " not installed (tools/setup.sh installs them)")
        sys.exit(77)
    # The X11 libraries SDL loads leave a few bytes behind that cannot be attributed; the unit tests
    # leak-check the game's own code.
    env = dict(os.environ, ASAN_OPTIONS=(os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":"))
    code = subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {size}x24", sys.executable, os.path.abspath(__file__),
                           "window", game, work, size], env=env).returncode
    sys.exit(code)


def main():
    mode, game, work, size = sys.argv[1:5]
    w, h = map(int, size.split("x"))
    if mode == "xvfb":
        xvfb(game, work, size)
    os.makedirs(work, exist_ok=True)
    # Every run plays a new player: saved data left by an earlier run would make a different one.
    import glob
    import shutil
    for old in [os.path.join(work, "data"), os.path.join(work, "preview")] + glob.glob(os.path.join(work, "data-*")):
        shutil.rmtree(old, ignore_errors=True)
    steps = Plan(game, work, w, h).make()
    (window if mode == "window" else shots)(game, work, w, h, steps)
    print("PASS")


if __name__ == "__main__":
    main()
