#!/usr/bin/env bash
# Runs the station against the local test router replaying the demo day.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: scripts/run.sh [--help] [--stay] [station arguments...]

Starts the local test router with the demo day (resources/sample-day/day.txt,
moved to today, with a grant of stock quotes to the demo trader), the local
credit-limit server with the demo account's limits
(resources/sample-day/credit.txt) and the local stock quote server with the
day's sample quotes (resources/sample-day/quotes.txt: a tick about every
second for twenty minutes, IBM's and MSFT's with five market makers'
quotes), the local time-and-sales server with this morning's one-minute bars
of the watch's stocks and IBM's prints of the last half hour, and the local
option quote server with IBM's option series, three currency pairs and the
index watch's indexes, each on a free loopback port, writes their hosts and
ports into the run folder's settings (every other key is kept), starts the
station logged on as the demo trader, and stops the servers when the station
ends. A new run folder's settings open a stock quote watch of the day's
symbols ("Demo Watch"), a chart of IBM, IBM's time and sales, IBM's option
chain and point-and-click window and the currency and index watches; the
folder gets the demo's strategy templates (two VWAP, one Max Show).

The day announces the routes DEFAULT, NYSE and ARCA, the option routes
OPTION and CBOE and the currency route FXTRADE, and grants every quote kind.
The desk book's queue QXBOOK is served a day of its own
(resources/sample-day/desk-book.txt: three orders branches route to the
desk's book and a cancel request), which the desk book window shows. The router books every
order the station sends as branch QX from order 7 on, acknowledges it and
fills an order with a limit whole at its limit (an order at the market stays
open); it pings the station every 30 seconds and keeps the day's messages in
the run folder (test-router.books), so a new run the same day goes on with
the same numbers.

  --stay               without a display: keep the station running after
                       the pictures, for other programs (qel-post, the script
                       socket), until it is sent SIGTERM or SIGINT
  QEL_RUN_DIR          the run folder (default run/); the station's settings,
                       trace log and layout live there. A new folder gets the
                       demo settings of resources/sample-day/qel.INI.
  QEL_BUILD_DIR        a build tree that holds app/qel and the tools; given,
                       nothing is installed or built. Otherwise the packages
                       are installed and the release preset built.
  QEL_JOBS             how many compile jobs the build runs at once (default:
                       every core)
  QEL_LOGON_PASSWORD   the demo account's password (default "demo"); the
                       router and the credit server accept only it, for user
                       DEMO of branch QX.

With neither DISPLAY nor WAYLAND_DISPLAY nor QT_QPA_PLATFORM set the station
runs offscreen: it saves main-window.png (the blotter), messages.png (the
messages tab), reporter.png (the report window), quote-watch.png (the first
open stock quote watch), chart.png (IBM's chart), time-and-sales.png (IBM's
prints), option-chain.png, point-and-click.png, index-watch.png and
currency-watch.png in the run folder once the day is loaded and exits 0
(with --stay it runs on). A live window without a desktop: xvfb-run -a
scripts/run.sh, or QT_QPA_PLATFORM=vnc:size=1600x1000 scripts/run.sh and a
VNC viewer on 127.0.0.1:5900.

The router's port is in the run folder's test-router.log, its process id in
test-router.pid; to restart it on that port while the station runs, stop
that process and run bash test-router.command from the run folder.

SIGTERM or SIGINT (Ctrl+C) closes the station as File/Exit does, without
questions, and then the servers.
USAGE
}

stay=0
station_args=()
for arg in "$@"; do
  case "$arg" in
  --help | -h)
    usage
    exit 0
    ;;
  --stay) stay=1 ;;
  *) station_args+=("$arg") ;;
  esac
done

jobs="${QEL_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]{0,3}$ ]]; then
  echo "run.sh: QEL_JOBS must be a whole number of jobs from 1 (it is \"$jobs\")" >&2
  exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
run_dir="${QEL_RUN_DIR:-run}"
mkdir -p "$run_dir"
run_dir="$(cd "$run_dir" && pwd)"

if [[ -n "${QEL_BUILD_DIR:-}" ]]; then
  build="$(cd "$QEL_BUILD_DIR" && pwd)"
else
  (cd "$root" && scripts/install-deps.sh && cmake --preset release >/dev/null &&
    cmake --build --preset release -j "$jobs" --target qel test-router test-credit-server test-quote-server qel-post window-gallery)
  build="$root/build/release"
