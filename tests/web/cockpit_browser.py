"""What a browser test of the Cockpit page needs: the package installed from the build tree into
a throwaway root that the bridge reads through XDG_DATA_DIRS, cockpit-ws with its local session
(the bridge as the user it runs as, no login) on loopback, and headless chromium driven by
selenium. Run inside in-netns, so that everything the page starts reaches the simulated
printers alone. Exit 77 (skipped) when chromium, its driver, selenium or cockpit is missing.
"""
import os
import shutil
import socket
import subprocess
import sys
import time

SKIPPED = 77
# Long enough for any machine; a wait that runs out fails, it never measures.
PATIENCE = 60


def skip(why):
    print(f"SKIPPED: {why}")
    sys.exit(SKIPPED)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
except ImportError:
    skip("selenium is not installed (Debian: python3-selenium)")

COCKPIT_WS = next((path for path in ("/usr/lib/cockpit/cockpit-ws", "/usr/libexec/cockpit-ws") if os.path.exists(path)), None)
for program, package in (("chromium", "chromium"), ("chromedriver", "chromium-driver"), ("cockpit-bridge", "cockpit-bridge")):
    if not shutil.which(program):
        skip(f"{program} is not installed (Debian: {package})")
if not COCKPIT_WS:
    skip("cockpit-ws is not installed (Debian: cockpit-ws)")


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


def start_browser(profile, language="zh-CN,zh"):
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update", "--disable-sync",
                     "--disable-default-apps", "--window-size=1400,900", f"--user-data-dir={profile}"):
        options.add_argument(argument)
    options.add_experimental_option("prefs", {"intl.accept_languages": language})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
