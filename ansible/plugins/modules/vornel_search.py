#!/usr/bin/python
# Lists the network printers that answer on the target host's networks.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_search
short_description: Find the network printers on the target host's networks
description:
  - Runs C(vornel-cli search) on the target host, which broadcasts the printers' search
    request on every local IPv4 network (UDP port 6001) and lists each printer that answers.
  - Sends search requests only, in check mode too; never changes anything.
version_added: "1.0.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.cli
  - vornel.printers.search
notes:
  - Supports check mode; it never changes anything.
"""

EXAMPLES = r"""
- name: Find the printers of this site
  vornel.printers.vornel_search:
    timeout: 3
  register: found

- name: Say which printers collide
  ansible.builtin.debug:
    var: found.conflicts
"""

RETURN = r"""
status:
  description:
    - C(done); otherwise the task fails with C(invalid) (a bad option value), C(send failed)
      (the host could not send) or C(failed) (vornel-cli could not be run or gave no answer).
  returned: always
  type: str
  sample: done
printers:
  description: Every printer that answered, once, in the order they answered.
  returned: success
  type: list
  elements: dict
  sample: [{"id": 1001, "ip": "10.77.0.101", "mask": "255.255.255.0", "gateway": "10.77.0.254", "mac": "02-56-4E-3A-11-C4", "dhcp": false}]
conflicts:
  description: Printers that share an IP address, a MAC address or an ID.
  returned: success
  type: list
  elements: dict
  sample: [{"field": "ip", "value": "10.77.0.102", "printers": []}]
dropped:
  description: Answers the receive queue dropped during the search.
  returned: success
  type: int
  sample: 0
"""

from ansible_collections.vornel.printers.plugins.module_utils.vornel_answers import outcome_message
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import SEARCH_ARGS, run_cli
from ansible_collections.vornel.printers.plugins.module_utils.vornel_module import VornelModule


def main():
    module = VornelModule(argument_spec=dict(SEARCH_ARGS), supports_check_mode=True)
    answer = run_cli(module, ["search"])
    if answer["status"] != "done":
        module.fail_json(msg=outcome_message(answer["status"], answer.get("message")), status=answer["status"])
    module.exit_json(changed=False, status="done", printers=answer["printers"], conflicts=answer["conflicts"],
                     dropped=answer["dropped"])


if __name__ == "__main__":
    main()
