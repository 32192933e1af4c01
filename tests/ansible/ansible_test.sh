#!/usr/bin/env bash
# The Ansible collection against four sites, each a pair of private network namespaces made
# here (the site's host, and its printers played by the simulator) joined by a veth link:
# every datagram stays inside its site. Ansible runs each site's modules with a Python that
# it starts inside that site's host namespace. Sites 1 to 3 are the example playbooks'
# printer_sites; site 4, where two printers answer with one MAC address, is for the outcomes
# and for a journal that is not a database. Each site keeps its own journal of changes; site 1
# also has a watch, whose journal vornel_watch reads.
# The collection is installed from its release archive, and the example playbooks run from
# what it installed.
#   ansible_test.sh VORNEL_CLI VORNEL_PRINTER_SIM COLLECTION_ARCHIVE
set -uo pipefail
cli=$1 sim=$2 archive=$3
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -ne 0 ] || ! ip netns list >/dev/null 2>&1 || ! command -v ansible-playbook >/dev/null ||
  ! command -v faketime >/dev/null; then
  echo "SKIPPED: needs root (named network namespaces), ansible-playbook and faketime"
  exit 77
fi
source "$here/collection.sh"
skip_without_archive "$archive"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
tag=vans$$
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  for n in 1 2 3 4; do
    ip netns del "$tag-$n-pc" 2>/dev/null
    ip netns del "$tag-$n-sim" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0 passes=0
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# The sites.
for n in 1 2 3 4; do
  pc=$tag-$n-pc simns=$tag-$n-sim
  ip netns add "$pc" && ip netns add "$simns" || { echo "SKIPPED: cannot make network namespaces"; exit 77; }
  ip link add "${tag}a$n" netns "$pc" type veth peer name "${tag}b$n" netns "$simns"
  ip -n "$pc" link set lo up
  ip -n "$pc" addr add 10.77.0.1/24 dev "${tag}a$n"
  ip -n "$pc" link set "${tag}a$n" up
  ip -n "$simns" link set lo up
  ip -n "$simns" addr add 10.77.0.2/24 dev "${tag}b$n"
  ip -n "$simns" link set "${tag}b$n" up
  ip -n "$simns" route add local 10.77.0.96/27 dev lo
  ip netns exec "$simns" "$sim" --printers "$here/site$n-printers.txt" --log "$work/site$n.log" \
    --ready-file "$work/site$n.ready" &
  sims+=($!)
  printf '#!/bin/sh\nexec ip netns exec %s /usr/bin/python3 "$@"\n' "$pc" >"$work/python$n"
  chmod +x "$work/python$n"
done
for n in 1 2 3 4; do
  for _ in $(seq 250); do [ -f "$work/site$n.ready" ] && break; sleep 0.02; done
done

# The collection, where Ansible looks for it; an inventory of the four sites.
export ANSIBLE_COLLECTIONS_PATH=$work/collections ANSIBLE_LOG_PATH=$work/ansible.log ANSIBLE_NOCOLOR=1
export ANSIBLE_LOCAL_TEMP=$work/tmp ANSIBLE_REMOTE_TEMP=$work/tmp ANSIBLE_HOST_KEY_CHECKING=0
install_collection "$archive" "$work/collections"
examples=$work/collections/ansible_collections/vornel/printers/examples
export PRINTER_PASSWORD=12345678
# What runs without a journal option keeps its journal here, not in the home folder.
export VORNEL_JOURNAL=$work/journal.sqlite
cat >"$work/inventory.yml" <<INVENTORY
all:
  vars:
    ansible_connection: local
    vornel_cli: $cli
    vornel_passes: 3
    vornel_timeout: 1
    printer_password: "{{ lookup('env', 'PRINTER_PASSWORD') }}"
printer_sites:
  hosts:
    site1:
      ansible_python_interpreter: $work/python1
      vornel_journal: $work/site1-journal.sqlite
      # The second printer already matches: the diff leaves it out.
      printer_plan: [{mac: "02-00-00-01-00-01", id: 111, ip: 10.77.0.111}, {mac: "02-00-00-01-00-03", dhcp: true}]
    site2:
      ansible_python_interpreter: $work/python2
      vornel_journal: $work/site2-journal.sqlite
      printer_plan: [{mac: "02-00-00-02-00-04", dhcp: true}]
    site3:
      ansible_python_interpreter: $work/python3
      vornel_journal: $work/site3-journal.sqlite
      printer_plan: [{mac: "02-00-00-03-00-02", gateway: 10.77.0.1, dhcp: false}]