fi
station="$build/app/qel"
router_bin="$build/tools/test-router"
credit_bin="$build/tools/test-credit-server"
quote_bin="$build/tools/test-quote-server"
for program in "$station" "$router_bin" "$credit_bin" "$quote_bin"; do
  if [[ ! -x "$program" ]]; then
    echo "run.sh: $program is missing (build it, or point QEL_BUILD_DIR at a tree that has it)" >&2
    exit 1
  fi
done

settings="$run_dir/qel.INI"
[[ -f "$settings" ]] || cp "$root/resources/sample-day/qel.INI" "$settings"
# The demo's strategy templates (two VWAP, one Max Show) for the Strategy
# Manager and the order tickets; a template of the run folder's own stays.
mkdir -p "$run_dir/StrategyTemplates"
for template in "$root"/resources/sample-day/StrategyTemplates/*.StrategyTemplate; do
  [[ -e "$run_dir/StrategyTemplates/${template##*/}" ]] || cp "$template" "$run_dir/StrategyTemplates/"
done
# A settings file the station cannot sign on from would only be named in
# its trace: say so here, and leave the file as it is.
if ! grep -q '^[[:space:]]*\[' "$settings"; then
  echo "run.sh: the settings file $settings is empty or damaged (it holds no section);" \
    "move it away and run again to start from the demo settings" >&2
  exit 2
fi
export QEL_LOGON_PASSWORD="${QEL_LOGON_PASSWORD:-demo}"

router_pid=""
credit_pid=""
quote_pid=""
timesales_pid=""
option_pid=""
credit_input=""
stop_servers() {
  local pid
  for pid in "$router_pid" "$credit_pid" "$quote_pid" "$timesales_pid" "$option_pid"; do
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  [[ -z "$credit_input" ]] || rm -f "$credit_input"
}
trap stop_servers EXIT

# Waits for a server's "listening on 127.0.0.1:PORT" line in its log and
# prints the port.
server_port() {
  local name="$1" pid="$2" log="$3" port=""
  for _ in $(seq 1 100); do
    port="$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$log" | head -n 1)"
    [[ -n "$port" ]] && break
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "run.sh: the $name stopped:" >&2
      cat "$log" >&2
      return 1
    fi
    sleep 0.1
  done
  if [[ -z "$port" ]]; then
    echo "run.sh: the $name did not say its port" >&2
    return 1
  fi
  echo "$port"
}

# The demo day with, last, the option routes (OPTION and CBOE to the queue
# CBOE), the currency trades' route (FXTRADE) and the router's grant of
# quotes to the demo trader: stock quotes (S), the market makers' book
# (P, with the ARCA and NASDAQ books A and I), options (O), currencies (F)
# and the indexes (X, Q), so that the station subscribes at the quote servers.
day_file="$run_dir/day-with-quotes.txt"
day_count="$(grep -c '^ORDERS RTR ' "$root/resources/sample-day/day.txt")"
{
  cat "$root/resources/sample-day/day.txt"
  n="$day_count"
  for route in "OPTION CBOE O" "CBOE CBOE O" "FXTRADE FXTRADE"; do
    n=$((n + 1))
    printf 'ORDERS RTR %d L 121426 093021\\nOUTQ_LCL_MSG QX %s\\n\n' "$n" "$route"
  done
  printf 'ORDERS RTR %d X 121426 093021\\n<QuoteAuth><User Br="QX" Tr="DEMO" QF="0SPAIOFXQ"/></QuoteAuth>\\n\n' \
    "$((n + 1))"
} >"$day_file"

# The router picks a free port itself and says which.
router_log="$run_dir/test-router.log"
# The desk book's queue QXBOOK (the demo settings' "BookQueue") gets a day of
# its own: the orders branches route to the desk's book.
router_args=(--as-today --enciphered --user DEMO_QX --day-file "$day_file" --record "$run_dir/station-sent.txt"
  --answer QX --first-order 7 --fill --ping 30 --books "$run_dir/test-router.books"
  --queue-day "QXBOOK=$root/resources/sample-day/desk-book.txt")
QEL_TEST_ROUTER_PASSWORD="$QEL_LOGON_PASSWORD" "$router_bin" --port 0 "${router_args[@]}" \
  </dev/null >"$router_log" 2>&1 &
