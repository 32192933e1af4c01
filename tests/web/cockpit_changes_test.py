"""The Cockpit page's changes in a real browser (headless chromium against cockpit-ws, in the
simulator's namespaces), each checked at the printers: the exact write requests the simulator
logged.

Checked: one printer's parameters from Enter on its row, an entry the window refuses said next
to its field, the preview before → after with nothing sent, then the one write on "apply", the
password field cleared and the focus back in the grid; a printer's refusal in its own words; a
password change, its confirmation and its length refused next to their fields; a
batch of four from a start address and a start ID, the address a printer outside the batch holds
passed over, previewed with nothing sent, then exactly four writes and each printer's outcome,
the progress counting each as it came, and the history listing them; cancel, which ends the run before anything is sent and
says each printer not sent; and a user who may not change (cockpit-ws's
session as nobody, in no group vornel, with no administrative access) sees no change control,
and a change forced from the page's own code fails with nothing reaching the printers.

  cockpit_changes_test.py BUILD_DIR PRINTERS  (run through in-netns as root, the simulator given PRINTERS)
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile

from cockpit_browser import PATIENCE, checks, install, simulate, skip, start_browser, start_ws

from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException, TimeoutException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

if os.getuid() != 0:
    skip("a session of another user needs root")

build, printers_file = sys.argv[1:3]
PORT, NOBODY_PORT = 9090, 9091
PAGE = "http://127.0.0.1:{}/cockpit/@localhost/vornel/index.html"
MASK, GATEWAY, PASSWORD = "255.255.255.0", "10.77.0.254", "12345678"

check = checks()


def mac(last):
    return f"00-1A-2B-3C-4D-{last:02X}"


def printer(id_, ip, last, dhcp=0, extra=""):
    return f"{id_} {ip} {MASK} {GATEWAY} {mac(last)} {dhcp} {PASSWORD} {extra}".strip()


# Printer 5 holds 10.77.0.105, which a batch from 10.77.0.104 must pass over; printer 9 refuses
# every write (status 0x80).
PRINTERS = [printer(1, "10.77.0.100", 1), printer(2, "10.77.0.101", 2, dhcp=1), printer(3, "10.77.0.102", 3),
            printer(4, "10.77.0.103", 4), printer(5, "10.77.0.105", 5), printer(9, "10.77.0.109", 9, extra="refuse=0x80")]


def logged():
    with open(os.environ["VORNEL_SIM_LOG"]) as log:
        return log.read().splitlines()


def address(bytes_):
    return ".".join(str(int(b, 16)) for b in reversed(bytes_))


def writes(since):
    """The settings writes the printers received after the first `since` requests, decoded:
    where each went and the record with the password it carried."""
    found = []
    for line in logged()[since:]:
        fields = line.split()
        to, data = fields[0], fields[1:]
        if data[6] != "10" or data[8] != "19":
            continue
        found.append({"to": to, "password": bytes.fromhex("".join(data[9:17])).decode(),
                      "id": int.from_bytes(bytes.fromhex("".join(data[17:21])), "little", signed=True),
                      "mac": "-".join(data[21:27]), "ip": address(data[29:33]), "mask": address(data[33:37]),
                      "gateway": address(data[37:41]), "dhcp": int(data[41], 16)})
    return found


def password_writes(since):
    """The password writes after the first `since` requests: where each went, the current
    password and the new one."""
    found = []
    for line in logged()[since:]:
        fields = line.split()
        to, data = fields[0], fields[1:]
        if data[6] == "10" and data[8] == "08" and len(data) == 25:
            found.append((to, bytes.fromhex("".join(data[9:17])).decode(), bytes.fromhex("".join(data[17:25])).decode()))
    return found


def written(to, id_, ip, last, dhcp=0):
    return {"to": to, "password": PASSWORD, "id": id_, "mac": mac(last), "ip": ip, "mask": MASK, "gateway": GATEWAY,
            "dhcp": dhcp}


def no_plan_applied():
    """No vornel-cli runs a plan of the page's (in its own file, vornel-plan-*) any more."""
    return subprocess.run(["pgrep", "-f", "vornel-cli apply .*vornel-plan-"], stdout=subprocess.DEVNULL).returncode == 1


signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(1))
work = tempfile.mkdtemp(prefix="vornel-cockpit-changes-")
# nobody's session reads the package here too; the journal stays private.
os.chmod(work, 0o755)
private = os.path.join(work, "private")
os.mkdir(private, 0o700)
root = os.path.join(work, "root")
install(build, root)
env = {key: value for key, value in os.environ.items() if not key.startswith("VORNEL_PASSWORD")}
env.update(VORNEL_JOURNAL=os.path.join(private, "journal.sqlite"), PATH=os.path.join(root, "usr/bin") + ":" + env["PATH"],
           XDG_DATA_DIRS=os.path.join(root, "usr/share") + ":/usr/share", LC_ALL="C.UTF-8")


def watch_once():
    subprocess.run([os.path.join(root, "usr/bin/vornel-cli"), "watch", "--once", "--json"], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


simulate(printers_file, PRINTERS)
watch_once()
servers = [start_ws(env, PORT, os.path.join(work, "cockpit-ws.log"))]
driver = None
try:
    driver = start_browser(os.path.join(work, "profile"))
    # The page draws the list's rows anew each time it reads a changed list.
    wait = WebDriverWait(driver, PATIENCE, ignored_exceptions=(StaleElementReferenceException,))

    def click_row(ip, part):
        """Clicks a part of the row of this address (its MAC cell, its box), once the list holds
        still long enough: the page draws its rows anew when it reads the list again."""
        def clicked(d):
            try:
                d.find_element(By.XPATH, f"//div[@role='row'][div[contains(@class,' ip')][text()='{ip}']]") \
                    .find_element(By.CSS_SELECTOR, part).click()
                return True
            except (StaleElementReferenceException, NoSuchElementException):
                return False
        wait.until(clicked)

    def listed(ips):
        """Waits until the list shows exactly these printers' addresses."""
        want = sorted(ips)
        wait.until(lambda d: sorted(d.execute_script(
            "return [...document.querySelectorAll('.grid-body .grid-cell.ip')].map((cell) => cell.textContent)")) == want)

    def dialog():
        return wait.until(lambda d: d.find_element(By.CSS_SELECTOR, "dialog[open]"))

    def field(name):
        return dialog().find_element(By.NAME, name)

    def retype(name, text):
        box = field(name)
        box.clear()
        box.send_keys(text)
        return box

    def button(text):
        return dialog().find_element(By.XPATH, f".//button[text()='{text}']")

    def closed():
        wait.until(lambda d: not d.find_elements(By.CSS_SELECTOR, "dialog[open]"))

    def text_of(element):
        return element.get_property("textContent")

    def said_next_to(name, words, what):
        """The check that the dialog says WORDS next to the field NAME."""
        said = dialog().find_element(By.ID, field(name).get_attribute("id") + "-problem")
        try:
            wait.until(lambda d: said.is_displayed())
            check(text_of(said) == words, f"{what}: {text_of(said)!r} next to its field")
        except TimeoutException:
            check(False, f"{what}: nothing said")

    driver.get(PAGE.format(PORT))
    listed(line.split()[1] for line in PRINTERS)
    toolbar = driver.find_element(By.CLASS_NAME, "toolbar")
    wait.until(lambda d: toolbar.get_attribute("data-changes") == "offered")
    check(all(driver.find_elements(By.ID, id_) for id_ in ("set-printer", "change-password", "batch")),
          "root may change: the toolbar offers the changes")

    # One printer's parameters: Enter on its row opens the dialog with its values.
    click_row("10.77.0.100", ".grid-cell.mac")
    ActionChains(driver).send_keys(Keys.ENTER).perform()
    values = {name: field(name).get_attribute("value") for name in ("id", "ip", "mask", "gateway", "mac")}
    check(values == {"id": "1", "ip": "10.77.0.100", "mask": MASK, "gateway": GATEWAY, "mac": mac(1)},
          f"Enter on a row opens its parameters: {values}")
    check(driver.switch_to.active_element == field("id"), "the dialog takes the focus")
    start = len(logged())
    retype("ip", "10.77.151")
    retype("password", PASSWORD).send_keys(Keys.ENTER)
    ip_problem = dialog().find_element(By.ID, field("ip").get_attribute("id") + "-problem")
    wait.until(lambda d: ip_problem.is_displayed())
    check(text_of(ip_problem) == "IP地址不合法!" and field("ip").get_attribute("aria-invalid") == "true",
          f"an entry the window refuses is said next to its field: {text_of(ip_problem)!r}")
    check(len(logged()) == start, "and nothing reached the printers")
    retype("ip", "10.77.0.110")
    retype("id", "11").send_keys(Keys.ENTER)
    preview = dialog().find_element(By.CLASS_NAME, "change-preview")
    wait.until(lambda d: text_of(preview))
    lines = [text_of(item) for item in preview.find_elements(By.TAG_NAME, "li")]
    check(lines == ["打印机ID 1 → 11", "IP地址 10.77.0.100 → 10.77.0.110"], f"the preview, before → after: {lines}")
    check(writes(start) == [], "the preview sent no write")
    apply = button("应用")
    check(driver.switch_to.active_element == apply and apply.is_enabled(), "the preview hands the focus to apply")
    password_box = field("password")
    apply.send_keys(Keys.ENTER)
    closed()
    sent = writes(start)
    check(sent == [written("10.77.0.100", 11, "10.77.0.110", 1)], f"apply sent the one write previewed: {sent}")
    check(password_box.get_attribute("value") == "", "the password is cleared when the dialog closes")
    focused = driver.execute_script("return document.activeElement.getAttribute('role')")
    check(focused == "gridcell", f"the focus is back in the grid: {focused}")
    try:
        listed(["10.77.0.110"] + [line.split()[1] for line in PRINTERS[1:]])
        check(True, "the page searched again: the list shows the printer as changed")
    except TimeoutException:
        check(False, "the list shows the printer as changed")

    # A printer's refusal, in its own words.
    click_row("10.77.0.109", ".grid-cell.mac")
    driver.find_element(By.ID, "set-printer").click()
    start = len(logged())
    retype("id", "19")
    retype("password", PASSWORD).send_keys(Keys.ENTER)
    wait.until(lambda d: button("应用").is_enabled())
    button("应用").click()
    problem = dialog().find_element(By.CSS_SELECTOR, "p.problem")
    try:
        wait.until(lambda d: problem.is_displayed())
        check(text_of(problem) == "校验和错误!\n打印机：9 参数设置失败!", f"the refusal's words: {text_of(problem)!r}")
    except TimeoutException:
        check(False, "the refusal is said")
    sent = writes(start)
    check(sent == [written("10.77.0.109", 19, "10.77.0.109", 9)], f"the refused write reached printer 9: {sent}")
    button("取消").click()
    closed()

    # Printer 5's password: the new one twice, previewed, and checked by vornel-cli before it sends.
    click_row("10.77.0.105", ".grid-cell.mac")
    driver.find_element(By.ID, "change-password").click()
    start = len(logged())
    retype("current", PASSWORD)
    for new, again, name, words, what in (("abcdefgh", "abcdefgX", "confirm", "确认密码输入错误!", "the confirmation differs"),
                                          ("abc", "abc", "next", "密码必须为8个字符!", "vornel-cli refuses a short one")):
        retype("next", new)
        retype("confirm", again).send_keys(Keys.ENTER)
        if name == "next":
            wait.until(lambda d: button("应用").is_enabled())
            button("应用").click()
        said_next_to(name, words, what)
    check(password_writes(start) == [], "no password was sent for them")
    retype("next", "abcdefgh")
    retype("confirm", "abcdefgh").send_keys(Keys.ENTER)
    status = dialog().find_element(By.CSS_SELECTOR, "p.status")
    wait.until(lambda d: text_of(status))
    check(text_of(status) == f"将更改打印机：5（10.77.0.105, {mac(5)}）的密码" and password_writes(start) == [],
          f"the password's preview, nothing sent: {text_of(status)!r}")
    button("应用").click()
    closed()
    sent = password_writes(start)
    check(sent == [("10.77.0.105", PASSWORD, "abcdefgh")], f"apply sent the one password write: {sent}")

    # A batch of four from 10.77.0.104 and ID 21: 10.77.0.105 is printer 5's, passed over.
    watch_once()
    listed(["10.77.0.110", "10.77.0.101", "10.77.0.102", "10.77.0.103", "10.77.0.105", "10.77.0.109"])
    click_row("10.77.0.101", ".grid-cell.mac")
    for ip in ("10.77.0.102", "10.77.0.103", "10.77.0.110"):
        click_row(ip, "input[type=checkbox]")
    wait.until(lambda d: d.find_element(By.ID, "selected-count").text == "已选择 4 台")
    driver.find_element(By.ID, "batch").click()
    start = len(logged())
    retype("start_ip", "10.77.0.104")
    if field("dhcp").is_selected():
        field("dhcp").click()
    retype("password", PASSWORD)
    # The window's own checks of the batch's entries, said next to their fields, nothing sent.
    for name, text, words, what in (
            ("start_ip", "10.77.0", "IP地址不合法!", "a start address that is none"),
            ("start_id", "0", "ID不能为0!", "start ID 0"),
            ("start_id", "8", "计划中的IP地址或ID与其他打印机冲突，请修改起始IP地址或起始ID!", "IDs 8 to 11, 9 being printer 9's")):
        retype(name, text).send_keys(Keys.ENTER)
        said_next_to(name, words, what)
        retype("start_ip", "10.77.0.104")
    check(len(logged()) == start, "nothing reached the printers for them")
    retype("start_id", "21").send_keys(Keys.ENTER)
    table = dialog().find_element(By.CSS_SELECTOR, "table.change-preview")

    def batch_rows():
        return [[text_of(cell) for cell in line.find_elements(By.TAG_NAME, "td")]
                for line in table.find_elements(By.CSS_SELECTOR, "tr[data-mac]")]

    wait.until(lambda d: len(batch_rows()) == 4)
    want = [[mac(2), "打印机ID 2 → 21, IP地址 10.77.0.101 → 10.77.0.104, DHCP 开 → 关", "将更改"],
            [mac(3), "打印机ID 3 → 22, IP地址 10.77.0.102 → 10.77.0.106", "将更改"],
            [mac(4), "打印机ID 4 → 23, IP地址 10.77.0.103 → 10.77.0.107", "将更改"],
            [mac(1), "打印机ID 11 → 24, IP地址 10.77.0.110 → 10.77.0.108", "将更改"]]
    check(batch_rows() == want, f"the batch's preview passes over 10.77.0.105: {batch_rows()}")
    check(writes(start) == [], "the batch's preview sent no write")
    button("应用").click()
    try:
        meter = dialog().find_element(By.TAG_NAME, "progress")
        wait.until(lambda d: not meter.is_displayed() and all(row[2] == "已更改" for row in batch_rows()))
        check(True, "each printer's outcome: changed")
    except TimeoutException:
        check(False, f"each printer's outcome: {batch_rows()}")
    check(meter.get_attribute("value") == "4" and meter.get_attribute("max") == "4",
          f"the progress counted each printer as its outcome came: {meter.get_attribute('value')} of {meter.get_attribute('max')}")
    # The history below shows the batch's entries without waiting for the watch.
    try:
        wait.until(lambda d: "id 2 -> 21, ip 10.77.0.101 -> 10.77.0.104, dhcp on -> off" in d.execute_script(
            "return [...document.querySelectorAll('#changes-panel tbody tr')].map((row) => row.cells[5].textContent)"))
        check(True, "the history lists the batch's changes")
    except TimeoutException:
        check(False, "the history lists the batch's changes")
    sent = sorted(writes(start), key=lambda record: record["id"])
    check(sent == [written("10.77.0.101", 21, "10.77.0.104", 2), written("10.77.0.102", 22, "10.77.0.106", 3),
                   written("10.77.0.103", 23, "10.77.0.107", 4), written("10.77.0.110", 24, "10.77.0.108", 1)],
          f"the batch sent exactly the four writes previewed: {sent}")
    button("取消").click()
    closed()

    # Cancel: printer 22 no longer answers, so the run still searches for it when cancelled.
    watch_once()
    listed(["10.77.0.104", "10.77.0.106", "10.77.0.107", "10.77.0.108", "10.77.0.105", "10.77.0.109"])
    # The simulator reads its printers from the file again: as the batch left them, but printer 22.
    simulate(printers_file, [printer(24, "10.77.0.108", 1), printer(21, "10.77.0.104", 2), printer(23, "10.77.0.107", 4),
              PRINTERS[4], PRINTERS[5]])
    click_row("10.77.0.104", ".grid-cell.mac")
    click_row("10.77.0.106", "input[type=checkbox]")
    wait.until(lambda d: d.find_element(By.ID, "selected-count").text == "已选择 2 台")
    driver.find_element(By.ID, "batch").click()
    retype("start_ip", "10.77.0.120")
    retype("password", PASSWORD).send_keys(Keys.ENTER)
    wait.until(lambda d: button("应用").is_enabled())
    start = len(logged())
    button("应用").click()
    # Cancelled while vornel-cli searches: its answer after the signal says how each printer ended.
    wait.until(lambda d: not no_plan_applied())
    button("取消").click()
    problem = dialog().find_element(By.CSS_SELECTOR, "p.problem")
    try:
        wait.until(lambda d: text_of(problem) == "已取消：更改记录中记有每台打印机的结果")
        check(True, "cancel is said, and the dialog stays open")
        wait.until(lambda d: no_plan_applied())
        check(writes(start) == [], "cancel ended the run before anything was sent")
        wait.until(lambda d: [row[2] for row in batch_rows()] == ["未发送", "未发送"])
        check(batch_rows()[0][1] == "IP地址 10.77.0.104 → 10.77.0.120",
              f"each printer's outcome after the cancel: not sent, beside its preview: {batch_rows()}")
        check(text_of(dialog().find_element(By.CSS_SELECTOR, "p.status")) == "未发送 2",
              "the counts of the interrupted run's answer")
    except TimeoutException:
        check(False, f"cancel: {text_of(problem)!r}, {batch_rows()}")
    button("取消").click()
    closed()

    # A user who may not change: nobody, in no group vornel, with no administrative access.
    home = os.path.join(work, "home-nobody")
    os.mkdir(home)
    os.chown(home, 65534, 65534)
    servers.append(start_ws(dict(env, HOME=home, USER="nobody"), NOBODY_PORT, os.path.join(work, "cockpit-ws-nobody.log"),
                            ["setpriv", "--reuid", "65534", "--regid", "65534", "--clear-groups", "--inh-caps=-all"]))
    driver.get(PAGE.format(NOBODY_PORT))
    toolbar = driver.find_element(By.CLASS_NAME, "toolbar")
    wait.until(lambda d: toolbar.get_attribute("data-changes") == "none")
    controls = [id_ for id_ in ("set-printer", "change-password", "batch") if driver.find_elements(By.ID, id_)]
    check(controls == [] and not driver.find_elements(By.TAG_NAME, "dialog"), f"nobody sees no change control: {controls}")
    start = len(logged())
    forced = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        import("./change_command.js")
            .then((module) => module.run_change(["set", arguments[0], "--id", "77", "--json"], arguments[1] + "\\n").done)
            .then((answer) => done({ answer }), (error) => done({ error: error.message }));""", mac(4), PASSWORD)
    check("error" in forced, f"a change forced by nobody fails: {forced}")
    check(len(logged()) == start, "and nothing reached the printers")
finally:
    if driver:
        driver.quit()
    for server in servers:
        server.terminate()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)

print(f"cockpit_changes: {check.failures} failed")
sys.exit(1 if check.failures else 0)
