#!/usr/bin/python
# Reads what a site's watch keeps in its journal: the printers as its last search found them,
# the conflicts standing, and the events.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: vornel_watch
short_description: Read a site's watched printers and their events without searching
description:
  - Reads what C(vornel-cli watch) (the site's C(vornel-watch.service), see the role
    C(vornel.printers.site_watch)) keeps in its journal on the target host, through
    C(vornel-cli printers) and C(vornel-cli history --events) - the printers as the watch's
    last search found them, the conflicts standing, and every event, oldest first.
  - Sends nothing to any printer, not even a search, and changes nothing, in check mode too.
  - With I(max_age), fails when the watch's last search is older than that, or when it never
    searched - a task for monitoring that the watch keeps watching.
version_added: "1.3.0"
author: The Vornel developers
extends_documentation_fragment:
  - vornel.printers.cli
options:
  journal:
    description:
      - The journal the watch keeps on the target host, an SQLite file. The site's
        C(vornel-watch.service) keeps C(/var/lib/vornel/journal.sqlite), which root and the
        members of the group C(vornel) may read (the role's C(vornel_watch_users)).
      - vornel-cli gets it in its environment as C(VORNEL_JOURNAL).
      - Not given, vornel-cli chooses as it does outside Ansible, for the user the task runs as
        (mind C(become)).
      - A journal that vornel-cli cannot read, or C(off), fails the task with the status
        C(failed).
    type: str
  since:
    description:
      - Only the events from this date or time on, in UTC - C(2027-01-04) or
        C(2027-01-04T14:00:00Z).
      - The printers and conflicts are always the watch's whole list.
    type: str
  max_age:
    description:
      - Fail, with the status C(stale), when the watch's last search is more than this many
        seconds ago, or when the journal holds no list yet. The result still holds what was
        read.
      - Give a few of the watch's intervals, so that one slow search does not fail the task.
    type: int
notes:
  - Supports check mode; it never changes anything.
"""

EXAMPLES = r"""
- name: Read the site's watched printers and today's events
  vornel.printers.vornel_watch:
    journal: /var/lib/vornel/journal.sqlite
    since: "{{ now(utc=true).strftime('%Y-%m-%d') }}"
  register: watched

- name: Say which printers went
  ansible.builtin.debug:
    msg: "{{ watched.printers | selectattr('gone') | map(attribute='mac') | list }}"

- name: Fail when the watch has not searched for ten minutes
  vornel.printers.vornel_watch:
    journal: /var/lib/vornel/journal.sqlite
    max_age: 600
"""

RETURN = r"""
status:
  description:
    - C(done); otherwise the task fails with C(stale) (see I(max_age)), C(invalid) (a bad
      option value) or C(failed) (the journal is off or cannot be read, or vornel-cli could not
      be run or gave no answer).
  returned: always
  type: str
  sample: done
printers:
  description:
    - The watch's list - every printer it has seen and not forgotten, each with its settings
      as last seen, C(first_seen) and C(last_seen) (UTC), C(missed) (searches in a row it did
      not answer) and C(gone) (it missed as many as the watch's C(--gone-after)).
  returned: success, and when stale
  type: list
  elements: dict
  sample: [{"id": 1001, "ip": "10.77.0.101", "mask": "255.255.255.0", "gateway": "10.77.0.254",
            "mac": "02-56-4E-3A-11-C4", "dhcp": false, "first_seen": "2027-01-02T09:00:00Z",
            "last_seen": "2027-01-04T14:00:00Z", "missed": 0, "gone": false}]
conflicts:
  description: The conflicts standing after the watch's last search - printers that share an IP address, a MAC address or an ID.
  returned: success, and when stale
  type: list
  elements: dict
  sample: [{"field": "ip", "value": "10.77.0.102"}]
searched:
  description: When the watch's last search was, in UTC; null when it never searched.
  returned: success, and when stale
  type: str
  sample: "2027-01-04T14:00:00Z"
age_seconds:
  description: Seconds since the watch's last search; null when it never searched.
  returned: success, and when stale
  type: int
  sample: 42
events:
  description:
    - The watch's events, oldest first, as C(vornel-cli watch --json) prints them.
    - C(event) is C(appeared), C(changed), C(gone) or C(back), with the printer's C(mac) and its
      settings C(before) and C(after) (each there when the event has one); or
      C(conflict began) or C(conflict ended), with the C(field) (C(id), C(ip) or C(mac)), the
      shared C(value) and, when it began, the C(printers) sharing it.
  returned: success, and when stale
  type: list
  elements: dict
  sample: [{"time": "2027-01-04T14:00:00Z", "event": "changed", "mac": "02-56-4E-3A-11-C4",
            "before": {"id": 1001, "ip": "10.77.0.101", "mask": "255.255.255.0", "gateway": "10.77.0.254",
                       "mac": "02-56-4E-3A-11-C4", "dhcp": false},
            "after": {"id": 1001, "ip": "10.77.0.121", "mask": "255.255.255.0", "gateway": "10.77.0.254",
                      "mac": "02-56-4E-3A-11-C4", "dhcp": false}},
           {"time": "2027-01-04T14:00:00Z", "event": "conflict began", "field": "ip", "value": "10.77.0.102",
            "printers": ["02-56-4E-52-7C-90", "02-56-4E-6D-E2-07"]}]
"""

from ansible_collections.vornel.printers.plugins.module_utils.vornel_answers import stale_message
from ansible_collections.vornel.printers.plugins.module_utils.vornel_cli import (
    CLI_ARGS, JOURNAL_ARGS, events_args, run_listing)
from ansible_collections.vornel.printers.plugins.module_utils.vornel_module import VornelModule


def main():
    options = dict(CLI_ARGS, since=dict(type="str"), max_age=dict(type="int"), **JOURNAL_ARGS)
    module = VornelModule(argument_spec=options, supports_check_mode=True)
    max_age = module.params["max_age"]
    if max_age is not None and max_age < 1:
        module.fail_json(msg="max_age: '%d' is below 1; allowed: seconds, 1 or more" % max_age)
    listing = run_listing(module, ["printers"], dict)
    events = run_listing(module, events_args(module.params), list)
    result = dict(changed=False, printers=listing.get("printers"), conflicts=listing.get("conflicts"),
                  searched=listing.get("searched"), age_seconds=listing.get("age_seconds"), events=events)
    stale = stale_message(listing, max_age)
    if stale:
        module.fail_json(msg=stale, status="stale", **result)
    module.exit_json(status="done", **result)


if __name__ == "__main__":
    main()
