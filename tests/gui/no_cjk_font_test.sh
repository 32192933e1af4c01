#!/usr/bin/env bash
# vornel on a system without a Chinese font: it says once, at start-up, that its texts need
# one and which package gives it. Runs the program in scripts/in-netns with fontconfig given
# no fonts at all, in Chinese (an English window needs no Chinese font); the notice's box then
# waits, so the program is ended after a few seconds.
#   no_cjk_font_test.sh VORNEL SIMULATOR
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat >"$folder/fonts.conf" <<'CONF'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>FOLDER/cache</cachedir></fontconfig>
CONF
sed -i "s#FOLDER#$folder#" "$folder/fonts.conf"
# run_without_fonts LOCALE: the program's standard error under that LC_ALL, in $folder/err.
run_without_fonts() {
  "$root/scripts/in-netns" "$2" --printers "$root/tests/net/printers.txt" -- \
    env FONTCONFIG_FILE="$folder/fonts.conf" QT_QPA_PLATFORM=offscreen VORNEL_JOURNAL=off LC_ALL="$3" \
    timeout 5 "$1" 2>"$folder/err" >/dev/null
}
run_without_fonts "$1" "$2" C.UTF-8
status=$?
[ "$status" -eq 77 ] && exit 77
notices=$(grep -c "No font with Chinese characters is installed" "$folder/err")
echo "status $status; notices $notices"
grep "fonts-wqy-microhei" "$folder/err"
[ "$notices" -eq 1 ] || exit 1
# The English window shows no Chinese character: no notice, and the window stays up until ended.
run_without_fonts "$1" "$2" en_US.UTF-8
status=$?
english=$(grep -c "No font with Chinese characters is installed" "$folder/err")
echo "in English: status $status; notices $english"
[ "$status" -eq 124 ] && [ "$english" -eq 0 ]
