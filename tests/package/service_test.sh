#!/usr/bin/env bash
# The site watch as vornel-cli's package installs it. The unit passes systemd-analyze verify,
# and its exposure (systemd-analyze security) stays at what its hardening reaches. In throwaway
# copies of this system the postinst makes the user and the group, with systemd-sysusers and
# with adduser where that is missing, gives the user node exporter's folder where it exists,
# enables nothing, and does the same when it runs again; /etc/default/vornel-watch is a
# conffile. Then systemd boots in a copy and starts the watch as an administrator would: under
# its sandbox it finds the simulated printers, keeps the site journal and the metrics, holds
# its capture handle with no capability left, starts without node exporter's folder all the
# same, and a stop is no failure. Run through in-netns.
#   service_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
# What this unit reaches; a setting taken away raises it.
exposure_limit=1.7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0
# check NAME WANT GOT: passes when GOT is WANT.
check() {
  if [ "$2" = "$3" ]; then passes=$((passes + 1)); else
    echo "FAIL $1:"; diff <(echo "$2") <(echo "$3") | sed 's/^/    /'; failures=$((failures + 1)); fi
}
source "$(dirname "$0")/copies.sh"
if ! build_debs "$build"; then
  echo "service: 0 passed, 1 failed"
  exit 1
fi
unit=usr/lib/systemd/system/vornel-watch.service
dpkg-deb -x "$cli_deb" "$work/root"
dpkg-deb -e "$cli_deb" "$work/control"
check conffiles /etc/default/vornel-watch "$(cat "$work/control/conffiles")"
exposure=$(systemd-analyze security --offline=true --no-pager "$work/root/$unit" 2>&1 |
  sed -n 's/^→ Overall exposure level for vornel-watch.service: \([0-9.]*\).*/\1/p')
echo "vornel-watch.service: exposure $exposure (at most $exposure_limit)"
check exposure yes "$(awk -v e="$exposure" -v l="$exposure_limit" 'BEGIN { print (e != "" && e <= l) ? "yes" : "no: " e }')"

if ! copies_possible; then
  echo "service: $passes passed, $failures failed"
  echo "SKIPPED: installing the package needs root (mount and network namespaces)"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# What the postinst leaves, written to $work/$1.state, and the passwd and group databases' sums
# after it ran, to $work/$1.sums: the same after the next run.
installed_state='
  state() {
    { chroot "$copy" getent passwd vornel-watch | cut -d: -f1,6,7
      chroot "$copy" id -gn vornel-watch
      [ "$(chroot "$copy" id -u vornel-watch)" -lt 1000 ] && echo "system user"
      chroot "$copy" getent group vornel | cut -d: -f1,4
      chroot "$copy" stat -c "%n %U %G" /var/lib/prometheus/node-exporter 2>/dev/null || true
      chroot "$copy" getfacl -cp /var/lib/prometheus/node-exporter 2>&1 | grep -e vornel -e "No such" || true
      chroot "$copy" systemctl is-enabled vornel-watch.service 2>&1 || true
      find "$copy/etc/systemd" -name "vornel-watch*" -printf "%P\n"
    } >"$work/$1.state"
    (cd "$copy/etc" && sha256sum passwd group shadow gshadow) >"$work/$1.sums"
  }'
# Node exporter's folder there (root's, as its package leaves it); the package installed, then installed again over a changed
# /etc/default/vornel-watch, and its postinst run once more by hand.
in_copy "$installed_state"'
  mkdir -p "$copy/var/lib/prometheus/node-exporter"
  chroot "$copy" dpkg -i "$cli_deb" >"$work/sysusers-install.log" 2>&1
  state sysusers
  echo "# the site'"'"'s own line" >>"$copy/etc/default/vornel-watch"
  chroot "$copy" dpkg -i "$cli_deb" >>"$work/sysusers-install.log" 2>&1
  chroot "$copy" /var/lib/dpkg/info/vornel-cli.postinst configure "$version" >>"$work/sysusers-install.log" 2>&1
  state sysusers-again
  tail -n 1 "$copy/etc/default/vornel-watch" >"$work/kept-line"
  chroot "$copy" dpkg-query -W -f "\${Conffiles}\n" vornel-cli | awk "NF {print \$1}" >"$work/dpkg-conffiles"
  chroot "$copy" systemd-analyze verify "/'"$unit"'" >"$work/verify.log" 2>&1 || echo "exit status $?" >>"$work/verify.log"
