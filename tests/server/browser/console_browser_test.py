#!/usr/bin/python3
"""The operator console in a real browser (headless Chromium driven by Selenium) against a
real kelvira-server with a bot player online: log in, approve the bot's deposit confirmation
(the bot gets "r", the balance moves), play a round and read the books (their charts, a
screenshot, the takings file), reply to the bot's chat line (the bot gets "s"), close a
table (the bot's table list shows it closed); then the money check on the database. Exits 77 (skipped) when Chromium, its driver or
Selenium is missing."""
import csv
import io
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request

SKIP = 77


def skip(why):
    print(f"SKIPPED: {why}; install them with tools/install-deps.sh")
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.support.ui import WebDriverWait
    from selenium.common.exceptions import StaleElementReferenceException, TimeoutException
except ImportError:
    skip("python3-selenium is not installed")

CHROMIUM = shutil.which("chromium") or shutil.which("chromium-browser")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    skip("chromium or chromium-driver is not installed")

SERVER, BOT, MONEY_CHECK = sys.argv[1], sys.argv[2], sys.argv[3]
OPERATOR, OPERATOR_PASSWORD = "dewi", "kunci-rahasia-1"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_port(port, proc):
    for _ in range(100):
        if proc.poll() is not None:
            raise SystemExit(f"kelvira-server ended with {proc.returncode}")
        try:
            socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
            return
        except OSError:
            time.sleep(0.1)
    raise SystemExit(f"nothing listens on {port}")


