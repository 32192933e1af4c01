# The collection's module_utils without Ansible: the plan text, the messages, outcomes, journal
# entries and a watch's age read from vornel-cli's answers, and the command runner against a
# stand-in vornel-cli that records what it was given.
#   python3 -m unittest module_utils_test   (from this folder)
import json
import os
import shutil
import stat
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
COLLECTIONS = tempfile.mkdtemp()
os.makedirs(os.path.join(COLLECTIONS, "ansible_collections", "vornel"))
os.symlink(os.path.join(ROOT, "ansible"), os.path.join(COLLECTIONS, "ansible_collections", "vornel", "printers"))
sys.path.insert(0, COLLECTIONS)

from ansible_collections.vornel.printers.plugins.module_utils import vornel_answers as answers  # noqa: E402
from ansible_collections.vornel.printers.plugins.module_utils import vornel_cli as cli  # noqa: E402


def tearDownModule():
    shutil.rmtree(COLLECTIONS)


def outcome(mac, status, message="", printer=None, result=None, journal_entry=None):
    return dict(mac=mac, status=status, message=message, printer=printer, result=result, journal_entry=journal_entry)


class PlanText(unittest.TestCase):
    def test_rows(self):
        cases = [  # (rows, plan)
            ([dict(mac="02-00-00-01-00-01", id=111, ip="10.77.0.111")],
             "mac,id,ip\n02-00-00-01-00-01,111,10.77.0.111\n"),
            ([dict(mac="02-00-00-01-00-01")], "mac\n02-00-00-01-00-01\n"),
            ([dict(mac="A", dhcp=True), dict(mac="B", dhcp=False)], "mac,dhcp\nA,on\nB,off\n"),
            # Absent and None alike keep the printer's value: an empty cell.
            ([dict(mac="A", gateway="10.0.0.1", id=None), dict(mac="B", id=7)], "mac,id,gateway\nA,,10.0.0.1\nB,7,\n"),
            ([dict(mac="A", id=4294967296)], "mac,id\nA,4294967296\n"),
            ([dict(mac="A", ip="10.0,1")], 'mac,ip\nA,"10.0,1"\n'),
            ([], "mac\n"),
        ]
        for rows, plan in cases:
            with self.subTest(rows=rows):
                self.assertEqual(cli.plan_text(rows), plan)

    def test_values_a_plan_cannot_carry(self):
        cases = [  # (rows, field, line)
            ([dict(mac="A", ip="10.0.0.1\n# x")], "ip", 2),
            ([dict(mac="A"), dict(mac="B", mask="255.0.0.0\r")], "mask", 3),
            ([dict(mac="#02-00-00-01-00-01")], "mac", 2),
        ]
        for rows, field, line in cases:
            with self.subTest(rows=rows):
                with self.assertRaises(cli.PlanError) as caught:
                    cli.plan_text(rows)
                self.assertEqual((caught.exception.answer["field"], caught.exception.answer["line"]), (field, line))
                self.assertEqual(caught.exception.answer["status"], "invalid")


class InvalidMessage(unittest.TestCase):
    def test_messages(self):
        ip = dict(status="invalid", field="ip", value="10.0.0.256", line=2,
                  message="is not a valid IP address (IP地址不合法!)", allowed="four numbers 0-255, dotted")
        cases = [  # (answer, list option, message)
            (ip, None, "ip: '10.0.0.256' is not a valid IP address (IP地址不合法!); allowed: four numbers 0-255, dotted"),
            (dict(ip, line=3), "printers",
             "printers[1].ip: '10.0.0.256' is not a valid IP address (IP地址不合法!); allowed: four numbers 0-255, dotted"),
            (dict(status="invalid", field="id", value="4294967296", line=2, message="is too large",
                  allowed="a whole number from 0 to 4294967295"), None,
             "id: '4294967296' is too large; allowed: a whole number from 0 to 4294967295"),
            # Two rows for one MAC address: the plan's own rule, said of the element.
            (dict(status="invalid", field="mac", value="02-00-00-01-00-01", line=4, message="is given twice",
                  allowed=None), "printers", "printers[2].mac: '02-00-00-01-00-01' is given twice"),
            (dict(status="invalid", field="plan", value=None, line=5, message="has 3 cells", allowed=None), "printers",
             "printers[3]: has 3 cells"),
            (dict(status="invalid", field="plan", value=None, line=None, message="is empty", allowed=None), None,
             "is empty"),
            (dict(status="invalid", field="password", value="1234567", line=None, message="has 7 characters",
                  allowed="8 characters"), "printers", "password: has 7 characters; allowed: 8 characters"),
            (dict(status="invalid", field="new_password", value="short", message="has 5 characters"), None,
             "new_password: has 5 characters"),
            (dict(status="invalid", field=None, value=None, line=None, message="--passes takes 1 to 100"), None,
             "--passes takes 1 to 100"),
        ]
        for answer, list_option, message in cases:
            with self.subTest(message=message):
                self.assertEqual(answers.invalid_message(answer, list_option), message)


