#!/usr/bin/python
# Brings a site's printers, each named by its MAC address, to their settings in one run.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_printers
short_description: Set the ID, addresses and DHCP switch of a site's network printers
description:
  - Brings every printer of I(printers), each found by its MAC address in a search on the
    target host's networks, to its settings; settings not given are kept.
  - Runs one C(vornel-cli apply -) with a plan of one row per printer on its standard input.
    vornel-cli broadcasts search requests once for all the printers, sends one write request
    to each printer whose settings differ, and then broadcasts search requests once more to
    verify them all (see I(verify)). A site of 50 printers takes two searches, not 100.
  - The whole plan is checked before anything is sent; one bad value, or two rows for one MAC
    or one IP address, fails the task with the status C(invalid) and nothing sent.
  - Fails when any printer ends other than C(changed), C(unchanged) or C(would change); the
    message lists those printers. The others are carried out all the same.
version_added: "1.1.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.cli
  - vornel.printers.search
  - vornel.printers.apply
  - vornel.printers.journal
options:
  printers:
    description: The printers and their settings, one element a printer.
    type: list
    elements: dict
    required: true
    suboptions:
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
  - Supports diff mode (the changing printers before and after).
  - A message about a value names the printer by its place in I(printers), counted from 0,
    e.g. C(printers[1].ip).
"""

EXAMPLES = r"""
- name: Bring the printers of the front office to their settings
  vornel.printers.vornel_printers:
    printers:
      - {mac: 02-56-4E-3A-11-C4, id: 1001, ip: 10.77.0.121}
      - {mac: 02-56-4E-3A-11-C5, id: 1002, ip: 10.77.0.122}
      - {mac: 02-56-4E-3A-11-C6, dhcp: true}
    password: "{{ printer_password }}"
  register: provisioned

- name: Say what each printer did
  ansible.builtin.debug:
    msg: "{{ provisioned.printers | map(attribute='status') | list }}"
"""

RETURN = r"""
status:
  description:
    - C(done) when every printer is C(changed), C(unchanged) or C(would change); C(failed) when
      one is not, or when vornel-cli could not be run, gave no answer or could not use the journal
      (nothing was sent); C(invalid) for a bad option value (nothing was sent).
  returned: always
  type: str
  sample: done
printers:
  description:
    - Each printer's outcome, in the order of I(printers).
    - C(status) is the same word as in M(vornel.printers.vornel_printer) - C(changed),
      C(unchanged), C(would change), C(refused), C(not answered), C(not found), C(not verified),
      C(ambiguous) (several printers answer with this MAC address; nothing was sent to them) or
      C(send failed) or C(not sent) (vornel-cli was stopped before sending); C(message) says what changed or why not; C(printer) is the printer as it
      answered the search, C(result) its settings afterwards.
    - C(journal_entry) is the number of the change's entry in the journal (see I(journal)), or
      null when none was made - nothing was sent (unchanged, check mode) or the journal is off.
  returned: when vornel-cli answered for the printers
  type: list
  elements: dict
  sample: [{"mac": "02-56-4E-3A-11-C4", "status": "changed", "message": "id 101 -> 1001",
            "printer": {"id": 101, "ip": "10.77.0.121", "mask": "255.255.255.0", "gateway": "10.77.0.254",
                        "mac": "02-56-4E-3A-11-C4", "dhcp": false},
            "result": {"id": 1001, "ip": "10.77.0.121", "mask": "255.255.255.0", "gateway": "10.77.0.254",
                       "mac": "02-56-4E-3A-11-C4", "dhcp": false},
            "journal_entry": 17}]
journal_entries:
  description:
    - The journal's entry numbers of the changes sent, in the order of I(printers); empty when
      nothing was sent or the journal is off. M(vornel.printers.vornel_history) shows those entries.
  returned: when vornel-cli answered for the printers
  type: list
  elements: int
  sample: [17]
  version_added: "1.2.0"
summary:
  description: How many printers ended with each status.
  returned: when vornel-cli answered for the printers
  type: dict
  sample: {"changed": 2, "unchanged": 1}
conflicts:
  description: Printers of the search that share an IP address, a MAC address or an ID.
  returned: when vornel-cli answered for the printers
  type: list
  elements: dict
  sample: [{"field": "mac", "value": "02-56-4E-3A-11-C6", "printers": []}]
"""

from ansible_collections.vornel.printers.plugins.module_utils.vornel_answers import (
    apply_problem, changes_diff, journal_entries, outcome_flags, printer_outcomes)
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import (
    APPLY_ARGS, JOURNAL_ARGS, SEARCH_ARGS, SETTING_ARGS, apply_args, run_cli)
from ansible_collections.vornel.printers.plugins.module_utils.vornel_module import VornelModule


def main():
    row_options = dict(mac=dict(type="str", required=True), **SETTING_ARGS)
    options = dict(SEARCH_ARGS, printers=dict(type="list", elements="dict", required=True, options=row_options))
    options.update(APPLY_ARGS, **JOURNAL_ARGS)
    module = VornelModule(argument_spec=options, supports_check_mode=True)
    answer = run_cli(module, apply_args(module.params, module.check_mode), plan=module.params["printers"],
                     list_option="printers", passwords={"VORNEL_PASSWORD": module.params["password"]})
    outcomes = printer_outcomes(answer)
    changed = any(outcome_flags(o["status"])[0] for o in outcomes)
    result = dict(changed=changed, status=answer["status"], printers=outcomes, summary=answer.get("summary", {}),
                  conflicts=answer.get("conflicts", []), journal_entries=journal_entries(outcomes))
    if changed and module._diff:
        result["diff"] = changes_diff(outcomes)
    problem = apply_problem(answer, outcomes, len(module.params["printers"]))
    if problem:
        module.fail_json(msg=problem, **dict(result, status="failed"))
    module.exit_json(**result)


if __name__ == "__main__":
    main()
