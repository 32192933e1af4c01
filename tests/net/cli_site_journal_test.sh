#!/usr/bin/env bash
# The site journal: where the watch's service keeps /var/lib/vornel/journal.sqlite, a member of
# its group records into it and reads it, the service goes on writing it after them, and anyone
# else keeps a journal of their own. The three are users of their own (setpriv); /var/lib is a
# tmpfs of a private mount namespace. Run through in-netns, as root.
#   cli_site_journal_test.sh VORNEL_CLI
set -uo pipefail
if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
  echo "SKIPPED: other users and a private /var/lib need root"
  exit 77
fi
if [ -z "${VORNEL_IN_MOUNTNS:-}" ]; then
  VORNEL_IN_MOUNTNS=1 exec unshare -m --propagation private "$0" "$@"
fi
source "$(dirname "$0")/checks.sh"
export LC_ALL=C.UTF-8 VORNEL_PASSWORD=12345678
unset VORNEL_JOURNAL XDG_STATE_HOME
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# The program where the other users may run it: the build tree may sit in a private folder.
install -m 755 "$1" "$work/vornel-cli"
cli=$work/vornel-cli
site=/var/lib/vornel
mount -t tmpfs tmpfs /var/lib
# As systemd makes the service's state folder: its user's, shared with group vornel (2500).
mkdir -m 2770 "$site" && chown 2001:2500 "$site"
# as UID GROUPS NAME COMMAND...: the command as that user, with a home of its own.
as() {
  local uid=$1 groups=$2 name=$3
  shift 3
  mkdir -p "$work/home-$uid" && chown "$uid:$uid" "$work/home-$uid"
  setpriv --reuid "$uid" --regid "$uid" --groups "$groups" --inh-caps=-all \
    env HOME="$work/home-$uid" USER="$name" "$@"
}
service() { as 2001 2500 vornel-watch sh -c 'umask 0007; exec "$@"' service env VORNEL_JOURNAL=$site/journal.sqlite "$@"; }
member() { as 2002 2002,2500 ana "$@"; }
outsider() { as 2003 2003 ben "$@"; }

check service_watch 0 '"event":"appeared"' -- service "$cli" watch --once --json --timeout 1
check journal_for_the_group 0 '660 2001:2500' -- stat -c '%a %u:%g' "$site/journal.sqlite"
check member_set 0 'wrote to 10.77.0.100' -- member "$cli" set 10.77.0.100 --id 41 --timeout 1
check member_reads_it 0 '"user":"ana"' -- member "$cli" history --json
check member_has_no_own 1 '' -- test -e "$work/home-2002/.local/state/vornel/journal.sqlite"
check service_sees_it 0 '"user":"ana"' -- service "$cli" history --json
check service_goes_on 0 '"event":"changed","mac":"00-1A-2B-3C-4D-01"' -- service "$cli" watch --once --json --timeout 1
check outsider_set 0 'wrote to 10.77.0.101' -- outsider "$cli" set 10.77.0.101 --id 42 --timeout 1
check outsider_own 0 '"user":"ben"' -- outsider "$cli" history --json
outsider_history=$(outsider "$cli" history --json 2>&1)
[[ "$outsider_history" != *'"user":"ana"'* ]] && passes=$((passes + 1)) ||
  { echo "FAIL outsider_reads_not_the_site: $outsider_history"; failures=$((failures + 1)); }
site_history=$(service "$cli" history --json 2>&1)
[[ "$site_history" != *'"user":"ben"'* ]] && passes=$((passes + 1)) ||
  { echo "FAIL site_without_the_outsider: $site_history"; failures=$((failures + 1)); }
# VORNEL_JOURNAL still chooses for a member, as for anyone.
check member_chooses 0 '[]' -- member env VORNEL_JOURNAL="$work/home-2002/own.sqlite" "$cli" history --json

echo "site journal: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
