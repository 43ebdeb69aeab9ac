#!/usr/bin/env bash
# The game started on a save it cannot use as it is: a read-only data folder, a full disk, an empty, cut
# short or garbage store. Each time it starts, says plainly what happened, keeps a damaged file aside
# (never deleting or overwriting it) and leaves a healthy one exactly as it was.
#
# Usage: save_faults.sh <diffgame> <work dir> <a profile document>
# A read-only folder and a full disk are made in a private mount namespace (unshare, as root); without
# one, the folder is made read-only with chmod (not root) and the full disk is a file-size limit that
# fails every write that would grow a file. Exits 77 (skipped) when neither can be had.
set -u
game=$1 work=$2 profile=$3
rm -rf "$work" && mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

can_mount=no
if unshare -m --propagation private true 2>/dev/null; then can_mount=yes; fi
if [ "$can_mount" = no ] && [ "$(id -u)" = 0 ]; then
    echo "skipped: no mount namespace, and as root a chmod does not make a folder read-only"
    exit 77
fi

run() {  # run <log> <args...>: the game headless for 60 frames; its exit code
    local log=$1
    shift
    "$game" --headless --frames 60 "$@" >"$log" 2>&1
}
expect_in() { grep -qF -- "$2" "$1" || { cat "$1"; fail "$1 does not say: $2"; }; }
expect_not_in() { ! grep -qF -- "$2" "$1" || { cat "$1"; fail "$1 says: $2"; }; }

# A healthy save: the profile imported, so the store holds a player's progress.
seed() {
    rm -rf "$1" && mkdir -p "$1"
    "$game" --data-dir "$1" --import-profile "$profile" >/dev/null 2>&1 || fail "import into $1"
    "$game" --data-dir "$1" --export-profile "$work/expected.xml" >/dev/null 2>&1 || fail "export from $1"
}

# --- A read-only data folder: the save is read, nothing is written, export works, import says why.
data=$work/readonly
seed "$data"
cp "$data/store.db" "$work/store.before"
if [ "$can_mount" = yes ]; then
    ro() { unshare -m --propagation private sh -c 'mount --bind -o ro "$0" "$0" && exec "$@"' "$data" "$@"; }
else
    chmod 555 "$data"
    ro() { "$@"; }
fi
ro "$game" --headless --frames 60 --data-dir "$data" >"$work/ro.log" 2>&1 || { cat "$work/ro.log"; fail "read-only start"; }
expect_in "$work/ro.log" "the saved progress was read, but saving is off for this session"
expect_in "$work/ro.log" "To the player: Your progress cannot be saved this time"
expect_in "$work/ro.log" "cannot be written; messages go to the console only"
expect_not_in "$work/ro.log" "damaged"
ro "$game" --data-dir "$data" --export-profile "$work/ro-export.xml" >"$work/ro-export.log" 2>&1 ||
    { cat "$work/ro-export.log"; fail "export from a read-only folder"; }
cmp -s "$work/ro-export.xml" "$work/expected.xml" || fail "the export from a read-only folder differs"
ro "$game" --data-dir "$data" --import-profile "$profile" >"$work/ro-import.log" 2>&1 && fail "import into a read-only folder succeeded"
expect_in "$work/ro-import.log" "cannot be written"
expect_not_in "$work/ro-import.log" "not a readable profile"
chmod 755 "$data"
cmp -s "$data/store.db" "$work/store.before" || fail "the read-only store changed"
[ -z "$(ls "$data" | grep damaged)" ] || fail "a healthy store was kept aside as damaged"

# --- A full disk: never taken for damage, however often the game starts; all there once space is back.
data=$work/full/data
mkdir -p "$work/full"
if [ "$can_mount" = yes ]; then
    full() {
        # A 1 MB disk holding the save, then filled to the last byte; what the game leaves is copied back.
        unshare -m --propagation private sh -c '
            keep=$1; shift
            mount -t tmpfs -o size=1m tmpfs "$0" && mkdir "$0/data" && cp -p "$keep"/* "$0/data/" &&
            (dd if=/dev/zero of="$0/filler" bs=4k 2>/dev/null; true) && "$@"; rc=$?
            cp -p "$0/data"/* "$keep/" 2>/dev/null; exit $rc' "$work/full" "$work/full.keep" "$@"
    }
else
    full() { (trap "" XFSZ; ulimit -f 0; "$@"); }
fi
seed "$work/full.keep"
cp "$work/full.keep/store.db" "$work/store.before"
for start in 1 2 3; do
    full "$game" --headless --frames 60 --data-dir "$data" >"$work/full-$start.log" 2>&1 ||
        { cat "$work/full-$start.log"; fail "start $start on a full disk"; }
    expect_in "$work/full-$start.log" "saving is off for this session and the file is left as it is"
    expect_not_in "$work/full-$start.log" "damaged"
done
[ -z "$(ls "$work/full.keep" | grep damaged)" ] || fail "a store on a full disk was kept aside as damaged"
cmp -s "$work/full.keep/store.db" "$work/store.before" || fail "the store on the full disk changed"
"$game" --data-dir "$work/full.keep" --export-profile "$work/full-export.xml" >/dev/null 2>&1 || fail "export after the disk was freed"
cmp -s "$work/full-export.xml" "$work/expected.xml" || fail "the progress was not all there once space was back"

# --- An empty, a cut-short and a garbage store: the game starts, says so, keeps the bytes aside.
for kind in empty truncated garbage; do
    data=$work/$kind
    seed "$data"
    case $kind in
    empty) : >"$data/store.db" ;;
    truncated) truncate -s $(($(stat -c %s "$data/store.db") / 2 + 100)) "$data/store.db" ;;
    garbage) head -c 20000 /dev/urandom >"$data/store.db" ;;
    esac
    cp "$data/store.db" "$work/store.before"
    run "$work/$kind.log" --data-dir "$data" || { cat "$work/$kind.log"; fail "start on a $kind store"; }
    if [ $kind = empty ]; then
        expect_in "$work/$kind.log" "is an empty file: nothing was saved in it"
        continue
    fi
    expect_in "$work/$kind.log" "is damaged"
    expect_in "$work/$kind.log" "To the player: Your saved progress could not be read"
    kept=$(ls "$data" | grep '^store.db.damaged-' | grep -v -e '-wal$' -e '-shm$')
    [ "$(echo "$kept" | wc -l)" = 1 ] && [ -n "$kept" ] || fail "$kind: expected one kept file, found: $kept"
    cmp -s "$data/$kept" "$work/store.before" || fail "$kind: the kept file is not the damaged store as it was"
    # The next start finds a healthy fresh store and keeps nothing more aside.
    run "$work/$kind-again.log" --data-dir "$data" || fail "second start after a $kind store"
    expect_not_in "$work/$kind-again.log" "damaged"
done
echo "save faults: all handled"
