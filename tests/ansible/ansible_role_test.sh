#!/usr/bin/env bash
# The role site_watch without systemd, which a test machine does not run: the example playbook's
# syntax; the options file it writes, to the byte, under a vornel_watch_root of its own (where
# the role installs, starts and restarts nothing); a second run that changes nothing; and the
# values refused before anything is written. The role comes from the collection's release
# archive.
#   ansible_role_test.sh COLLECTION_ARCHIVE
set -uo pipefail
archive=$1
if [ "$(id -u)" -ne 0 ] || ! command -v ansible-playbook >/dev/null; then
  echo "SKIPPED: needs root (the options file belongs to root) and ansible-playbook"
  exit 77
fi
source "$(dirname "$0")/collection.sh"
skip_without_archive "$archive"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
export ANSIBLE_COLLECTIONS_PATH=$work/collections ANSIBLE_LOCAL_TEMP=$work/tmp ANSIBLE_NOCOLOR=1
install_collection "$archive" "$work/collections"
examples=$work/collections/ansible_collections/vornel/printers/examples
ansible-playbook --syntax-check -i "$examples/inventory.ini" "$examples/site_watch.yml" >"$work/syntax.out" 2>&1 &&
  pass || { fail "syntax of site_watch.yml:"; cat "$work/syntax.out"; }

cat >"$work/role.yml" <<'PLAY'
- hosts: localhost
  gather_facts: false
  roles: [vornel.printers.site_watch]
PLAY
# run NAME VARIABLES: the role under $work/NAME (made with its etc/default) with the
# variables (JSON) besides vornel_watch_root; its output in $work/NAME.out.
run() {
  mkdir -p "$work/$1/etc/default"
  printf '%s' "$2" >"$work/$1.json"
  ansible-playbook -i localhost, -c local "$work/role.yml" -e vornel_watch_root="$work/$1" -e "@$work/$1.json" \
    >"$work/$1.out" 2>&1
}
header='# Written by Ansible (the role vornel.printers.site_watch): a change here is undone by its next run.
# The options of vornel-watch.service'\''s vornel-cli watch; see vornel-cli(1).'
metrics=/var/lib/prometheus/node-exporter/vornel.prom
# written_case NAME VARIABLES OPTIONS: the file holds exactly OPTIONS as VORNEL_WATCH_OPTIONS, and
# nothing else is written under the root; the restart is asked for, and skipped there.
written_case() {
  local name=$1 want
  want=$(printf '%s\nVORNEL_WATCH_OPTIONS="%s"' "$header" "$3")
  if ! run "$name" "$2"; then fail "$name:"; tail -20 "$work/$name.out"; return; fi
  [ "$(cat "$work/$name/etc/default/vornel-watch")" = "$want" ] && pass ||
    { fail "$name: the options file:"; diff <(echo "$want") "$work/$name/etc/default/vornel-watch"; }
  [ "$(cd "$work/$name" && find . -type f)" = ./etc/default/vornel-watch ] && pass ||
    fail "$name: written under the root: $(cd "$work/$name" && find . -type f)"
  [ "$(stat -c '%U %G %a' "$work/$name/etc/default/vornel-watch")" = "root root 644" ] && pass ||
    fail "$name: the options file is $(stat -c '%U %G %a' "$work/$name/etc/default/vornel-watch")"
  grep -q 'RUNNING HANDLER \[vornel.printers.site_watch : Restart vornel-watch\]' "$work/$name.out" && pass ||
    fail "$name: no restart asked for"
}
written_case defaults '{}' "--interval 60 --gone-after 3 --metrics $metrics"
written_case one_interface '{"vornel_watch_interval": 30, "vornel_watch_gone_after": 5, "vornel_watch_interface": "enp3s0"}' \
  "--interval 30 --gone-after 5 --interface enp3s0 --metrics $metrics"
