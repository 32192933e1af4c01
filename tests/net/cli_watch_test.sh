#!/usr/bin/env bash
# vornel-cli watch against the printers of printers.txt: what each search finds new, kept in
# the journal so that the next watch goes on from there; a change and a conflict between two
# searches; the words without --json; SIGTERM between searches; then what the journal kept read
# back without a search: the list and its age (printers), and the events (history --events), the
# same as the watch printed them; and a running watch following a printer that vanishes, comes
# back and a new one, as the simulator's printers file is changed under it (SIGHUP). Run through
# in-netns, the simulator given PRINTERS, a copy of ORIGINAL.
#   cli_watch_test.sh VORNEL_CLI PRINTERS ORIGINAL
set -uo pipefail
cli=$1 printers=$2
# A run that failed half-way may have left the copy changed.
cp "$3" "$printers" && kill -HUP "$VORNEL_SIM_PID"
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=12345678
source "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
# The follower and a running watch end with the test, however it ends.
trap 'kill ${follower:-} ${pid:-} 2>/dev/null; rm -rf "$work"' EXIT
export VORNEL_JOURNAL=$work/journal.sqlite
# Every line the watches of that journal print, to hold history --events against.
watched=$work/watched.jsonl
watch_once() { "$cli" watch --once --json --timeout 1 "$@" | tee -a "$watched"; }
# check_lines NAME WANT COMMAND...: the command's standard output is exactly WANT.
check_lines() {
  local name=$1 want=$2 got
  shift 2
  got=$("$@" 2>/dev/null)
  if [ "$got" = "$want" ]; then passes=$((passes + 1)); else
    echo "FAIL $name:"; diff <(echo "$want") <(echo "$got"); failures=$((failures + 1)); fi
}

# check_json NAME PYTHON_TEST COMMAND...: the command's output read as JSON (`j`) passes the test.
check_json() {
  local name=$1 test=$2 got
  shift 2
  got=$("$@" 2>&1)
  if python3 -c "import json, sys; j = json.loads(sys.argv[1]); sys.exit(0 if ($test) else 1)" "$got" 2>/dev/null; then
    passes=$((passes + 1)); else echo "FAIL $name: $test, output:"; echo "$got" | sed 's/^/    /'; failures=$((failures + 1)); fi
}

# A follower started before the journal is made: it waits for it, then writes each event as the
# watches keep it.
followed=$work/followed.jsonl
"$cli" history --events --follow --json >"$followed" 2>"$work/follow.err" &
follower=$!
check first_search_five_appeared 0 '"event":"appeared","mac":"00-1A-2B-3C-4D-08"' -- watch_once
check_lines five_lines 5 env VORNEL_JOURNAL="$work/count.sqlite" \
  sh -c "$(printf '%q ' "$cli") watch --once --json --timeout 1 | wc -l"
check_lines nothing_new '' watch_once
# A change and a conflict between two searches: printer 1 takes ID 41, then printer 2 too.
check set_id 0 'wrote to 10.77.0.100' -- "$cli" set 10.77.0.100 --id 41 --timeout 1
check_lines one_change '{"event":"changed","mac":"00-1A-2B-3C-4D-01","before":{"id":1,"ip":"10.77.0.100","mask":"255.255.255.0","gateway":"10.77.0.254","mac":"00-1A-2B-3C-4D-01","dhcp":false},"after":{"id":41,"ip":"10.77.0.100","mask":"255.255.255.0","gateway":"10.77.0.254","mac":"00-1A-2B-3C-4D-01","dhcp":false}}' \
  sh -c "$(printf '%q ' "$cli") watch --once --json --timeout 1 | tee -a $watched | sed -E 's/\"time\":\"[^\"]*\",//'"
