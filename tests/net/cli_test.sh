#!/usr/bin/env bash
# vornel-cli against the simulated printers of printers.txt; run through in-netns.
#   cli_test.sh VORNEL_CLI
set -uo pipefail
cli=$1
export LC_ALL=C.UTF-8
source "$(dirname "$0")/checks.sh"

# Search: every printer once, in JSON, in a table with a header, in CSV and TSV.
json=$("$cli" search --json --timeout 0.5)
for id in 1 2 3 7 8; do
  n=$(grep -o "\"id\":$id," <<<"$json" | wc -l)
  [ "$n" -eq 1 ] || { echo "FAIL search_json: printer $id listed $n times: $json"; failures=$((failures + 1)); }
done
check search_json_record 0 '{"id":2,"ip":"10.77.0.101","mask":"255.255.255.0","gateway":"10.77.0.254","mac":"00-1A-2B-3C-4D-02","dhcp":true}' -- "$cli" search --json --timeout 0.5
check search_json_object 0 '"conflicts":[],"dropped":0' -- "$cli" search --format json --timeout 0.5
lines=$("$cli" search --timeout 0.5 | wc -l)
[ "$lines" -eq 6 ] || { echo "FAIL search_table: $lines lines"; failures=$((failures + 1)); }
check search_table_header 0 'id  ip           mac                mask           gateway      dhcp' -- "$cli" search --timeout 0.5
check search_csv 0 $'id,ip,mac,mask,gateway,dhcp\n1,10.77.0.100,00-1A-2B-3C-4D-01,255.255.255.0,10.77.0.254,off' -- "$cli" search --format=csv --timeout 0.5
check search_tsv 0 $'2\t10.77.0.101\t00-1A-2B-3C-4D-02\t255.255.255.0\t10.77.0.254\ton' -- "$cli" search --format tsv --timeout=0.5
check search_only_loopback 1 'no network to search: lo has no IPv4 address other than loopback' -- "$cli" search --json --timeout 0.3 --interface lo
check search_one_pass 0 '"dropped":0' -- "$cli" search --json --timeout 0.3 --passes 1

# set: the record it will write, one byte-exact request, the printer's answer, verified.
check set_ip 0 'wrote to 10.77.0.100: id 1, ip 10.77.0.110' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.100 --ip 10.77.0.110 --timeout 1
want='10.77.0.100 BD 07 01 00 00 00 10 08 19 31 32 33 34 35 36 37 38 01 00 00 00 00 1A 2B 3C 4D 01 00 00 6E 00 4D 0A 00 FF FF FF FE 00 4D 0A 00'
[ "$(grep ' 10 08 19 ' "$VORNEL_SIM_LOG" | tail -n 1)" = "$want" ] || { echo "FAIL set_bytes: $(last_request)"; failures=$((failures + 1)); }
check set_found_by_mac_json 0 '"status":"changed","message":"","printer":{"id":1,"ip":"10.77.0.110"' -- env VORNEL_PASSWORD=12345678 "$cli" set 00:1a:2b:3c:4d:01 --dhcp on --json --timeout 1
check set_found_by_id 0 '"result":{"id":1,"ip":"10.77.0.110","mask":"255.255.255.0","gateway":"10.77.0.254","mac":"00-1A-2B-3C-4D-01","dhcp":false}' -- env VORNEL_PASSWORD=12345678 "$cli" set id:1 --dhcp off --json --timeout 1
check set_nothing_changed 0 'nothing to change' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.101 --timeout 1
check set_ip_of_another 2 '10.77.0.102 is the IP address of another printer' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.110 --ip 10.77.0.102 --timeout 1
check set_unverified_without_waiting 0 '10.77.0.100' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.110 --ip 10.77.0.100 --no-verify --timeout 1
check set_off_the_network 0 'outside this computer' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.100 --ip 10.78.0.100 --timeout 1
check set_back_needs_its_new_name 1 'no printer 10.77.0.100 answered' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.100 --id 5 --timeout 0.5

# passwd: current and new password from standard input.
check passwd 0 '10.77.0.102' -- bash -c "printf 'abcdefgh\nnewpass1\n' | '$cli' passwd 10.77.0.102 --timeout 1"
want='10.77.0.102 71 06 03 00 00 00 10 00 08 61 62 63 64 65 66 67 68 6E 65 77 70 61 73 73 31'
[ "$(last_request)" = "$want" ] || { echo "FAIL passwd_bytes: $(last_request)"; failures=$((failures + 1)); }
check passwd_new_one_works 0 '"status":"changed","message":"password changed"' -- env VORNEL_PASSWORD=newpass1 VORNEL_NEW_PASSWORD=abcdefgh "$cli" passwd 10.77.0.102 --json --timeout 1