class Bot:
    def __init__(self, port):
        self.proc = subprocess.Popen([BOT, "127.0.0.1", str(port)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)

    def do(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        return self.proc.stdout.readline().rstrip("\n")


def heading_becomes(driver, text):
    """A click returns before the next page loads: waits for the new page's heading."""
    try:
        WebDriverWait(driver, 10, ignored_exceptions=[StaleElementReferenceException]).until(
            lambda d: d.find_element(By.TAG_NAME, "h1").text == text)
        return True
    except TimeoutException:
        return False


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print(f"ok: {what}")


def main():
    work = tempfile.mkdtemp(prefix="kelvira-console-")
    db = os.path.join(work, "t.db")
    procs = []
    driver = None
    try:
        subprocess.run([SERVER, "--db", db, "user", "add", "bot1", "rahasia1"], check=True)
        subprocess.run([SERVER, "--db", db, "operator", "add", OPERATOR, "--role", "admin"],
                       input=OPERATOR_PASSWORD + "\n", text=True, check=True)
        game_port, console_port = free_port(), free_port()
        server = subprocess.Popen([SERVER, "--db", db, "--port", str(game_port),
                                   "--console", f"127.0.0.1:{console_port}"])
        procs.append(server)
        wait_port(game_port, server)
        wait_port(console_port, server)

        bot = Bot(game_port)
        procs.append(bot.proc)
        check(bot.do("login bot1 rahasia1").startswith("i:"), "the bot logs in")
        check(bot.do("ask kdp kdp:50000").startswith("kdp:1;"), "the bot confirms a deposit")
        bot.do("send s:bot1;Operator;halo <b>operator</b>")

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     f"--user-data-dir={os.path.join(work, 'chromium')}"):
            options.add_argument(flag)
        driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        driver.implicitly_wait(5)
        base = f"http://127.0.0.1:{console_port}"

        driver.get(base + "/deposits")
        check(driver.current_url.endswith("/login"), "without a session the console shows the login page")
        driver.find_element(By.NAME, "name").send_keys(OPERATOR)
        driver.find_element(By.NAME, "password").send_keys(OPERATOR_PASSWORD)
        driver.find_element(By.CSS_SELECTOR, "form.login button").click()
        check(heading_becomes(driver, "Dasbor"), "the operator logs in")
        cookie = driver.get_cookie("kelvira_console")
        check(cookie["httpOnly"] and cookie.get("sameSite") == "Strict", "the session cookie is HttpOnly and Strict")

        driver.get(base + "/deposits")
        check("bot1" in driver.page_source and "50000" in driver.page_source, "the deposit waits")
        driver.find_element(By.XPATH, "//button[text()='Setujui']").click()
        check("disetujui" in driver.find_element(By.ID, "notice").text, "the console says it is approved")
        pushed = bot.do("wait r")
        check(pushed.startswith("r:") and ";50000;" in pushed, f"the bot got its new balance ({pushed})")
        driver.get(base + "/players/one?name=bot1")
        check(driver.find_element(By.ID, "balance").text == "50000", "the balance moved")

        # A round for the books: the bot sits at table 482, puts credit on it and plays four steps.
        check(bot.do("ask b b:482;bot1") == "b:1", "the bot sits at table 482")
        check(bot.do("ask h v:").startswith("h:"), "the bot puts credit on the table")
        check(bot.do("ask d n:1").startswith("d:"), "the bot opens a round")
        bot.do("ask d d:2")
        bot.do("ask d d:3")
        check(bot.do("ask e d:4").startswith("e:"), "the bot's round has its result")
        driver.set_window_size(1400, 2200)
        driver.get(base + "/books")
        check(heading_becomes(driver, "Pembukuan"), "the books open")
        check(len(driver.find_elements(By.CSS_SELECTOR, "svg.chart")) == 4, "the books draw their four charts")
        shot = os.path.join(os.getcwd(), "console-books.png")
        driver.save_screenshot(shot)
        print(f"screenshot of the books: {shot}")
        request = urllib.request.Request(base + "/books/takings.csv",
                                         headers={"Cookie": f"kelvira_console={cookie['value']}"})
        with urllib.request.urlopen(request) as answer:
            rows = list(csv.DictReader(io.StringIO(answer.read().decode("utf-8"), newline="")))
        check(len(rows) == 1 and rows[0]["table"] == "482" and rows[0]["rounds"] == "1"
              and rows[0]["bets"] == "40", f"the takings file holds the round ({rows})")
        shown = driver.find_element(By.ID, "book-result").text.replace(",", "")
        check(shown == rows[0]["result"], f"the page and the file agree on the house's result ({shown})")

        driver.get(base + "/chat")
        driver.find_element(By.LINK_TEXT, "bot1").click()
        check(driver.find_element(By.CSS_SELECTOR, "ul.lines li .text").text == "halo <b>operator</b>",
              "the bot's line shows as text")
        driver.find_element(By.NAME, "text").send_keys("Halo bot, deposit sudah masuk")
        driver.find_element(By.XPATH, "//button[text()='Kirim']").click()
        reply = bot.do("wait s")
        check(reply == "s:Operator>Halo bot, deposit sudah masuk;", f"the bot got the reply ({reply})")

        driver.get(base + "/tables")
        driver.find_element(By.CSS_SELECTOR, "button.table-481").click()
        check("ditutup" in driver.find_element(By.ID, "notice").text, "the console closed table 481")
        listing = bot.do("ask a a:10")
        check(listing.startswith("a:481.1."), f"the bot's table list shows 481 closed ({listing[:30]})")

        driver.find_element(By.XPATH, "//button[text()='Keluar']").click()
        WebDriverWait(driver, 10).until(lambda d: d.current_url.endswith("/login"))
        driver.get(base + "/")
        check(driver.current_url.endswith("/login"), "after logout the console asks for a login again")
        server.terminate()
        server.wait(timeout=10)
        money = subprocess.run([MONEY_CHECK], env=dict(os.environ, KELVIRA_MONEY_DB=db))
        check(money.returncode == 0, "the money adds up in the database the run left")
        print("console browser test passed")
    finally:
        if driver:
            driver.quit()
        for p in procs:
            if p.stdin:
                p.stdin.close()
            p.terminate()
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
