#!/usr/bin/env bash
# vornel-cli on the bridged lab: lab-printers.txt, each printer a host of its own, and a
# device at 10.77.0.50 (MAC 02-00-00-00-0D-01) that is no printer; run through in-bridged-lab.
#   cli_lab_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=12345678
source "$(dirname "$0")/checks.sh"

# The shared address is held three times over: each printer answers from it, as itself.
json=$("$cli" search --json --timeout 1 2>/dev/null)
listed=${json%%'"conflicts"'*}
for id in 11 12 13; do
  n=$(grep -o "\"id\":$id,\"ip\":\"10.77.0.100\"" <<<"$listed" | wc -l)
  [ "$n" -eq 1 ] || { echo "FAIL shared_address: printer $id listed $n times: $json"; failures=$((failures + 1)); }
done
[[ $json != *'"ip":"10.77.0.50"'* ]] || { echo "FAIL device_is_no_printer: $json"; failures=$((failures + 1)); }

# The device answers ARP and refuses TCP: a host, there with its own MAC.
check device_answers 1 'Connection refused' -- timeout 5 bash -c 'exec 3<>/dev/tcp/10.77.0.50/9'
check device_mac 0 'lladdr 02:00:00:00:0d:01' -- ip neigh show 10.77.0.50

# A written address, then a written MAC: the printer's namespace follows each, so the next
# write, sent to the new address and so to the MAC the link now has, reaches the printer.
in_printer() { nsenter -t "$(cat "$VORNEL_LAB_DIR/printer-3.ready")" -n "$@"; }
check set_ip 0 'wrote to 10.77.0.120: id 20, ip 10.77.0.130' -- "$cli" set 10.77.0.120 --ip 10.77.0.130 --timeout 1
check eth0_address 0 'inet 10.77.0.130/24 ' -- in_printer ip -o -4 addr show dev eth0
in_printer ip -o -4 addr show dev eth0 | grep -q 10.77.0.120 && { echo "FAIL old_address_kept"; failures=$((failures + 1)); }
check set_mac_at_new_address 0 'wrote to 10.77.0.130: id 20, ip 10.77.0.130, mac 02-00-00-00-03-00' -- \
  "$cli" set 10.77.0.130 --mac 02-00-00-00-03-00 --timeout 1
check eth0_mac 0 '02:00:00:00:03:00' -- in_printer ip -br link show dev eth0
check set_id_at_new_mac 0 'wrote to 10.77.0.130: id 21' -- "$cli" set 10.77.0.130 --id 21 --timeout 1
[ "$(awk '$8 == "10" {print $1}' "$VORNEL_SIM_LOG" | tail -n 1)" = 10.77.0.130 ] ||
  { echo "FAIL write_not_unicast: $(last_request)"; failures=$((failures + 1)); }

echo "lab: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
