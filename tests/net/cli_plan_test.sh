#!/usr/bin/env bash
# vornel-cli against printers that collide (conflict-printers.txt), and `apply` with plans
# good and bad; run through in-netns.
#   cli_plan_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=12345678
source "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

plan() {  # plan NAME LINE...: a small CSV file
  local file=$work/$1.csv
  shift
  printf '%s\n' "$@" >"$file"
  echo "$file"
}

# Conflicts: reported by every search, and no change goes to a printer whose name is shared.
check_writes 0 conflict_text 0 'conflict: 2 printers share ip 10.77.0.102' -- "$cli" search --timeout 0.5
check_writes 0 conflict_id_text 0 'conflict: 2 printers share id 50' -- "$cli" search --timeout 0.5
check_writes 0 conflict_json 0 '{"field":"ip","value":"10.77.0.102","printers":[' -- "$cli" search --json --timeout 0.5
check_writes 0 id_shared 2 '2 printers answer to id:50' -- "$cli" set id:50 --id 52 --timeout 0.5
check_writes 0 ip_claimed_twice 2 '2 printers answer to 10.77.0.102' -- "$cli" set 10.77.0.102 --ip 10.77.0.150 --timeout 0.5
check_writes 1 by_mac_despite_shared_id 0 '"status":"changed"' -- "$cli" set 02-00-00-00-00-01 --id 51 --json --timeout 0.5

# Plans refused whole, before anything is sent.
check_writes 0 plan_unknown_column 2 'line 1, column colour: unknown column' -- \
  "$cli" apply "$(plan unknown mac,colour 02-00-00-00-00-05,red)" --timeout 0.3
check_writes 0 plan_no_mac_column 2 'names no mac column' -- "$cli" apply "$(plan nomac ip 10.77.0.150)" --timeout 0.3
check_writes 0 plan_bad_ip 2 'line 3, column ip: "10.77.151": IP地址不合法! (allowed: four decimal numbers' -- \
  "$cli" apply "$(plan badip mac,ip 02-00-00-00-00-05,10.77.0.150 02-00-00-00-00-06,10.77.151)" --timeout 0.3
check_writes 0 plan_bad_mask 2 'line 2, column mask: "255.0.255.0": 子网掩码不合法!' -- \
  "$cli" apply "$(plan badmask mac,mask,dhcp 02-00-00-00-00-05,255.0.255.0,off)" --timeout 0.3
check_writes 0 plan_bad_id 2 'line 2, column id: "7x": 请输入一个正整数。 (allowed: a whole number from 1 to 4294967295, or from -2147483648 to -1 as listings print IDs)' -- "$cli" apply "$(plan badid mac,id 02-00-00-00-00-05,7x)" --timeout 0.3
check_writes 0 plan_bad_mac 2 'line 2, column mac: "02-00-00-00-00-0G": MAC地址不合法!' -- "$cli" apply "$(plan badmac mac,id 02-00-00-00-00-0G,7)" --timeout 0.3
check_writes 0 plan_bad_dhcp 2 'line 2, column dhcp: "maybe": takes on or off' -- "$cli" apply "$(plan baddhcp mac,dhcp 02-00-00-00-00-05,maybe)" --timeout 0.3
check_writes 0 plan_short_row 2 'line 2: 1 cells where the header has 2' -- "$cli" apply "$(plan short mac,id 02-00-00-00-00-05)" --timeout 0.3
check_writes 0 plan_mac_twice 2 'line 3, column mac: "02-00-00-00-00-05": also on line 2' -- \
  "$cli" apply "$(plan twice mac,id 02-00-00-00-00-05,75 02:00:00:00:00:05,76)" --timeout 0.3
check_writes 0 plan_ip_twice 2 'line 3, column ip: "10.77.0.150": also given on line 2' -- \
  "$cli" apply "$(plan ipcopy mac,ip 02-00-00-00-00-05,10.77.0.150 02-00-00-00-00-06,10.77.0.150)" --timeout 0.3
check_writes 0 plan_ip_of_printer_outside 2 '10.77.0.101 is the IP address of another printer' -- \
  "$cli" apply "$(plan outside mac,ip 02-00-00-00-00-05,10.77.0.101)" --timeout 0.3
check_writes 0 plan_shared_mac_printer 1 "2 printers answer to 02-00-00-00-00-08" -- "$cli" apply "$(plan shared mac,id 02-00-00-00-00-08,82)" --timeout 0.3
check_writes 0 plan_password_short 2 '密码必须为8个字符!' -- env VORNEL_PASSWORD=1234567 "$cli" apply "$(plan pw mac,id 02-00-00-00-00-05,75)" --timeout 0.3

# A plan carried out: a dry run sends nothing; then one request per printer that differs,
# verified; a second run sends nothing.
good=$(plan good mac,id,ip,mask,gateway,dhcp 02-00-00-00-00-05,75,10.77.0.155,,, 02:00:00:00:00:06,,,,,off 02-00-00-00-00-02,,,,,)
check_writes 0 plan_dry_run 0 '02-00-00-00-00-05  would change  id 70 -> 75, ip 10.77.0.105 -> 10.77.0.155' -- "$cli" apply "$good" --dry-run --timeout 0.5
check_writes 1 plan_applied 0 '1 changed, 2 unchanged' -- "$cli" apply "$good" --timeout 0.5
check_writes 0 plan_idempotent 0 '"summary":{"unchanged":3}' -- "$cli" apply "$good" --json --timeout 0.5
check_writes 0 plan_missing_printer 1 'not found' -- "$cli" apply "$(plan missing mac,id 02-00-00-00-00-09,90)" --timeout 0.3
check_writes 1 plan_refused 1 '密码错误!' -- env VORNEL_PASSWORD=87654321 "$cli" apply "$(plan refused mac,id 02-00-00-00-00-06,76)" --timeout 0.5

# IDs as listings print them (signed) are taken back: a search's CSV, unedited but for the
# printers that share a MAC or IP address (no plan can name those), changes nothing.
"$cli" search --format csv --timeout 0.5 2>/dev/null | grep -v -e ',10\.77\.0\.102,' -e ',02-00-00-00-00-08,' >"$work/listed.csv"
listed=$(($(wc -l <"$work/listed.csv") - 1))
grep -q '^-5,10.77.0.110,02-00-00-00-00-0A,' "$work/listed.csv" || { echo "FAIL listed_negative_id"; failures=$((failures + 1)); }
check_writes 0 listing_round_trip 0 "\"summary\":{\"unchanged\":$listed}" -- "$cli" apply "$work/listed.csv" --dry-run --json --timeout 0.5
check_writes 0 set_id_as_listed 0 'nothing to change' -- "$cli" set 02-00-00-00-00-0A --id -5 --timeout 0.3
check_writes 1 set_lowest_id 0 '"result":{"id":-2147483648,' -- "$cli" set 10.77.0.110 --id -2147483648 --json --timeout 0.3
check_writes 0 set_id_below_the_lowest 2 '--id: "-2147483649": 请输入一个正整数。' -- "$cli" set 10.77.0.110 --id -2147483649 --timeout 0.3

echo "cli plans: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