class Outcomes(unittest.TestCase):
    def test_flags(self):
        cases = [  # (status, changed, failed)
            ("changed", True, False), ("would change", True, False), ("unchanged", False, False),
            ("refused", False, True), ("not answered", False, True), ("not found", False, True),
            ("not verified", False, True), ("ambiguous", False, True), ("send failed", False, True),
            ("not sent", False, True),
        ]
        for status, changed, failed in cases:
            with self.subTest(status=status):
                self.assertEqual(answers.outcome_flags(status), (changed, failed))

    def test_not_as_planned(self):
        cases = [  # (outcomes, message)
            ([outcome("A", "changed"), outcome("B", "unchanged"), outcome("C", "would change")], None),
            ([outcome("A", "changed"), outcome("B", "not found", "no printer with this MAC address answered"),
              outcome("C", "ambiguous")],
             "2 of 3 printers not as planned: B not found: no printer with this MAC address answered; C ambiguous"),
        ]
        for outcomes, message in cases:
            with self.subTest(message=message):
                self.assertEqual(answers.not_as_planned(outcomes), message)

    def test_diff_holds_the_changing_printers_only(self):
        outcomes = [outcome("A", "would change", printer={"id": 1}, result={"id": 11}),
                    outcome("B", "unchanged", printer={"id": 2}, result={"id": 2}),
                    outcome("C", "changed", printer={"id": 3}, result={"id": 13}),
                    outcome("D", "not found")]
        self.assertEqual(answers.changes_diff(outcomes), dict(before=dict(printers=[{"id": 1}, {"id": 3}]),
                                                             after=dict(printers=[{"id": 11}, {"id": 13}])))

    def test_the_plan_line_is_left_out(self):
        row = dict(mac="A", line=2, status="changed", message="id 1 -> 11", printer={"id": 1}, result={"id": 11},
                   journal_entry=4)
        self.assertEqual(answers.printer_outcomes(dict(status="done", printers=[row])),
                         [outcome("A", "changed", "id 1 -> 11", {"id": 1}, {"id": 11}, 4)])

    def test_apply_problem(self):
        journal = ("cannot use the journal /srv/j.sqlite: file is not a database; nothing was sent "
                   "(VORNEL_JOURNAL=off goes without a journal)")
        done = dict(status="done", printers=[])
        cases = [  # (answer, outcomes, printers planned, message)
            (done, [outcome("A", "changed"), outcome("B", "unchanged")], 2, None),
            (dict(status="failed", message=journal), [], 2, "failed: " + journal),
            (dict(status="send failed", message="the network is unreachable"), [], 1,
             "send failed: the network is unreachable"),
            (done, [outcome("A", "changed")], 2, "vornel-cli answered for 1 of 2 printers"),
            (done, [outcome("A", "changed"), outcome("B", "refused", "wrong password")], 2,
             "1 of 2 printers not as planned: B refused: wrong password"),
        ]
        for answer, outcomes, planned, message in cases:
            with self.subTest(message=message):
                self.assertEqual(answers.apply_problem(answer, outcomes, planned), message)


