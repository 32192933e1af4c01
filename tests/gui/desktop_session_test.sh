#!/usr/bin/env bash
# vornel on a real X server with a window manager, against the simulated printers, driven from
# the keyboard alone: what the window manager is told about each dialog the moment it is
# mapped, what a screen reader reads over AT-SPI, and where the keys lead.
#   desktop_session_test.sh VORNEL VORNEL_PRINTER_SIM
# It starts, inside private network namespaces: Xvfb, openbox, a D-Bus session with the
# accessibility bus, then vornel. With VORNEL_SHOTS_DIR set, a picture of the screen with
# each dialog goes there. Exit 77 (skipped) without the programs it needs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
self=$here/$(basename "$0")
printers=$here/../net/printers.txt
timeout=10  # seconds any window, menu or answer gets to show

# --- Outside the namespaces: what is needed, then the namespaces. ---
if [ "${1:-}" != --display ] && [ "${1:-}" != --session ]; then
  vornel=$1 sim=$2
  missing=()
  for tool in Xvfb xauth openbox xprop xwininfo xdotool dbus-run-session dbus-send; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  [ -f /usr/share/dbus-1/services/org.a11y.Bus.service ] || missing+=(at-spi2-core)
  # Debian's AT-SPI bindings are for the system's Python, which may not be the first on PATH.
  for python in /usr/bin/python3 python3 ''; do
    [ -n "$python" ] && "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null && break
  done
  [ -n "$python" ] || missing+=("python3-gi with gir1.2-atspi-2.0")
  if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIPPED: missing ${missing[*]}"
    exit 77
  fi
  export VORNEL_TEST_PYTHON=$python
  exec "$here/../../scripts/in-netns" "$sim" --printers "$printers" -- "$self" --display "$vornel"
fi

