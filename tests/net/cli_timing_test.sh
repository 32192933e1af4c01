#!/usr/bin/env bash
# Searches and writes against printers that answer late or not at all; run through in-netns
# with the simulator's delay or loss given by the test's registration.
#   cli_timing_test.sh VORNEL_CLI CASE
set -uo pipefail
cli=$1 case=$2
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=12345678
source "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export VORNEL_JOURNAL=$work/journal.sqlite
case $case in
  late-1600)  # answers 1.6 s late: a search given 3 s listens 3 s
    check late_answer_with_timeout 0 '00-1A-2B-3C-4D-01' -- "$cli" search --timeout 3
    ;;
  late-300)  # answers 0.3 s late: many passes do not end the search before a second of quiet
    check late_answer_many_passes 0 '00-1A-2B-3C-4D-01' -- "$cli" search --passes 100
    ;;
  unanswered)  # every answer lost: interrupted while the writes wait, nothing claimed
    printf 'mac,id\n00-1A-2B-3C-4D-01,31\n' >"$work/one.csv"
    "$cli" apply "$work/one.csv" --timeout 3 >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 4  # the search listens 3 s; then the writes wait for answers that never come
    kill -INT "$pid"
    wait "$pid"
    status=$?
    if [ "$status" -ne 130 ] || ! grep -q 'not answered (interrupted before an answer came; [0-9]* requests sent, so it may have taken effect)' "$work/err" ||
       ! "$cli" history | grep -q 'id 1 -> 31  unknown'; then
      echo "FAIL interrupted_writes: status $status"; sed 's/^/    /' "$work/err"; failures=$((failures + 1))
    else passes=$((passes + 1)); fi
    # The same printer asked again and again: resent while unanswered, then honestly unknown.
    before=$(writes_logged)
    check set_unanswered 1 'no answer to ' -- "$cli" set 10.77.0.101 --id 41 --timeout 1.5 --no-verify
    sent=$(($(writes_logged) - before))
    [ "$sent" -ge 3 ] || { echo "FAIL set_unanswered_resent: $sent writes"; failures=$((failures + 1)); }
    ;;
  link-down)  # the link goes down between the search and the write: the failed send is said
    "$cli" set 10.77.0.101 --id 51 --timeout 2 >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 1  # within the search, which listens 2 s
    ip link set vt0 down
    wait "$pid"
    status=$?
    if [ "$status" -ne 1 ] || ! grep -q 'could not be sent to 10.77.0.101' "$work/err"; then
      echo "FAIL link_down: status $status"; sed 's/^/    /' "$work/err"; failures=$((failures + 1))
    else passes=$((passes + 1)); fi
    ;;
  search-link-down)  # the link goes down during a search: said, in JSON too, and exit 1
    "$cli" search --timeout 2 --json >"$work/out" 2>"$work/err" &
    pid=$!
    sleep 1  # within the search, which listens 2 s
    ip link set vt0 down
    wait "$pid"
    status=$?
    if [ "$status" -ne 1 ] || ! grep -q 'the network went away during the search: vt0 (10.77.0.1) is down' "$work/err" ||
       ! grep -q '^{"status":"failed","message":"the network went away during the search: vt0' "$work/out" ||
       ! grep -q '"mac":"00-1A-2B-3C-4D-01"' "$work/out"; then
      echo "FAIL search_link_down: status $status"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
    else passes=$((passes + 1)); fi
    ;;
esac
echo "cli timing $case: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
