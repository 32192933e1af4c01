#!/usr/bin/env bash
# vornel without a display: one line on standard error saying so, and status 1 (not Qt's
# abort with its advice to reinstall).
#   no_display_test.sh VORNEL
set -uo pipefail
err=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$1" 2>&1 >/dev/null)
status=$?
lines=$(printf '%s\n' "$err" | wc -l)
echo "status $status: $err"
[ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && [[ "$err" == "vornel: cannot open a window: no display (DISPLAY is not set)" ]]