check set_same_id 0 'wrote to 10.77.0.101' -- "$cli" set 10.77.0.101 --id 41 --timeout 1
metrics=$work/metrics/vornel.prom
mkdir -p "$work/metrics"
check_lines conflict_began "$(printf '%s\n' \
  '{"event":"changed","mac":"00-1A-2B-3C-4D-02","before":{"id":2,"ip":"10.77.0.101","mask":"255.255.255.0","gateway":"10.77.0.254","mac":"00-1A-2B-3C-4D-02","dhcp":true},"after":{"id":41,"ip":"10.77.0.101","mask":"255.255.255.0","gateway":"10.77.0.254","mac":"00-1A-2B-3C-4D-02","dhcp":true}}' \
  '{"event":"conflict began","field":"id","value":"41","printers":["00-1A-2B-3C-4D-01","00-1A-2B-3C-4D-02"]}')" \
  sh -c "$(printf '%q ' "$cli") watch --once --json --timeout 1 --metrics $metrics | tee -a $watched | sed -E 's/\"time\":\"[^\"]*\",//'"
# The metrics of that search, as node exporter's textfile collector would read them.
check metrics_valid 0 '' -- sh -c "promtool check metrics <'$metrics'"
check metrics_values 0 $'vornel_printers 5\n' -- cat "$metrics"
check metrics_conflict 0 'vornel_conflicts{field="id"} 1' -- cat "$metrics"
check metrics_changes 0 'vornel_changes{outcome="verified"} 2' -- cat "$metrics"
check metrics_printer 0 'vornel_printer_info{mac="00-1A-2B-3C-4D-02",id="41",ip="10.77.0.101"} 1' -- cat "$metrics"
# Node exporter reads it as a user of its own, whatever umask the watch ran under.
mkdir "$work/umask-metrics"
check_lines metrics_readable 644 sh -c "umask 077 && VORNEL_JOURNAL=off $(printf '%q ' "$cli") watch --once --timeout 1 \
  --metrics $work/umask-metrics/vornel.prom >/dev/null && stat -c %a $work/umask-metrics/vornel.prom"
check metrics_unwritable 1 'cannot write the metrics to /proc/vornel.prom' -- \
  "$cli" watch --once --timeout 1 --metrics /proc/vornel.prom
[ -z "$(ls -A "$work/metrics" | grep -v '^vornel.prom$')" ] && passes=$((passes + 1)) ||
  { echo "FAIL metrics_no_leftovers: $(ls -A "$work/metrics")"; failures=$((failures + 1)); }
# The list as the journal keeps it, read without a search: printer 1 and 2 on ID 41 with the
# conflict marked, the others answering, and the list searched just now.
check_silent printers_table 0 '41 10.77.0.100 00-1A-2B-3C-4D-01 255.255.255.0 10.77.0.254 off ' -- \
  sh -c "$(printf '%q ' "$cli") printers | tr -s ' '"
check_lines printers_marks "$(printf '%s\n' answering answering answering 'answering id' 'answering id')" \
  sh -c "$(printf '%q ' "$cli") printers | tail -n +3 | sed -E 's/.*Z +//; s/ +/ /g; s/ $//' | sort"
check printers_searched 0 'searched ' -- sh -c "$(printf '%q ' "$cli") printers | head -n 1"
check_json printers_json 'set(j) == {"searched", "age_seconds", "printers", "conflicts"} and 0 <= j["age_seconds"] < 60
  and j["conflicts"] == [{"field": "id", "value": "41"}] and len(j["printers"]) == 5
  and list(j["printers"][0]) == ["id", "ip", "mask", "gateway", "mac", "dhcp", "first_seen", "last_seen", "missed", "gone"]
  and all(p["missed"] == 0 and p["gone"] is False and p["first_seen"] <= p["last_seen"] == j["searched"] for p in j["printers"])
  and sorted(p["id"] for p in j["printers"]) == [3, 7, 8, 41, 41]' "$cli" printers --json
check_lines printers_csv_header 'id,ip,mac,mask,gateway,dhcp,first_seen,last_seen,state,conflicts' \
  sh -c "$(printf '%q ' "$cli") printers --format csv | head -n 1"
