"""End-to-end checks of a running station through qelrtd only.

The integration test "RtdSocketEndToEnd" starts a headless station on the
local test peers, serves its socket and runs this script as a child: the
exit code is the verdict (0 every check held, 1 a check failed, 2 bad
arguments). The test itself then checks what reached the router.

    python3 qelrtd_e2e.py --socket PATH --script-api off --trade PRICE
    python3 qelrtd_e2e.py --socket PATH --script-api on --trade PRICE [--unwritable FILE]

The order and symbol topics: an order topic with a bad index is refused;
Order/1/Symbol and Symbol/IBM/LastPrice are connected, and once the station
sees IBM watched the test has the router book its order 1 (IBM) and IBM
trade at PRICE; both topics must follow after the station's notice and a
refresh. With the script API off, every script call is refused; with it on,
three orders are queued (the station sends them together, half a second
after the last), a bad side is refused with the script object's text and a
positions file that cannot be written is refused with the system's reason.
"""

import argparse
import datetime
import math
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from qelrtd import Feed, QelRtdError, ScriptApi  # noqa: E402

# The orders the test expects at the router, in this order: side, quantity,
# symbol, price, special instructions.
ORDERS = (
    ("B", 100, "IBM", "25.5", "CX=E2E1"),
    ("B", 200, "MSFT", "410.25", ""),
    ("C", 300, "GE", "12.75", "CX=E2E3"),
)

# The symbol of the router's order 1, which the test books.
ORDER_1_SYMBOL = "IBM"
# How long the topics may take to follow the router and the quote server, in
# real seconds (the station's clock runs at half that pace).
TOPIC_WAIT_SECONDS = 40


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, what, held, detail=""):
        if held:
            print("ok   %s" % what)
        else:
            self.failures.append(what)
            print("FAIL %s %s" % (what, detail))

    def refused(self, what, call, code, message=None):
        """Runs call; the station must refuse it with code (and message)."""
        try:
            call()
        except QelRtdError as refusal:
            detail = "%s: %s" % (refusal.code, refusal.message)
            held = refusal.code == code and (message is None or refusal.message == message)
            self.expect(what, held, "got " + detail)
            return
        self.expect(what, False, "the station accepted it")


def check_hello_and_clock(checks, path):
    """The greeting, then a Clock topic whose first value and every refresh
    give a date."""
    with Feed(path=path) as feed:
        checks.expect("hello and start", not feed.closed)
        first = feed.connect(1, ["Clock"], get_new=True)
        checks.expect("Clock gives a date when connected", isinstance(first, datetime.datetime), repr(first))
        for n in range(3):
            values = dict(feed.refresh())
            checks.expect("refresh %d gives the Clock a date" % (n + 1), isinstance(values.get(1), datetime.datetime),
                          repr(values))


def same_price(value, price):
    return isinstance(value, float) and math.isclose(value, price, abs_tol=1e-9)


def check_symbol_and_order_topics(checks, path, trade):
    """An order topic with a bad index refused with E_FAIL; Order/1/Symbol
    once the router's order 1 is there, Symbol/IBM/LastPrice once IBM traded
    at trade, each after an updateNotify and a refresh unless the station
    had it when the topic connected. The order topic is connected before the
    symbol topic: watching IBM is the test's cue for both."""
    with Feed(path=path) as feed:
        checks.refused("an order topic with a bad index gives E_FAIL",
                       lambda: feed.connect(10, ["Order", "0", "Symbol"]), "E_FAIL",
                       'No topic for "Order\\0\\Symbol".')
        values = {11: feed.connect(11, ["Order", "1", "Symbol"]), 12: feed.connect(12, ["Symbol", "IBM", "LastPrice"])}
        at_connect = dict(values)
        checks.expect("Symbol/IBM/LastPrice is not the trade's yet", not same_price(values[12], trade),
                      repr(values[12]))
        refreshes = 0
        deadline = time.monotonic() + TOPIC_WAIT_SECONDS
        while values[11] != ORDER_1_SYMBOL or not same_price(values[12], trade):
            left = deadline - time.monotonic()
            if left <= 0 or not feed.wait_for_update(left):
                break
            values.update(feed.refresh())
            refreshes += 1
        how = "at connect" if at_connect[11] == ORDER_1_SYMBOL else "after %d refresh(es)" % refreshes
        checks.expect("Order/1/Symbol gives the router's order 1 (%s)" % how, values[11] == ORDER_1_SYMBOL,
                      "got %r (at connect %r)" % (values[11], at_connect[11]))
        checks.expect("Symbol/IBM/LastPrice follows the trade (after %d refresh(es))" % refreshes,
                      same_price(values[12], trade), "got %r, waited for %r" % (values[12], trade))


def check_script_api_off(checks, path):
    with ScriptApi(path=path) as api:
        checks.refused("sendNewOrder with the script API off", lambda: api.send_new_order(
            "B", 100, "IBM", "25.5", account="ACC1", route="NYSE"), "E_ACCESSDENIED", "Script API is disabled.")
        checks.refused("savePositions with the script API off", lambda: api.save_positions_to_file(),
                       "E_ACCESSDENIED", "Script API is disabled.")


def check_script_api_on(checks, path, unwritable):
    with ScriptApi(path=path) as api:
        for side, quantity, symbol, price, special in ORDERS:
            try:
                api.send_new_order(side, quantity, symbol, price, account="ACC1", route="NYSE", special=special)
                checks.expect("sendNewOrder %s %d %s queued" % (side, quantity, symbol), True)
            except QelRtdError as refusal:
                checks.expect("sendNewOrder %s %d %s queued" % (side, quantity, symbol), False,
                              "%s: %s" % (refusal.code, refusal.message))
        checks.refused("a bad side is refused with the script object's text", lambda: api.send_new_order(
            "Z", 100, "IBM", "25.5", account="ACC1", route="NYSE"), "E_INVALIDARG",
            "Invalid Parameter: Side__B_or_S='Z'  must be one of: B, S, T, C, P, M, H, X")
        checks.refused("an unwritable positions file gives ok false", lambda: api.save_positions_to_file(unwritable),
                       "E_FAIL", "No such file or directory")


def price_argument(text):
    try:
        price = float(text)
    except ValueError:
        price = math.nan
    if not math.isfinite(price) or price <= 0:
        raise argparse.ArgumentTypeError("not a price: %r" % text)
    return price


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--socket", required=True, help="the station's socket")
    parser.add_argument("--script-api", choices=("off", "on"), required=True,
                        help="whether the station's \"ScriptAPI\"/\"Enable\" is on")
    parser.add_argument("--trade", type=price_argument, required=True,
                        help="the last price of the IBM trade the test makes once IBM is watched")
    parser.add_argument("--unwritable", help="a positions file the station cannot write (default: in a missing folder)")
    try:
        args = parser.parse_args(argv)
    except SystemExit as e:
        return 2 if e.code else 0
    checks = Checks()
    try:
        check_hello_and_clock(checks, args.socket)
        check_symbol_and_order_topics(checks, args.socket, args.trade)
        if args.script_api == "off":
            check_script_api_off(checks, args.socket)
        else:
            unwritable = args.unwritable or os.path.join(tempfile.gettempdir(), "qelrtd-e2e-missing-%d" % os.getpid(),
                                                         "qelpos.csv")
            check_script_api_on(checks, args.socket, unwritable)
    except (ConnectionError, OSError) as e:
        checks.expect("the station answered", False, str(e))
    if checks.failures:
        print("%d check(s) failed" % len(checks.failures))
        return 1
    print("every check held")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
