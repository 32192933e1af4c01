#!/usr/bin/env bash
# Never the wrong printer, on the bridged lab: factory-printers.txt (twenty printers answering
# from 10.77.0.100 as they come from the factory) and a device at 10.77.0.150 that is no
# printer, with a fifth of requests and answers lost; run through in-bridged-lab.
#   cli_factory_floor_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=00000000 VORNEL_JOURNAL=$VORNEL_LAB_DIR/journal.sqlite
source "$(dirname "$0")/checks.sh"
without_raw() { setpriv --bounding-set -net_raw --inh-caps -net_raw -- "$@"; }
plan=$VORNEL_LAB_DIR/plan.csv
{
  echo mac,id,ip
  for i in $(seq 1 20); do printf '02-00-00-00-0F-%02X,%d,10.77.0.%d\n' "$i" $((100 + i)) $((100 + i)); done
} >"$plan"
# Each printer's MAC, ID and address as the search lists them, sorted: "mac id ip".
identities() { "$cli" search --format csv --timeout 1 2>/dev/null | awk -F, 'NR > 1 {print $3, $1, $2}' | sort; }
expect_identities() {
  local name=$1 want=$2 got
  got=$(identities)
  if [ "$got" = "$want" ]; then passes=$((passes + 1)); else
    echo "FAIL $name:"; diff <(echo "$want") <(echo "$got"); failures=$((failures + 1)); fi
}

# The capability is held only while the handles open: a running program has none left.
check layer2_on 0 'layer 2: on (vt0)' -- "$cli" --version
"$cli" search --timeout 2 >/dev/null 2>&1 &
pid=$!
# Until the program itself runs (not the shell that starts it), then until its rights are gone.
caps=
for _ in $(seq 200); do
  if [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == *vornel-cli ]]; then
    caps=$(grep '^Cap[PE]' "/proc/$pid/status" 2>/dev/null)
    [[ $caps == *'CapPrm:	0000000000000000'*'CapEff:	0000000000000000'* ]] && break
  fi
  sleep 0.01
done
check capabilities_dropped 0 $'CapPrm:\t0000000000000000\nCapEff:\t0000000000000000' -- echo "$caps"
wait "$pid"

# Without the capability writes go by address: the shared address is refused, nothing sent.
check layer2_off 0 'layer 2: off' -- without_raw "$cli" --version
check_writes 0 shared_refused 1 '20 printers answer from 10.77.0.100: they cannot be told apart by address' -- \
  without_raw "$cli" apply "$plan" --timeout 1

# With it: an address a device holds is refused by ARP probe, and then each printer gets its
# own address and ID, every identity kept.
held='is held on the link by a device that is no listed printer (MAC 02-00-00-00-0D-01)'
check_writes 0 held_refused 2 "$held" -- "$cli" set 02-00-00-00-0F-01 --ip 10.77.0.150 --timeout 1
# This computer's own address answers no probe of its own, and is held all the same.
check_writes 0 own_address_refused 2 '10.77.0.1 is held on the link' -- \
  "$cli" set 02-00-00-00-0F-01 --ip 10.77.0.1 --timeout 1
check factory_apply 0 '20 changed' -- "$cli" apply "$plan"
expect_identities factory_floor "$(awk -F, 'NR > 1 {print $1, $2, $3}' "$plan" | sort)"
# Without the capability, the kernel's own resolution finds the device's address held.
check_writes 0 held_refused_by_kernel 2 "$held" -- without_raw "$cli" set 02-00-00-00-0F-01 --ip 10.77.0.150 --timeout 1

# A swap, a rotation of three and a chain in the order that waits: each through a free address.
mac() { printf '02-00-00-00-0F-%02X' "$1"; }
printf 'mac,ip\n%s,10.77.0.102\n%s,10.77.0.101\n' "$(mac 1)" "$(mac 2)" >"$plan.swap"
printf 'mac,ip\n%s,10.77.0.104\n%s,10.77.0.105\n%s,10.77.0.103\n' "$(mac 3)" "$(mac 4)" "$(mac 5)" >"$plan.rotation"
printf 'mac,ip\n%s,10.77.0.107\n%s,10.77.0.130\n' "$(mac 6)" "$(mac 7)" >"$plan.chain"
check swap 0 '2 changed' -- "$cli" apply "$plan.swap"
check rotation 0 '3 changed' -- "$cli" apply "$plan.rotation"
check chain 0 '2 changed' -- "$cli" apply "$plan.chain"
want=$(awk -F, 'NR > 1 {print $1, $2, $3}' "$plan" | sed \
  -e "s/^$(mac 1) 101 .*/$(mac 1) 101 10.77.0.102/" -e "s/^$(mac 2) 102 .*/$(mac 2) 102 10.77.0.101/" \
  -e "s/^$(mac 3) 103 .*/$(mac 3) 103 10.77.0.104/" -e "s/^$(mac 4) 104 .*/$(mac 4) 104 10.77.0.105/" \
  -e "s/^$(mac 5) 105 .*/$(mac 5) 105 10.77.0.103/" -e "s/^$(mac 6) 106 .*/$(mac 6) 106 10.77.0.107/" \
  -e "s/^$(mac 7) 107 .*/$(mac 7) 107 10.77.0.130/" | sort)
expect_identities moves "$want"

echo "factory floor: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
