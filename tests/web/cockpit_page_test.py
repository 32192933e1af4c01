"""The Cockpit page in a real browser: headless chromium, driven by selenium, against
cockpit-ws with its local session (the bridge as this user, no login), on loopback inside the
PC's namespace of in-netns, so that the vornel-cli the page runs reaches the simulated printers
alone. The package is installed from the build tree into a throwaway root that the bridge
reads through XDG_DATA_DIRS.

Checked: the list equals the simulator's printers after a watch filled the journal, again after
"search now" found three more (one with a negative ID, one sharing another's ID), and after the
watch saw one vanish; dates in the browser's time zone; sorting (IDs as signed numbers,
addresses by their bytes) and the filter over every column with "N of M"; the keyboard's moves
and selection; a label for every control; English by Cockpit's language; and no request to any
host but cockpit-ws's address (chromium's performance log).

  cockpit_page_test.py BUILD_DIR PRINTERS ORIGINAL  (run through in-netns, the simulator given PRINTERS)
Exit 77 (skipped) when chromium, its driver, selenium or cockpit is not installed.
"""
import datetime
import json
import sys
import urllib.parse
import zoneinfo

from cockpit_browser import PAGE, checks, cockpit_browser, printer_lines, simulate
from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

build, printers_file, original = sys.argv[1:4]
# cockpit-ws's address, the one host the page may reach.
ADDRESS = urllib.parse.urlsplit(PAGE).netloc
# The browser's zone, so that times must be converted from vornel-cli's UTC to show right.
ZONE = "Asia/Shanghai"

check = checks()


def expected_rows(lines, on, off):
    """What the grid's first six columns say for the printers of these lines."""
    rows = []
    for line in lines:
        id_, ip, mask, gateway, mac, dhcp = line.split()[:6]
        rows.append([id_, ip, mac, mask, gateway, on if dhcp == "1" else off])
    return sorted(rows)