router_pid=$!
port="$(server_port "test router" "$router_pid" "$router_log")" || exit 1
echo "$router_pid" >"$run_dir/test-router.pid"
# The same router again on its port, for a restart while the station runs
# (the password comes from the environment, as here).
{
  printf '# Restarts the test router on port %s (stop the one of test-router.pid first).\n' "$port"
  printf 'QEL_TEST_ROUTER_PASSWORD="${QEL_LOGON_PASSWORD:-demo}" exec'
  printf ' %q' "$router_bin" --port "$port" "${router_args[@]}"
  printf ' </dev/null >>%q 2>&1\n' "$router_log"
} >"$run_dir/test-router.command"

# The credit-limit server reads its commands from standard input and stops
# at its end: a pipe held open by this script until the station ends. It
# runs in the run folder, whose settings carry the logon cipher's constants.
credit_users="$run_dir/credit-users.txt"
(umask 077 && printf 'DEMO_QX %s\n' "$QEL_LOGON_PASSWORD" >"$credit_users")
chmod 600 "$credit_users"
credit_input="$run_dir/.credit-input.$$"
rm -f "$credit_input"
mkfifo -m 600 "$credit_input"
credit_log="$run_dir/test-credit-server.log"
(cd "$run_dir" && exec "$credit_bin" --users "$credit_users" --data "$root/resources/sample-day/credit.txt" \
  --port 0 <"$credit_input" >"$credit_log" 2>&1) &
credit_pid=$!
exec 3>"$credit_input"
credit_port="$(server_port "credit-limit server" "$credit_pid" "$credit_log")" || exit 1

# The stock quote server logs the station on with its own quote user, and
# replays the day's sample quotes from its start.
quote_users="$run_dir/quote-users.txt"
(umask 077 && printf 'LSR7639 HB8TN4KM\n' >"$quote_users")
chmod 600 "$quote_users"
quote_log="$run_dir/test-quote-server.log"
# From the run folder, where it keeps its logon statistics.
(cd "$run_dir" && exec "$quote_bin" --users "$quote_users" --updates "$root/resources/sample-day/quotes.txt" \
  --port 0 </dev/null >"$quote_log" 2>&1) &
quote_pid=$!
quote_port="$(server_port "stock quote server" "$quote_pid" "$quote_log")" || exit 1

# The time-and-sales server (generation 5) answers the charts' history: this
# morning's one-minute bars of the watch's stocks, dated today in New York,
# made here so that they are always today's.
timesales_history="$run_dir/timesales-history.txt"
python3 - "$timesales_history" <<'PY'
import math, sys
from datetime import datetime, timedelta, timezone
now = datetime.now(timezone.utc)
# New York: 4 hours behind UTC from the second Sunday of March to the first
# Sunday of November (at 7:00 UTC), 5 otherwise.
def sunday(year, month, nth):
    d = datetime(year, month, 1, 7, tzinfo=timezone.utc)
    d += timedelta(days=(6 - d.weekday()) % 7)
    return d + timedelta(weeks=nth - 1)
summer = sunday(now.year, 3, 2) <= now < sunday(now.year, 11, 1)
today = (now - timedelta(hours=4 if summer else 5)).strftime("%Y%m%d")
lines = []
for n, (symbol, base) in enumerate([("IBM", 150.0), ("MSFT", 410.0), ("AAPL", 230.0), ("SPY", 589.0)]):
    lines.append(f"number {symbol} {today}")
    price = base
    for minute in range(570, 960):
        t = minute - 570
        close = base * (1 + 0.006 * math.sin(t / 45 + n) + 0.001 * math.sin(t * 1.7))
        high, low = max(price, close) * 1.0004, min(price, close) * 0.9996
        volume = 2000 + int(1500 * (1 + math.sin(t / 9 + n)))
        lines.append(f"interval {symbol} key={minute} p1={price:.2f} p2={close:.2f} p3={high:.2f} p4={low:.2f} "
                     f"c1={volume} c2={volume // 100} extra={volume * (price + close) / 2:.2f}")
        price = close
# IBM's prints of the last half hour (New York time, today only), for the
# time-and-sales window, whose first query asks for the last five minutes.
ny_now = now - timedelta(hours=4 if summer else 5)
for k in range(90, 0, -1):
    at = ny_now - timedelta(seconds=20 * k)
    if at.date() != ny_now.date():
        continue
    price = 150.0 * (1 + 0.002 * math.sin(k / 7) + 0.0008 * math.sin(k * 1.7))
    size = 100 * (1 + (k * 7) % 9)
    lines.append(f"trade IBM center=N price={price:.2f} volume={size} time={at:%H%M%S} cond=@ flags=16")