# --- In the namespaces: an X server and a window manager of our own. ---
if [ "$1" = --display ]; then
  vornel=$2
  work=$(mktemp -d)
  xvfb_pid='' openbox_pid=''
  stop_x() {
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null && wait "$openbox_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
  }
  trap stop_x EXIT
  trap 'exit 143' TERM INT
  # Nothing of the person running the test: not their window manager's settings, not their
  # caches, not their X cookies.
  export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/run XAUTHORITY=$work/xauth
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  : >"$XAUTHORITY"
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  # The first free display; Xvfb writes its number to the pipe once it takes connections.
  for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] && continue
    xauth -q add ":$n" MIT-MAGIC-COOKIE-1 "$cookie"
    rm -f "$work/ready"
    Xvfb ":$n" -auth "$XAUTHORITY" -screen 0 1280x1024x24 -nolisten tcp -displayfd 3 3>"$work/ready" \
      >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    deadline=$((SECONDS + timeout))
    until [ -s "$work/ready" ] || ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$SECONDS" -gt "$deadline" ]; do
      sleep 0.02
    done
    [ -s "$work/ready" ] && break
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=''
  done
  [ -n "$xvfb_pid" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$n
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  openbox_pid=$!
  for _ in $(seq $((timeout * 20))); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
    { echo "openbox did not start:"; cat "$work/openbox.log"; exit 1; }
  # The buses and the services they start write to the log; the checks write to fd 3.
  dbus-run-session -- "$self" --session "$vornel" "$work" 3>&1 >"$work/dbus.log" 2>&1
  exit
fi

# --- On the session bus: the accessibility bus, vornel, and the checks. ---
exec >&3 2>&1 3>&-
vornel=$2 work=$3
failures=0 passes=0
pass() { echo "ok   $*"; passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# verdict WHAT STATUS [WHY]: passes when STATUS is 0, else fails saying why.
verdict() { if [ "$2" -eq 0 ]; then pass "$1"; else fail "$1: $3"; fi; }
vornel_pid=''
stop_vornel() {
  [ -n "$vornel_pid" ] && kill "$vornel_pid" 2>/dev/null && wait "$vornel_pid" 2>/dev/null
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
}
trap stop_vornel EXIT
trap 'exit 143' TERM INT

a11y() { VORNEL_PID=$vornel_pid "$VORNEL_TEST_PYTHON" "$here/accessibility_check.py" "$@"; }
# check WHAT COMMAND...: passes when COMMAND does; what it printed says why not.
check() {
  local what=$1 out status
  shift
  out=$("$@" 2>&1)
  status=$?
  verdict "$what" "$status" "$out"
}
key() { xdotool key "$@"; }

root_window=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
# The program's mapped top-level windows, as decimal IDs: those the window manager manages
# (WM_STATE) and override-redirect ones straight under the root (menus). Qt's native child
# windows carry the program's class too, and are neither.
toplevels() {
  local w parent
  for w in $(xdotool search --onlyvisible --class '^vornel$' 2>/dev/null); do
    if xprop -id "$w" WM_STATE 2>/dev/null | grep -q 'window state'; then
      echo "$w"
    elif xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes'; then
      parent=$(xwininfo -children -id "$w" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
      [ $((parent)) -eq $((root_window)) ] && echo "$w"
    fi
  done | sort -n
}
window_named() {
  local w
  for w in $(toplevels); do [ "$(xdotool getwindowname "$w")" = "$1" ] && { echo "$w"; return 0; }; done
  return 1
}
# wait_for_window TITLE: the window's ID as soon as it is mapped.
wait_for_window() {
  local w deadline=$((SECONDS + timeout))
  while [ "$SECONDS" -le "$deadline" ]; do
    w=$(window_named "$1") && { echo "$w"; return 0; }
    sleep 0.05
  done
  return 1
}
# wait_until_closed WINDOW: it is no longer a mapped top-level window.
wait_until_closed() {
  local deadline=$((SECONDS + timeout))
  while [ "$SECONDS" -le "$deadline" ]; do
    toplevels | grep -qx "$1" || return 0
    sleep 0.05
  done
  return 1
}
new_windows() { comm -13 <(echo "$1") <(toplevels); }

# check_frame TITLE WINDOW: read at once when the dialog is mapped: it belongs to the main
# window, and the window manager may offer neither minimise, maximise nor resizing.
check_frame() {
  local title=$1 w=$2 owner hints flags functions offered=() min max
  owner=$(xprop -id "$w" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  hints=$(xprop -id "$w" _MOTIF_WM_HINTS | sed -n 's/.*= //p')
  min=$(xprop -id "$w" WM_NORMAL_HINTS | sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p')
  max=$(xprop -id "$w" WM_NORMAL_HINTS | sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p')
  [ -n "$owner" ] && [ $((owner)) -eq "$main" ]
  verdict "$title is transient for the main window" $? \
    "WM_TRANSIENT_FOR is ${owner:-not set}, the main window is $(printf '0x%x' "$main")"
  # flags, functions, decorations, input mode, status. Without the functions flag the window
  # manager offers everything; with MWM_FUNC_ALL (1) the bits listed are the ones taken away.
  IFS=', ' read -r flags functions _ <<<"${hints:-0, 0}"
  offers() {
    ((flags & 1)) || return 0
    if ((functions & 1)); then ((!(functions & $1))); else ((functions & $1)); fi
  }
  offers 8 && offered+=(minimise)
  offers 16 && offered+=(maximise)
  offers 2 && offered+=(resize)
  [ ${#offered[@]} -eq 0 ]
  verdict "$title offers no minimise, maximise or resize" $? \
    "_MOTIF_WM_HINTS (${hints:-not set}) lets the window manager offer ${offered[*]}"
  [ -n "$min" ] && [ "$min" = "$max" ]
  verdict "$title has a fixed size" $? \
    "WM_NORMAL_HINTS minimum size ${min:-not set}, maximum size ${max:-not set}"
}

# check_only_window TITLE WINDOW BEFORE: while the dialog is open, it is the one window the
# program added to those it had before.
check_only_window() {
  local added
  added=$(new_windows "$3" | tr '\n' ' ')
  [ "$added" = "$2 " ]
  verdict "$1 is the only window it opened" $? "new top-level windows ${added:-none}, the dialog is $2"
}

# close_with_escape WHAT WINDOW
close_with_escape() {
  key Escape
  wait_until_closed "$2"
  verdict "Escape closes $1" $? "still open $timeout s later"
}

shots_said=''
shot() {
  [ -n "${VORNEL_SHOTS_DIR:-}" ] || return 0
  if ! command -v import >/dev/null; then
    [ -n "$shots_said" ] || echo "no pictures: ImageMagick's import is not installed"
    shots_said=1
    return 0
  fi
  mkdir -p "$VORNEL_SHOTS_DIR" && import -window root "$VORNEL_SHOTS_DIR/$1.png"
}

# The accessibility bus must be there before the program starts: Qt looks for it then, and
# only a client's asking starts it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null ||
  { echo "the accessibility bus did not start:"; cat "$work/dbus.log"; exit 1; }
bus_pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
  org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | sed -n 's/.*uint32 //p')
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 VORNEL_JOURNAL=off LC_ALL=C.UTF-8 \
  "$vornel" >"$work/vornel.log" 2>&1 &
vornel_pid=$!
mapfile -t ips < <(awk '!/^#/ && NF { print $2 }' "$printers")

# The main window: its title, on the accessibility bus, with the keyboard focus.
deadline=$((SECONDS + timeout))
until [ -n "$(toplevels)" ] || [ "$SECONDS" -gt "$deadline" ] || ! kill -0 "$vornel_pid" 2>/dev/null; do
  sleep 0.05
done
main=$(window_named Vornel || toplevels | head -n 1)
if [ -z "$main" ]; then
  if kill -0 "$vornel_pid" 2>/dev/null; then
    fail "vornel shows a window: none within $timeout s"
  else
    wait "$vornel_pid"
    fail "vornel shows a window: it ended with status $? first"
    vornel_pid=''
  fi
  cat "$work/vornel.log"
  echo "desktop_session: $passes passed, $failures failed"
  exit 1
fi
title=$(xdotool getwindowname "$main")
[ "$title" = Vornel ]
verdict "main window titled Vornel" $? "it is titled '$title'"
check "main window on the accessibility bus" a11y ready
deadline=$((SECONDS + timeout))
until [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] || [ "$SECONDS" -gt "$deadline" ]; do sleep 0.05; done
[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]
verdict "main window has the keyboard focus when it opens" $? "another window has it"
[ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ] || xdotool windowactivate --sync "$main"

# Enter searches (the default button); each simulated printer gets a row.
key Return
rows=$(a11y rows "${ips[@]}")
verdict "Enter searches: the list has a row for each printer" $? "$rows"
first_row=$(head -n 1 <<<"$rows")
check "the printer list has an accessible name" a11y list-name
check "搜索打印机, 设置打印机 and 修改密码 have descriptions (tooltips)" a11y descriptions 搜索打印机 设置打印机 修改密码
shot main

# Tab to the list, Down selects its first row, 设置打印机 opens the parameter dialog on it (Enter
# in the list is the default button's, 搜索打印机, as it always was).
check "Tab reaches the list" a11y focus list
key Down
chosen_ip=''
if selection=$(a11y selected); then
  chosen_ip=$(tail -n 1 <<<"$selection" | cut -f 2)
  [ "$(head -n 1 <<<"$selection")" = 0 ]
  verdict "Down in the list selects the first row" $? \
    "it selected row(s) $(head -n 1 <<<"$selection") ($(tail -n 1 <<<"$selection" | tr '\t' ' ')), the first is ($(tr '\t' ' ' <<<"$first_row"))"
else
  fail "Down in the list selects the first row: $selection"
fi
before=$(toplevels)
a11y focus 设置打印机 >/dev/null && key space
param=$(wait_for_window 参数设置)
verdict "设置打印机 opens 参数设置" $? "nothing opened within $timeout s"
if [ -n "$param" ]; then
  check_frame 参数设置 "$param"
  out=''
  [ -n "$chosen_ip" ] && out=$(a11y field-text 参数设置 "$chosen_ip")
  verdict "参数设置 shows the selected printer" $? "${out:-no row was selected}"
  check "参数设置 names each field after its label" a11y fields 参数设置 设备ID： IP地址： 子网掩码： 网关： MAC地址： 密码：
  shot parameters
  check_only_window 参数设置 "$param" "$before"
  close_with_escape 参数设置 "$param"
fi

# The password dialog, from its button.
before=$(toplevels)
check "Tab reaches 修改密码" a11y focus 修改密码
key space
password=$(wait_for_window 修改密码)
verdict "修改密码 opens its dialog" $? "nothing opened within $timeout s"
if [ -n "$password" ]; then
  check_frame 修改密码 "$password"
  check "修改密码 names each field after its label" a11y fields 修改密码 原密码： 新密码： 新密码确认：
  shot password
  check_only_window 修改密码 "$password" "$before"
  close_with_escape 修改密码 "$password"
fi

# The workbench's dialogs from their keys, on the printer still selected: each names its
# fields after their labels for a screen reader, and Escape closes it.
workbench_dialog() {
  local keys=$1 title=$2 window
  shift 2
  before=$(toplevels)
  key "$keys"
  window=$(wait_for_window "$title")
  verdict "$keys opens $title" $? "nothing opened within $timeout s"
  [ -n "$window" ] || return 0
  check "$title names each field after its label" a11y fields "$title" "$@"
  shot "$keys"
  check_only_window "$title" "$window" "$before"
  close_with_escape "$title" "$window"
}
workbench_dialog ctrl+b 批量设置 起始IP地址 子网掩码 网关 起始ID 密码
workbench_dialog ctrl+h 更改历史 按打印机ID、IP地址或MAC地址筛选

# A batch on that printer from the keyboard: a new start ID, the password, Apply. Once it has
# ended, a screen reader reads its counts.
before=$(toplevels)
key ctrl+b
batch=$(wait_for_window 批量设置)
verdict "ctrl+b opens 批量设置 again" $? "nothing opened within $timeout s"
if [ -n "$batch" ]; then
  key alt+n
  xdotool type --delay 20 4242
  key alt+p
  xdotool type --delay 20 12345678
  key alt+a
  check "the batch's counts are read out once it has ended" a11y label 批量设置 已更改
  close_with_escape 批量设置 "$batch"
fi

# The window's shortcuts from the filter's field too, which as a line edit would take Ctrl+E
# for "end of line": Ctrl+E opens the export's file dialog, Qt's own, in the window's language.
key ctrl+f
xdotool type 0.1
check "Ctrl+F opens the filter, which takes what is typed" a11y field-text Vornel 0.1
before=$(toplevels)
key ctrl+e
exported=$(wait_for_window 导出打印机列表)
verdict "ctrl+e from the filter opens 导出打印机列表" $? "nothing opened within $timeout s"
if [ -n "$exported" ]; then
  check "导出打印机列表 speaks Chinese: its field is 文件名称(N)" a11y fields 导出打印机列表 "文件名称(N)"
  shot export
  check_only_window 导出打印机列表 "$exported" "$before"
  close_with_escape 导出打印机列表 "$exported"
fi
key Escape  # closes the filter, not the program

# The context menu, from either key and with the mouse; Escape closes it (and only it).
openers=("xdotool key shift+F10" "xdotool key Menu" "xdotool mousemove --window $main 4 4 click 3")
names=(Shift+F10 "the Menu key" "a right-click")
working=''
for i in "${!openers[@]}"; do
  read -r -a opener <<<"${openers[i]}"
  before=$(toplevels)
  out=$(a11y menu "关于 Vornel" -- "${opener[@]}")
  status=$?
  verdict "${names[i]} opens the context menu with 关于 Vornel" "$status" "$out"
  [ "$status" -eq 0 ] && working=${working:-${openers[i]}}
  popup=$(new_windows "$before" | head -n 1)
  [ -n "$popup" ] && close_with_escape "the context menu from ${names[i]}" "$popup"
done

# The About box, from the menu's item by its key.
if [ -n "$working" ]; then
  read -r -a opener <<<"$working"
  before=$(toplevels)
  "${opener[@]}"
  deadline=$((SECONDS + timeout))
  until [ -n "$(new_windows "$before")" ] || [ "$SECONDS" -gt "$deadline" ]; do sleep 0.05; done
  key a
  about=$(wait_for_window "关于 Vornel")
  verdict "A in the context menu opens 关于 Vornel" $? "nothing opened within $timeout s"
  if [ -n "$about" ]; then
    check_frame "关于 Vornel" "$about"
    shot about
    check_only_window "关于 Vornel" "$about" "$before"
    close_with_escape "关于 Vornel" "$about"
  fi
else
  fail "A in the context menu opens 关于 Vornel: no key or click opened the menu"
fi

# 退出 ends the program.
check "Tab reaches 退出" a11y focus 退出
key space
deadline=$((SECONDS + timeout))
while kill -0 "$vornel_pid" 2>/dev/null && [ "$SECONDS" -le "$deadline" ]; do sleep 0.05; done
if kill -0 "$vornel_pid" 2>/dev/null; then
  fail "退出 ends vornel: it still runs $timeout s later"
else
  wait "$vornel_pid"
  status=$?
  vornel_pid=''
  [ "$status" -eq 0 ]
  verdict "退出 ends vornel with status 0" $? "status $status"
fi

[ "$failures" -eq 0 ] || [ ! -s "$work/vornel.log" ] || { echo "vornel said:"; cat "$work/vornel.log"; }
echo "desktop_session: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
