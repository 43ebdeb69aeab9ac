#!/usr/bin/env python3
"""Kills the real game with SIGKILL at random moments while the autoplay bot plays it, again and again on
the same data folder, and checks after every kill that the store opens and passes SQLite's quick check,
that the saved profile reads, and that its Level is not below the last Level the game said was on disk
("autoplay: saved Level N"). Every 25th round, and after the last, the game itself reads the save back
(--export-profile). No store may ever be kept aside as damaged.

One round in four is killed somewhere in start-up, the others a random moment after the first save, so
kills land in start-up, in play, in saves, in the result and in the clean-up scene alike.

Usage: autoplay_kill.py <diffgame> <work dir> [rounds]   (rounds: DIFFGAME_KILL_ROUNDS, else 300;
DIFFGAME_KILL_VERBOSE=1 prints each round). The game plays at 320x180 and 10 frames a game second, so a
round takes about half a second.
"""

import os
import random
import re
import select
import shutil
import signal
import sqlite3
import subprocess
import sys
import time
import xml.etree.ElementTree as ET

SAVED = re.compile(rb"^autoplay: saved Level (\d+)$", re.M)


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def stored_level(store):
    """The Level of the saved profile, or None when nothing is saved yet; fails on a bad store."""
    if not os.path.exists(store):
        return None
    try:
        db = sqlite3.connect("file:" + store + "?mode=ro", uri=True, timeout=5)
        try:
            check = db.execute("PRAGMA quick_check").fetchone()[0]
            if check != "ok":
                fail("the store fails its quick check: " + check)
            row = db.execute("SELECT value FROM kv WHERE key = 'ProfileData'").fetchone()
        finally:
            db.close()
    except sqlite3.Error as e:
        fail("the store does not open: %s" % e)
    if row is None:
        return None
    return profile_level(row[0], "the saved profile")


def profile_level(text, what):
    """The Level of a profile document; fails unless it is well-formed XML with a Level."""
    # The document declares UTF-16 as the reference serializer does, but is stored as UTF-8 text.
    body = re.sub(r"^\s*<\?xml[^>]*\?>", "", text)
    try:
        return int(ET.fromstring(body).findtext("Level"))
    except (ET.ParseError, TypeError, ValueError) as e:
        fail("%s does not read: %s" % (what, e))


def exported_level(game, folder, out):
    """The game's own reading of the save (its --export-profile)."""
    r = subprocess.run([game, "--data-dir", folder, "--export-profile", out],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    if r.returncode != 0:
        fail("the game cannot read its save back (exit %d):\n%s" % (r.returncode, r.stdout.decode()))
    with open(out, encoding="utf-8") as f:
        return profile_level(f.read(), "the exported profile")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    game, work = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else int(os.environ.get("DIFFGAME_KILL_ROUNDS", "300"))
    verbose = bool(os.environ.get("DIFFGAME_KILL_VERBOSE"))
    shutil.rmtree(work, ignore_errors=True)
    folder = os.path.join(work, "data")
    os.makedirs(folder)
    store = os.path.join(folder, "store.db")
    rng = random.Random(20261223)
    saved_at_least = 0
    saves = 0
    start_up = 0.3  # seconds from the start to the first save, as last seen
    began = time.monotonic()
    for n in range(rounds):
        seed = rng.randrange(1, 1 << 30)
        game_run = subprocess.Popen(
            [game, "--headless", "--autoplay", "--data-dir", folder, "--seed", str(seed),
             "--size", "320x180", "--fixed-dt", "0.1"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        started = time.monotonic()
        out = b""
        if n % 4 == 3:
            deadline = started + rng.uniform(0.0, start_up)
        else:
            deadline = None
        # Reads what the game says until the kill moment: the first save, then a random wait.
        while True:
            now = time.monotonic()
            if deadline is not None and now >= deadline:
                break
            wait = 60.0 if deadline is None else deadline - now
            ready, _, _ = select.select([game_run.stdout], [], [], wait)
            if not ready:
                if deadline is None:
                    fail("round %d: nothing was saved within 60 s" % n)
                continue
            chunk = os.read(game_run.stdout.fileno(), 65536)
            if not chunk:
                fail("round %d: the game ended on its own (exit %s)" % (n, game_run.wait()))
            out += chunk
            if deadline is None and SAVED.search(out):
                start_up = time.monotonic() - started
                deadline = time.monotonic() + rng.uniform(0.0, 1.2)
        game_run.send_signal(signal.SIGKILL)
        game_run.wait()
        out += game_run.stdout.read()
        game_run.stdout.close()
        levels = [int(m) for m in SAVED.findall(out)]
        if verbose:
            print("round %d: killed after %.2f s, saves reported: %s" % (n, time.monotonic() - started, levels))
        saves += len(levels)
        if levels:
            saved_at_least = max(saved_at_least, levels[-1])

        level = stored_level(store)
        if level is None:
            if saved_at_least > 0:
                fail("round %d: the saved profile is gone (Level %d was saved)" % (n, saved_at_least))
        elif level < saved_at_least:
            fail("round %d: Level %d is stored, but Level %d was saved" % (n, level, saved_at_least))
        else:
            saved_at_least = level
        if any(".damaged" in f for f in os.listdir(folder)):
            fail("round %d: a store was kept aside as damaged: %s" % (n, os.listdir(folder)))
        if (n % 25 == 24 or n == rounds - 1) and level is not None:
            read = exported_level(game, folder, os.path.join(work, "export.xml"))
            if read < saved_at_least:
                fail("round %d: the game reads Level %d, but Level %d was saved" % (n, read, saved_at_least))
    seconds = time.monotonic() - began
    print("kill test: %d kills in %.0f s, %d saves reported, Level %d reached, nothing lost "
          "(start-up to the first save: %.2f s)" % (rounds, seconds, saves, saved_at_least, start_up), flush=True)
    if rounds >= 20 and saved_at_least < 2:
        fail("the game never got past level %d between kills: the kills proved little" % saved_at_least)
    return 0


if __name__ == "__main__":
    sys.exit(main())
