#!/usr/bin/python
# Changes one network printer's password.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_password
short_description: Change a network printer's password
description:
  - Changes the 8-character password of the printer with the MAC address O(mac), found by a
    search on the target host's networks, through C(vornel-cli passwd).
  - Reports C(changed) only when the printer confirmed the change. The printer checks the
    current password itself; a wrong one fails the task.
  - Both passwords go to vornel-cli through its environment, never its command line, and
    appear in no result.
version_added: "1.0.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.search
options:
  mac:
    description: The printer's MAC address.
    type: str
    required: true
  password:
    description: The printer's current password.
    type: str
    required: true
  new_password:
    description: The new password, 8 characters.
    type: str
    required: true
notes:
  - In check mode nothing is sent and the task reports a change, since the printer cannot
    say whether a password matches without being asked to change it.
"""

EXAMPLES = r"""
- name: Replace the factory password
  vornel.printers.vornel_password:
    mac: 02-56-4E-3A-11-C4
    password: "{{ factory_password }}"
    new_password: "{{ printer_password }}"
"""

RETURN = r"""
printer:
  description: The printer whose password changed.
  returned: success
  type: dict
status:
  description: changed, or what went wrong.
  returned: always
  type: str
  sample: changed
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import SEARCH_ARGS, run_cli, search_options


def main():
    spec = dict(SEARCH_ARGS)
    spec.update(
        mac=dict(type="str", required=True),
        password=dict(type="str", required=True, no_log=True),
        new_password=dict(type="str", required=True, no_log=True),
    )
    module = AnsibleModule(argument_spec=spec, supports_check_mode=True)
    if module.check_mode:
        module.exit_json(changed=True, status="would change")
    passwords = {"VORNEL_PASSWORD": module.params["password"], "VORNEL_NEW_PASSWORD": module.params["new_password"]}
    rc, result, err = run_cli(module, ["passwd", module.params["mac"]] + search_options(module.params), passwords)
    status = result.get("status", "failed")
    if rc != 0 or status != "changed":
        module.fail_json(msg="%s: %s" % (status, result.get("message") or err), rc=rc, status=status)
    module.exit_json(changed=True, status=status, printer=result.get("printer"))


if __name__ == "__main__":
    main()