original_lines = printer_lines(original)
requests = []
with cockpit_browser(build, zone=ZONE, performance_log=True) as browser:
    simulate(printers_file, original_lines)
    # A run that failed half-way may have left the copy changed; the watch searches once.
    browser.vornel_cli("watch", "--once", "--json")
    driver, wait = browser.driver, browser.wait

    def collect_requests():
        for entry in driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                requests.append(message["params"]["request"]["url"])
            elif message["method"] == "Network.webSocketCreated":
                requests.append(message["params"]["url"])

    def grid_rows():
        """Every row the grid has, each as its cells' texts (the selection's column left out)."""
        return driver.execute_script("""
            const grid = document.querySelector('[role=grid]');
            return [...grid.querySelectorAll('.grid-body [role=row]')]
                .sort((a, b) => a.getAttribute('aria-rowindex') - b.getAttribute('aria-rowindex'))
                .map((row) => [...row.querySelectorAll('[role=gridcell]')].slice(1).map((cell) => cell.textContent));""")

    def shown(count):
        wait.until(lambda d: d.find_element(By.ID, "printers").get_attribute("aria-rowcount") == str(count + 1)
                   and len(grid_rows()) == count)
        return grid_rows()

    def column(rows, name):
        return [row[COLUMNS.index(name)] for row in rows]

    COLUMNS = ["id", "ip", "mac", "mask", "gateway", "dhcp", "first_seen", "last_seen", "state", "conflicts"]

    driver.get(PAGE)
    rows = shown(len(original_lines))
    check(sorted(row[:6] for row in rows) == expected_rows(original_lines, "开", "关"),
          f"the list is the simulator's printers after the watch: {rows}")
    stored = json.loads(browser.vornel_cli("printers", "--format", "json"))
    first = datetime.datetime.fromisoformat(stored["printers"][0]["first_seen"].replace("Z", "+00:00"))
    local = first.astimezone(zoneinfo.ZoneInfo(ZONE)).strftime("%H:%M:%S")
    seen = column(rows, "first_seen")[column(rows, "mac").index(stored["printers"][0]["mac"])]
    check(local in seen, f"the first time seen is in the browser's time zone: {seen}, {local} wanted")
    headers = driver.execute_script(
        "return [...document.querySelectorAll('[role=columnheader]')].slice(1).map((cell) => cell.textContent)")
    check(headers == ["打印机ID", "IP地址", "MAC地址", "子网掩码", "网关", "DHCP", "首次发现", "最近发现", "状态", "冲突"],
          f"the columns in Chinese: {headers}")

    # Three printers more, answering the search: a negative ID, an ID of two digits, and one
    # with printer 3's ID.
    added = ["-5 10.77.0.99 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-63 1 12345678",
             "10 10.77.0.120 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-0A 0 12345678",
             "3 10.77.0.121 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-33 0 12345678"]
    simulate(printers_file, original_lines + added)
    driver.find_element(By.ID, "search").click()
    rows = shown(len(original_lines) + len(added))
    check(sorted(row[:6] for row in rows) == expected_rows(original_lines + added, "开", "关"),
          f"the list is the simulator's printers after search now: {rows}")
    check(column(rows, "ip") == ["10.77.0.99", "10.77.0.100", "10.77.0.101", "10.77.0.102", "10.77.0.103",
                                 "10.77.0.104", "10.77.0.120", "10.77.0.121"],
          f"sorted by IP address, its bytes: {column(rows, 'ip')}")
    shared = column(rows, "conflicts")[column(rows, "mac").index("00-1A-2B-3C-4D-03")]
    check(shared == "打印机ID与其他打印机相同： 打印机：3（10.77.0.121, 00-1A-2B-3C-4D-33）",
          f"printer 3's conflict names the other: {shared}")
    marked = driver.execute_script("return document.querySelectorAll('.mark-conflict').length")
    check(marked == 2, f"both printers with ID 3 carry the conflict's mark: {marked}")

    id_header = driver.find_element(By.CSS_SELECTOR, "[role=columnheader][data-column=id]")
    id_header.click()
    wait.until(lambda d: id_header.get_attribute("aria-sort") == "ascending")
    ids = column(grid_rows(), "id")
    check(ids == ["-5", "1", "2", "3", "3", "7", "8", "10"], f"sorted by ID, signed numbers: {ids}")
    id_header.click()
    wait.until(lambda d: id_header.get_attribute("aria-sort") == "descending")
    ids = column(grid_rows(), "id")
    check(ids == ["10", "8", "7", "3", "3", "2", "1", "-5"], f"and the other way: {ids}")
    driver.find_element(By.CSS_SELECTOR, "[role=columnheader][data-column=mac]").click()
    macs = column(grid_rows(), "mac")
    check(macs == sorted(macs), f"sorted by MAC address: {macs}")

    count = driver.find_element(By.ID, "shown-count")
    filter_box = driver.find_element(By.ID, "filter")
    # The conflicts' words name the other printer's addresses, so they are filtered too.
    for text, want, what in (("4d-0a", 1, "a MAC address, in any case"), ("开", 2, "DHCP on"),
                             ("77.0.9", 1, "part of an IP address"), ("10.77.0.121", 2, "an IP address and a conflict"),
                             ("相同", 2, "a conflict's words"), ("no such", 0, "nothing")):
        filter_box.clear()
        filter_box.send_keys(text)
        try:
            wait.until(lambda d: count.text == f"显示 {want} / 共 8")
            check(len(grid_rows()) == want, f"the filter {text!r} shows {what}")
        except TimeoutException:
            check(False, f"the filter {text!r} ({what}): {count.text}")
    filter_box.send_keys(Keys.ESCAPE)
    wait.until(lambda d: count.text == "显示 8 / 共 8")

    # The keyboard: Tab from the filter reaches the grid's one tab stop, the header last clicked.
    filter_box.send_keys(Keys.TAB)

    def focus():
        return driver.execute_script("""
            const cell = document.activeElement;
            return [cell.getAttribute('role'), cell.parentElement.getAttribute('aria-rowindex'),
                    cell.getAttribute('aria-colindex')];""")

    check(focus() == ["columnheader", "1", "4"], f"Tab leads into the grid's header: {focus()}")
    def press(key, held=None):
        chain = webdriver.ActionChains(driver)
        if held:
            chain.key_down(held)
        chain.send_keys(key)
        if held:
            chain.key_up(held)
        chain.perform()

    for key, held, want, what in ((Keys.ARROW_DOWN, None, ["gridcell", "2", "4"], "Down"),
                                  (Keys.END, None, ["gridcell", "2", "11"], "End"),
                                  (Keys.HOME, None, ["gridcell", "2", "1"], "Home"),
                                  (Keys.END, Keys.CONTROL, ["gridcell", "9", "1"], "Ctrl+End"),
                                  (Keys.PAGE_UP, None, ["gridcell", "2", "1"], "Page Up"),
                                  (Keys.PAGE_DOWN, None, ["gridcell", "9", "1"], "Page Down"),
                                  (Keys.ARROW_UP, None, ["gridcell", "8", "1"], "Up"),
                                  (Keys.ARROW_RIGHT, None, ["gridcell", "8", "2"], "Right"),
                                  (Keys.HOME, Keys.CONTROL, ["gridcell", "2", "2"], "Ctrl+Home")):
        press(key, held)
        check(focus() == want, f"{what} moves the focus to {want}: {focus()}")
    press(" ")
    selected = driver.find_element(By.ID, "selected-count")
    wait.until(lambda d: selected.text == "已选择 1 台")
    check(driver.execute_script("return document.activeElement.parentElement.getAttribute('aria-selected')") == "true",
          "Space selects the focused row")
    press("a", Keys.CONTROL)
    wait.until(lambda d: selected.text == "已选择 8 台")
    check(True, "Ctrl+A selects every row shown")
    outline = driver.execute_script("return getComputedStyle(document.activeElement).outlineStyle")
    check(outline == "solid", f"the focused cell shows its focus: {outline}")
    unlabelled = driver.execute_script("""
        return [...document.querySelectorAll('input, button')]
            .filter((control) => !(control.labels?.length || control.getAttribute('aria-label') ||
                                   control.textContent.trim()))
            .map((control) => control.outerHTML);""")
    check(unlabelled == [], f"every control has a label: {unlabelled}")

    # The watch searches again, then once more without printer 7: the page reads its list by itself.
    browser.vornel_cli("watch", "--once", "--json")
    simulate(printers_file, [line for line in original_lines + added if line.split()[4] != "00-1A-2B-3C-4D-07"])
    browser.vornel_cli("watch", "--once", "--json", "--gone-after", "1")

    def state_of(mac):
        rows_now = grid_rows()
        return column(rows_now, "state")[column(rows_now, "mac").index(mac)]

    try:
        wait.until(lambda d: state_of("00-1A-2B-3C-4D-07") == "已消失")
        check(True, "a printer the watch saw vanish is marked gone")
    except TimeoutException:
        check(False, f"the printer that vanished shows: {state_of('00-1A-2B-3C-4D-07')!r}")
    rows = grid_rows()
    check(sorted(row[:6] for row in rows) == expected_rows(original_lines + added, "开", "关"),
          "the list keeps the gone printer with the others")

    collect_requests()
    # English by Cockpit's language.
    browser.open("en")
    try:
        wait.until(lambda d: d.find_element(By.ID, "shown-count").text == "Showing 8 of 8")
        headers = driver.execute_script(
            "return [...document.querySelectorAll('[role=columnheader]')].slice(1).map((cell) => cell.textContent)")
        check(headers == ["Printer ID", "IP address", "MAC address", "Subnet mask", "Gateway", "DHCP", "First seen",
                          "Last seen", "State", "Conflicts"], f"the columns in English: {headers}")
        check(driver.find_element(By.CSS_SELECTOR, "label[for=filter]").text == "Filter printers",
              "the filter's label in English")
        check(state_of("00-1A-2B-3C-4D-07") == "gone", "a gone printer in English")
    except TimeoutException:
        check(False, f"the page in English: {driver.find_element(By.ID, 'shown-count').text}")

    collect_requests()
    # The browser's own pages (chrome:) and inline data (data:) reach no network.
    elsewhere = [url for url in requests if urllib.parse.urlsplit(url).scheme not in ("chrome", "data") and
                 (urllib.parse.urlsplit(url).scheme not in ("http", "ws") or urllib.parse.urlsplit(url).netloc != ADDRESS)]
    to_cockpit = [url for url in requests if urllib.parse.urlsplit(url).netloc == ADDRESS]
    check(to_cockpit and not elsewhere, f"{len(to_cockpit)} requests to cockpit-ws, none to another host: {elsewhere}")
    problem = driver.find_element(By.ID, "problem")
    check(not problem.is_displayed(), f"no problem said: {problem.text}")

print(f"cockpit_page: {check.failures} failed")
sys.exit(1 if check.failures else 0)
