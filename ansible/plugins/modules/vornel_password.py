#!/usr/bin/python
# Changes one network printer's password.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_password
short_description: Change a network printer's password
description:
  - Changes the 8-character password of the printer with the MAC address I(mac) through
    C(vornel-cli passwd), which broadcasts search requests on the target host's networks and
    sends the printer one password request.
  - Reports C(changed) only when the printer confirmed the change. The printer checks the
    current password itself; a wrong one fails the task with the status C(refused).
  - Both passwords go to vornel-cli through its environment, never its command line, and
    appear in no result.
version_added: "1.0.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.cli
  - vornel.printers.search
  - vornel.printers.journal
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
  - In check mode nothing at all is sent, not even a search, and the task reports the status
    C(would change), since the printer cannot say whether a password matches without being
    asked to change it.
  - A bad password (not 8 characters) fails the task with the status C(invalid), nothing sent,
    and a message that names the option without repeating the value.
"""

EXAMPLES = r"""
- name: Replace the factory password
  vornel.printers.vornel_password:
    mac: 02-56-4E-3A-11-C4
    password: "{{ factory_password }}"
    new_password: "{{ printer_password }}"
"""

RETURN = r"""
status:
  description:
    - The printer's outcome, the same words in every module of the collection.
    - C(changed) and C(would change) (check mode) succeed.
    - C(refused) (e.g. a wrong current password), C(not answered), C(not found) (no printer with
      this MAC address answered), C(ambiguous) (several printers answer with this MAC address;
      nothing was sent to them), C(send failed) (the host could not send), C(not sent) (vornel-cli
      was stopped before sending) fail the task.
    - C(invalid) (a bad option value; nothing was sent) and C(failed) (vornel-cli could not be
      run, gave no answer or could not use the journal) fail it too.
  returned: always
  type: str
  sample: changed
message:
  description: What happened, in vornel-cli's words.
  returned: when vornel-cli answered
  type: str
printer:
  description: The printer as it answered the search.
  returned: when the printer answered
  type: dict
journal_entries:
  description:
    - The journal's entry number of the password change sent, one element; empty when nothing
      was sent (check mode) or the journal is off. The journal records that the password
      changed, never a password.
  returned: when vornel-cli answered, and in check mode
  type: list
  elements: int
  sample: [18]
  version_added: "1.2.0"
"""

from ansible_collections.vornel.printers.plugins.module_utils.vornel_answers import (
    journal_entries, outcome_flags, outcome_message)
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import JOURNAL_ARGS, SEARCH_ARGS, run_cli
from ansible_collections.vornel.printers.plugins.module_utils.vornel_module import VornelModule


def main():
    options = dict(SEARCH_ARGS, **JOURNAL_ARGS)
    options.update(
        mac=dict(type="str", required=True),
        password=dict(type="str", required=True, no_log=True),
        new_password=dict(type="str", required=True, no_log=True),
    )
    module = VornelModule(argument_spec=options, supports_check_mode=True)
    if module.check_mode:
        module.exit_json(changed=True, status="would change", message="check mode: nothing sent", journal_entries=[])
    passwords = {"VORNEL_PASSWORD": module.params["password"], "VORNEL_NEW_PASSWORD": module.params["new_password"]}
    answer = run_cli(module, ["passwd", module.params["mac"]], passwords=passwords)
    changed, failed = outcome_flags(answer["status"])
    result = dict(changed=changed, status=answer["status"], message=answer.get("message"),
                  printer=answer.get("printer"), journal_entries=journal_entries([answer]))
    if failed:
        module.fail_json(msg=outcome_message(answer["status"], answer.get("message")), **result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
