# The checks of vornel-cli's end-to-end scripts, sourced by them; run through in-netns, where
# VORNEL_SIM_LOG holds every request the simulated printers received.
failures=0 passes=0

check() {  # check NAME EXPECTED_STATUS EXPECTED_TEXT -- command...
  local name=$1 want_status=$2 want_text=$3
  shift 4
  local out status
  out=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want_status" ] || [[ "$out" != *"$want_text"* ]]; then
    echo "FAIL $name: status $status (want $want_status), output:"
    echo "$out" | sed 's/^/    /'
    echo "    wanted to contain: $want_text"
    failures=$((failures + 1))
  else
    passes=$((passes + 1))
  fi
}

last_request() { tail -n 1 "$VORNEL_SIM_LOG"; }
requests_logged() { wc -l <"$VORNEL_SIM_LOG"; }
writes_logged() { awk '$8 == "10"' "$VORNEL_SIM_LOG" | wc -l; }

# check_writes WRITES NAME ...: check, and exactly WRITES write requests reached the printers.
check_writes() {
  local want=$1 before
  shift
  before=$(writes_logged)
  check "$@"
  local writes=$(($(writes_logged) - before))
  [ "$writes" -eq "$want" ] || { echo "FAIL $1: $writes write requests sent, want $want"; failures=$((failures + 1)); }
}

# check, and no printer received a write request: refused once the printer's record was known.
check_unwritten() { check_writes 0 "$@"; }

# check, and the printers received nothing at all: the input was refused before the search.
check_silent() {
  local before
  before=$(requests_logged)
  check "$@"
  [ "$(requests_logged)" -eq "$before" ] || { echo "FAIL $1: something was sent"; failures=$((failures + 1)); }
}