' >"$work/sysusers.log" 2>&1 || { echo "FAIL installing with systemd-sysusers:"; cat "$work/sysusers.log" "$work/sysusers-install.log"; failures=$((failures + 1)); }
check verify '' "$(cat "$work/verify.log" 2>/dev/null)"
check dpkg_conffiles /etc/default/vornel-watch "$(cat "$work/dpkg-conffiles" 2>/dev/null)"
check conffile_kept "# the site's own line" "$(cat "$work/kept-line" 2>/dev/null)"
# Without systemd-sysusers, and where node exporter is not installed: adduser, the same user,
# and nothing made in node exporter's place. A purge leaves the user and the group.
in_copy "$installed_state"'
  rm -f "$copy/usr/bin/systemd-sysusers" "$copy/bin/systemd-sysusers"
  chroot "$copy" dpkg -i "$cli_deb" >"$work/adduser-install.log" 2>&1
  state adduser
  chroot "$copy" dpkg -i "$cli_deb" >>"$work/adduser-install.log" 2>&1
  state adduser-again
  chroot "$copy" dpkg --purge vornel-cli >>"$work/adduser-install.log" 2>&1
  chroot "$copy" id -gn vornel-watch >"$work/after-purge"
' >"$work/adduser.log" 2>&1 || { echo "FAIL installing with adduser:"; cat "$work/adduser.log" "$work/adduser-install.log"; failures=$((failures + 1)); }
user_state='vornel-watch:/var/lib/vornel:/usr/sbin/nologin
vornel
system user
vornel:'
check sysusers_state "$user_state
/var/lib/prometheus/node-exporter root root
user:vornel-watch:rwx
disabled" "$(cat "$work/sysusers.state" 2>/dev/null)"
check adduser_state "$user_state
getfacl: /var/lib/prometheus/node-exporter: No such file or directory
disabled" "$(cat "$work/adduser.state" 2>/dev/null)"
for way in sysusers adduser; do
  check "${way}_again" "$(cat "$work/$way.state" "$work/$way.sums" 2>/dev/null)" \
    "$(cat "$work/$way-again.state" "$work/$way-again.sums" 2>/dev/null)"
done
check purge_keeps_user vornel "$(cat "$work/after-purge" 2>/dev/null)"

