#!/usr/bin/env bash
# Builds the Debian packages (vornel-cli, and vornel and cockpit-vornel over it) from a build
# tree and checks them: lintian; what each holds and depends on, vornel-cli naming nothing of a
# desktop; the desktop entry, AppStream metadata, manual pages, icons and completion. Then it
# installs them with dpkg into throwaway copies of this system: vornel-cli alone into one from
# which every Qt library but Qt Core, the platform plugins and the fonts are purged, vornel and
# vornel-cli together into another, and the Cockpit page with vornel-cli into a third, where
# Cockpit's bridge lists it; each program answers --version where it is installed.
#   package_test.sh BUILD_DIR VERSION
set -uo pipefail
build=$1 version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0
pass() { passes=$((passes + 1)); }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
# The packages' own names as dpkg lists them: the alternatives and versions left out.
package_names() { tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | grep -v '^$'; }

source "$(dirname "$0")/copies.sh"

if ! build_debs "$build"; then
  echo "package: 0 passed, 1 failed"
  exit 1
fi
arch=$(dpkg --print-architecture)
debs=$(cd "$work/out" && ls -- *.deb | tr '\n' ' ')
[ "$debs" = "cockpit-vornel_${version}_all.deb vornel-cli_${version}_$arch.deb vornel_${version}_$arch.deb " ] && pass ||
  fail "the packages are: $debs"
for deb in "$cli_deb" "$desktop_deb" "$cockpit_deb"; do
  if lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then pass; else fail "lintian $deb:"; cat "$work/lintian.log"; fi
done

