#!/usr/bin/python3
"""Drives the console's remote page in Debian's chromium (headless, a phone's
screen): finds a button by its caption, checks it shows off, taps it, and
waits until the page shows it on. Exit code 0 when it did; the reason on
stderr otherwise. Usage: remoteBrowser.py URL CAPTION"""

import signal
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait


def stop(signum, frame):
    # Ends through the finally below, so the browser goes with us.
    raise SystemExit(3)


def main():
    url, caption = sys.argv[1], sys.argv[2]
    signal.signal(signal.SIGTERM, stop)
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    profile = tempfile.TemporaryDirectory(prefix="remote-browser-")
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--window-size=390,844", "--user-data-dir=" + profile.name):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service(executable_path="/usr/bin/chromedriver"), options=options)
    try:
        driver.get(url)
        # The page redraws its buttons at every poll, so an element found
        # may be gone a moment later: states are read in one script call and
        # a tap that met a redrawn button is tried again.
        wait = WebDriverWait(driver, 15, ignored_exceptions=[StaleElementReferenceException])

        def state(d):
            return d.execute_script(
                "var bs = document.querySelectorAll('#buttons button');"
                "for (var i = 0; i < bs.length; i++) if (bs[i].textContent === arguments[0]) return bs[i].className;"
                "return null;", caption)

        wait.until(lambda d: state(d) is not None)
        if "on" in state(driver).split():
            print("the button shows on before the tap", file=sys.stderr)
            return 1
        title = driver.find_element(By.ID, "title").text
        for attempt in range(20):
            try:
                tap = [b for b in driver.find_elements(By.CSS_SELECTOR, "#buttons button") if b.text == caption][0]
                tap.click()
                break
            except StaleElementReferenceException:
                continue
        else:
            print("the button could not be tapped", file=sys.stderr)
            return 1
        wait.until(lambda d: "on" in (state(d) or "").split())
        # The page fits a phone: no sideways scrolling.
        wide = driver.execute_script("return document.documentElement.scrollWidth > window.innerWidth")
        if wide:
            print("the page is wider than the phone's screen", file=sys.stderr)
            return 1
        print("on " + title)
        return 0
    except Exception as e:  # the reason goes back to the test
        print("remote page: %s: %s" % (type(e).__name__, e), file=sys.stderr)
        return 1
    finally:
        driver.quit()
        profile.cleanup()


if __name__ == "__main__":
    sys.exit(main())
