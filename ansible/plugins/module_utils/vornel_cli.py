# Running vornel-cli for the modules: the command, the plan on its standard input, passwords and
# the journal in its environment (never its command line), and its one JSON answer back.
# Standard library only at module level, so that the unit tests import it without Ansible.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import csv
import io
import json
import os
import subprocess

from ansible_collections.vornel.printers.plugins.module_utils.vornel_answers import invalid_message, outcome_message

CLI_ARGS = dict(
    executable=dict(type="str", default="vornel-cli"),
)
SEARCH_ARGS = dict(
    CLI_ARGS,
    passes=dict(type="int"),
    timeout=dict(type="float"),
    interface=dict(type="str"),
)
JOURNAL_ARGS = dict(
    journal=dict(type="str"),
)
SETTING_ARGS = dict(
    id=dict(type="int"),
    ip=dict(type="str"),
    mask=dict(type="str"),
    gateway=dict(type="str"),
    dhcp=dict(type="bool"),
)
APPLY_ARGS = dict(
    password=dict(type="str", required=True, no_log=True),
    force=dict(type="bool", default=False),
    verify=dict(type="bool", default=True),
)
SETTINGS = ("id", "ip", "mask", "gateway", "dhcp")
PASSWORD_VARIABLES = ("VORNEL_PASSWORD", "VORNEL_NEW_PASSWORD")


class PlanError(Exception):
    """A value the plan cannot carry as one cell; answer is shaped as vornel-cli's "invalid"."""

    def __init__(self, answer):
        Exception.__init__(self, answer["message"])
        self.answer = answer


def cell_text(name, value, line):
    """The plan's text for one value: dhcp as on/off. A line break would split the row, and a
    row that starts with '#' would be read as a comment."""
    text = ("on" if value else "off") if name == "dhcp" else str(value)
    if "\n" in text or "\r" in text:
        raise PlanError(dict(status="invalid", field=name, value=text, line=line,
                             message="holds a line break", allowed="one line of text"))
    if name == "mac" and text.startswith("#"):
        raise PlanError(dict(status="invalid", field=name, value=text, line=line,
                             message="starts with '#'", allowed="a MAC address such as 00-1A-2B-3C-4D-5E"))
    return text


def plan_text(rows):
    """The CSV plan of rows (dicts of mac and settings; a setting absent or None keeps the
    printer's value): a header of mac and every setting any row gives, then a line per row."""
    columns = ["mac"] + [name for name in SETTINGS if any(row.get(name) is not None for row in rows)]
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(columns)
    for line, row in enumerate(rows, 2):
        writer.writerow(["" if row.get(name) is None else cell_text(name, row[name], line) for name in columns])
    return out.getvalue()


def search_options(params):
    """The search options of every vornel-cli command, those the task gave: a given timeout
    makes every search listen that long, where vornel-cli's own ends once the printers answered."""
    args = []
    if params.get("passes") is not None:
        args += ["--passes", str(params["passes"])]
    if params.get("timeout") is not None:
        args += ["--timeout", str(params["timeout"])]
    if params.get("interface"):
        args += ["--interface", params["interface"]]
    return args


def apply_args(params, check_mode):
    """vornel-cli apply with the plan on standard input."""
    args = ["apply", "-"]
    if check_mode:
        args.append("--dry-run")
    if params["force"]:
        args.append("--force")
    if not params["verify"]:
        args.append("--no-verify")
    return args


def history_args(params):
    """vornel-cli history, of one printer and since a time when the task names them."""
    args = ["history"]
    if params.get("printer"):
        args.append(params["printer"])
    if params.get("since"):
        args += ["--since", params["since"]]
    return args


def events_args(params):
    """vornel-cli history --events: the watch's events, since a time when the task names one."""
    args = ["history", "--events"]
    if params.get("since"):
        args += ["--since", params["since"]]
    return args


def command(params, args):
    return [params["executable"]] + args + search_options(params) + ["--format", "json"]


def cli_environment(inherited, params, passwords=None):
    """vornel-cli's environment: the inherited one without its passwords, the task's passwords,
    and the task's journal as VORNEL_JOURNAL; without one, an inherited VORNEL_JOURNAL stays, so
    that vornel-cli chooses as it does outside Ansible."""
    environ = dict((name, value) for name, value in inherited.items() if name not in PASSWORD_VARIABLES)
    environ.update(passwords or {})
    if params.get("journal") is not None:
        environ["VORNEL_JOURNAL"] = params["journal"]
    return environ


def read_json(text):
    """vornel-cli's one JSON value, or None when standard output holds anything else."""
    try:
        return json.loads(text)
    except ValueError:
        return None


def read_answer(text):
    """vornel-cli's one JSON object with its status, or None when standard output holds anything else."""
    answer = read_json(text)
    return answer if isinstance(answer, dict) and isinstance(answer.get("status"), str) else None


def run_program(module, args, stdin, passwords=None):
    """Runs vornel-cli ARGS with the module's search options and --format json; the finished
    process. Fails the task, with a status, when vornel-cli cannot be run.

    subprocess rather than module.run_command: run_command can stop reading when the program
    prints its whole output just as it ends after a silent second, and lose that output."""
    argv = command(module.params, args)
    environ = cli_environment(os.environ, module.params, passwords)
    try:
        return subprocess.run(argv, env=environ, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False, **stdin)
    except OSError as error:
        module.fail_json(msg="cannot run %s: %s" % (argv[0], error), status="failed")


def fail_without_answer(module, done):
    """Fails the task with what vornel-cli said instead of its JSON."""
    said = (done.stdout + done.stderr).decode("utf-8", "replace").strip()
    module.fail_json(msg="%s gave no JSON answer (exit status %d): %s" % (done.args[0], done.returncode, said[:500]),
                     status="failed", rc=done.returncode)


def run_cli(module, args, plan=None, list_option=None, passwords=None):
    """Runs vornel-cli ARGS with the rows of plan on its standard input; returns its JSON object.
    Fails the task, with a status, when vornel-cli cannot be run, gives no JSON object, or
    answers "invalid"."""
    try:
        stdin = {"stdin": subprocess.DEVNULL} if plan is None else {"input": plan_text(plan).encode("utf-8")}
    except PlanError as error:
        module.fail_json(msg=invalid_message(error.answer, list_option), status="invalid")
    done = run_program(module, args, stdin, passwords)
    answer = read_answer(done.stdout.decode("utf-8", "replace"))
    if answer is None:
        fail_without_answer(module, done)
    if answer["status"] == "invalid":
        module.fail_json(msg=invalid_message(answer, list_option), status="invalid", rc=done.returncode)
    return answer


def run_listing(module, args, kind):
    """Runs a vornel-cli command that prints what it lists as one JSON value of type kind (dict
    or list), and returns that value. A failure comes as vornel-cli's object with its status and
    fails the task: "invalid" as such, anything else (the journal off or unreadable) as "failed"."""
    done = run_program(module, args, {"stdin": subprocess.DEVNULL})
    value = read_json(done.stdout.decode("utf-8", "replace"))
    status = value.get("status", "done") if isinstance(value, dict) else "done"
    if status == "invalid":
        module.fail_json(msg=invalid_message(value), status="invalid", rc=done.returncode)
    if status != "done":
        module.fail_json(msg=outcome_message(status, value.get("message")), status="failed", rc=done.returncode)
    if not isinstance(value, kind):
        fail_without_answer(module, done)
    return value
