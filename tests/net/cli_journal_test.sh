#!/usr/bin/env bash
# vornel-cli's journal against the printers of printers.txt: every change recorded before it
# is sent and settled after, history, undo with its checks, no password kept, and journal
# files that are wrong refused untouched. Run through in-netns.
#   cli_journal_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=12345678
source "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORNEL_JOURNAL=$work/state/journal.sqlite

check_writes 1 set_recorded 0 '"journal_entry":1' -- "$cli" set 10.77.0.100 --ip 10.77.0.110 --json --timeout 1
[ "$(stat -c %a "$VORNEL_JOURNAL")" = 600 ] && passes=$((passes + 1)) || { echo "FAIL journal_mode: $(stat -c %a "$VORNEL_JOURNAL")"; failures=$((failures + 1)); }
check history_text 0 'ip 10.77.0.100 -> 10.77.0.110  verified' -- "$cli" history
check history_of_printer_json 0 '"entry":1,' -- "$cli" history 00-1A-2B-3C-4D-01 --json
check history_other_printer 0 '"entries":[]' -- "$cli" history 10.77.0.101 --json
check history_since_future 0 '"entries":[]' -- "$cli" history --since 2999-01-01 --json

# Undo: a dry run sends nothing; then the earlier values go back; a second undo of the same
# entry finds the printer changed since and sends nothing. --last passes over a newer entry
# whose outcome is unknown (here a copy of entry 1 as another program leaves it while it waits
# for the answer) and says which one it took.
python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executescript("CREATE TEMP TABLE waiting AS SELECT * FROM entry WHERE number = 1;"
                 "UPDATE waiting SET number = NULL, outcome = \x27unknown\x27;"
                 "INSERT INTO entry SELECT * FROM waiting;")' "$VORNEL_JOURNAL"
check history_waiting 0 '"entry":2,' -- "$cli" history --json
check_writes 0 undo_dry_run 0 'undoing entry 1, the newest settled one' -- "$cli" undo --last --dry-run --timeout 1
check_writes 0 undo_dry_run_json 0 '"undoes":1' -- "$cli" undo --last --dry-run --json --timeout 1
check_writes 1 undo 0 '"status":"changed"' -- "$cli" undo 1 --json --timeout 1
check history_undo 0 'undoes 1' -- "$cli" history
check_writes 0 undo_changed_since 1 'the printer changed since' -- "$cli" undo 1 --timeout 1
# In JSON the refusal's kind and detail besides the words, for a program to act on.
check_writes 0 undo_changed_since_json 1 '"refusal":"changed since","detail":"ip 10.77.0.110 -> 10.77.0.100"' -- "$cli" undo 1 --json --timeout 1

# A password change is recorded as one, without its values, and cannot be undone.
check passwd_recorded 0 'password changed' -- env VORNEL_NEW_PASSWORD=Qz7rTm4w "$cli" passwd 10.77.0.101 --timeout 1
check history_password 0 'password' -- "$cli" history 10.77.0.101
check_writes 0 undo_password 1 'a password change cannot be undone' -- "$cli" undo --last --timeout 1
check_writes 0 undo_password_json 1 '"refusal":"password change","detail":""' -- "$cli" undo --last --json --timeout 1
env VORNEL_PASSWORD=Qz7rTm4w VORNEL_NEW_PASSWORD=12345678 "$cli" passwd 10.77.0.101 --timeout 1 >/dev/null 2>&1
if cat "$VORNEL_JOURNAL"* | grep -aq -e Qz7rTm4w -e 12345678; then
  echo "FAIL a password is in the journal"; failures=$((failures + 1))
else passes=$((passes + 1)); fi

# Journal files that are wrong: nothing sent, the file left as it was, history says why.
head -c 4096 /dev/urandom >"$work/corrupt.sqlite"
cp "$work/corrupt.sqlite" "$work/corrupt.before"
check_silent corrupt_journal 1 'cannot use the journal' -- env VORNEL_JOURNAL="$work/corrupt.sqlite" "$cli" set 10.77.0.100 --id 9 --timeout 1
check corrupt_history 1 'cannot read the journal' -- env VORNEL_JOURNAL="$work/corrupt.sqlite" "$cli" history
cmp -s "$work/corrupt.sqlite" "$work/corrupt.before" && passes=$((passes + 1)) || { echo "FAIL the corrupt journal was changed"; failures=$((failures + 1)); }
check_writes 1 journal_off 0 '"journal_entry":null' -- env VORNEL_JOURNAL=off "$cli" set 10.77.0.100 --id 9 --json --timeout 1
check history_off 1 'the journal is off' -- env VORNEL_JOURNAL=off "$cli" history

# A journal on a read-only mount, where SQLite can make no -shm file beside it: history reads
# it; a change is refused before anything is sent.
if unshare -m true 2>/dev/null; then
  read_only_mount() {  # read_only_mount COMMAND...: the journal's folder mounted read-only
    unshare -m bash -c 'mount --bind "$1" "$1" && mount -o remount,bind,ro "$1" && shift && exec "$@"' _ "$(dirname "$VORNEL_JOURNAL")" "$@"
  }
  check history_read_only_mount 0 '"entry":1,' -- read_only_mount "$cli" history --json
  check_silent change_read_only_mount 1 'read-only: changes cannot be recorded' -- read_only_mount "$cli" set 10.77.0.100 --id 9 --timeout 1
else
  echo "SKIPPED history_read_only_mount: no mount namespace can be made here (unshare -m failed)"
fi

echo "cli journal: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