duplicate_mac_site:
  hosts:
    site4:
      ansible_python_interpreter: $work/python4
      vornel_journal: $work/site4-journal.sqlite
localhost:
  hosts:
    localhost:
      ansible_connection: local
      ansible_python_interpreter: /usr/bin/python3
INVENTORY
writes() { cat "$work"/site*.log 2>/dev/null | awk '$8 == "10"' | wc -l; }
searches() { awk '$8 == "03"' "$work/site$1.log" 2>/dev/null | wc -l; }  # searches SITE: search requests received
sent() { cat "$work/site$1.log" 2>/dev/null | wc -l; }                      # sent SITE: every request received
count_searches() { for n in 1 2 3; do searched[n]=$(searches "$n"); done; }
# each_site_searched MIN MAX WHAT: every site received MIN to MAX search requests since count_searches.
each_site_searched() {
  for n in 1 2 3; do
    local got=$(($(searches "$n") - searched[n]))
    [ "$got" -ge "$1" ] && [ "$got" -le "$2" ] && pass || fail "$3: site $n received $got search requests, want $1 to $2"
  done
}
searched=()
search_passes=3  # vornel_passes: the most search requests one search sends
playbook() {  # playbook NAME FILE [ARGS...]: runs it, keeps its output in $work/NAME.out
  local name=$1 file=$2
  shift 2
  ansible-playbook -i "$work/inventory.yml" "$examples/$file" "$@" >"$work/$name.out" 2>&1
}
recap() { grep -E '^site[0-9] +:' "$work/$1.out"; }

# Gathering: one inventory of every printer of every site.
if playbook gather gather.yml -e printer_inventory_dir="$work"; then pass; else fail "gather:"; tail -30 "$work/gather.out"; fi
for n in 1 2 3; do
  want=$(grep -vc '^#' "$here/site$n-printers.txt")
  got=$(grep -c "^site$n," "$work/printers.csv" 2>/dev/null)
  [ "$got" = "$want" ] && pass || fail "site $n: $got printers in printers.csv, want $want"
done
python3 - "$work/printers.json" <<'PY' && pass || fail "printers.json"
import json, sys
sites = json.load(open(sys.argv[1]))
assert [len(sites[s]["printers"]) for s in ("site1", "site2", "site3")] == [3, 4, 2], sites
assert [len(sites[s]["conflicts"]) for s in ("site1", "site2", "site3")] == [0, 1, 0], sites
assert sites["site2"]["conflicts"][0]["value"] == "10.77.0.102"
PY
grep -q 'site2: 1 conflicts' "$work/gather.out" && pass || fail "the conflict of site 2 is not said"
[ "$(writes)" -eq 0 ] && pass || fail "gathering wrote to a printer"

# Check mode: says what would change, with a diff of the changing printers; one search a
# site, and no write.
count_searches
if playbook check provision.yml --check --diff; then pass; else fail "check mode:"; tail -30 "$work/check.out"; fi
[ "$(recap check | grep -c 'changed=1')" -eq 3 ] && pass || fail "check mode recap: $(recap check)"
grep -q '"ip": "10.77.0.111"' "$work/check.out" && pass || fail "check mode shows no diff"
grep -q '02-00-00-01-00-03' "$work/check.out" && fail "the diff shows a printer that does not change" || pass
[ "$(writes)" -eq 0 ] && pass || fail "check mode sent $(writes) write requests"
each_site_searched 1 "$search_passes" "check mode"

# The watch of site 1, read back by vornel_watch below: its first search now, its second once
# the first provisioning run changed a printer there; and a watch's list of a day ago.
watch_site1() {  # watch_site1 JOURNAL [COMMAND...]: one search of vornel-cli watch on site 1 (through COMMAND), its JSON lines
  local journal=$1
  shift
  VORNEL_JOURNAL=$journal ip netns exec "$tag-1-pc" "$@" "$cli" watch --once --json --passes "$search_passes" --timeout 1
}
watch_site1 "$work/site1-watch.sqlite" >"$work/watch1.out" && pass || fail "the watch's first search: $(cat "$work/watch1.out")"
# faketime preloads its library, which the sanitizer build's runtime must otherwise come before.
watch_site1 "$work/site1-yesterday.sqlite" env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  faketime -f -1d >/dev/null && pass || fail "the watch's search of a day ago"

