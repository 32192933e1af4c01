#!/usr/bin/env bash
# Builds the Debian package from a build tree, checks it with lintian, unpacks it into a
# temporary root and checks what is installed: each program's --version, the desktop entry,
# the AppStream metadata and the manual pages.
#   package_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "package: 0 passed, 1 failed"
  exit 1
fi
deb=$(ls "$work"/out/*.deb)
if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then pass; else fail "lintian:"; cat "$work/lintian.log"; fi
dpkg-deb -x "$deb" "$work/root"
root=$work/root/usr

# Without CAP_NET_RAW, so that no capture handle opens on this machine's interfaces: the
# programs that search say that layer 2 is off, and why.
for program in vornel vornel-cli vornel-printer-sim; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY setpriv --bounding-set -net_raw --inh-caps -net_raw \
        "$root/bin/$program" --version 2>&1)
  want="$program $version"
  [ "$program" = vornel-printer-sim ] || want+=$'\n'"layer 2: off, writes go by address alone: the program may not see frames (it lacks CAP_NET_RAW; as root: setcap cap_net_raw+p on it)"
  [ "$out" = "$want" ] && pass || fail "$program --version said: $out"
done
# The package gives the programs the capability when it is installed.
dpkg-deb -e "$deb" "$work/control"
grep -q 'setcap cap_net_raw+p' "$work/control/postinst" && pass || fail "no setcap in postinst"

if desktop-file-validate "$root/share/applications/vornel.desktop"; then pass; else fail "desktop entry"; fi
if appstreamcli validate --no-net "$root/share/metainfo/org.vornel.Vornel.metainfo.xml" >"$work/appstream.log"; then
  pass
else
  fail "AppStream metadata:"; cat "$work/appstream.log"
fi
for page in vornel vornel-cli vornel-printer-sim; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] && pass || fail "man page $page: $warnings"
done
for size in 16 24 32 48 64 128 256; do
  [ -s "$root/share/icons/hicolor/${size}x${size}/apps/vornel.png" ] && pass || fail "no ${size}px icon"
done
[ -f "$root/share/bash-completion/completions/vornel-cli" ] && pass || fail "no bash completion"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' && pass || fail "Depends lacks the Qt libraries"
dpkg-deb -f "$deb" Depends | grep -q 'fonts-wqy-microhei' && pass || fail "Depends lacks the Chinese font"
dpkg-deb -f "$deb" Depends | grep -q 'qt6-translations-l10n' && pass || fail "Depends lacks Qt's translations"

echo "package: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
