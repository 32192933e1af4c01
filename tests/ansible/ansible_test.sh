#!/usr/bin/env bash
# The Ansible collection against three sites, each a pair of private network namespaces made
# here (the site's host, and its printers played by the simulator) joined by a veth link:
# every datagram stays inside its site. Ansible runs each site's modules with a Python that
# it starts inside that site's host namespace.
#   ansible_test.sh VORNEL_CLI VORNEL_PRINTER_SIM
set -uo pipefail
cli=$1 sim=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ "$(id -u)" -ne 0 ] || ! ip netns list >/dev/null 2>&1 || ! command -v ansible-playbook >/dev/null; then
  echo "SKIPPED: needs root (named network namespaces) and ansible-playbook"
  exit 77
fi
export LC_ALL=C.UTF-8
work=$(mktemp -d)
tag=vans$$
sims=()
cleanup() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  for n in 1 2 3; do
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
for n in 1 2 3; do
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
for n in 1 2 3; do
  for _ in $(seq 250); do [ -f "$work/site$n.ready" ] && break; sleep 0.02; done
done

# The collection, where Ansible looks for it; an inventory of the three sites.
mkdir -p "$work/collections/ansible_collections/vornel"
ln -s "$root/ansible" "$work/collections/ansible_collections/vornel/printers"
export ANSIBLE_COLLECTIONS_PATH=$work/collections ANSIBLE_LOG_PATH=$work/ansible.log ANSIBLE_NOCOLOR=1
export ANSIBLE_LOCAL_TEMP=$work/tmp ANSIBLE_REMOTE_TEMP=$work/tmp ANSIBLE_HOST_KEY_CHECKING=0
export PRINTER_PASSWORD=12345678
cat >"$work/inventory.yml" <<INVENTORY
printer_sites:
  vars:
    ansible_connection: local
    vornel_cli: $cli
    vornel_passes: 3
    vornel_timeout: 1
    printer_password: "{{ lookup('env', 'PRINTER_PASSWORD') }}"
  hosts:
    site1:
      ansible_python_interpreter: $work/python1
      printer_plan: [{mac: "02-00-00-01-00-01", id: 111, ip: 10.77.0.111}]
    site2:
      ansible_python_interpreter: $work/python2
      printer_plan: [{mac: "02-00-00-02-00-04", dhcp: true}]
    site3:
      ansible_python_interpreter: $work/python3
      printer_plan: [{mac: "02-00-00-03-00-02", gateway: 10.77.0.1, dhcp: false}]
localhost:
  hosts:
    localhost:
      ansible_connection: local
      ansible_python_interpreter: /usr/bin/python3
INVENTORY
writes() { cat "$work"/site*.log 2>/dev/null | awk '$8 == "10"' | wc -l; }
playbook() {  # playbook NAME FILE [ARGS...]: runs it, keeps its output in $work/NAME.out
  local name=$1 file=$2
  shift 2
  ansible-playbook -i "$work/inventory.yml" "$root/ansible/examples/$file" "$@" >"$work/$name.out" 2>&1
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

# Check mode: says what would change, with a diff, and sends nothing.
if playbook check provision.yml --check --diff; then pass; else fail "check mode:"; tail -30 "$work/check.out"; fi
[ "$(recap check | grep -c 'changed=1')" -eq 3 ] && pass || fail "check mode recap: $(recap check)"
grep -q '"ip": "10.77.0.111"' "$work/check.out" && pass || fail "check mode shows no diff"
[ "$(writes)" -eq 0 ] && pass || fail "check mode sent $(writes) write requests"

# Provisioning: one change a site, then nothing to change.
if playbook first provision.yml; then pass; else fail "provisioning:"; tail -30 "$work/first.out"; fi
[ "$(recap first | grep -c 'changed=1')" -eq 3 ] && pass || fail "first run recap: $(recap first)"
[ "$(writes)" -eq 3 ] && pass || fail "first run sent $(writes) write requests, want 3"
if playbook second provision.yml -vvvv; then pass; else fail "second run:"; tail -30 "$work/second.out"; fi
[ "$(recap second | grep -c 'changed=0')" -eq 3 ] && pass || fail "second run recap: $(recap second)"
[ "$(writes)" -eq 3 ] && pass || fail "the second run sent write requests"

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
PLAY
if NEW_PRINTER_PASSWORD=Zq8vN3xw ansible-playbook -i "$work/inventory.yml" "$work/password.yml" -vvvv >"$work/password.out" 2>&1; then
  pass
else
  fail "vornel_password:"; tail -30 "$work/password.out"
fi
grep -q 'changed=1' "$work/password.out" && pass || fail "vornel_password did not report a change"
if grep -l -e 12345678 -e Zq8vN3xw "$work"/*.out "$work/ansible.log"; then fail "a password appears in the output above"; else pass; fi

echo "--- recap, first run"; recap first
echo "--- recap, second run"; recap second
echo "ansible: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