# Provisioning: one change a site, with one search and one verification however many
# printers the plan holds; then nothing to change, and one search. The first run shows each
# task's result (-v), for the journal entries.
count_searches
if playbook first provision.yml -v; then pass; else fail "provisioning:"; tail -30 "$work/first.out"; fi
[ "$(recap first | grep -c 'changed=1')" -eq 3 ] && pass || fail "first run recap: $(recap first)"
[ "$(writes)" -eq 3 ] && pass || fail "first run sent $(writes) write requests, want 3"
each_site_searched 2 $((2 * search_passes)) "first run"
watch_site1 "$work/site1-watch.sqlite" >"$work/watch2.out" && pass || fail "the watch's second search: $(cat "$work/watch2.out")"
count_searches
if playbook second provision.yml -vvvv; then pass; else fail "second run:"; tail -30 "$work/second.out"; fi
[ "$(recap second | grep -c 'changed=0')" -eq 3 ] && pass || fail "second run recap: $(recap second)"
[ "$(writes)" -eq 3 ] && pass || fail "the second run sent write requests"
each_site_searched 1 "$search_passes" "second run"

# The journals: each site's holds the one change of its first run, verified, under the entry
# number the run returned; neither check mode nor the second run added one.
if playbook history history.yml -e history_dir="$work"; then pass; else fail "history:"; tail -30 "$work/history.out"; fi
python3 - "$work/first.out" "$work/history.json" "$work/history.csv" <<'PY' && pass || fail "journals: the results above"
import csv, json, re, sys
first = {}
for line in open(sys.argv[1]):
    m = re.match(r"changed: \[(site\d)\] => (\{.*\})$", line)
    if m:
        first[m.group(1)] = json.loads(m.group(2))
history = json.load(open(sys.argv[2]))
wrong = []
for site in ("site1", "site2", "site3"):
    entries, run = history[site], first.get(site, {})
    changed = [p for p in run.get("printers", []) if p["status"] == "changed"]
    got = [(e["kind"], e["outcome"], e["printer"]["mac"]) for e in entries]
    if len(changed) != 1 or got != [("parameters", "verified", changed[0]["mac"])]:
        wrong.append("%s: entries %s for the changed printers %s" % (site, got, [p["mac"] for p in changed]))
        continue
    number = entries[0]["entry"]
    carried = [p["journal_entry"] for p in run["printers"]]
    want = [number if p["status"] == "changed" else None for p in run["printers"]]
    if run["journal_entries"] != [number] or carried != want:
        wrong.append("%s: the run returned %s, its printers %s; the journal's entry is %d"
                     % (site, run["journal_entries"], carried, number))
rows = list(csv.DictReader(open(sys.argv[3])))
if sorted(r["site"] for r in rows) != ["site1", "site2", "site3"]:
    wrong.append("history.csv: %s" % rows)
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
PY

# Refused values: the status invalid, a message that names the option and quotes the value,
# and nothing sent at all, not even a search.
before=$(sent 1)
RESULTS=$work/invalid.json ansible-playbook -i "$work/inventory.yml" "$here/invalid_values.yml" >"$work/invalid.out" 2>&1 &&
  pass || { fail "refused values:"; tail -30 "$work/invalid.out"; }
python3 - "$work/invalid.json" <<'PY' && pass || fail "refused values: the results above"
import json, sys
results = json.load(open(sys.argv[1]))
cases = {  # case: (what the message starts with, what it must hold)
    "printer_ip": ("ip: '10.0.0.256' ", "; allowed: "),
    "printer_id": ("id: '4294967296' ", "; allowed: "),
    "printer_type": ("argument 'id' ", "int"),
    "printers_mask": ("printers[1].mask: '255.0.255.0' ", "; allowed: "),
    "password_length": ("new_password: ", "; allowed: "),
}
wrong = []
for case, (start, holds) in cases.items():
    r = results[case]
    ok = (r.get("status") == "invalid" and r["msg"].startswith(start) and holds in r["msg"]
          and not any(word in r["msg"] for word in ("CSV", "csv", "line ", "Short7!")))
    if not ok:
        wrong.append("%s: %s" % (case, {k: r.get(k) for k in ("status", "msg")}))
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
PY
[ "$(sent 1)" -eq "$before" ] && pass || fail "refused values: site 1 received $(($(sent 1) - before)) requests"

# An absent printer and a MAC address two printers answer with: the same word in every
# module, and no write to either printer of the shared MAC address.
RESULTS=$work/outcomes.json ansible-playbook -i "$work/inventory.yml" "$here/outcomes.yml" >"$work/outcomes.out" 2>&1 &&
  pass || { fail "outcomes:"; tail -30 "$work/outcomes.out"; }
