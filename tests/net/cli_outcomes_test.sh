#!/usr/bin/env bash
# vornel-cli says what became of everything it was asked, against the printers of
# printers.txt: output that cannot be written, values no option takes, plans as spreadsheets
# and hostile files write them, passwords and plans that would share standard input, and a
# signal after requests went out. Run through in-netns.
#   cli_outcomes_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=12345678
source "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Output that does not reach its reader is a failure, not a silent success.
check stdout_closed 1 'standard output is closed' -- bash -c "'$cli' search --timeout 0.3 >&-"
check stdout_full 1 'cannot write the output: No space left on device' -- bash -c "'$cli' search --timeout 0.3 >/dev/full"

# Values no option takes, and help that shows what users type.
check_silent timeout_nan 2 '--timeout' -- "$cli" search --timeout nan
check_silent timeout_infinite 2 '--timeout' -- "$cli" search --timeout inf
check_silent interface_empty 2 '--interface' -- "$cli" search --interface ''
check help_formats 0 '{table,json,csv,tsv}' -- "$cli" search --help
check help_switch 0 '{on,off}' -- "$cli" set --help
if "$cli" set --help | grep -q -- '->'; then echo "FAIL help_internal_numbers"; failures=$((failures + 1)); fi

# Plans: a byte order mark and comments as spreadsheets and people write them; input that is
# no plan refused fast, without echoing it.
printf '\xEF\xBB\xBFmac,id\n# the front desk\n00-1A-2B-3C-4D-01,11\n' >"$work/bom.csv"
check_writes 0 plan_with_bom_and_comment 0 '00-1A-2B-3C-4D-01  would change  id 1 -> 11' -- "$cli" apply "$work/bom.csv" --dry-run --timeout 0.3
check_silent plan_dev_zero 2 'not a text file' -- timeout 10 "$cli" apply /dev/zero --timeout 0.3
head -c 50000000 /dev/zero | tr '\0' 'x' >"$work/long.csv"
out=$("$cli" apply "$work/long.csv" 2>&1)
if [ $? -ne 2 ] || [ "${#out}" -gt 400 ] || [[ "$out" != *'longer than 4096 bytes'* ]]; then
  echo "FAIL plan_long_line: ${#out} characters: ${out:0:200}"; failures=$((failures + 1))
else passes=$((passes + 1)); fi
check_silent password_and_plan_on_stdin 2 'cannot both come from standard input' -- \
  bash -c "printf 'mac,id\n00-1A-2B-3C-4D-01,11\n' | env -u VORNEL_PASSWORD '$cli' apply -"
check_writes 0 plan_on_stdin 0 'would change' -- bash -c "printf 'mac,id\n00-1A-2B-3C-4D-01,11\n' | '$cli' apply - --dry-run --timeout 0.3"
check_silent plan_error_json 2 '"status":"invalid","message":"IP地址不合法!","field":"ip","value":"10.77.0.256"' -- \
  bash -c "printf 'mac,ip\n00-1A-2B-3C-4D-01,10.77.0.256\n' | '$cli' apply - --json"

# A signal once the requests went out: what was sent and what is known, on standard error,
# then the signal's own status. Given 3 s, each search listens 3 s: the signal comes in the second.
printf 'mac,id\n00-1A-2B-3C-4D-01,21\n00-1A-2B-3C-4D-02,22\n' >"$work/two.csv"
"$cli" apply "$work/two.csv" --timeout 3 >"$work/out" 2>"$work/err" &
pid=$!
sleep 4.5
kill -TERM "$pid"
wait "$pid"
status=$?
if [ "$status" -ne 143 ] || ! grep -q 'interrupted by SIGTERM; nothing more was sent' "$work/err" ||
   [ "$(grep -c 'dhcp o[nf]*: changed' "$work/err")" -ne 2 ]; then
  echo "FAIL interrupted_verification: status $status"; sed 's/^/    /' "$work/err"; failures=$((failures + 1))
else passes=$((passes + 1)); fi

# The same with --json --progress: each row's line as its write settled, then the answer,
# interrupted, with every row as it ended.
printf 'mac,id\n00-1A-2B-3C-4D-01,41\n00-1A-2B-3C-4D-02,42\n' >"$work/two_more.csv"
"$cli" apply "$work/two_more.csv" --timeout 3 --json --progress >"$work/out" 2>"$work/err" &
pid=$!
sleep 4.5
kill -TERM "$pid"
wait "$pid"
status=$?
if [ "$status" -ne 143 ] || [ "$(grep -c '^{"settled":{"mac":"00-1A-2B-3C-4D-0[12]","line":[23],"status":"changed"' "$work/out")" -ne 2 ] ||
   [ "$(wc -l <"$work/out")" -ne 3 ] ||
   ! tail -n 1 "$work/out" | grep -q '^{"status":"interrupted","signal":"SIGTERM","printers":\[{"mac":"00-1A-2B-3C-4D-01",.*"summary":{"changed":2}'; then
  echo "FAIL interrupted_progress_json: status $status"; sed 's/^/    /' "$work/out" "$work/err"; failures=$((failures + 1))
else passes=$((passes + 1)); fi

# Ctrl+C while the printers still answer the first search: nothing is sent, every row is
# "not sent", nothing is journalled, and the status is the signal's.
VORNEL_JOURNAL=$work/interrupted.sqlite "$cli" apply "$work/two.csv" --timeout 3 >"$work/out" 2>"$work/err" &
pid=$!
sleep 1
kill -INT "$pid"
wait "$pid"
status=$?
entries=$(VORNEL_JOURNAL=$work/interrupted.sqlite "$cli" history --format csv 2>/dev/null | tail -n +2 | wc -l)
if [ "$status" -ne 130 ] || ! grep -q '^2 not sent$' "$work/err" || [ "$entries" -ne 0 ]; then
  echo "FAIL interrupted_search: status $status"; sed 's/^/    /' "$work/err"; failures=$((failures + 1))
else passes=$((passes + 1)); fi

# A reader that went away before the output came: the change is made all the same, so what was
# done is said on standard error, in every format, and the exit is 1, never a silent SIGPIPE.
export VORNEL_JOURNAL=$work/journal.sqlite
id=30
for format in table json csv tsv; do
  id=$((id + 1))
  check_writes 1 "reader_gone_$format" 1 'cannot write the output: Broken pipe; the change was sent to 1 printer: 1 changed' -- \
    bash -o pipefail -c "'$cli' set 00-1A-2B-3C-4D-01 --id $id --format $format --timeout 0.3 | head -c0"
done
check_writes 0 reader_gone_dry_run 1 'Broken pipe; nothing was sent: 1 would change' -- \
  bash -o pipefail -c "'$cli' set 00-1A-2B-3C-4D-01 --id 1 --json --dry-run --timeout 0.3 | head -c0"
check reader_gone_search 1 'Broken pipe; the search found 5 printers; nothing was changed' -- \
  bash -o pipefail -c "'$cli' search --json --timeout 0.3 | head -c0"

echo "cli outcomes: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
