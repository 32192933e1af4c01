# The options of every module that searches for the printers: how long, how often, where.
from __future__ import absolute_import, division, print_function

__metaclass__ = type


class ModuleDocFragment(object):
    DOCUMENTATION = r"""
options:
  passes:
    description:
      - Search requests broadcast, spread over the search's time (vornel-cli's default is 12).
      - Without I(timeout) a search ends once every printer the task names has answered and no new printer answered for two passes' time (a second at least), else after 3 seconds.
    type: int
  timeout:
    description:
      - How long each search listens, in seconds. Given, every search listens that long at least, even when every printer the task names has answered.
      - Not given, a search ends as soon as every named printer has answered (see I(passes)), 3 seconds at most.
    type: float
  interface:
    description: Search on this network interface only.
    type: str
"""