# Three minutes later, as a watch that stopped would leave it.
python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("UPDATE watch_search SET time = strftime(\x27%Y-%m-%dT%H:%M:%SZ\x27, \x27now\x27, \x27-200 seconds\x27)")
db.commit()' "$VORNEL_JOURNAL"
check printers_age 0 'searched 3 min ago (' -- "$cli" printers
check_json printers_age_json '200 <= j["age_seconds"] < 260' "$cli" printers --json
check set_id_back 0 'wrote to 10.77.0.101' -- "$cli" set 10.77.0.101 --id 2 --timeout 1
check conflict_ended 0 '"event":"conflict ended","field":"id","value":"41"' -- watch_once
# In words, for a person or a log.
check words 0 'appeared id 3, ip 10.77.0.102, mac 00-1A-2B-3C-4D-03' -- \
  env VORNEL_JOURNAL="$work/words.sqlite" "$cli" watch --once --timeout 1

# The events the journal kept, oldest first: in JSON the very objects the watches printed, in one
# array; in words the watch's own lines; for one printer, its own and its conflicts'.
check_lines events_json "[$(paste -sd, "$watched")]" "$cli" history --events --json
sleep 1
kill -TERM "$follower"
wait "$follower" 2>/dev/null
check_lines events_followed "$(cat "$watched")" cat "$followed"
check_silent follow_csv 2 '--follow writes a line an event: give --format json or table' -- \
  "$cli" history --events --follow --format csv
check_silent follow_needs_events 2 '--follow requires --events' -- "$cli" history --follow
check_lines events_count 10 sh -c "$(printf '%q ' "$cli") history --events | wc -l"
check events_words 0 'changed 00-1A-2B-3C-4D-01 id 1 -> 41' -- "$cli" history --events
check_json events_of_printer_2 '[e["event"] for e in j] == ["appeared", "changed", "conflict began", "changed", "conflict ended"]' \
  "$cli" history --events 00-1A-2B-3C-4D-02 --json
check_json events_of_id_41 '[e["event"] for e in j] == ["changed", "changed", "conflict began", "changed", "conflict ended"]' \
  "$cli" history --events id:41 --json
check_lines events_since_future '[]' "$cli" history --events --since 2999-01-01 --json
check_lines events_csv 'time,event,mac,detail
conflict ended,,id 41' sh -c "$(printf '%q ' "$cli") history --events --format csv | sed -n '1p;\$p' | sed 's/^[^,]*Z,//'"
words_journal=$work/words-again.sqlite
words=$(VORNEL_JOURNAL=$words_journal "$cli" watch --once --timeout 1 2>/dev/null)
check_lines events_as_the_watch_said "$words" env VORNEL_JOURNAL="$words_journal" "$cli" history --events
# A journal with nothing yet: an empty list, never searched, exit 0, and no file made for it.
check_lines printers_empty '{"searched":null,"age_seconds":null,"printers":[],"conflicts":[]}' \
  env VORNEL_JOURNAL="$work/none/journal.sqlite" "$cli" printers --json
check_lines printers_empty_table 'no watch has searched yet (vornel-cli watch)
id  ip  mac  mask  gateway  dhcp  first_seen  last_seen  state  conflicts' \
  env VORNEL_JOURNAL="$work/none/journal.sqlite" "$cli" printers
check_lines events_empty '[]' env VORNEL_JOURNAL="$work/none/journal.sqlite" "$cli" history --events --json
[ ! -e "$work/none" ] && passes=$((passes + 1)) || { echo "FAIL empty_untouched: $(ls -R "$work/none")"; failures=$((failures + 1)); }
# A file that is no journal is described and left as it was.
echo 'not a journal' >"$work/other.sqlite"
check printers_not_a_journal 1 'not a Vornel journal' -- env VORNEL_JOURNAL="$work/other.sqlite" "$cli" printers
check events_not_a_journal 1 '"status":"failed"' -- env VORNEL_JOURNAL="$work/other.sqlite" "$cli" history --events --json
check_lines not_a_journal_untouched 'not a journal' cat "$work/other.sqlite"

