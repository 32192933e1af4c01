"""The figures of bench/cockpit-page, inside its namespaces: see there.
  cockpit_page.py BUILD_DIR PRINTERS COUNT CHANGING
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tests/web"))
from cockpit_browser import PAGE, cockpit_browser, simulate  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

build, printers_file, count, changing = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

# Before the page's own scripts: every long task the page has, and the moment of the first frame
# after its grid holds every printer.
OBSERVE = """
window.bench = { long_tasks: [], full_list_ms: null };
new PerformanceObserver((list) => {
    for (const task of list.getEntries()) bench.long_tasks.push([task.startTime, task.duration]);
}).observe({ type: 'longtask', buffered: true });
new MutationObserver((changes, observer) => {
    if (changes.some((change) => change.target.getAttribute('aria-rowcount') === '%d')) {
        observer.disconnect();
        requestAnimationFrame(() => { bench.full_list_ms = performance.now(); });
    }
}).observe(document, { subtree: true, attributes: true, attributeFilter: ['aria-rowcount'] });
""" % (count + 1)
# The page settled: two frames drawn and a second with nothing to do, so late tasks are counted.
SETTLE = """
const done = arguments[arguments.length - 1];
requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 1000)));"""


def printers(changed):
    """COUNT printers in 10.77.128.0/17, 250 to a /24; the first CHANGED with a new ID."""
    return [f"{n + 1 + (100000 if n < changed else 0)} 10.77.{128 + n // 250}.{1 + n % 250} 255.255.0.0 10.77.0.254 "
            f"02-00-{n >> 24 & 255:02X}-{n >> 16 & 255:02X}-{n >> 8 & 255:02X}-{n & 255:02X} 0 00000000"
            for n in range(count)]


def watch(browser, changed):
    simulate(printers_file, printers(changed))
    time.sleep(0.5)  # the simulator reads its file again
    began = time.monotonic()
    browser.vornel_cli("watch", "--once", "--json")
    return time.monotonic() - began


def longest(tasks, after=0.0):
    """The longest task over 50 ms (the browser reports no shorter one), and how many there were."""
    durations = [duration for start, duration in tasks if start >= after]
    if not durations:
        return "none over 50 ms"
    return f"{max(durations):.0f} ms ({len(durations)} tasks over 50 ms)"


def memory(browser):
    """What the page holds once the garbage is collected."""
    browser.driver.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
    metrics = {metric["name"]: metric["value"]
               for metric in browser.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    return metrics["JSHeapUsedSize"] / 2**20, metrics["JSHeapTotalSize"] / 2**20, int(metrics["Nodes"])


with cockpit_browser(build, arguments=("--enable-precise-memory-info",)) as browser:
    driver = browser.driver
    first_watch = watch(browser, 0)
    driver.execute_cdp_cmd("Performance.enable", {})
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": OBSERVE})
    driver.get(PAGE)
    browser.wait.until(lambda d: d.execute_script("return bench.full_list_ms") is not None)
    driver.execute_async_script(SETTLE)
    full_list_ms = driver.execute_script("return bench.full_list_ms")
    load_task = longest(driver.execute_script("return bench.long_tasks"))
    heap_used, heap_total, nodes = memory(browser)
    rows = driver.execute_script("return document.querySelectorAll('.grid-body [role=row]').length")

    age = driver.find_element(By.ID, "list-age").text
    change_began = driver.execute_script("return performance.now()")
    change_watch = watch(browser, changing)
    browser.wait.until(lambda d: d.find_element(By.ID, "list-age").text != age)
    shown_ms = driver.execute_script("return performance.now()") - change_began
    driver.execute_async_script(SETTLE)
    change_task = longest(driver.execute_script("return bench.long_tasks"), change_began)
    changed_heap_used, changed_heap_total, changed_nodes = memory(browser)

print(f"printers {count}, changing {changing}; chromium headless, window 1400x900")
print(f"watch --once, first search:               {first_watch:8.2f} s")
print(f"page opened to the whole list drawn:      {full_list_ms:8.0f} ms  (from the navigation's start, a first visit)")
print(f"longest main-thread task, loading:         {load_task}")
print(f"rows in the page:                         {rows:8d}")
print(f"memory after loading:                     {heap_used:8.1f} MiB JS heap used of {heap_total:.1f}, {nodes} DOM nodes")
print(f"watch --once, {changing} changed:              {change_watch:8.2f} s")
print(f"watch's start to the change on the page:  {shown_ms:8.0f} ms  (the page follows the watch's events)")
print(f"longest main-thread task, changing:        {change_task}")
print(f"memory after the change:                  {changed_heap_used:8.1f} MiB JS heap used of {changed_heap_total:.1f}, "
      f"{changed_nodes} DOM nodes")
