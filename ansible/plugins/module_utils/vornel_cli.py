# Running vornel-cli from the modules: its JSON and exit codes are the interface; passwords
# go through its environment, never its command line.
from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json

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
    """Runs vornel-cli with --format json; returns (exit status, parsed output, standard error)."""
    command = [module.params["executable"]] + args + ["--format", "json"]
    environ = dict(passwords or {})
    rc, out, err = module.run_command(command, environ_update=environ, data="", binary_data=True)
    try:
        result = json.loads(out) if out.strip() else {}
    except ValueError:
        result = {}
    return rc, result, err.strip()
