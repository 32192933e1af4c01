#!/usr/bin/python
# Brings one network printer, named by its MAC address, to the settings asked for.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_printer
short_description: Set a network printer's ID, addresses and DHCP switch
description:
  - Brings the printer with the MAC address I(mac), found by a search on the target host's
    networks, to the settings given; settings not given are kept.
  - Runs C(vornel-cli apply -) with a plan of one row on its standard input. vornel-cli
    broadcasts search requests, sends the printer one write request only when its settings
    differ, and then broadcasts search requests again to verify them (see I(verify)).
  - For several printers of a site use M(vornel.printers.vornel_printers), which searches
    once and verifies once for them all; this module in a loop searches twice per printer.
version_added: "1.0.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.cli
  - vornel.printers.search
  - vornel.printers.apply
  - vornel.printers.journal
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
notes:
  - Supports diff mode (the printer before and after).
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
status:
  description:
    - The printer's outcome, the same words in every module of the collection.
    - C(changed) (confirmed, and verified unless I(verify=false)), C(unchanged), C(would change)
      (check mode) succeed.
    - C(refused) (the printer refused, e.g. a wrong password), C(not answered), C(not found)
      (no printer with this MAC address answered), C(not verified) (confirmed, but a later search
      shows other values or a second device with this MAC address), C(ambiguous) (several
      printers answer with this MAC address; nothing was sent to them), C(send failed) (the host
      could not send), C(not sent) (vornel-cli was stopped before sending) fail the task.
    - C(invalid) (a bad option value; nothing was sent) and C(failed) (vornel-cli could not be
      run, gave no answer or could not use the journal) fail it too.
  returned: always
  type: str
  sample: changed
message:
  description: What changed (C(id 101 -> 111, ip 10.77.0.101 -> 10.77.0.111)), or why not.
  returned: when vornel-cli answered for the printer
  type: str
printer:
  description: The printer as it answered the search, before any change.
  returned: when the printer answered
  type: dict
  sample: {"id": 1001, "ip": "10.77.0.101", "mask": "255.255.255.0", "gateway": "10.77.0.254", "mac": "02-56-4E-3A-11-C4", "dhcp": false}
result:
  description: The settings the printer has (or would have, in check mode) afterwards.
  returned: when the printer answered
  type: dict
journal_entries:
  description:
    - The journal's entry number of the change sent, one element; empty when nothing was sent
      (unchanged, check mode) or the journal is off. M(vornel.printers.vornel_history) shows the entry.
  returned: when vornel-cli answered for the printer
  type: list
  elements: int
  sample: [17]
  version_added: "1.2.0"
"""

from ansible_collections.vornel.printers.plugins.module_utils.vornel_answers import (
    journal_entries, outcome_flags, outcome_message, printer_outcomes)
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import (
    APPLY_ARGS, JOURNAL_ARGS, SEARCH_ARGS, SETTING_ARGS, apply_args, run_cli)
from ansible_collections.vornel.printers.plugins.module_utils.vornel_module import VornelModule


def main():
    options = dict(SEARCH_ARGS, mac=dict(type="str", required=True), **SETTING_ARGS)
    options.update(APPLY_ARGS, **JOURNAL_ARGS)
    module = VornelModule(argument_spec=options, supports_check_mode=True)
    row = dict((name, module.params[name]) for name in ["mac"] + list(SETTING_ARGS))
    answer = run_cli(module, apply_args(module.params, module.check_mode), plan=[row],
                     passwords={"VORNEL_PASSWORD": module.params["password"]})
    outcomes = printer_outcomes(answer)
    if len(outcomes) != 1:
        module.fail_json(msg=outcome_message(answer["status"], answer.get("message")), status="failed")
    outcome = outcomes[0]
    changed, failed = outcome_flags(outcome["status"])
    result = dict(changed=changed, status=outcome["status"], message=outcome["message"], printer=outcome["printer"],
                  result=outcome["result"], journal_entries=journal_entries(outcomes))
    if changed and module._diff:
        result["diff"] = dict(before=outcome["printer"], after=outcome["result"])
    if failed:
        module.fail_json(msg=outcome_message(outcome["status"], outcome["message"]), **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
