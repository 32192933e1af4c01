#!/usr/bin/env bash
# A search of several passes lists every printer although the simulator loses 30 % of its
# answers (20 printers); run through in-netns with --drop 0.3.
#   cli_lossy_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
listed=$("$cli" search --format csv --passes 12 --timeout 3 | tail -n +2 | sort -u | wc -l)
echo "cli lossy search: $listed of 20 listed"
[ "$listed" -eq 20 ]