with open(sys.argv[1], "w") as f:
    f.write("\n".join(lines) + "\n")
PY
timesales_log="$run_dir/test-timesales-server.log"
(cd "$run_dir" && exec "$quote_bin" --generation 5 --users "$quote_users" --history "$timesales_history" \
  --port 0 </dev/null >"$timesales_log" 2>&1) &
timesales_pid=$!
timesales_port="$(server_port "time-and-sales server" "$timesales_pid" "$timesales_log")" || exit 1

# The option quote server (generation 4) serves IBM's option series, the
# currency watch's three pairs and the index watch's indexes, made here so
# that the series expire after today: the next three months' third Fridays,
# strikes 135 to 165, each series quoted on four exchanges, then a move of
# IBM and its series about every three seconds for twenty minutes.
option_quotes="$run_dir/option-quotes.txt"
python3 - "$option_quotes" <<'PY'
import math, sys
from datetime import date, datetime, timedelta, timezone
now = datetime.now(timezone.utc)
today = (now - timedelta(hours=5)).date()
def third_friday(year, month):
    d = date(year, month, 15)
    return d + timedelta(days=(4 - d.weekday()) % 7)
expiries = []
year, month = today.year, today.month
while len(expiries) < 3:
    friday = third_friday(year, month)
    if friday > today:
        expiries.append(friday)
    year, month = (year + 1, 1) if month == 12 else (year, month + 1)
exchanges = ["CBOE", "ISE", "AMEX", "PHLX"]
def value(call, spot, strike, days):
    # Intrinsic value and a time value that is largest at the money.
    width = spot * 0.25 * math.sqrt(days / 365)
    intrinsic = max(0.0, spot - strike if call else strike - spot)
    return intrinsic + 0.4 * width * math.exp(-((spot - strike) / width) ** 2 / 2)
def series(spot):
    out = []
    for expiry in expiries:
        days = (expiry - today).days
        for strike in range(135, 170, 5):
            for kind in ("CALL", "PUT"):
                name = f"IBM_{kind}_{expiry:%d%b%y}_{strike}".upper()
                mid = max(0.05, value(kind == "CALL", spot, strike, days))
                bid, ask = round(mid - 0.05, 2), round(mid + 0.05, 2)
                line = f"{name}|106={max(bid, 0.01):.2f}|104={ask:.2f}|111={mid:.2f}|105=50|113=40"
                for i, exchange in enumerate(exchanges):
                    line += f"|series={exchange};4={max(bid - 0.01 * i, 0.01):.2f};3={ask + 0.01 * i:.2f};8={10 + 5 * i};7={20 + 5 * i}"
                out.append((name, line))
    return out
spot = 150.25
lines = []
first = series(spot)
lines.append(f"IBM|111={spot:.2f}|106=150.23|104=150.27|109=149.80|200=" + ",".join(n for n, _ in first))
lines += [line for _, line in first]
# The currency watch's pairs and the indexes the index watch lists.
pairs = {"EUR/USD": 1.0841, "GBP/USD": 1.2712, "USD/JPY": 156.42}
for pair, rate in pairs.items():
    lines.append(f"{pair}|106={rate * 0.9999:.4f}|104={rate * 1.0001:.4f}|111={rate:.4f}|109={rate * 0.998:.4f}"
                 f"|125={rate * 1.002:.4f}|126={rate * 0.997:.4f}")
indexes = {"DOWJONES": 43250.10, "NCMP": 19480.55, "NDX": 21320.40, "RUT": 2260.35, "SPX": 5950.25, "TYX": 47.10}
for symbol, level in indexes.items():
    lines.append(f"{symbol}|111={level:.2f}|106={level - 0.05:.2f}|104={level + 0.05:.2f}|109={level * 0.997:.2f}"
                 f"|124={level * 0.998:.2f}|125={level * 1.002:.2f}|126={level * 0.996:.2f}")
for step in range(1, 400):
    lines.append("pause 3000")
    spot = 150.25 * (1 + 0.002 * math.sin(step / 11))
    lines.append(f"IBM|111={spot:.2f}|106={spot - 0.02:.2f}|104={spot + 0.02:.2f}")
    moved = series(spot)
    for name, line in moved[step % 6::6]:
        lines.append(line)
    pair = list(pairs)[step % len(pairs)]
    rate = pairs[pair] * (1 + 0.0004 * math.sin(step / 7))
    lines.append(f"{pair}|106={rate * 0.9999:.4f}|104={rate * 1.0001:.4f}|111={rate:.4f}")
    symbol = list(indexes)[step % len(indexes)]
    level = indexes[symbol] * (1 + 0.001 * math.sin(step / 9))
    lines.append(f"{symbol}|111={level:.2f}|106={level - 0.05:.2f}|104={level + 0.05:.2f}")
