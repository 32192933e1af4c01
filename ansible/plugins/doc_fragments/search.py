# The options every module of the collection takes for the search that finds the printers.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  passes:
    description: Search requests broadcast, spread over I(timeout); the search ends early once two passes in a row bring no new printer.
    type: int
    default: 6
  timeout:
    description: How long each search listens for answers, in seconds.
    type: float
    default: 3.0
  interface:
    description: Search on this network interface only.
    type: str
  executable:
    description: The vornel-cli program on the target host.
    type: str
    default: vornel-cli
"""
