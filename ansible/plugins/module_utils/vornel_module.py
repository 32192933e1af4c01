# The collection's AnsibleModule: every failure carries a status.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

from ansible.module_utils.basic import AnsibleModule


class VornelModule(AnsibleModule):
    """Fails with the status "invalid" unless given another: Ansible's own checks of the
    options (types, required, unknown) fail through here before the module runs."""

    def fail_json(self, msg, **kwargs):
        kwargs.setdefault("status", "invalid")
        super(VornelModule, self).fail_json(msg=msg, **kwargs)
