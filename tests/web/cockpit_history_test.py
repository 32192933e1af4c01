"""The Cockpit page's history in a real browser (headless chromium, selenium) against cockpit-ws
with its local session, inside the PC's namespace of in-netns, beside a running
`vornel-cli watch --interval 1 --json` that fills the journal the page reads.

Checked: the changes' tab lists a change vornel-cli made, in the window's words (time in the
browser's time zone, who, program, printer, "ip A -> B", outcome); undo from the history sends
nothing before its confirmation, shows what it would send back, and then sends exactly the old
values (at the simulator's log) with the password typed into the page, never given to
cockpit-ws; undos the journal refuses show their words and send nothing; the events' tab,
reached by keyboard, lists the watch's events, which one vornel-cli streams; the printer filter
keeps one printer's changes and events; a printer appearing, vanishing and coming back
shows on the list while the watch runs, and "back" survives a reload from the watch's events;
English by Cockpit's language.

  cockpit_history_test.py BUILD_DIR PRINTERS ORIGINAL  (run through in-netns, the simulator given PRINTERS)
Exit 77 (skipped) when chromium, its driver, selenium or cockpit is not installed.
"""
import datetime
import json
import os
import subprocess
import sys
import zoneinfo

from cockpit_browser import PAGE, checks, cockpit_browser, printer_lines, simulate
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

build, printers_file, original = sys.argv[1:4]
ZONE = "Asia/Shanghai"
PASSWORD = "12345678"

check = checks()


def writes():
    """The write requests the printers received so far, each as its log line's fields."""
    with open(os.environ["VORNEL_SIM_LOG"]) as log:
        return [line.split() for line in log if len(line.split()) > 7 and line.split()[7] == "10"]


def address_bytes(ip):
    """An address as a write request carries it: its bytes in hex, lowest first."""
    return " ".join(f"{int(byte):02X}" for byte in reversed(ip.split(".")))