# vornel-cli holds its program, its manual page, its completion, its own documents, and the
# site watch's unit, options, user and group, entry in node exporter's folder and alert rules.
files=$(dpkg-deb -c "$cli_deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort | tr '\n' ' ')
want="./etc/default/vornel-watch ./usr/bin/vornel-cli ./usr/lib/systemd/system/vornel-watch.service "
want+="./usr/lib/sysusers.d/vornel-cli.conf ./usr/lib/tmpfiles.d/vornel-cli.conf "
want+="./usr/share/bash-completion/completions/vornel-cli ./usr/share/doc/vornel-cli/changelog.gz "
want+="./usr/share/doc/vornel-cli/copyright ./usr/share/doc/vornel-cli/examples/vornel-alerts.yml "
want+="./usr/share/man/man1/vornel-cli.1.gz "
[ "$files" = "$want" ] && pass || fail "vornel-cli holds: $files"
# Nothing of a desktop in what vornel-cli depends on or loads: a headless host installs it.
desktop_stack='^(libqt6(gui|widgets|opengl|openglwidgets|svg|svgwidgets|printsupport)|qt6-qpa-plugins|fonts-|libfontconfig|libfreetype|libxcb|libx11|libgl|libegl)'
found=$(dpkg-deb -f "$cli_deb" Depends | package_names | grep -E "$desktop_stack")
[ -z "$found" ] && pass || fail "vornel-cli depends on $found"
dpkg-deb -x "$cli_deb" "$work/cli-only"
found=$(ldd "$work/cli-only/usr/bin/vornel-cli" | grep -E 'libQt6(Gui|Widgets|OpenGL|Svg)|libxcb|libX11|libGL|libEGL|libfontconfig|libfreetype')
[ -z "$found" ] && pass || fail "vornel-cli loads $found"
depends=$(dpkg-deb -f "$desktop_deb" Depends | package_names)
for name in vornel-cli libqt6widgets6 qt6-qpa-plugins fonts-wqy-microhei qt6-translations-l10n; do
  grep -qx "$name" <<<"$depends" && pass || fail "vornel's Depends lacks $name"
done
dpkg-deb -f "$desktop_deb" Depends | grep -qF "vornel-cli (= $version)" && pass || fail "vornel depends on another vornel-cli"
# The Cockpit page: its files alone, for every architecture, over Cockpit's bridge and vornel-cli.
files=$(dpkg-deb -c "$cockpit_deb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')
want=$(for file in index.html manifest.json po.en.js printer_grid.js printer_rows.js printers.css printers.js texts.js \
                   change_right.js change_command.js change_form.js change_preview.js printer_changes.js \
                   printer_dialog.js password_dialog.js batch_dialog.js batch_plan.js elements.js history.css \
                   history_rows.js history_view.js undo_dialog.js undo_refusals.js watch_events.js; do
         echo "./usr/share/cockpit/vornel/$file"
       done | sort | tr '\n' ' ')
want+="./usr/share/doc/cockpit-vornel/changelog.gz ./usr/share/doc/cockpit-vornel/copyright "
[ "$files" = "$want" ] && pass || fail "cockpit-vornel holds: $files"
depends=$(dpkg-deb -f "$cockpit_deb" Depends)
[ "$depends" = "vornel-cli (= $version), cockpit-bridge" ] && pass || fail "cockpit-vornel depends on: $depends"
dpkg-deb -x "$cockpit_deb" "$work/cockpit"
python3 -m json.tool "$work/cockpit/usr/share/cockpit/vornel/manifest.json" >/dev/null && pass || fail "the page's manifest.json"
# Each package gives its own program CAP_NET_RAW when it is installed.
for deb in "$cli_deb" "$desktop_deb"; do
  program=$(dpkg-deb -f "$deb" Package)
  dpkg-deb -e "$deb" "$work/control-$program"
  setcaps=$(grep -o 'setcap cap_net_raw+p [^ ]*' "$work/control-$program/postinst")
  [ "$setcaps" = "setcap cap_net_raw+p /usr/bin/$program" ] && pass || fail "$program's postinst: $setcaps"
done

dpkg-deb -x "$cli_deb" "$work/root"
dpkg-deb -x "$desktop_deb" "$work/root"
root=$work/root/usr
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

# Each program's --version without CAP_NET_RAW: those that search say that layer 2 is off, and why.
check_versions() {  # check_versions WHERE PROGRAM...
  local where=$1 program want
  shift
  for program in "$@"; do
    want="$program $version"
    [ "$program" = vornel-printer-sim ] || want+=$'\n'"layer 2: off, writes go by address alone: the program may not see frames (it lacks CAP_NET_RAW; as root: setcap cap_net_raw+p on it)"
    [ "$(cat "$work/$where-$program.version" 2>/dev/null)" = "$want" ] && pass ||
      fail "$where: $program --version said: $(cat "$work/$where-$program.version" 2>/dev/null)"
  done
}
if ! copies_possible; then
  echo "package: $passes passed, $failures failed"
  echo "SKIPPED: installing the packages needs root (mount and network namespaces)"
  [ "$failures" -eq 0 ] && exit 77
  exit 1
fi

# vornel-cli alone where Qt has only its Core library, no platform plugin and no font: dpkg
# installs it only if its dependencies are there, and it runs.
font_files() { find "$1/usr/share/fonts" \( -name '*.tt[fc]' -o -name '*.otf' -o -name '*.pf[ab]' -o -name '*.pcf*' \) 2>/dev/null; }
export -f font_files
purged=$({
  dpkg-query -W -f '${db:Status-Abbrev} ${Package}\n' |
    awk '$1 == "ii" && $2 ~ /^(libqt6|qt6-)/ && $2 !~ /^libqt6core6/ {print $2}'
  # dpkg-query -S: "package[:arch], ...: path"
  font_files "" | xargs -r dpkg-query -S 2>/dev/null | sed 's/: \/.*//; s/:[a-z0-9]*//g' | tr ', ' '\n\n' | grep -v '^$'
} | sort -u | tr '\n' ' ')
export purged
in_copy '
  chroot "$copy" dpkg --purge --force-depends $purged >"$work/headless-purge.log" 2>&1
  { ls "$copy"/usr/lib/*/libQt6*.so.6 | grep -v /libQt6Core.so.6; ls -d "$copy"/usr/lib/*/qt6/plugins/platforms
    font_files "$copy"; } >"$work/headless-left.txt" 2>/dev/null || true
  chroot "$copy" dpkg -i "$cli_deb" >"$work/headless-install.log" 2>&1
  without_raw /usr/bin/vornel-cli --version >"$work/headless-vornel-cli.version" 2>&1 || true
  chroot "$copy" /usr/bin/vornel-cli --help >"$work/headless-help.txt" 2>&1
' >"$work/headless.log" 2>&1 && pass || { fail "vornel-cli alone:"; cat "$work/headless.log" "$work"/headless-*.log; }
[ ! -s "$work/headless-left.txt" ] && pass || fail "the copy still has: $(cat "$work/headless-left.txt")"
check_versions headless vornel-cli
grep -qs "^  search" "$work/headless-help.txt" && pass ||
  fail "vornel-cli --help said: $(cat "$work/headless-help.txt" 2>/dev/null)"

# Both packages together, as a desktop installs them.
in_copy '
  chroot "$copy" dpkg -i "$cli_deb" "$desktop_deb" >"$work/desktop-install.log" 2>&1
  for program in vornel vornel-cli vornel-printer-sim; do
    without_raw "/usr/bin/$program" --version >"$work/desktop-$program.version" 2>&1 || true
  done
' >"$work/desktop.log" 2>&1 && pass || { fail "vornel and vornel-cli together:"; cat "$work/desktop.log" "$work"/desktop-*.log; }
check_versions desktop vornel vornel-cli vornel-printer-sim

# The Cockpit page with vornel-cli, where Cockpit's bridge is installed: the bridge lists it.
if command -v cockpit-bridge >/dev/null; then
  in_copy '
    chroot "$copy" dpkg -i "$cli_deb" "$cockpit_deb" >"$work/cockpit-install.log" 2>&1
    chroot "$copy" cockpit-bridge --packages >"$work/cockpit-packages.txt" 2>&1
  ' >"$work/cockpit.log" 2>&1 && pass || { fail "cockpit-vornel and vornel-cli together:"; cat "$work/cockpit.log" "$work"/cockpit-*.log; }
  grep -qE '^vornel +Printers +/usr/share/cockpit/vornel$' "$work/cockpit-packages.txt" && pass ||
    fail "cockpit-bridge --packages said: $(cat "$work/cockpit-packages.txt" 2>/dev/null)"
else
  echo "not checked: cockpit-vornel installed (cockpit-bridge is not installed here)"
fi

echo "package: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
