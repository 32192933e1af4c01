#!/usr/bin/env bash
# vornel-cli's messages from the engine's table in the locale's language: English when the locale
# asks for it (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), Chinese otherwise; run through in-netns.
#   cli_language_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
unset LANGUAGE LC_ALL LC_MESSAGES LANG
source "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

english='"1.2.3": Invalid subnet mask!'
chinese='"1.2.3": 子网掩码不合法!'
# An entry check, refused before the search: name, locale variables, the words expected.
while read -r name variables; do
  case $name in english_*) want=$english ;; *) want=$chinese ;; esac
  # shellcheck disable=SC2086  # the variables are separate words
  check_silent "mask_$name" 2 "$want" -- env $variables VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.100 --mask 1.2.3
done <<'CASES'
english_lang LANG=en_US.UTF-8
english_lc_all LC_ALL=en_GB.UTF-8 LANG=zh_CN.UTF-8
english_language LANGUAGE=en:zh_CN LANG=zh_CN.UTF-8
chinese_lang LANG=zh_CN.UTF-8
chinese_c_utf8 LANG=C.UTF-8
chinese_c_ignores_language LANGUAGE=en LC_ALL=C.UTF-8
chinese_lc_messages LC_MESSAGES=zh_CN.UTF-8 LANG=en_US.UTF-8
chinese_unset VORNEL_UNUSED=1
CASES

check_silent id_zero_json 2 '"status":"invalid","message":"The ID cannot be 0!","field":"id"' -- \
  env LANG=en_US.UTF-8 VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.100 --id 0 --json
printf 'mac,ip\n02-00-00-00-00-05,10.77.151\n' >"$work/plan.csv"
check_silent plan_bad_ip 2 '"10.77.151": Invalid IP address! (allowed:' -- \
  env LANG=en_US.UTF-8 VORNEL_PASSWORD=12345678 "$cli" apply "$work/plan.csv" --timeout 0.3

# A printer's refusal, in the table's words and in JSON.
check refused_english 1 $'Wrong password!\nPrinter: 2: setting the parameters failed!' -- \
  env LANG=en_US.UTF-8 VORNEL_PASSWORD=87654321 "$cli" set 10.77.0.101 --id 20 --timeout 1
check refused_english_json 1 '"status":"refused","message":"Wrong password!\nPrinter: 2: setting the parameters failed!"' -- \
  env LANG=en_US.UTF-8 VORNEL_PASSWORD=87654321 "$cli" set 10.77.0.101 --id 20 --json --timeout 1
check refused_chinese 1 $'密码错误!\n打印机：2 参数设置失败!' -- \
  env LANG=zh_CN.UTF-8 VORNEL_PASSWORD=87654321 "$cli" set 10.77.0.101 --id 20 --timeout 1

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