# SIGTERM while it waits between searches: it ends as the signal says, and what it kept reads back.
VORNEL_JOURNAL=$work/term.sqlite "$cli" watch --json --timeout 1 --interval 30 >"$work/term.out" 2>&1 &
pid=$!
for _ in $(seq 100); do grep -q appeared "$work/term.out" && break; sleep 0.1; done
sleep 0.3
kill -TERM "$pid"
wait "$pid"
status=$?
if [ "$status" -eq 143 ] && [ "$(grep -c appeared "$work/term.out")" -eq 5 ]; then passes=$((passes + 1)); else
  echo "FAIL sigterm: status $status, output:"; sed 's/^/    /' "$work/term.out"; failures=$((failures + 1)); fi
check_lines after_sigterm '' env VORNEL_JOURNAL="$work/term.sqlite" "$cli" watch --once --json --timeout 1

# A running watch: printer 3 vanishes and comes back, then printer 9 appears. The printers start
# again as the file has them (printer 1 kept ID 41 above).
kill -HUP "$VORNEL_SIM_PID"
presence=$work/presence.out
VORNEL_JOURNAL=$work/presence.sqlite "$cli" watch --json --timeout 1 --interval 1 --gone-after 2 >"$presence" 2>&1 &
pid=$!
# wait_for TEXT: until the watch has printed it (at most 20 s).
wait_for() { for _ in $(seq 200); do grep -q "$1" "$presence" && return 0; sleep 0.1; done; return 1; }
wait_for '"appeared","mac":"00-1A-2B-3C-4D-08"'
grep -v ' 00-1A-2B-3C-4D-03 ' "$3" >"$printers" && kill -HUP "$VORNEL_SIM_PID"
wait_for '"gone","mac":"00-1A-2B-3C-4D-03"'
cp "$3" "$printers" && kill -HUP "$VORNEL_SIM_PID"
wait_for '"back","mac":"00-1A-2B-3C-4D-03"'
{ cat "$3"; echo "9 10.77.0.105 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-09 0 12345678"; } >"$printers"
kill -HUP "$VORNEL_SIM_PID"
wait_for '"appeared","mac":"00-1A-2B-3C-4D-09"'
kill -TERM "$pid"
wait "$pid"
cp "$3" "$printers" && kill -HUP "$VORNEL_SIM_PID"
check_lines presence_in_order "$(printf '%s\n' appeared:00-1A-2B-3C-4D-01 appeared:00-1A-2B-3C-4D-02 \
  appeared:00-1A-2B-3C-4D-03 appeared:00-1A-2B-3C-4D-07 appeared:00-1A-2B-3C-4D-08 gone:00-1A-2B-3C-4D-03 \
  back:00-1A-2B-3C-4D-03 appeared:00-1A-2B-3C-4D-09)" \
  sed -E 's/.*"event":"([a-z ]+)","mac":"([0-9A-F-]+)".*/\1:\2/' "$presence"
# The journal holds the same, in the same order.
check_lines presence_kept "$(sed -E 's/.*"event":"([a-z ]+)","mac":"([0-9A-F-]+)".*/\1:\2/' "$presence")" \
  sh -c "VORNEL_JOURNAL=$work/presence.sqlite $(printf '%q ' "$cli") history --events --json |
    python3 -c 'import json, sys; print(\"\\n\".join(e[\"event\"] + \":\" + e[\"mac\"] for e in json.load(sys.stdin)))'"
# A watch started again (--once, as from a timer) keeps each printer's first time seen.
export VORNEL_JOURNAL=$work/presence.sqlite
first_seen() { "$cli" printers --json | python3 -c 'import json, sys
print(" ".join(p["mac"] + "@" + p["first_seen"] for p in json.load(sys.stdin)["printers"]))'; }
before=$(first_seen)
sleep 1.1
"$cli" watch --once --json --timeout 1 >/dev/null 2>&1
check_lines first_seen_kept "$before" first_seen
check_json last_seen_moved 'all(p["last_seen"] > p["first_seen"] for p in j["printers"] if p["mac"] == "00-1A-2B-3C-4D-01")' \
  "$cli" printers --json
unset VORNEL_JOURNAL

echo "watch: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