# systemd as the copy's PID 1 in a PID namespace of its own, on this namespace's network with the
# simulated printers; it starts the probe alone (and what that needs), and exits when it ends.
mkdir "$work/probe"
cat >"$work/probe.service" <<'EOF'
[Unit]
Description=What vornel-watch.service does once started
SuccessAction=exit-force
FailureAction=exit-force
[Service]
Type=oneshot
ExecStart=/usr/local/sbin/vornel-probe
StandardOutput=file:/var/log/probe/probe.log
StandardError=inherit
EOF
cat >"$work/probe.sh" <<'EOF'
#!/bin/sh
# Started as an administrator would start it, then with node exporter gone.
out=/var/log/probe
until_true() {  # until_true COMMAND: false after a minute of false
  tries=0
  until sh -c "$1"; do
    tries=$((tries + 1)); [ "$tries" -lt 600 ] || return 1
    sleep 0.1
  done
}
systemctl start vornel-watch.service
until_true "[ -s /var/lib/prometheus/node-exporter/vornel.prom ]"
pid=$(systemctl show -P MainPID vornel-watch.service)
grep -E '^Cap(Prm|Eff|Amb)' "/proc/$pid/status" >$out/caps
tail -n +2 "/proc/$pid/net/packet" | wc -l >$out/packet-sockets
stat -c '%n %U %G %A' /var/lib/vornel /var/lib/prometheus/node-exporter/vornel.prom >$out/files
stat -c '%n %U %G %A' /var/lib/vornel/journal.sqlite >>$out/files
systemctl stop vornel-watch.service
systemctl show -p Result vornel-watch.service >$out/stopped
journalctl -u vornel-watch.service -o cat | grep -c appeared >$out/appeared
rm -r /var/lib/prometheus
systemctl start vornel-watch.service
until_true "journalctl -u vornel-watch.service -o cat | grep -q 'cannot write the metrics'"
systemctl show -p ActiveState -p SubState -p NRestarts vornel-watch.service >$out/without-node-exporter
systemctl stop vornel-watch.service
systemctl show -p Result vornel-watch.service >>$out/without-node-exporter
EOF
# Its cgroups go below one of the test's own, which a cgroup namespace makes its root: the
# machine's tree is not its to order, and another boot's is not either.
cgroups=$(findmnt -t cgroup2 -n -o TARGET | head -n 1)
test_cgroup=$cgroups$(awk -F: '$1 == "0" {print $3}' /proc/self/cgroup | sed 's|/$||')/vornel-watch-test.$$
mkdir "$test_cgroup"
trap 'find "$test_cgroup" -depth -type d -exec rmdir {} + 2>/dev/null; rm -rf "$work"' EXIT
export test_cgroup
copy_namespaces=(timeout -k 10 240 unshare --mount --pid --fork --kill-child --propagation private)
in_copy '
  mkdir -p "$copy/var/lib/prometheus/node-exporter"
  chroot "$copy" dpkg -i "$cli_deb" >"$work/boot-install.log" 2>&1
  install -m 644 "$work/probe.service" "$copy/etc/systemd/system/vornel-probe.service"
  install -m 755 "$work/probe.sh" "$copy/usr/local/sbin/vornel-probe"
  mount -t sysfs sysfs "$copy/sys"
  mount -t tmpfs tmpfs "$copy/run"
  mount -t tmpfs tmpfs "$copy/tmp"
  mkdir -p "$copy/var/log/probe"
  mount --bind "$work/probe" "$copy/var/log/probe"
  : >"$work/console.log"
  mount --bind "$work/console.log" "$copy/dev/console"
  echo 0 >"$test_cgroup/cgroup.procs"
  exec unshare --cgroup sh -c "mount -t cgroup2 cgroup2 $copy/sys/fs/cgroup && exec chroot $copy \
    env container=vornel-test /lib/systemd/systemd --system --unit=vornel-probe.service"
' >"$work/boot.log" 2>&1
find "$test_cgroup" -depth -type d -exec rmdir {} + 2>/dev/null
probe=$work/probe
check caps "CapPrm:	0000000000000000
CapEff:	0000000000000000
CapAmb:	0000000000000000" "$(cat "$probe/caps" 2>/dev/null)"
check capture_handle 1 "$(cat "$probe/packet-sockets" 2>/dev/null)"
check files "/var/lib/vornel vornel-watch vornel drwxrws---
/var/lib/prometheus/node-exporter/vornel.prom vornel-watch vornel -rw-r--r--
/var/lib/vornel/journal.sqlite vornel-watch vornel -rw-rw----" "$(cat "$probe/files" 2>/dev/null)"
check appeared 5 "$(cat "$probe/appeared" 2>/dev/null)"
check stop Result=success "$(cat "$probe/stopped" 2>/dev/null)"
check without_node_exporter "NRestarts=0
ActiveState=active
SubState=running
Result=success" "$(cat "$probe/without-node-exporter" 2>/dev/null)"
if [ "$failures" -gt 0 ]; then
  echo "the boot:"; cat "$work/boot.log" "$work/boot-install.log" "$probe/probe.log" 2>/dev/null | sed 's/^/    /'
  echo "its console:"; tail -n 40 "$work/console.log" | sed 's/^/    /'
fi

echo "service: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
