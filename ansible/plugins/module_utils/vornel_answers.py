# Reading vornel-cli's answers in the modules' terms: an input error as the option, the value
# and what is allowed; each printer's outcome as Ansible's changed and failed. Standard library
# only, so that the unit tests import it without Ansible.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

AS_PLANNED = ("changed", "unchanged", "would change")
CHANGES = ("changed", "would change")
# Options a plan row carries; any other field is an option of the module itself.
ROW_FIELDS = ("mac", "id", "ip", "mask", "gateway", "dhcp")
# A password's value is never repeated, not even an excerpt that no_log would not recognise.
SECRET_FIELDS = ("password", "new_password")


def option_name(answer, list_option):
    """The option the user wrote for the answer's field, or None. With list_option the plan's
    rows are that option's elements: plan line N is element N - 2 (line 1 is the header)."""
    field = answer.get("field")
    if field not in ROW_FIELDS + ("plan",):
        return field
    if not list_option:
        return None if field == "plan" else field
    line = answer.get("line")
    element = list_option if not isinstance(line, int) or line < 2 else "%s[%d]" % (list_option, line - 2)
    return element if field == "plan" else "%s.%s" % (element, field)


def invalid_message(answer, list_option=None):
    """"ip: '10.0.0.256' is not a valid IP address (IP地址不合法!); allowed: ..." from an
    "invalid" answer: the option, the value quoted, why, and what is allowed."""
    text = answer.get("message") or "is not accepted"
    value = answer.get("value")
    if value is not None and answer.get("field") not in SECRET_FIELDS:
        text = "'%s' %s" % (value, text)
    option = option_name(answer, list_option)
    if option:
        text = "%s: %s" % (option, text)
    if answer.get("allowed"):
        text = "%s; allowed: %s" % (text, answer["allowed"])
    return text


def outcome_flags(status):
    """(changed, failed) for Ansible from a printer's outcome."""
    return status in CHANGES, status not in AS_PLANNED


def outcome_message(status, message):
    """"not found: no printer with this MAC address answered", or the status alone."""
    return "%s: %s" % (status, message) if message else status


def printer_outcomes(answer):
    """Each row's outcome of an apply answer, without the plan line the user never wrote."""
    return [dict(mac=p["mac"], status=p["status"], message=p["message"], printer=p["printer"], result=p["result"],
                 journal_entry=p.get("journal_entry"))
            for p in answer.get("printers") or []]


def journal_entries(rows):
    """The journal's entry numbers of the changes sent, in the rows' order: a row (an apply
    outcome, or a set or passwd answer) whose journal_entry is null sent nothing."""
    return [row["journal_entry"] for row in rows if isinstance(row.get("journal_entry"), int)]


def not_as_planned(outcomes):
    """The failure message naming every printer not brought to its settings, or None."""
    missed = [o for o in outcomes if outcome_flags(o["status"])[1]]
    if not missed:
        return None
    return "%d of %d printers not as planned: %s" % (
        len(missed), len(outcomes), "; ".join("%s %s" % (o["mac"], outcome_message(o["status"], o["message"]))
                                              for o in missed))


def apply_problem(answer, outcomes, planned):
    """Why a plan of `planned` printers failed, or None: vornel-cli's own words when it ended
    before any printer (the network, the journal), else every printer not as planned."""
    if "printers" not in answer:
        return outcome_message(answer["status"], answer.get("message"))
    if len(outcomes) != planned:
        return "vornel-cli answered for %d of %d printers" % (len(outcomes), planned)
    return not_as_planned(outcomes)


def changes_diff(outcomes):
    """Ansible's diff: the changing printers before and after, as mappings, which are all that
    ansible-core 2.14's diff output renders."""
    changing = [o for o in outcomes if outcome_flags(o["status"])[0]]
    return dict(before=dict(printers=[o["printer"] for o in changing]),
                after=dict(printers=[o["result"] for o in changing]))


def stale_message(listing, max_age):
    """Why the watch's stored list is too old for max_age seconds, or None: a list older than
    that, or none at all, means the site's watch has stopped searching."""
    if max_age is None:
        return None
    if listing.get("searched") is None:
        return "the watch has not searched yet: the journal holds no list of printers (is vornel-watch.service running?)"
    if listing["age_seconds"] > max_age:
        return "the watch's list is %d seconds old, more than max_age %d: its last search was at %s " \
               "(is vornel-watch.service running?)" % (listing["age_seconds"], max_age, listing["searched"])
    return None
