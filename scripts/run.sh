#!/usr/bin/env bash
# Runs the station against the local test router replaying the demo day.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: scripts/run.sh [--help] [station arguments...]

Starts the local test router with the demo day (resources/sample-day/day.txt,
moved to today) on a free loopback port, writes the router's host and port
into the run folder's settings (every other key is kept), starts the station
logged on as the demo trader, and stops the router when the station ends.

  QEL_RUN_DIR          the run folder (default run/); the station's settings,
                       trace log and layout live there. A new folder gets the
                       demo settings of resources/sample-day/qel.INI.
  QEL_BUILD_DIR        a build tree that holds app/qel and tools/test-router;
                       given, nothing is installed or built. Otherwise the
                       packages are installed and the release preset built.
  QEL_LOGON_PASSWORD   the demo account's password (default "demo"); the
                       router accepts only it, for user DEMO of branch QX.

With neither DISPLAY nor WAYLAND_DISPLAY set the station runs offscreen: it
saves main-window.png (the blotter), messages.png (the messages tab) and
reporter.png (the report window) in the run folder once the day is loaded and
exits 0.
USAGE
}

if [[ "${1:-}" == "--help" || "${1:-}" == "-h" ]]; then
  usage
  exit 0
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
run_dir="${QEL_RUN_DIR:-run}"
mkdir -p "$run_dir"
run_dir="$(cd "$run_dir" && pwd)"

if [[ -n "${QEL_BUILD_DIR:-}" ]]; then
  build="$(cd "$QEL_BUILD_DIR" && pwd)"
else
  (cd "$root" && scripts/install-deps.sh && cmake --preset release >/dev/null &&
    cmake --build --preset release -j "$(nproc)" --target qel test-router)
  build="$root/build/release"
fi
station="$build/app/qel"
router_bin="$build/tools/test-router"
for program in "$station" "$router_bin"; do
  if [[ ! -x "$program" ]]; then
    echo "run.sh: $program is missing (build it, or point QEL_BUILD_DIR at a tree that has it)" >&2
    exit 1
  fi
done

settings="$run_dir/qel.INI"
[[ -f "$settings" ]] || cp "$root/resources/sample-day/qel.INI" "$settings"
export QEL_LOGON_PASSWORD="${QEL_LOGON_PASSWORD:-demo}"

# The router picks a free port itself and says which.
router_log="$run_dir/test-router.log"
QEL_TEST_ROUTER_PASSWORD="$QEL_LOGON_PASSWORD" "$router_bin" --port 0 --as-today --enciphered --user DEMO_QX \
  --day-file "$root/resources/sample-day/day.txt" --record "$run_dir/station-sent.txt" \
  </dev/null >"$router_log" 2>&1 &
router_pid=$!
stop_router() {
  if kill -0 "$router_pid" 2>/dev/null; then
    kill "$router_pid" 2>/dev/null || true
    wait "$router_pid" 2>/dev/null || true
  fi
}
trap stop_router EXIT

port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^test-router: listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$router_log")"
  [[ -n "$port" ]] && break
  if ! kill -0 "$router_pid" 2>/dev/null; then
    echo "run.sh: the test router stopped:" >&2
    cat "$router_log" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ -z "$port" ]]; then
  echo "run.sh: the test router did not say its port" >&2
  exit 1
fi

# Router host and port into the settings, every other line as it was.
python3 - "$settings" "$port" <<'PY'
import sys
path, port = sys.argv[1], sys.argv[2]
want = {"rtr_machine": "127.0.0.1", "backup_rtr_machine": "LOCALHOST", "orderrtrportnumber": port}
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
missing = [k for k in ("RTR_MACHINE", "BACKUP_RTR_MACHINE", "OrderRtrPortNumber") if k.lower() not in done]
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

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  export QT_QPA_PLATFORM=offscreen
  echo "run.sh: no display; the station runs offscreen and saves main-window.png, messages.png and reporter.png in $run_dir"
fi
echo "run.sh: test router on 127.0.0.1:$port, station in $run_dir"
cd "$run_dir"
status=0
"$station" "$@" || status=$?
exit "$status"
