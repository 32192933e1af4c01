# Running vornel-cli from the modules: its JSON and exit codes are the interface; passwords
# go through its environment, never its command line.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os
import subprocess

SEARCH_ARGS = dict(
    executable=dict(type="str", default="vornel-cli"),
    passes=dict(type="int", default=6),
    timeout=dict(type="float", default=3.0),
    interface=dict(type="str"),
)


def search_options(params):
    """The search options of every vornel-cli command."""
    args = ["--passes", str(params["passes"]), "--timeout", str(params["timeout"])]
    if params.get("interface"):
        args += ["--interface", params["interface"]]
    return args


def run_cli(module, args, passwords=None):
    """Runs vornel-cli with --format json; returns (exit status, parsed output, standard error).

    subprocess rather than module.run_command: run_command can stop reading when the program
    prints its whole output just as it ends after a silent second, and lose that output."""
    command = [module.params["executable"]] + args + ["--format", "json"]
    environ = dict(os.environ)
    environ.update(passwords or {})
    try:
        done = subprocess.run(command, env=environ, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=False)
    except OSError as error:
        module.fail_json(msg="cannot run %s: %s" % (command[0], error))
    out = done.stdout.decode("utf-8", "replace")
    err = done.stderr.decode("utf-8", "replace").strip()
    try:
        result = json.loads(out) if out.strip() else {}
    except ValueError:
        module.fail_json(msg="vornel-cli printed no JSON: %s" % out[:500], rc=done.returncode, stderr=err)
    return done.returncode, result, err