python3 - "$work/outcomes.json" <<'PY' && pass || fail "outcomes: the results above"
import json, sys
results = json.load(open(sys.argv[1]))
cases = {  # case: (status, the printers' statuses for the list module)
    "printer_absent": ("not found", None),
    "password_absent": ("not found", None),
    "printers_absent": ("failed", ["not found"]),
    "printer_ambiguous": ("ambiguous", None),
    "password_ambiguous": ("ambiguous", None),
    "printers_ambiguous": ("failed", ["ambiguous", "changed"]),
}
wrong = []
for case, (status, printers) in cases.items():
    r = results[case]
    got = (r.get("status"), [p["status"] for p in r.get("printers", [])] if printers else None)
    if got != (status, printers):
        wrong.append("%s: %s, want %s" % (case, got, (status, printers)))
r = results["printers_ambiguous"]
if not (r["changed"] and "02-00-00-04-00-01 ambiguous" in r["msg"] and "02-00-00-04-00-03" not in r["msg"]):
    wrong.append("printers_ambiguous: %s" % {k: r.get(k) for k in ("changed", "msg")})
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
PY
shared=$(awk '$8 == "10" && ($1 == "10.77.0.101" || $1 == "10.77.0.102")' "$work/site4.log" | wc -l)
own=$(awk '$8 == "10" && $1 == "10.77.0.103"' "$work/site4.log" | wc -l)
# The third's write may go again when its answer is slow (under the sanitizers, say): a resend, not a second change.
[ "$shared" -eq 0 ] && [ "$own" -ge 1 ] && pass ||
  fail "site 4: $shared writes to the printers of the shared MAC address (want 0), $own to the third (want 1 or more)"

# Passwords: one through the module; none in any output or log, at the highest verbosity.
cat >"$work/password.yml" <<'PLAY'
- hosts: site1
  gather_facts: false
  tasks:
    - vornel.printers.vornel_password:
        mac: 02-00-00-01-00-02
        password: "{{ printer_password }}"
        new_password: "{{ lookup('env', 'NEW_PRINTER_PASSWORD') }}"
        passes: 3
        timeout: 1
        executable: "{{ vornel_cli }}"
        journal: "{{ vornel_journal }}"
      register: changed_password
    - ansible.builtin.copy:
        {dest: "{{ playbook_dir }}/password.json", mode: "0644", content: "{{ changed_password | to_json }}"}
PLAY
if NEW_PRINTER_PASSWORD=Zq8vN3xw ansible-playbook -i "$work/inventory.yml" "$work/password.yml" -vvvv >"$work/password.out" 2>&1; then
  pass
else
  fail "vornel_password:"; tail -30 "$work/password.out"
fi
python3 -c 'import json, sys; r = json.load(open(sys.argv[1])); sys.exit(not (r["changed"] and r["status"] == "changed"))' \
  "$work/password.json" && pass || fail "vornel_password did not report a change"