# Refusals: the printer's status, in the main dialog's words.
check refused_checksum 1 '校验和错误!' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.103 --id 70 --timeout 1
check refused_password 1 '密码错误!' -- env VORNEL_PASSWORD=87654321 "$cli" set 10.77.0.101 --id 20 --timeout 1
check refused_timeout 1 $'设置超时!\n打印机：8 参数设置失败!' -- env VORNEL_PASSWORD=12345678 VORNEL_NEW_PASSWORD=abcdefgh "$cli" passwd 10.77.0.104 --timeout 1
check refused_json 1 '"status":"refused","message":"密码错误!' -- env VORNEL_PASSWORD=87654321 "$cli" set 10.77.0.101 --id 20 --json --timeout 1
check not_found 1 'no printer 10.77.0.99 answered; the printers that answered:' -- env VORNEL_PASSWORD=12345678 "$cli" set 10.77.0.99 --id 5 --timeout 0.3

# A conventional command line: help and version on standard output, errors that name the option.
P=(env VORNEL_PASSWORD=12345678)
check help_long 0 'Usage: vornel-cli [OPTIONS] SUBCOMMAND' -- "$cli" --help
check help_short 0 'SUBCOMMAND' -- "$cli" -h
check help_word 0 'SUBCOMMAND' -- "$cli" help
check help_of_search 0 '--passes' -- "$cli" search --help
check help_of_apply 0 '--dry-run' -- "$cli" apply -h
check version 0 'vornel-cli 1.0.0' -- "$cli" --version
check no_command 2 'A subcommand is required' -- "$cli"
check unknown_command 2 'frobnicate' -- "$cli" frobnicate
check set_without_printer 2 'PRINTER is required' -- "$cli" set --ip 1.2.3.4
check unknown_option 2 '--colour' -- "$cli" search --colour red
check password_on_command_line 2 '--password' -- "$cli" set 10.77.0.101 --password 12345678
check bad_dhcp 2 '--dhcp' -- "$cli" set 10.77.0.101 --dhcp maybe
check bad_timeout 2 '--timeout' -- "$cli" search --timeout soon
check timeout_limit_named 2 '3600' -- "$cli" search --timeout 5000
check bad_passes 2 '--passes' -- "$cli" search --passes 0
check bad_format 2 '--format' -- "$cli" search --format xml
check json_and_format 2 'excludes' -- "$cli" search --json --format csv
check_silent printer_neither_address_nor_mac 2 'id:1001' -- "${P[@]}" "$cli" set 1001 --id 5
check unknown_interface 2 'no network interface named nosuch0' -- "$cli" search --interface nosuch0

