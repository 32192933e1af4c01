# The options of the modules that write printers' settings through vornel-cli apply.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  password:
    description:
      - The printers' current 8-character password.
      - It reaches vornel-cli in its environment (C(VORNEL_PASSWORD)), never its command line, and
        appears in no result.
    type: str
    required: true
  force:
    description: Give a printer an IP address that another printer has.
    type: bool
    default: false
  verify:
    description: Search again after the printers' answers, to check that they show their new settings.
    type: bool
    default: true
notes:
  - In check mode vornel-cli broadcasts search requests and sends no write; the result says
    what would change.
  - The values are checked before anything is sent, as the desktop program checks them; a bad
    one fails the task with the status C(invalid) and a message that names the option, quotes
    the value and says what is allowed.
"""
