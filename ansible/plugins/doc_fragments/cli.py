# The option every module of the collection takes: the program it runs.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  executable:
    description: The vornel-cli program on the target host.
    type: str
    default: vornel-cli
"""
