"""What a browser test of the Cockpit page needs: the package installed from the build tree into
a throwaway root that the bridge reads through XDG_DATA_DIRS, cockpit-ws with its local session
(the bridge as the user it runs as, no login) on loopback, and headless chromium driven by
selenium; `cockpit_browser` puts them together for the page's test, its history's, the
accessibility scan, the page's benchmark and its screenshots. Run inside in-netns, so that the
vornel-cli the page runs reaches the simulated printers alone; exits 77 (skipped) when chromium,
its driver, selenium or cockpit is missing.
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    skip("selenium is not installed (Debian: python3-selenium)")

COCKPIT_WS = next((path for path in ("/usr/lib/cockpit/cockpit-ws", "/usr/libexec/cockpit-ws") if os.path.exists(path)), None)
for program, package in (("chromium", "chromium"), ("chromedriver", "chromium-driver"), ("cockpit-bridge", "cockpit-bridge")):
    if not shutil.which(program):
        skip(f"{program} is not installed (Debian: {package})")
if not COCKPIT_WS:
    skip("cockpit-ws is not installed (Debian: cockpit-ws)")

# Inside the namespace nothing else listens, so a fixed port is free.
PORT = 9090
PAGE = f"http://127.0.0.1:{PORT}/cockpit/@localhost/vornel/index.html"
# Long enough for any machine; a wait that runs out fails, it never measures.
PATIENCE = 120
LANGUAGES = {"zh": None, "en": "en-us"}


class checks:
    """Each check said as it is made; the test fails at the end if any did."""

    def __init__(self):
        self.failures = 0

    def __call__(self, passed, what):
        print(("ok   " if passed else "FAIL ") + what)
        if not passed:
            self.failures += 1


def install(build, root):
    """vornel-cli and the page under root/usr; DESTDIR puts files with absolute places there too."""
    for component in ("cli", "cockpit"):
        subprocess.run(["cmake", "--install", build, "--component", component, "--prefix", "/usr"],
                       env=dict(os.environ, DESTDIR=root), check=True, stdout=subprocess.DEVNULL)


def start_ws(env, port, log, as_user=()):
    """cockpit-ws on 127.0.0.1:port, its session as this user or, through as_user (a setpriv
    command line), as another; returns once it listens."""
    ws = subprocess.Popen([*as_user, COCKPIT_WS, "--no-tls", "--local-session=cockpit-bridge", "--address", "127.0.0.1",
                           "--port", str(port)], env=env, stdout=subprocess.DEVNULL, stderr=open(log, "w"))
    deadline = time.monotonic() + PATIENCE
    while True:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return ws
        except OSError:
            if time.monotonic() > deadline or ws.poll() is not None:
                raise SystemExit("cockpit-ws did not start: " + open(log).read())
            time.sleep(0.1)


def start_browser(profile, language="zh-CN,zh", window="1400,900", arguments=(), zone=None, performance_log=False):
    """Headless chromium with its profile in PROFILE, ARGUMENTS besides its own; in the time zone
    ZONE (a TZ of its own) and keeping its performance log (driver.get_log("performance")) if
    asked."""
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-default-apps", "--hide-scrollbars", "--force-device-scale-factor=1",
                     f"--window-size={window}", f"--user-data-dir={profile}", *arguments):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    if performance_log:
        options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    # chromium, started by its driver, inherits the driver's environment.
    service = Service("/usr/bin/chromedriver", env=dict(os.environ, TZ=zone) if zone else None)
    return webdriver.Chrome(service=service, options=options)


class cockpit_browser:
    """cockpit-ws and chromium over the package of the build tree BUILD; a context manager that
    stops both and removes its files. chromium gets ARGUMENTS besides its own, and ZONE and
    PERFORMANCE_LOG as start_browser takes them."""

    def __init__(self, build, window="1400,900", arguments=(), zone=None, performance_log=False):
        # ctest's timeout ends a test with SIGTERM: cockpit-ws and the browser are stopped all the same.
        signal.signal(signal.SIGTERM, lambda number, frame: sys.exit(1))
        self.work = tempfile.mkdtemp(prefix="vornel-cockpit-")
        root = os.path.join(self.work, "root")
        install(build, root)
        # No password for cockpit-ws and the bridge: a change from the page gives the one typed into it.
        self.env = {key: value for key, value in os.environ.items() if key != "VORNEL_PASSWORD"}
        self.env.update(VORNEL_JOURNAL=os.path.join(self.work, "journal.sqlite"),
                        PATH=os.path.join(root, "usr/bin") + ":" + os.environ["PATH"],
                        XDG_DATA_DIRS=os.path.join(root, "usr/share") + ":/usr/share", LC_ALL="C.UTF-8")
        self.cli = os.path.join(root, "usr/bin/vornel-cli")
        self.chromium_options = dict(window=window, arguments=arguments, zone=zone, performance_log=performance_log)
        self.ws = None
        self.driver = None

    def vornel_cli(self, *args):
        return subprocess.run([self.cli, *args], env=self.env, check=True, capture_output=True, text=True).stdout

    def __enter__(self):
        self.ws = start_ws(self.env, PORT, os.path.join(self.work, "cockpit-ws.log"))
        self.driver = start_browser(os.path.join(self.work, "profile"), **self.chromium_options)
        self.wait = WebDriverWait(self.driver, PATIENCE)
        return self

    def __exit__(self, *exception):
        if self.driver:
            self.driver.quit()
        if self.ws:
            self.ws.terminate()
            self.ws.wait()
        shutil.rmtree(self.work, ignore_errors=True)

    def open(self, language="zh"):
        """The page in Chinese (no language of Cockpit's) or in English (Cockpit's language cookie)."""
        self.driver.get(PAGE)
        self.driver.delete_cookie("CockpitLang")
        if LANGUAGES[language]:
            self.driver.add_cookie({"name": "CockpitLang", "value": LANGUAGES[language], "path": "/"})
        self.driver.get(PAGE)

    def wait_for_rows(self, count):
        """Until the grid holds COUNT printers and has drawn its rows in view."""
        self.wait.until(lambda d: d.find_element(By.ID, "printers").get_attribute("aria-rowcount") == str(count + 1)
                        and d.execute_script("return document.querySelectorAll('.grid-body [role=row]').length") > 0)


def simulate(printers_file, lines):
    """The simulator's printers from now on: its file, read again on SIGHUP."""
    with open(printers_file, "w") as out:
        out.write("".join(line + "\n" for line in lines))
    os.kill(int(os.environ["VORNEL_SIM_PID"]), signal.SIGHUP)


def printer_lines(path):
    with open(path) as lines:
        return [line.strip() for line in lines if line.strip() and not line.startswith("#")]