with open(sys.argv[1], "w") as f:
    f.write("\n".join(lines) + "\n")
PY
option_log="$run_dir/test-option-quote-server.log"
(cd "$run_dir" && exec "$quote_bin" --generation 4 --users "$quote_users" --updates "$option_quotes" \
  --port 0 </dev/null >"$option_log" 2>&1) &
option_pid=$!
option_port="$(server_port "option quote server" "$option_pid" "$option_log")" || exit 1

# Router, credit-limit server and quote server hosts and ports into the
# settings, every other line as it was.
python3 - "$settings" "$port" "$credit_port" "$quote_port" "$timesales_port" "$option_port" <<'PY'
import sys
path, port, credit_port, quote_port, timesales_port, option_port = sys.argv[1:7]
names = ["RTR_MACHINE", "BACKUP_RTR_MACHINE", "OrderRtrPortNumber", "PRIMARY_CREDITLIMIT_MACHINE",
         "BACKUP_CREDITLIMIT_MACHINE", "TERTIARY_CREDITLIMIT_MACHINE", "Tarv6QuotePortNumber", "QUOTE_MACHINE",
         "StockQuotePortNumber", "TimeAndSalesPortNumber", "OptionQuotePortNumber"]
values = ["127.0.0.1", "LOCALHOST", port, "127.0.0.1", "127.0.0.1", "127.0.0.1", credit_port, "127.0.0.1",
          quote_port, timesales_port, option_port]
want = {n.lower(): v for n, v in zip(names, values)}
with open(path, encoding="utf-8", errors="surrogateescape") as f:
    lines = f.read().splitlines()
out, section, done, start, end = [], None, set(), None, None
for i, line in enumerate(lines):
    s = line.strip()
    if s.startswith("[") and s.endswith("]"):
        if section == "router":
            end = len(out)
        section = s[1:-1].strip().lower()
        if section == "router":
            start = len(out) + 1
    elif section == "router" and "=" in s and not s.startswith(";"):
        key = s.split("=", 1)[0].strip()
        if key.lower() in want:
            line = key + "=" + want[key.lower()]
            done.add(key.lower())
    out.append(line)
if section == "router":
    end = len(out)
missing = [k for k in names if k.lower() not in done]
added = [k + "=" + want[k.lower()] for k in missing]
if start is None:
    out += ["[Router]"] + added
else:
    out[end:end] = added
with open(path + ".new", "w", encoding="utf-8", errors="surrogateescape") as f:
    f.write("\n".join(out) + "\n")
import os
os.replace(path + ".new", path)
PY

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  export QT_QPA_PLATFORM=offscreen
  if ((stay)); then
    echo "run.sh: no display; the station runs offscreen, saves main-window.png, messages.png, reporter.png, quote-watch.png, chart.png, time-and-sales.png, option-chain.png, point-and-click.png, index-watch.png and currency-watch.png in $run_dir and stays (stop it with SIGTERM or Ctrl+C)"
  else
    echo "run.sh: no display; the station runs offscreen and saves main-window.png, messages.png, reporter.png, quote-watch.png, chart.png, time-and-sales.png, option-chain.png, point-and-click.png, index-watch.png and currency-watch.png in $run_dir"
  fi
fi
((stay)) && station_args+=(--stay)
echo "run.sh: test router on 127.0.0.1:$port, credit-limit server on 127.0.0.1:$credit_port," \
  "stock quote server on 127.0.0.1:$quote_port, time-and-sales server on 127.0.0.1:$timesales_port," \
  "option quote server on 127.0.0.1:$option_port, station in $run_dir"
cd "$run_dir"
# The station in the background, so that a SIGTERM or Ctrl+C sent to this
# script reaches it as its own close, and the servers stop after it.
status=0
"$station" ${station_args[@]+"${station_args[@]}"} &
station_pid=$!
trap 'kill -TERM "$station_pid" 2>/dev/null || true' TERM INT
while :; do
  wait "$station_pid" && status=0 || status=$?
  # A signal to this script interrupts the wait; the station is still closing.
  kill -0 "$station_pid" 2>/dev/null || break
done
exit "$status"
