#!/usr/bin/env bash
# vornel-printer-sim's losses for each kind of request: a lost request is neither answered
# nor applied, a lost answer leaves the printer changed. Each case sends one request to a
# fresh simulator through in-netns and reads the printer back from its --save file.
#   sim_loss_test.sh VORNEL_PRINTER_SIM
set -uo pipefail
sim=$1
in_netns=$(cd "$(dirname "$0")/../../scripts" && pwd)/in-netns
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
before='1 10.77.0.100 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-01 0 12345678'
echo "$before" >"$work/printers.txt"

# The bytes from offset 2 (hex, spaces ignored) with their checksum in front: their sum,
# little-endian.
sealed() {
  local bytes=${1// /} sum=0 i
  for ((i = 0; i < ${#bytes}; i += 2)); do sum=$((sum + 16#${bytes:i:2})); done
  printf '%02x%02x%s' $((sum & 255)) $((sum >> 8 & 255)) "$bytes"
}
password=3132333435363738  # 12345678
declare -A request=(
  [search]=$(sealed "00000000 03 08 19")
  # ID 1 becomes 5; MAC, addresses (each last number first) and DHCP flag as they are.
  [parameters]=$(sealed "01000000 10 08 19 $password 05000000 001A2B3C4D01 0000 64004D0A 00FFFFFF FE004D0A 00")
  [password]=$(sealed "01000000 10 00 08 $password 3837363534333231")  # to 87654321
)
declare -A after=(
  [parameters]=${before/#1 /5 }
  [password]=${before% *}' 87654321'
)

# Inside the namespaces: sends one request (hex) to the printer, then prints how many requests
# the simulator logged and the answer in hex, or nothing after three seconds (a second was
# too short for an answer while the whole suite shares the machine).
exchange() {
  exec 3<>/dev/udp/10.77.0.100/6001
  # One write, one datagram: printf alone writes a line at a time.
  printf '%b' "$(sed 's/../\\x&/g' <<<"$1")" | dd bs=512 count=1 iflag=fullblock status=none >&3
  local answer
  answer=$(timeout 3 dd bs=512 count=1 <&3 2>/dev/null | od -An -v -tx1 | tr -d ' \n')
  # A request it drops is logged all the same, though on a busy machine maybe after the second.
  for _ in $(seq 50); do [ -s "$VORNEL_SIM_LOG" ] && break; sleep 0.1; done
  echo "$(wc -l <"$VORNEL_SIM_LOG") $answer"
}
export -f exchange

failures=0 passes=0
while read -r kind answered applied options; do
  name="$kind ${options:-(no loss)}"
  out=$("$in_netns" "$sim" --printers "$work/printers.txt" --save "$work/saved.txt" $options -- \
    bash -c 'exchange "$1"' _ "${request[$kind]}" </dev/null)
  status=$?
  [ "$status" -eq 77 ] && { echo "$out"; exit 77; }
  read -r logged answer <<<"$out"
  want=$before
  [ "$applied" = yes ] && want=${after[$kind]}
  saved=$(cat "$work/saved.txt" 2>/dev/null)
  got=no
  [ -n "$answer" ] && got=yes
  if [ "$status" -ne 0 ] || [ "$logged" != 1 ] || [ "$got" != "$answered" ] || [ "$saved" != "$want" ]; then
    echo "FAIL $name: status $status, $logged requests logged (want 1), answer '$answer' (want one: $answered)"
    echo "    printer saved as: $saved"
    echo "    want:             $want"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
  rm -f "$work/saved.txt"
done <<'EOF'
search     yes no
search     no  no  --drop-requests 1
search     no  no  --drop-answers 1
parameters yes yes
parameters no  no  --drop-requests 1
parameters no  yes --drop-answers 1
parameters no  yes --drop 1
parameters yes yes --drop-requests 0 --drop-answers 0
password   yes yes
password   no  no  --drop-requests 1
password   no  yes --drop-answers 1
EOF
echo "simulator losses: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
