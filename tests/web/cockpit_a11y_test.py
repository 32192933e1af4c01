"""The Cockpit page's accessibility: axe-core (scripts/fetch-axe-core) run in headless
chromium over the list with rows of every kind (a printer gone, one that missed a search, two
sharing an ID, two sharing an IP address), with none and then every row selected and a cell
focused, in Chinese and in English; any serious or critical finding fails. axe leaves the
marks (✕ ↺ ⚠, drawn by CSS) and the focus ring alone, so their colours are checked here against
the row's background: 4.5:1 for the marks, which are text, and 3:1 for the focus ring (WCAG 2.1
AA, 1.4.3 and 1.4.11).

  cockpit_a11y_test.py BUILD_DIR PRINTERS ORIGINAL AXE  (run through in-netns, the simulator given PRINTERS;
  AXE the axe.min.js that scripts/fetch-axe-core keeps)
Exit 77 (skipped) when chromium, its driver, selenium, cockpit or axe-core is not there.
"""
import os
import sys

from cockpit_browser import checks, cockpit_browser, printer_lines, simulate, skip
from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

# What fails the scan; axe's moderate and minor findings are printed.
FAILING = {"serious", "critical"}
# Rules that must have found something to check and passed it.
LOOKED_AT = ["color-contrast", "aria-required-children", "aria-required-parent", "aria-allowed-attr", "label", "html-has-lang"]

build, printers_file, original, AXE = sys.argv[1:5]
if not os.path.exists(AXE):
    skip(f"no axe-core at {AXE} (scripts/fetch-axe-core keeps it there)")
check = checks()


def luminance(rgb):
    def channel(value):
        value /= 255
        return value / 12.92 if value <= 0.03928 else ((value + 0.055) / 1.055) ** 2.4
    red, green, blue = (channel(value) for value in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(one, other):
    lighter, darker = sorted((luminance(one), luminance(other)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05)


# Each mark's colour, its cell's text colour, and the focus ring's, with the background under
# them: the first opaque one from the cell up.
COLOURS = """
    const rgb = (text) => text.match(/[\\d.]+/g).map(Number);
    const background = (element) => {
        for (let at = element; at; at = at.parentElement) {
            const colour = rgb(getComputedStyle(at).backgroundColor);
            if (colour.length < 4 || colour[3] > 0) return colour.slice(0, 3);
        }
        return [255, 255, 255];
    };
    const marks = [...document.querySelectorAll('.mark-gone, .mark-state, .mark-conflict')].map((cell) => ({
        what: cell.className + ' ' + cell.textContent.slice(0, 24),
        mark: rgb(getComputedStyle(cell, '::before').color),
        text: rgb(getComputedStyle(cell).color),
        background: background(cell),
    }));
    const cell = document.querySelector('.grid-body [role=gridcell][tabindex="0"]');
    const focus = cell && { ring: rgb(getComputedStyle(cell).outlineColor), background: background(cell) };
    return { marks, focus };"""


def scan(browser, what):
    """axe over the page as it is now, and the colours it leaves alone."""
    driver = browser.driver
    if not driver.execute_script("return typeof axe !== 'undefined'"):
        driver.execute_script(open(AXE).read())
    results = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document)
            .then((results) => done({
                passed: results.passes.map((rule) => rule.id),
                found: results.violations.map((found) => ({
                    id: found.id, impact: found.impact, help: found.help,
                    nodes: found.nodes.slice(0, 3).map((node) => node.target.join(' ') + ': ' + node.failureSummary) }))
            }))
            .catch((problem) => done({ passed: [], found: [{ id: 'axe failed', impact: 'critical', help: String(problem), nodes: [] }] }));""")
    # A scan that looked at nothing would find nothing: the rules that matter passed over this page.
    looked = [rule for rule in LOOKED_AT if rule not in results["passed"]]
    check(not looked, f"axe checked the text's contrast, the grid's roles and the labels {what}: {looked} not")
    results = results["found"]
    for found in results:
        if found["impact"] not in FAILING:
            print(f"note {what}: {found['impact']} {found['id']}: {found['help']}")
    serious = [found for found in results if found["impact"] in FAILING]
    check(not serious, f"axe finds nothing serious {what}: {serious}")

    colours = driver.execute_script(COLOURS)
    check(colours["marks"], f"the marks are on the page {what}")
    weak = [(mark["what"], part, round(contrast(mark[part], mark["background"]), 2))
            for mark in colours["marks"] for part in ("mark", "text") if contrast(mark[part], mark["background"]) < 4.5]
    check(not weak, f"every mark and its words at 4.5:1 or more {what}: {weak}")
    if colours["focus"]:
        ring = contrast(colours["focus"]["ring"], colours["focus"]["background"])
        check(ring >= 3, f"the focus ring at 3:1 or more {what}: {ring:.2f}")


original_lines = printer_lines(original)
# Printer 3's ID again, and printer 8's IP address again.
clashing = ["3 10.77.0.121 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-33 0 12345678",
            "9 10.77.0.104 255.255.255.0 10.77.0.254 00-1A-2B-3C-4D-09 1 12345678"]
everyone = original_lines + clashing
# Printer 7 leaves for good (gone after two searches), printer 1 misses the last search.
without_7 = [line for line in everyone if line.split()[4] != "00-1A-2B-3C-4D-07"]
without_1 = [line for line in without_7 if line.split()[4] != "00-1A-2B-3C-4D-01"]

with cockpit_browser(build) as browser:
    for lines, gone_after in ((everyone, "2"), (without_7, "2"), (without_1, "2")):
        simulate(printers_file, lines)
        browser.vornel_cli("watch", "--once", "--json", "--gone-after", gone_after)
    driver = browser.driver
    for language, gone, missed in (("zh", "已消失", "未应答 1 次"), ("en", "gone", "missed 1 searches")):
        browser.open(language)
        browser.wait_for_rows(len(everyone))
        states = driver.execute_script(
            "return [...document.querySelectorAll('.grid-body .state')].map((cell) => cell.textContent)")
        check(gone in states and missed in states, f"a printer gone and one missing in the list ({language}): {states}")
        conflicts = driver.execute_script("return document.querySelectorAll('.grid-body .mark-conflict').length")
        check(conflicts == 4, f"four printers share an ID or an address ({language}): {conflicts}")
        scan(browser, f"with nothing selected ({language})")
        # A cell of the first row focused and every row selected, by keyboard.
        driver.find_element(By.ID, "filter").send_keys(Keys.TAB, Keys.ARROW_DOWN)
        webdriver.ActionChains(driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL).perform()
        browser.wait.until(lambda d: d.execute_script(
            "return document.querySelectorAll('.grid-body [aria-selected=true]').length") == len(everyone))
        scan(browser, f"with every row selected and a cell focused ({language})")

print(f"cockpit_a11y: {check.failures} failed")
sys.exit(1 if check.failures else 0)
