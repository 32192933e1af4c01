"""The Cockpit page's pictures for the README: the demo's printers and one that took printer
1107's address, printer 1205 gone and then back, one row selected, in Chinese and in English.
  cockpit_screenshots.py BUILD_DIR PRINTERS DEMO_PRINTERS CHINESE.png ENGLISH.png
(run through in-netns by scripts/cockpit-screenshots, the simulator given PRINTERS)
"""
import os
import sys

from cockpit_browser import cockpit_browser, printer_lines, simulate
from selenium.webdriver.common.by import By

build, printers_file, demo, chinese, english = sys.argv[1:6]
# A fixed zone, so that the pictures' times do not depend on the machine's.
os.environ["TZ"] = "Asia/Shanghai"
everyone = printer_lines(demo) + ["1108 10.77.0.107 255.255.255.0 10.77.0.254 02-56-4E-41-0B-2F 0 12345678"]
without_1205 = [line for line in everyone if line.split()[0] != "1205"]


def state_of(driver, mac):
    return driver.execute_script("""
        const row = [...document.querySelectorAll('.grid-body [role=row]')]
            .find((row) => row.querySelector('.mac').textContent === arguments[0]);
        return row ? row.querySelector('.state').textContent : null;""", mac)


with cockpit_browser(build, window="1400,760") as browser:
    driver = browser.driver
    for language, picture, gone, back in (("zh", chinese, "已消失", "又出现"), ("en", english, "gone", "back")):
        # Printer 1205 leaves, the page sees it gone, and it answers again: every mark the list has.
        for lines, gone_after in ((everyone, "1"), (without_1205, "1")):
            simulate(printers_file, lines)
            browser.vornel_cli("watch", "--once", "--json", "--gone-after", gone_after)
        browser.open(language)
        browser.wait_for_rows(len(everyone))
        browser.wait.until(lambda d: state_of(d, "02-56-4E-52-7C-90") == gone)
        simulate(printers_file, everyone)
        browser.vornel_cli("watch", "--once", "--json")
        browser.wait.until(lambda d: state_of(d, "02-56-4E-52-7C-90") == back)
        driver.find_element(By.CSS_SELECTOR, ".grid-body [role=row][aria-rowindex='3'] .ip").click()
        driver.execute_script("document.activeElement.blur()")
        driver.save_screenshot(picture)
        print(f"{picture}: written")