# A number given as text on the command line (-e) is written as the number.
written_case no_metrics '{"vornel_watch_interval": "600", "vornel_watch_metrics_file": ""}' "--interval 600 --gone-after 3"
written_case other_metrics \
  '{"vornel_watch_metrics_file": "/var/lib/prometheus/node-exporter/site-a_printers.prom", "vornel_watch_users": ["ops"]}' \
  "--interval 60 --gone-after 3 --metrics /var/lib/prometheus/node-exporter/site-a_printers.prom"

# The same values again: nothing changes, nothing restarts.
if run defaults '{}' && grep -qE '^localhost +: .*changed=0' "$work/defaults.out" &&
  ! grep -q 'RUNNING HANDLER' "$work/defaults.out"; then
  pass
else
  fail "second run:"; tail -20 "$work/defaults.out"
fi

# Refused values: the message names the variable and quotes the value; no file written.
refused_case() {  # refused_case NAME VARIABLES MESSAGE
  if run "$1" "$2"; then fail "$1: accepted"; return; fi
  grep -qF "$3" "$work/$1.out" && pass || { fail "$1: no '$3' in:"; grep -E 'fatal|failed' "$work/$1.out" | cut -c1-400; }
  [ ! -e "$work/$1/etc/default/vornel-watch" ] && pass || fail "$1: the options file was written"
}
refused_case interval_zero '{"vornel_watch_interval": 0}' "vornel_watch_interval: '0' is out of range"
refused_case interval_a_day_and_more '{"vornel_watch_interval": 86401}' "vornel_watch_interval: '86401' is out of range"
refused_case interval_text '{"vornel_watch_interval": "1m"}' "argument 'vornel_watch_interval' is of type"
refused_case gone_after_zero '{"vornel_watch_gone_after": 0}' "vornel_watch_gone_after: '0' is out of range"
# systemd splits the options at spaces: a second word, or one that reads as an option, would be an option of its own.
refused_case interface_two_words '{"vornel_watch_interface": "eth0 --once"}' "vornel_watch_interface: 'eth0 --once' is no interface name"
refused_case interface_an_option '{"vornel_watch_interface": "--once"}' "vornel_watch_interface: '--once' is no interface name"
refused_case interface_too_long '{"vornel_watch_interface": "enx00e04c680123x"}' "is no interface name"
refused_case metrics_not_prom '{"vornel_watch_metrics_file": "/var/lib/prometheus/node-exporter/vornel.txt"}' \
  "vornel_watch_metrics_file: '/var/lib/prometheus/node-exporter/vornel.txt' is not accepted"
refused_case metrics_relative '{"vornel_watch_metrics_file": "vornel.prom"}' "vornel_watch_metrics_file: 'vornel.prom' is not accepted"
# The service may write in node exporter's folder alone.
refused_case metrics_elsewhere '{"vornel_watch_metrics_file": "/srv/metrics/vornel.prom"}' \
  "vornel_watch_metrics_file: '/srv/metrics/vornel.prom' is not accepted"
refused_case metrics_up '{"vornel_watch_metrics_file": "/var/lib/prometheus/node-exporter/../../../etc/vornel.prom"}' \
  "vornel_watch_metrics_file: "
refused_case metrics_space '{"vornel_watch_metrics_file": "/var/lib/prometheus/node-exporter/my vornel.prom"}' \
  "vornel_watch_metrics_file: "
refused_case deb_ftp '{"vornel_watch_deb": "ftp://mirror.example/vornel-cli.deb"}' "vornel_watch_deb: 'ftp://"
# What root installs does not come over plain HTTP, which anyone on the way could change.
refused_case deb_http '{"vornel_watch_deb": "http://mirror.example/vornel-cli.deb"}' "vornel_watch_deb: 'http://"
refused_case users_not_a_list '{"vornel_watch_users": {"ops": true}}' "argument 'vornel_watch_users' is of type"
refused_case root_relative '{"vornel_watch_root": "image"}' "vornel_watch_root: 'image' is not accepted"

echo "ansible role: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
