#!/usr/bin/env bash
# The collection's documentation and code: ansible-doc shows each module, pyflakes finds
# nothing, and the YAML files are well formed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 passes=0
mkdir -p "$work/ansible_collections/vornel"
ln -s "$root/ansible" "$work/ansible_collections/vornel/printers"
for module in vornel_search vornel_printer vornel_password; do
  if ANSIBLE_COLLECTIONS_PATH=$work ansible-doc "vornel.printers.$module" >"$work/doc.txt" 2>&1 &&
    grep -q 'EXAMPLES' "$work/doc.txt" && grep -q 'RETURN VALUES' "$work/doc.txt"; then
    passes=$((passes + 1))
  else
    echo "FAIL ansible-doc vornel.printers.$module:"; cat "$work/doc.txt"; failures=$((failures + 1))
  fi
done
if pyflakes3 "$root/ansible/plugins"; then passes=$((passes + 1)); else failures=$((failures + 1)); fi
if yamllint -d '{extends: relaxed, rules: {line-length: {max: 130}}}' -s "$root/ansible/examples" \
  "$root/ansible/galaxy.yml" "$root/ansible/meta"; then
  passes=$((passes + 1))
else
  failures=$((failures + 1))
fi
echo "ansible docs: $passes passed, $failures failed"
[ "$failures" -eq 0 ]