class JournalEntries(unittest.TestCase):
    def test_the_changes_sent(self):
        cases = [  # (apply outcomes, or a set or passwd answer as one row; entries)
            ([outcome("A", "changed", journal_entry=3), outcome("B", "unchanged"),
              outcome("C", "not verified", journal_entry=5)], [3, 5]),
            ([outcome("A", "would change"), outcome("B", "not found")], []),
            ([dict(status="changed", message="password changed", journal_entry=9)], [9]),
            ([dict(status="refused", message="wrong password", journal_entry=10)], [10]),
            # The journal is off: changes sent, none recorded.
            ([dict(status="changed", journal_entry=None)], []),
            ([dict(status="failed", message="cannot use the journal /srv/j.sqlite: not writable")], []),
            ([], []),
        ]
        for rows, entries in cases:
            with self.subTest(rows=rows):
                self.assertEqual(answers.journal_entries(rows), entries)


class Stale(unittest.TestCase):
    def test_max_age(self):
        searched = dict(searched="2027-01-04T14:00:00Z", age_seconds=600, printers=[], conflicts=[])
        never = dict(searched=None, age_seconds=None, printers=[], conflicts=[])
        cases = [  # (listing, max_age, what the message holds, or None)
            (searched, None, None),
            (never, None, None),
            (searched, 600, None),
            (searched, 599, "the watch's list is 600 seconds old, more than max_age 599: its last search was at "
                            "2027-01-04T14:00:00Z"),
            (never, 3600, "the watch has not searched yet"),
        ]
        for listing, max_age, holds in cases:
            with self.subTest(listing=listing, max_age=max_age):
                message = answers.stale_message(listing, max_age)
                if holds is None:
                    self.assertIsNone(message)
                else:
                    self.assertIn(holds, message)


class ReadAnswer(unittest.TestCase):
    def test_one_object_with_a_status(self):
        cases = [  # (standard output, answer)
            ('{"status": "done", "printers": []}\n', {"status": "done", "printers": []}),
            ('{"printers": []}', None),
            ('{"status": 2}', None),
            ('[{"status": "done"}]', None),
            ('{"status": "done"}\n{"status": "done"}\n', None),
            ("", None),
            ("vornel-cli: cannot open the socket\n", None),
        ]
        for text, answer in cases:
            with self.subTest(text=text):
                self.assertEqual(cli.read_answer(text), answer)


class Arguments(unittest.TestCase):
    def test_history(self):
        cases = [  # (params, arguments)
            (dict(printer=None, since=None), ["history"]),
            (dict(printer="02-00-00-01-00-01", since=None), ["history", "02-00-00-01-00-01"]),
            (dict(printer="id:7", since="2026-12-16T10:00:00Z"), ["history", "id:7", "--since", "2026-12-16T10:00:00Z"]),
            (dict(printer=None, since="2026-12-16"), ["history", "--since", "2026-12-16"]),
        ]
        for params, args in cases:
            with self.subTest(params=params):
                self.assertEqual(cli.history_args(params), args)

    def test_events(self):
        cases = [  # (params, arguments)
            (dict(since=None), ["history", "--events"]),
            (dict(since="2027-01-04T14:00:00Z"), ["history", "--events", "--since", "2027-01-04T14:00:00Z"]),
        ]
        for params, args in cases:
            with self.subTest(params=params):
                self.assertEqual(cli.events_args(params), args)

    def test_environment(self):
        inherited = dict(PATH="/usr/bin", VORNEL_PASSWORD="inherited", VORNEL_NEW_PASSWORD="inherited")
        with_journal = dict(inherited, VORNEL_JOURNAL="/home/ops/journal.sqlite")
        cases = [  # (inherited, params, passwords, environment)
            (inherited, dict(journal=None), None, dict(PATH="/usr/bin")),
            (inherited, dict(journal="/srv/vornel/journal.sqlite"), {"VORNEL_PASSWORD": "12345678"},
             dict(PATH="/usr/bin", VORNEL_PASSWORD="12345678", VORNEL_JOURNAL="/srv/vornel/journal.sqlite")),
            (with_journal, dict(journal="off"), None, dict(PATH="/usr/bin", VORNEL_JOURNAL="off")),
            # Not given, vornel-cli's own choice: the inherited variable stays.
            (with_journal, dict(journal=None), None, dict(PATH="/usr/bin", VORNEL_JOURNAL="/home/ops/journal.sqlite")),
            (with_journal, dict(), None, dict(PATH="/usr/bin", VORNEL_JOURNAL="/home/ops/journal.sqlite")),
        ]
        for environ, params, passwords, expected in cases:
            with self.subTest(params=params, inherited=environ):
                self.assertEqual(cli.cli_environment(environ, params, passwords), expected)