original_lines = printer_lines(original)
with cockpit_browser(build, window="1400,1200", zone=ZONE) as browser:
    # The test's own changes with a password; cockpit-ws and the bridge get none (cockpit_browser's
    # environment has none): the page's undo must give the one typed into it.
    def vornel_cli(*args, password=PASSWORD):
        return json.loads(subprocess.run([browser.cli, *args, "--json"], capture_output=True, text=True,
                                         env=dict(browser.env, VORNEL_PASSWORD=password)).stdout)

    simulate(printers_file, original_lines)
    browser.vornel_cli("watch", "--once", "--json")
    # The change to undo; then one to printer 3 that a second change makes no longer undoable.
    changed = vornel_cli("set", "00-1A-2B-3C-4D-01", "--ip", "10.77.0.109")
    set_write = writes()[-1]
    overtaken = vornel_cli("set", "00-1A-2B-3C-4D-03", "--ip", "10.77.0.111", password="abcdefgh")
    vornel_cli("set", "00-1A-2B-3C-4D-03", "--ip", "10.77.0.112", password="abcdefgh")
    check(changed["status"] == "changed" and overtaken["status"] == "changed",
          f"vornel-cli changed the printers: {changed['status']}, {overtaken['status']}")

    watch = subprocess.Popen([browser.cli, "watch", "--interval", "1", "--json"], env=browser.env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        driver, wait = browser.driver, browser.wait

        def table(panel):
            return driver.execute_script(f"""
                return [...document.querySelectorAll('#{panel}-panel tbody tr')]
                    .map((row) => [...row.cells].map((cell) => cell.textContent));""")

        def headings(panel):
            return driver.execute_script(f"""
                return [...document.querySelectorAll('#{panel}-panel thead th')].map((cell) => cell.textContent);""")

        def change_row(entry):
            return next((row for row in table("changes") if row[0] == str(entry)), None)

        def waited(condition, what):
            """Whether the condition came true; what: the check's words, or a function that gives
            them once the wait ran out (so that they show the page as it ended)."""
            try:
                wait.until(lambda d: condition())
                check(True, what if isinstance(what, str) else what().split(":")[0])
                return True
            except TimeoutException:
                check(False, what if isinstance(what, str) else what())
                return False

        driver.get(PAGE)
        entry = changed["journal_entry"]
        if waited(lambda: change_row(entry), lambda: f"the history lists entry {entry}: {table('changes')}"):
            row = change_row(entry)
            stored = next(e for e in vornel_cli("history")["entries"] if e["entry"] == entry)
            at = datetime.datetime.fromisoformat(stored["time"].replace("Z", "+00:00"))
            local = at.astimezone(zoneinfo.ZoneInfo(ZONE)).strftime("%H:%M:%S")
            check(local in row[1], f"the change's time in the browser's time zone: {row[1]}, {local} wanted")
            check(row[2:7] == [f"{stored['user']}@{stored['host']}", "vornel-cli", "00-1A-2B-3C-4D-01, 1, 10.77.0.100",
                               "ip 10.77.0.100 -> 10.77.0.109", "已验证"], f"the change in the window's words: {row}")
            check(headings("changes") == ["序号", "时间", "操作者", "程序", "打印机", "更改", "结果", "撤销"]
                  and headings("events") == ["时间", "事件", "打印机", "详情"],
                  f"the tables' headings: {headings('changes')}, {headings('events')}")
            numbers = [int(row[0]) for row in table("changes")]
            check(numbers == sorted(numbers, reverse=True), f"newest first: {numbers}")

        dialog = driver.find_element(By.CSS_SELECTOR, "dialog.undo-dialog")
        confirm = driver.find_element(By.ID, "undo-confirm")
        password = driver.find_element(By.ID, "undo-password")
        preview = driver.find_element(By.ID, "undo-preview")
        refusal = driver.find_element(By.ID, "undo-refusal")

        def open_undo(number):
            driver.find_element(By.CSS_SELECTOR, f"button[aria-label='撤销更改 {number}']").click()
            wait.until(lambda d: dialog.get_attribute("open") is not None)

        # Refusals: what the journal's check says, and nothing sent.
        for number, typed, words, what in (
                (overtaken["journal_entry"], "abcdefgh",
                 "打印机的设置已不是这次更改后的样子，未发送!\nip 10.77.0.111 -> 10.77.0.112", "a printer changed since"),
                (entry, "short", "密码必须为8个字符!", "a password of the wrong length")):
            before = len(writes())
            open_undo(number)
            password.send_keys(typed)
            confirm.click()
            if waited(lambda: refusal.is_displayed(), f"the undo of {what} is refused"):
                shown = driver.execute_script("return arguments[0].innerText", refusal)
                check(shown == words, f"the refusal of {what} says {shown!r}, {words!r} wanted")
            check(len(writes()) == before and not preview.text, f"the undo of {what} sent nothing")
            driver.find_element(By.ID, "undo-cancel").click()
            wait.until(lambda d: dialog.get_attribute("open") is None)
            check(password.get_attribute("value") == "", "the closed dialog keeps no password")

        before = len(writes())
        open_undo(entry)
        password.send_keys(PASSWORD)
        confirm.click()
        if waited(lambda: preview.text, "the undo's preview"):
            check(preview.text == "将更改: 00-1A-2B-3C-4D-01, 1, 10.77.0.109: ip 10.77.0.109 -> 10.77.0.100",
                  f"the preview says what goes back: {preview.text}")
            check(len(writes()) == before, "nothing is sent before the confirmation")
            check(confirm.text == "撤销", f"the confirmation is the undo: {confirm.text}")
            confirm.click()
            if waited(lambda: any(row[6].endswith(f"（撤销 {entry}）") for row in table("changes")),
                      lambda: f"the undo's own entry in the history: {table('changes')}; "
                              f"the dialog says {refusal.text!r}"):
                sent = writes()[before:]
                # The set's write with the old address in place of the new one, sent to the new one,
                # with the password typed into the page.
                wanted = " ".join(set_write[8:]).replace(
                    address_bytes("10.77.0.109") + " " + address_bytes("255.255.255.0"),
                    address_bytes("10.77.0.100") + " " + address_bytes("255.255.255.0"))
                check(len(sent) == 1 and sent[0][0] == "10.77.0.109" and " ".join(sent[0][8:]) == wanted,
                      f"the undo sent exactly the old values: {sent}, {wanted} wanted")
                check(dialog.get_attribute("open") is None and password.get_attribute("value") == "",
                      "the dialog closed without the password")

        # The events' tab by keyboard: from the changes' tab, the right arrow.
        driver.find_element(By.ID, "changes-tab").click()
        webdriver.ActionChains(driver).send_keys(Keys.ARROW_RIGHT).perform()
        events_tab = driver.find_element(By.ID, "events-tab")
        check(events_tab.get_attribute("aria-selected") == "true" and driver.switch_to.active_element == events_tab
              and driver.find_element(By.ID, "events-panel").is_displayed(), "the right arrow chooses the events' tab")
        waited(lambda: any(row[1] == "出现" and row[2] == "00-1A-2B-3C-4D-02, 2, 10.77.0.101" for row in table("events")),
               lambda: f"the events' tab lists the watch's events: {table('events')[:5]}")
        # The printer filter, as the window's: both tabs keep that printer's rows alone.
        history_filter = driver.find_element(By.ID, "history-filter")
        history_filter.send_keys("4d-03")
        waited(lambda: [row[4].split(",")[0] for row in table("changes")] == ["00-1A-2B-3C-4D-03"] * 2
               and table("events") and all("00-1A-2B-3C-4D-03" in row[2] for row in table("events")),
               lambda: f"the printer filter keeps its changes and events: {table('changes')}, {table('events')}")
        history_filter.send_keys(Keys.CONTROL, "a", Keys.DELETE)
        waited(lambda: any("00-1A-2B-3C-4D-02" in row[2] for row in table("events")), "the filter emptied shows them all")

        def state_of(mac):
            return driver.execute_script("""
                const row = [...document.querySelectorAll('.grid-body [role=row]')]
                    .find((row) => row.querySelector('.mac')?.textContent === arguments[0]);
                return row ? row.querySelector('.state').textContent : null;""", mac)

        # The page follows the journal through one process, which the events come through as they are kept.
        def followers():
            """Those in this test's network namespace: other tests may run beside it."""
            found = subprocess.run(["pgrep", "-f", "vornel-cli history --events --follow"], stdout=subprocess.PIPE,
                                   text=True).stdout.split()
            here = os.readlink("/proc/self/ns/net")

            def in_here(pid):
                try:
                    return os.readlink(f"/proc/{pid}/ns/net") == here
                except OSError:  # ended since
                    return False

            return [pid for pid in found if in_here(pid)]

        waited(lambda: len(followers()) == 1, lambda: f"one vornel-cli follows the events: {followers()}")
        # A printer comes, goes and comes back while the watch runs.
        newcomer = "9 10.77.0.105 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-09 0 12345678"
        now = printer_lines(printers_file)
        for lines, state, kind, what in ((now + [newcomer], "", "出现", "appears"), (now, "已消失", "消失", "vanishes"),
                                         (now + [newcomer], "又出现", "重新出现", "comes back")):
            simulate(printers_file, lines)
            waited(lambda: state_of("00-1A-2B-3C-4D-09") == state,
                   lambda: f"a printer that {what} shows on the list: {state_of('00-1A-2B-3C-4D-09')!r}")
            waited(lambda: any(row[1] == kind and "00-1A-2B-3C-4D-09" in row[2] for row in table("events")),
                   f"a printer that {what} is in the events' tab")
        driver.refresh()
        waited(lambda: state_of("00-1A-2B-3C-4D-09") == "又出现",
               lambda: f"back from the watch's events after a reload: {state_of('00-1A-2B-3C-4D-09')!r}")
        # English by Cockpit's language: the window's words without their keyboard accelerators.
        browser.open("en")
        if waited(lambda: change_row(entry), "the history in English"):
            tabs = [driver.find_element(By.ID, f"{name}-tab").text for name in ("changes", "events")]
            check(tabs == ["Changes", "Watch events"], f"the tabs in English: {tabs}")
            row = change_row(entry)
            check(row[6:] == ["verified", "Undo"], f"a change's outcome and its undo in English: {row}")
            check(headings("changes") == ["Entry", "Time", "By", "Program", "Printer", "Change", "Result", "Undo"],
                  f"the changes' headings in English: {headings('changes')}")
        problem = driver.find_element(By.CSS_SELECTOR, "#history .problem")
        check(not problem.is_displayed(), f"no problem said: {problem.text}")
    finally:
        watch.terminate()
        watch.wait()

print(f"cockpit_history: {check.failures} failed")
sys.exit(1 if check.failures else 0)
