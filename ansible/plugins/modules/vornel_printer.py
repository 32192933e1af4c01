#!/usr/bin/python
# Brings one network printer, named by its MAC address, to the settings asked for.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_printer
short_description: Set a network printer's ID, addresses and DHCP switch
description:
  - Brings the printer with the MAC address O(mac), found by a search on the target host's
    networks, to the settings given; settings not given are kept.
  - Runs C(vornel-cli apply) with a plan of one row, so the entries are checked as the
    desktop program checks them, nothing is sent when the printer already matches, and the
    printer's new settings are verified by a second search.
  - The password goes to vornel-cli through its environment, never its command line.
version_added: "1.0.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.search
options:
  mac:
    description: The printer's MAC address (00-1A-2B-3C-4D-5E or 00:1a:2b:3c:4d:5e).
    type: str
    required: true
  id:
    description: The printer ID.
    type: int
  ip:
    description: The IPv4 address.
    type: str
  mask:
    description: The subnet mask.
    type: str
  gateway:
    description: The gateway.
    type: str
  dhcp:
    description: Whether the printer takes its addresses from DHCP.
    type: bool
  password:
    description: The printer's current 8-character password.
    type: str
    required: true
  force:
    description: Give the printer an IP address that another printer has.
    type: bool
    default: false
  verify:
    description: Search again after the printer's answer to check its new settings.
    type: bool
    default: true
notes:
  - Supports check mode (nothing is sent; the result says what would change) and diff mode.
"""

EXAMPLES = r"""
- name: Give the printer at the front desk its address
  vornel.printers.vornel_printer:
    mac: 02-56-4E-3A-11-C4
    id: 1001
    ip: 10.77.0.121
    mask: 255.255.255.0
    gateway: 10.77.0.254
    dhcp: false
    password: "{{ printer_password }}"
"""

RETURN = r"""
printer:
  description: The printer as it answered the search, before any change.
  returned: when the printer answered
  type: dict
  sample: {"id": 1001, "ip": "10.77.0.101", "mask": "255.255.255.0", "gateway": "10.77.0.254", "mac": "02-56-4E-3A-11-C4", "dhcp": false}
result:
  description: The settings the printer has (or would have, in check mode) afterwards.
  returned: when the printer answered
  type: dict
status:
  description: What vornel-cli did - changed, unchanged, would change, refused, not answered, not found or not verified.
  returned: always
  type: str
  sample: changed
"""

import csv
import io
import os
import tempfile

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import SEARCH_ARGS, run_cli, search_options

SETTINGS = ("id", "ip", "mask", "gateway", "dhcp")


def plan_text(params):
    """A plan of one row: the MAC address and the settings given."""
    columns = ["mac"] + [name for name in SETTINGS if params[name] is not None]
    row = [params["mac"]]
    for name in columns[1:]:
        value = params[name]
        row.append(("on" if value else "off") if name == "dhcp" else str(value))
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(columns)
    writer.writerow(row)
    return out.getvalue()


def main():
    spec = dict(SEARCH_ARGS)
    spec.update(
        mac=dict(type="str", required=True),
        id=dict(type="int"),
        ip=dict(type="str"),
        mask=dict(type="str"),
        gateway=dict(type="str"),
        dhcp=dict(type="bool"),
        password=dict(type="str", required=True, no_log=True),
        force=dict(type="bool", default=False),
        verify=dict(type="bool", default=True),
    )
    module = AnsibleModule(argument_spec=spec, supports_check_mode=True)
    fd, plan = tempfile.mkstemp(suffix=".csv")
    try:
        with os.fdopen(fd, "w") as f:
            f.write(plan_text(module.params))
        args = ["apply", plan] + search_options(module.params)
        if module.check_mode:
            args.append("--dry-run")
        if module.params["force"]:
            args.append("--force")
        if not module.params["verify"]:
            args.append("--no-verify")
        rc, result, err = run_cli(module, args, {"VORNEL_PASSWORD": module.params["password"]})
    finally:
        os.remove(plan)
    printers = result.get("printers") or []
    if rc == 2 or not printers:
        module.fail_json(msg="vornel-cli refused the request: %s" % err, rc=rc)
    outcome = printers[0]
    status = outcome["status"]
    answer = dict(status=status, message=outcome["message"], printer=outcome["printer"], result=outcome["result"])
    if status not in ("changed", "unchanged", "would change"):
        module.fail_json(msg="%s: %s" % (status, outcome["message"] or err), **answer)
    changed = status in ("changed", "would change")
    if changed and module._diff:
        answer["diff"] = dict(before=outcome["printer"], after=outcome["result"])
    module.exit_json(changed=changed, **answer)


if __name__ == "__main__":
    main()