# Nor in its result, nor in any journal: a journal records that a password changed, never the password.
if grep -l -e 12345678 -e Zq8vN3xw "$work"/*.out "$work/ansible.log" "$work/password.json" "$work"/*.sqlite*; then
  fail "a password appears in the output above"
else
  pass
fi

# The journal through the modules: site 1's history of one printer and since a time; on site
# 4, a journal that is not a database fails the run before any write and stays as it was, and
# one that is off is said so.
printf 'not a journal\n' >"$work/site4-journal.sqlite"
cp "$work/site4-journal.sqlite" "$work/site4-journal.before"
site4_writes=$(awk '$8 == "10"' "$work/site4.log" | wc -l)
RESULTS=$work/journal.json ansible-playbook -i "$work/inventory.yml" "$here/journal.yml" >"$work/journal.out" 2>&1 &&
  pass || { fail "journal:"; tail -30 "$work/journal.out"; }
python3 - "$work/journal.json" "$work/site4-journal.sqlite" "$work/password.json" <<'PY' && pass || fail "journal: the results above"
import json, sys
results = json.load(open(sys.argv[1]))
password = json.load(open(sys.argv[3]))
wrong = []
got = [(e["kind"], e["change"], e["entry"]) for e in results["password_history"]["entries"]]
if got != [("password", "password", n) for n in password["journal_entries"]] or len(got) != 1:
    wrong.append("password: history %s, the run returned %s" % (got, password["journal_entries"]))
got = [(e["kind"], e["outcome"], e["printer"]["mac"]) for e in results["printer_history"]["entries"]]
if got != [("parameters", "verified", "02-00-00-01-00-01")]:
    wrong.append("printer_history: %s" % got)
if results["later_history"]["entries"] != []:
    wrong.append("later_history: %s" % results["later_history"]["entries"])
cases = {  # case: what the message holds
    "broken_printers": "cannot use the journal %s" % sys.argv[2],
    "broken_history": "",
    "off_history": "the journal is off",
}
for case, holds in cases.items():
    r = results[case]
    if not (r.get("status") == "failed" and holds in r.get("msg", "")):
        wrong.append("%s: %s" % (case, {k: r.get(k) for k in ("status", "msg")}))
r = results["broken_printers"]
if (r.get("changed"), r.get("journal_entries")) != (False, []):
    wrong.append("broken_printers: %s" % {k: r.get(k) for k in ("changed", "journal_entries", "printers")})
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
PY
cmp -s "$work/site4-journal.sqlite" "$work/site4-journal.before" && pass || fail "the journal that is not a database changed"
[ "$(awk '$8 == "10"' "$work/site4.log" | wc -l)" -eq "$site4_writes" ] && pass ||
  fail "site 4 received write requests with a journal that is not a database"

# The watch through vornel_watch: the events are the lines the watch printed, the list is what
# a search finds now, since keeps the second search's change, check mode reads the same, and
# max_age fails a list of a day and a journal no watch wrote, saying why. The first run's
# two searches of a second each lie between the watch's two, so those fall in different seconds.
since=$(python3 -c 'import json, sys; print(json.loads(sys.stdin.readline())["time"])' <"$work/watch2.out")
ip netns exec "$tag-1-pc" "$cli" search --format json --passes "$search_passes" --timeout 1 >"$work/search1.json"
RESULTS=$work/watch.json WATCH_SINCE=$since ansible-playbook -i "$work/inventory.yml" "$here/watch.yml" \
  -e vornel_watch_journal="$work/site1-watch.sqlite" -e vornel_watch_journal_of_yesterday="$work/site1-yesterday.sqlite" \
  >"$work/watch.out" 2>&1 && pass || { fail "watch:"; tail -30 "$work/watch.out"; }
python3 - "$work/watch.json" "$work/watch1.out" "$work/watch2.out" "$work/search1.json" <<'PY' && pass || fail "watch: the results above"
import json, sys
results = json.load(open(sys.argv[1]))
printed = [json.loads(line) for name in sys.argv[2:4] for line in open(name)]
found = json.load(open(sys.argv[4]))["printers"]
wrong = []
w = results["watched"]
if (w["status"], w["changed"], w["conflicts"]) != ("done", False, []):
    wrong.append("watched: %s" % {k: w.get(k) for k in ("status", "changed", "conflicts", "msg")})
if w["events"] != printed:
    wrong.append("watched: the events %s, the watch printed %s" % (w["events"], printed))
if [(e["event"], e["mac"]) for e in printed[3:]] != [("changed", "02-00-00-01-00-01")] or len(printed) != 4:
    wrong.append("the watch printed %s, want 3 printers appearing, then one change" % printed)
settings = ("id", "ip", "mask", "gateway", "mac", "dhcp")
listed = sorted((dict((k, p[k]) for k in settings) for p in w["printers"]), key=lambda p: p["mac"])
if listed != sorted(found, key=lambda p: p["mac"]):
    wrong.append("watched: the printers %s, a search finds %s" % (listed, found))
if any((p["missed"], p["gone"], p["last_seen"]) != (0, False, w["searched"]) or p["first_seen"] > p["last_seen"]
       for p in w["printers"]) or not isinstance(w["age_seconds"], int):
    wrong.append("watched: %s" % {k: w.get(k) for k in ("printers", "searched", "age_seconds")})
if results["since_second"]["events"] != printed[3:]:
    wrong.append("since_second: %s" % results["since_second"]["events"])
c = results["in_check_mode"]
if (c["changed"], c["printers"], c["events"]) != (False, w["printers"], w["events"]):
    wrong.append("in_check_mode: %s" % {k: c.get(k) for k in ("changed", "printers", "events", "msg")})
if results["fresh"].get("failed") or results["fresh"]["status"] != "done":
    wrong.append("fresh: %s" % {k: results["fresh"].get(k) for k in ("status", "msg")})
cases = {  # case: (what the message holds, printers in the result)
    "stale": ("seconds old, more than max_age 3600", 3),
    "never": ("the watch has not searched yet", 0),
}
for case, (holds, printers) in cases.items():
    r = results[case]
    if not (r.get("status") == "stale" and holds in r.get("msg", "") and len(r.get("printers") or []) == printers):
        wrong.append("%s: %s" % (case, {k: r.get(k) for k in ("status", "msg", "printers")}))
print("\n".join(wrong))
sys.exit(1 if wrong else 0)
PY

echo "--- recap, first run"; recap first
echo "--- recap, second run"; recap second
echo "ansible: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