# Typed values that no printer may receive: refused before anything is sent when the typing
# alone is wrong, and before any write once the printer's record decides (printer 7, DHCP off).
T=10.77.0.103
for c in \
  "id_not_a_number|请输入一个正整数。|--id abc|silent" \
  "id_digits_then_letters|请输入一个正整数。|--id 12abc|silent" \
  "id_beyond_32_bits|请输入一个正整数。|--id 99999999999|silent" \
  "id_one_beyond_32_bits|请输入一个正整数。|--id 4294967296|silent" \
  "id_exponent|请输入一个正整数。|--id 1e3|silent" \
  "id_hexadecimal|请输入一个正整数。|--id 0x10|silent" \
  "id_below_the_lowest_listed|请输入一个正整数。|--id -2147483649|silent" \
  "id_zero|ID不能为0!|--id 0|silent" \
  "id_minus_zero|ID不能为0!|--id -0|silent" \
  "ip_all_ones|IP地址不合法!|--ip 255.255.255.255|silent" \
  "ip_octal_looking|IP地址不合法!|--ip 010.077.000.150|silent" \
  "ip_three_numbers|IP地址不合法!|--ip 10.77.150|silent" \
  "ip_zero_static|IP地址不合法!|--ip 0.0.0.0 --dhcp off|silent" \
  "mask_unreadable|子网掩码不合法!|--mask 255.255.255.256|silent" \
  "mask_gap_static|子网掩码不合法!|--ip 10.77.0.50 --mask 255.0.255.0 --dhcp off|silent" \
  "gateway_hexadecimal|网关地址不合法!|--gateway 0x0a.0.0.1|silent" \
  "mac_twelve_digits|MAC地址不合法!|--mac 001A2B3C4D02|silent" \
  "mac_not_hexadecimal|MAC地址不合法!|--mac ZZ-ZZ-ZZ-ZZ-ZZ-ZZ|silent" \
  "mac_one_bad_digit|MAC地址不合法!|--mac 00-1A-2B-3C-4D-5G|silent" \
  "mac_broadcast|MAC地址不合法!|--mac FF-FF-FF-FF-FF-FF|silent" \
  "mac_group|MAC地址不合法!|--mac 01-00-5E-00-00-01|silent" \
  "mac_zero|MAC地址不合法!|--mac 00-00-00-00-00-00|silent" \
  "ip_zero|IP地址不合法!|--ip 0.0.0.0|unwritten" \
  "ip_loopback|IP地址不合法!|--ip 127.0.0.1|unwritten" \
  "ip_multicast|IP地址不合法!|--ip 224.0.0.1|unwritten" \
  "ip_subnet_network|IP地址不合法!|--ip 10.77.0.0|unwritten" \
  "ip_subnet_broadcast|IP地址不合法!|--ip 10.77.0.255|unwritten" \
  "mask_gap|子网掩码不合法!|--mask 255.0.255.0|unwritten" \
  "mask_zero|子网掩码不合法!|--mask 0.0.0.0|unwritten"; do
  IFS='|' read -r name message options how <<<"$c"
  read -ra typed <<<"$options"
  "check_$how" "$name" 2 "$message" -- "${P[@]}" "$cli" set $T "${typed[@]}" --timeout 1
done
check_silent ip_trailing_junk 2 'IP地址不合法!' -- "${P[@]}" "$cli" set $T --ip '192.168.1.5 junk' --timeout 1
check_silent gateway_empty 2 '网关地址不合法!' -- "${P[@]}" "$cli" set $T --gateway '' --timeout 1
check_silent password_missing 2 '请输入密码!' -- bash -c "'$cli' set $T --id 5 --timeout 1 </dev/null"
check_silent stdin_closed 2 '请输入密码!' -- bash -c "'$cli' set $T --id 5 --timeout 1 <&-"
check_silent password_seven 2 '密码必须为8个字符!' -- env VORNEL_PASSWORD=1234567 "$cli" set $T --id 5 --timeout 1
check_silent password_nine_bytes 2 '密码必须为8个字符!' -- env VORNEL_PASSWORD=pässwor1 "$cli" set $T --id 5 --timeout 1
check_silent password_chinese 2 '密码必须为8个字符!' -- env VORNEL_PASSWORD=密码密码密码密码 "$cli" set $T --id 5 --timeout 1
# Eight bytes in UTF-8 but not text in the C locale: refused, never sent as "p??sswo1".
check_silent password_c_locale 2 "密码含有当前字符集无法表示的字符! (the locale's character set is ANSI_X3.4-1968)" -- env LC_ALL=C VORNEL_PASSWORD=pässwo1 "$cli" set $T --id 5 --timeout 1
check_silent new_password_c_locale 2 '密码含有当前字符集无法表示的字符!' -- env LC_ALL=C VORNEL_PASSWORD=12345678 VORNEL_NEW_PASSWORD=pässwo1 "$cli" passwd $T
check_silent new_password_empty 2 '密码不能为空!' -- bash -c "printf '12345678\n\n' | '$cli' passwd $T"
check_silent new_password_nine 2 '密码必须为8个字符!' -- env VORNEL_PASSWORD=12345678 VORNEL_NEW_PASSWORD=123456789 "$cli" passwd $T
check_silent new_password_nine_bytes 2 '密码必须为8个字符!' -- env VORNEL_PASSWORD=12345678 VORNEL_NEW_PASSWORD=pässwor1 "$cli" passwd $T
# A gateway outside the subnet may be meant: a warning, and the request goes out (printer 8 times out).
check gateway_outside_subnet 1 "the gateway 10.0.0.1 is outside the printer's subnet" -- "${P[@]}" "$cli" set 10.77.0.104 --gateway 10.0.0.1 --timeout 1

# Nothing printed a password.
if grep -rq 'newpass1' <("$cli" search --timeout 0.3 2>&1); then echo "FAIL a password was printed"; failures=$((failures + 1)); fi

echo "cli: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
