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
        wait = WebDriverWait(driver, 15)

        def button(d):
            for b in d.find_elements(By.CSS_SELECTOR, "#buttons button"):
                if b.text == caption:
                    return b
            return False

        tap = wait.until(button)
        if "on" in tap.get_attribute("class").split():
            print("the button shows on before the tap", file=sys.stderr)
            return 1
        title = driver.find_element(By.ID, "title").text
        tap.click()
        wait.until(lambda d: button(d) and "on" in button(d).get_attribute("class").split())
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
