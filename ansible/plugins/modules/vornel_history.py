#!/usr/bin/python
# Reads the journal of the changes vornel-cli sent from the target host.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_history
short_description: Read the journal of the changes sent to network printers
description:
  - Runs C(vornel-cli history) on the target host, which lists the changes of the host's
    journal (see I(journal)), newest first - who sent each, to which printer, what it asked
    and how it ended.
  - Sends nothing to any printer and changes nothing, in check mode too.
  - Run it on every site's host to gather who changed what across the sites.
version_added: "1.2.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.cli
  - vornel.printers.journal
options:
  printer:
    description:
      - Only the changes sent to this printer - its IP address, its MAC address or C(id:N) for
        the printer ID N.
    type: str
  since:
    description: Only the changes sent from this date or time on, in UTC - C(2026-12-16) or C(2026-12-16T10:00:00Z).
    type: str
notes:
  - Supports check mode; it never changes anything.
  - A journal not written yet gives no entries; a journal that is off (I(journal=off)) or not a
    journal fails the task with the status C(failed).
"""

EXAMPLES = r"""
- name: Read what was sent to one printer this year
  vornel.printers.vornel_history:
    printer: 02-56-4E-3A-11-C4
    since: "2026-01-01T00:00:00Z"
  register: history

- name: Say who changed it
  ansible.builtin.debug:
    msg: "{{ history.entries | map(attribute='user') | list }}"
"""

RETURN = r"""
status:
  description:
    - C(done); otherwise the task fails with C(invalid) (a bad option value) or C(failed) (the
      journal is off or not a journal, or vornel-cli could not be run or gave no answer).
  returned: always
  type: str
  sample: done
entries:
  description:
    - The journal's changes, newest first.
    - C(entry) is the number that the modules that change printers return in C(journal_entries);
      C(time) is UTC; C(user), C(host) and C(program) say who sent the change from where;
      C(kind) is C(parameters) or C(password).
    - C(printer) is the printer as it answered the search before the change, C(asked) the values
      asked for (or null), C(change) says what changed (C(password) for a password change).
    - C(outcome) is C(unknown) (the outcome was never known), C(confirmed), C(verified),
      C(refused), C(unanswered) or C(send failed); C(detail) says more.
    - C(undo_of) is the entry this change takes back, or null.
  returned: success
  type: list
  elements: dict
  sample: [{"entry": 17, "time": "2026-12-16T10:27:21Z", "user": "ansible", "host": "printhost", "program": "vornel-cli",
            "kind": "parameters",
            "printer": {"id": 101, "ip": "10.77.0.5", "mask": "255.255.255.0", "gateway": "10.77.0.254",
                        "mac": "02-56-4E-3A-11-C4", "dhcp": false},
            "asked": {"id": 101, "ip": "10.77.0.9", "mask": "255.255.255.0", "gateway": "10.77.0.254",
                      "mac": "02-56-4E-3A-11-C4", "dhcp": false},
            "change": "ip 10.77.0.5 -> 10.77.0.9", "outcome": "verified", "detail": "", "undo_of": null}]
"""

from ansible_collections.vornel.printers.plugins.module_utils.vornel_answers import outcome_message
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import (
    CLI_ARGS, JOURNAL_ARGS, history_args, run_cli)
from ansible_collections.vornel.printers.plugins.module_utils.vornel_module import VornelModule


def main():
    options = dict(CLI_ARGS, printer=dict(type="str"), since=dict(type="str"), **JOURNAL_ARGS)
    module = VornelModule(argument_spec=options, supports_check_mode=True)
    answer = run_cli(module, history_args(module.params))
    if answer["status"] != "done":
        module.fail_json(msg=outcome_message(answer["status"], answer.get("message")), status="failed")
    module.exit_json(changed=False, status="done", entries=answer["entries"])


if __name__ == "__main__":
    main()