class Failed(Exception):
    pass


class FakeModule:
    def __init__(self, params):
        self.params = params

    def fail_json(self, **result):
        raise Failed(result)


# The stand-in records its arguments, its VORNEL_ variables and its standard input, then prints
# what FAKE_ANSWER holds and exits with FAKE_EXIT.
FAKE_CLI = """#!%s
import json, os, sys
json.dump(dict(argv=sys.argv[1:], stdin=sys.stdin.read(),
               environ={k: v for k, v in os.environ.items() if k.startswith("VORNEL_")}),
          open(os.environ["FAKE_RECORD"], "w"))
sys.stdout.write(os.environ["FAKE_ANSWER"])
sys.exit(int(os.environ["FAKE_EXIT"]))
"""


class RunCli(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.work)
        self.executable = os.path.join(self.work, "vornel-cli")
        with open(self.executable, "w") as f:
            f.write(FAKE_CLI % sys.executable)
        os.chmod(self.executable, stat.S_IRWXU)
        self.record = os.path.join(self.work, "record.json")
        environ = dict(FAKE_RECORD=self.record, FAKE_EXIT="0", VORNEL_PASSWORD="inherited",
                       VORNEL_NEW_PASSWORD="inherited")
        for name, value in environ.items():
            self.addCleanup(os.environ.pop, name, None)
            os.environ[name] = value
        if "VORNEL_JOURNAL" in os.environ:
            self.addCleanup(os.environ.__setitem__, "VORNEL_JOURNAL", os.environ.pop("VORNEL_JOURNAL"))

    def run_cli(self, answer, args, exit_status=0, **kwargs):
        os.environ["FAKE_ANSWER"] = answer if isinstance(answer, str) else json.dumps(answer)
        os.environ["FAKE_EXIT"] = str(exit_status)
        params = dict(executable=self.executable, passes=3, timeout=1.0, interface=None)
        return cli.run_cli(FakeModule(params), args, **kwargs)

    def recorded(self):
        with open(self.record) as f:
            return json.load(f)

    def test_apply_takes_the_plan_on_standard_input_and_the_password_from_the_environment(self):
        answer = dict(status="done", printers=[], summary={}, conflicts=[], dropped=0)
        got = self.run_cli(answer, ["apply", "-", "--dry-run"], plan=[dict(mac="A", id=7)],
                           passwords={"VORNEL_PASSWORD": "12345678"})
        self.assertEqual(got, answer)
        self.assertEqual(self.recorded(), dict(
            argv=["apply", "-", "--dry-run", "--passes", "3", "--timeout", "1.0", "--format", "json"],
            stdin="mac,id\nA,7\n", environ={"VORNEL_PASSWORD": "12345678"}))

    def test_a_search_gets_no_input_and_no_inherited_password(self):
        self.run_cli(dict(status="done", printers=[], conflicts=[], dropped=0), ["search"])
        self.assertEqual(self.recorded(), dict(
            argv=["search", "--passes", "3", "--timeout", "1.0", "--format", "json"], stdin="", environ={}))

    def test_history_takes_no_search_options_and_the_journal_from_the_environment(self):
        os.environ["FAKE_ANSWER"] = json.dumps(dict(status="done", entries=[]))
        params = dict(executable=self.executable, printer="id:7", since=None, journal="/srv/vornel/journal.sqlite")
        self.assertEqual(cli.run_cli(FakeModule(params), cli.history_args(params)), dict(status="done", entries=[]))
        self.assertEqual(self.recorded(), dict(argv=["history", "id:7", "--format", "json"], stdin="",
                                               environ={"VORNEL_JOURNAL": "/srv/vornel/journal.sqlite"}))

    def test_the_watch_reads_with_no_search_options_and_the_journal_from_the_environment(self):
        listing = dict(searched=None, age_seconds=None, printers=[], conflicts=[])
        params = dict(executable=self.executable, since="2027-01-04", journal="/var/lib/vornel/journal.sqlite")
        cases = [  # (arguments, what vornel-cli prints, the type it must be, argv recorded)
            (["printers"], listing, dict, ["printers", "--format", "json"]),
            (cli.events_args(params), [], list, ["history", "--events", "--since", "2027-01-04", "--format", "json"]),
        ]
        for args, answer, kind, argv in cases:
            with self.subTest(args=args):
                os.environ["FAKE_ANSWER"] = json.dumps(answer)
                self.assertEqual(cli.run_listing(FakeModule(params), args, kind), answer)
                self.assertEqual(self.recorded(), dict(argv=argv, stdin="",
                                                       environ={"VORNEL_JOURNAL": "/var/lib/vornel/journal.sqlite"}))

    def test_a_listing_that_failed(self):
        params = dict(executable=self.executable, journal="off")
        cases = [  # (what vornel-cli prints, exit status, the type asked for, status, message)
            (dict(status="failed", message="the journal is off (VORNEL_JOURNAL=off)"), 1, list, "failed",
             "failed: the journal is off (VORNEL_JOURNAL=off)"),
            (dict(status="invalid", field="since", value="yesterday", message="is not a date or a time",
                  allowed=None), 2, list, "invalid", "since: 'yesterday' is not a date or a time"),
            # An object where an array belongs, or no JSON at all: no answer.
            (dict(status="done", printers=[]), 0, list, "failed", "gave no JSON answer (exit status 0)"),
            ("vornel-cli: Aborted\n", 134, dict, "failed", "gave no JSON answer (exit status 134): vornel-cli: Aborted"),
        ]
        for answer, exit_status, kind, status, message in cases:
            with self.subTest(answer=answer):
                os.environ["FAKE_ANSWER"] = answer if isinstance(answer, str) else json.dumps(answer)
                os.environ["FAKE_EXIT"] = str(exit_status)
                with self.assertRaises(Failed) as caught:
                    cli.run_listing(FakeModule(params), ["history", "--events"], kind)
                self.assertEqual(caught.exception.args[0]["status"], status)
                self.assertIn(message, caught.exception.args[0]["msg"])

    def test_failures_carry_a_status(self):
        invalid = dict(status="invalid", field="ip", value="10.0.0.256", line=3, message="is not a valid IP address",
                       allowed=None)
        cases = [  # (answer, exit status, plan, status, message)
            (invalid, 2, [dict(mac="A"), dict(mac="B", ip="10.0.0.256")], "invalid",
             "printers[1].ip: '10.0.0.256' is not a valid IP address"),
            ("vornel-cli: Segmentation fault\n", 139, None, "failed",
             "gave no JSON answer (exit status 139): vornel-cli: Segmentation fault"),
        ]
        for answer, exit_status, plan, status, message in cases:
            with self.subTest(status=status):
                with self.assertRaises(Failed) as caught:
                    self.run_cli(answer, ["apply", "-"], exit_status, plan=plan, list_option="printers")
                self.assertEqual(caught.exception.args[0]["status"], status)
                self.assertIn(message, caught.exception.args[0]["msg"])

    def test_a_value_the_plan_cannot_carry_runs_nothing(self):
        with self.assertRaises(Failed) as caught:
            self.run_cli({}, ["apply", "-"], plan=[dict(mac="A", ip="10.0.0.1\n")])
        self.assertEqual(caught.exception.args[0], dict(
            status="invalid", msg="ip: '10.0.0.1\n' holds a line break; allowed: one line of text"))
        self.assertFalse(os.path.exists(self.record))

    def test_a_missing_program(self):
        self.executable = os.path.join(self.work, "nowhere")
        with self.assertRaises(Failed) as caught:
            cli.run_cli(FakeModule(dict(executable=self.executable, passes=3, timeout=1.0, interface=None)), ["search"])
        self.assertEqual(caught.exception.args[0]["status"], "failed")
        self.assertIn("cannot run %s" % self.executable, caught.exception.args[0]["msg"])


if __name__ == "__main__":
    unittest.main()
