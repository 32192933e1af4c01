#!/usr/bin/env bash
# The collection's documentation and code: ansible-doc shows each module and the role with no
# markup that ansible-core 2.14 prints raw, pyflakes finds nothing, the YAML files are well
# formed and the example inventory gives every site a list of printers. ansible-doc reads the
# collection as its release archive installs it.
#   ansible_docs_test.sh COLLECTION_ARCHIVE
set -uo pipefail
archive=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/ansible/collection.sh"
skip_without_archive "$archive"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0
install_collection "$archive" "$work"
for module in vornel_search vornel_printer vornel_printers vornel_password vornel_history vornel_watch; do
  if ANSIBLE_COLLECTIONS_PATH=$work ansible-doc -t module "vornel.printers.$module" >"$work/doc.txt" 2>&1 &&
    grep -q 'EXAMPLES' "$work/doc.txt" && grep -q 'RETURN VALUES' "$work/doc.txt" &&
    ! grep -nE '\b(O|V|RV|E|P)\(' "$work/doc.txt"; then
    passes=$((passes + 1))
  else
    echo "FAIL ansible-doc vornel.printers.$module:"; cat "$work/doc.txt"; failures=$((failures + 1))
  fi
done
if ANSIBLE_COLLECTIONS_PATH=$work ansible-doc -t role vornel.printers.site_watch >"$work/role.txt" 2>&1 &&
  grep -q 'vornel_watch_interval' "$work/role.txt" && ! grep -nE '\b(O|V|RV|E|P)\(' "$work/role.txt"; then
  passes=$((passes + 1))
else
  echo "FAIL ansible-doc -t role vornel.printers.site_watch:"; cat "$work/role.txt"; failures=$((failures + 1))
fi
if pyflakes3 "$root/ansible/plugins" "$root"/tests/ansible/*.py; then passes=$((passes + 1)); else failures=$((failures + 1)); fi
if yamllint -d '{extends: relaxed, rules: {line-length: {max: 130}}}' -s "$root/ansible/examples" \
  "$root/ansible/galaxy.yml" "$root/ansible/meta" "$root/ansible/roles"; then
  passes=$((passes + 1))
else
  failures=$((failures + 1))
fi
if ansible-inventory -i "$root/ansible/examples/inventory.ini" --list >"$work/inventory.json" &&
  python3 -c 'import json, sys
hosts = json.load(open(sys.argv[1]))["_meta"]["hostvars"]
assert all(isinstance(v["printer_plan"], list) for v in hosts.values()), hosts' "$work/inventory.json"; then
  passes=$((passes + 1))
else
  echo "FAIL a printer_plan of examples/inventory.ini is not a list"; failures=$((failures + 1))
fi
echo "ansible docs: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
