# The journal of changes, for the modules that change printers and for the one that reads it.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  journal:
    description:
      - The journal vornel-cli keeps on the target host of every change it sends, an SQLite
        file. Each change is recorded before it is sent, with who sent it, the printer before
        and the values asked, then its outcome. A password change is recorded without the
        passwords.
      - An absolute path on the target host, or C(off) for no journal. vornel-cli gets it in
        its environment as C(VORNEL_JOURNAL).
      - Not given, vornel-cli chooses as it does outside Ansible - C(VORNEL_JOURNAL) of its
        environment, else C(journal.sqlite) in C($XDG_STATE_HOME/vornel) or
        C(~/.local/state/vornel) of the user the task runs as.
      - A journal vornel-cli cannot use (not a journal, not writable) fails the task with the
        status C(failed); a module that changes printers then sends no change.
    type: str
    version_added: "1.2.0"
"""
