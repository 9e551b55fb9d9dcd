"""Client of the QEL station's local socket for spreadsheets and scripts.

The station serves one Unix-domain socket per user (docs/rtd-protocol.md):
a frame is a 4-byte little-endian length and one UTF-8 JSON object. Two
clients are offered, each over a connection of its own:

    from qelrtd import Feed, ScriptApi, QelRtdError

    with Feed(on_update=lambda: print("new values wait")) as feed:
        print(feed.connect(1, ["Symbol", "IBM", "LastPrice"]))
        if feed.wait_for_update(timeout=20):
            for topic_id, value in feed.refresh():
                print(topic_id, value)

    with ScriptApi() as api:
        try:
            api.send_new_order("B", 100, "IBM", "MKT", account="ACC1", route="DEFAULT")
        except QelRtdError as refusal:
            print(refusal.code, refusal.message)

Python 3 standard library only. A refusal of the station raises QelRtdError
with its code ("E_INVALIDARG", "E_FAIL", "E_POINTER", "E_ACCESSDENIED") and
message; a broken connection or a frame that breaks the protocol raises
ProtocolError (a ConnectionError).
"""

import datetime
import decimal
import json
import math
import os
import select
import socket
import stat
import struct
import time

PROTOCOL_VERSION = 1
# What the station reads at most; what it may send (a large refresh) at most.
MAX_REQUEST_BYTES = 1024 * 1024
MAX_REPLY_BYTES = 64 * 1024 * 1024

_OLE_EPOCH = datetime.datetime(1899, 12, 30)


class QelRtdError(Exception):
    """The station refused a request."""

    def __init__(self, code, message):
        super().__init__("%s: %s" % (code, message))
        self.code = code
        self.message = message


class ProtocolError(ConnectionError):
    """The connection broke, or a frame broke the protocol."""


def _is_private_folder(path):
    try:
        st = os.lstat(path)
    except OSError:
        return False
    return stat.S_ISDIR(st.st_mode) and st.st_uid == os.getuid() and (st.st_mode & 0o077) == 0


def default_socket_path():
    """Where the station of this user listens: "$XDG_RUNTIME_DIR/qel/rtd.sock",
    else "rtd.sock" in the per-user folder of the station's single-instance
    socket ($TMPDIR or /tmp, then "qel-<uid>")."""
    runtime = os.environ.get("XDG_RUNTIME_DIR", "")
    if runtime.startswith("/") and _is_private_folder(runtime):
        return os.path.join(runtime, "qel", "rtd.sock")
    tmp = os.environ.get("TMPDIR", "")
    base = tmp if tmp.startswith("/") else "/tmp"
    return os.path.join(base, "qel-%d" % os.getuid(), "rtd.sock")


def ole_date_to_datetime(days):
    """A spreadsheet date (days since 30 December 1899, the fraction the time
    of day) as a naive datetime; before the epoch the fraction still counts
    forward from midnight, as spreadsheets read it."""
    whole = math.trunc(days)
    fraction = abs(days - whole)
    return _OLE_EPOCH + datetime.timedelta(days=whole) + datetime.timedelta(days=fraction)


def decode_value(value):
    """A typed value of the station as a Python value: text str, integer int,
    double float (NaN and infinities included), date datetime, empty None."""
    if not isinstance(value, dict) or not isinstance(value.get("t"), str):
        raise ProtocolError("a value that is not typed: %r" % (value,))
    kind = value["t"]
    if kind == "empty":
        return None
    if "v" not in value:
        raise ProtocolError("a value without its v: %r" % (value,))
    v = value["v"]
    if kind == "s" and isinstance(v, str):
        return v
    if kind == "i" and isinstance(v, int) and not isinstance(v, bool):
        return v
    if kind in ("d", "date") and isinstance(v, (int, float, str)) and not isinstance(v, bool):
        try:
            number = float(v)
        except ValueError:
            raise ProtocolError("a number that is none: %r" % (value,)) from None
        if kind == "d" or not math.isfinite(number):
            return number
        try:
            return ole_date_to_datetime(number)
        except OverflowError:
            return number
    raise ProtocolError("a value of unknown form: %r" % (value,))


class _Connection:
    """One connection: numbered requests, one reply each, in order; events
    that arrive in between go to on_event."""

    def __init__(self, path, timeout, on_event):
        self._timeout = timeout
        self._on_event = on_event
        self._next_req = 1
        self._buffer = bytearray()
        self._path = path or default_socket_path()
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            self._sock.settimeout(timeout)
            self._sock.connect(self._path)
            self._check_peer()
        except BaseException:
            self._sock.close()
            raise
        self.closed = False

    def _check_peer(self):
        # Whoever answers gets the orders a script sends: only the station of
        # this same user will do.
        if not hasattr(socket, "SO_PEERCRED"):
            return
        creds = self._sock.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
        _, uid, _ = struct.unpack("3i", creds)
        if uid != os.getuid():
            raise ProtocolError("the socket %s is served by user %d, not by this user" % (self._path, uid))

    def close(self):
        if not self.closed:
            self.closed = True
            self._sock.close()

    def call(self, op, **fields):
        """Sends one request and returns its reply (a dict with ok true);
        raises QelRtdError on a refusal."""
        if self.closed:
            raise ProtocolError("the connection is closed")
        req = self._next_req
        self._next_req += 1
        request = {"req": req, "op": op}
        request.update(fields)
        payload = json.dumps(request, ensure_ascii=False, allow_nan=False, separators=(",", ":")).encode("utf-8")
        if len(payload) > MAX_REQUEST_BYTES:
            raise ValueError("a request of %d bytes is over the limit of %d" % (len(payload), MAX_REQUEST_BYTES))
        try:
            self._sock.sendall(struct.pack("<I", len(payload)) + payload)
        except OSError as e:
            self.close()
            raise ProtocolError("sending %s failed: %s" % (op, e)) from e
        deadline = None if self._timeout is None else time.monotonic() + self._timeout
        while True:
            frame = self._read_frame(deadline)
            if frame is None:
                self.close()
                raise ProtocolError("no answer to %s in time" % op)
            if "event" in frame:
                self._on_event(frame["event"])
                if frame["event"] == "disconnect":
                    # The station lets this client go and answers nothing more.
                    self.close()
                    raise ProtocolError("the station let the connection go while %s waited" % op)
                continue
            if frame.get("req") != req:
                self.close()
                raise ProtocolError("an answer to request %r while waiting for %d" % (frame.get("req"), req))
            if frame.get("ok") is True:
                return frame
            raise QelRtdError(frame.get("code", "E_FAIL"), frame.get("message", ""))

    def poll(self, timeout):
        """Takes the events that arrive within timeout seconds (0: only those
        already there); returns how many."""
        count = 0
        deadline = time.monotonic() + max(timeout, 0)
        while not self.closed:
            frame = self._read_frame(deadline)
            if frame is None:
                break
            if "event" not in frame:
                self.close()
                raise ProtocolError("an answer to request %r that nobody asked" % frame.get("req"))
            count += 1
            self._on_event(frame["event"])
            if frame["event"] == "disconnect":
                self.close()
            deadline = time.monotonic()  # once something came, take only what is there
        return count

    def _read_frame(self, deadline):
        """The next frame as a dict, or None when none came by the deadline."""
        while True:
            if len(self._buffer) >= 4:
                (size,) = struct.unpack("<I", self._buffer[:4])
                if size > MAX_REPLY_BYTES:
                    self.close()
                    raise ProtocolError("a frame of %d bytes is over the limit of %d" % (size, MAX_REPLY_BYTES))
                if len(self._buffer) >= 4 + size:
                    payload = bytes(self._buffer[4:4 + size])
                    del self._buffer[:4 + size]
                    try:
                        frame = json.loads(payload.decode("utf-8"))
                    except (UnicodeDecodeError, ValueError) as e:
                        self.close()
                        raise ProtocolError("a frame that is not JSON: %s" % e) from None
                    if not isinstance(frame, dict):
                        self.close()
                        raise ProtocolError("a frame that is not a JSON object")
                    return frame
            if self.closed:
                raise ProtocolError("the connection is closed")
            wait = None if deadline is None else max(0.0, deadline - time.monotonic())
            readable, _, _ = select.select([self._sock], [], [], wait)
            if not readable:
                return None
            try:
                chunk = self._sock.recv(65536)
            except OSError as e:
                self.close()
                raise ProtocolError("reading failed: %s" % e) from e
            if not chunk:
                self.close()
                raise ProtocolError("the station closed the connection")
            self._buffer += chunk


class _Client:
    def __init__(self, path, timeout):
        self._conn = _Connection(path, timeout, self._on_event)
        try:
            self._conn.call("hello", version=PROTOCOL_VERSION)
        except BaseException:
            self._conn.close()
            raise

    def _on_event(self, event):
        pass

    def close(self):
        self._conn.close()

    @property
    def closed(self):
        return self._conn.closed

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False


class Feed(_Client):
    """A spreadsheet's feed of live values. The station says when new values
    wait (on_update, wait_for_update); refresh() then fetches the changed
    ones. on_disconnect runs when the station lets the feed go (it closes)."""

    def __init__(self, path=None, on_update=None, on_disconnect=None, timeout=10.0, start=True):
        self.on_update = on_update
        self.on_disconnect = on_disconnect
        self._update_waiting = False
        super().__init__(path, timeout)
        if start:
            self.start()

    def _on_event(self, event):
        if event == "updateNotify":
            self._update_waiting = True
            if self.on_update is not None:
                self.on_update()
        elif event == "disconnect":
            if self.on_disconnect is not None:
                self.on_disconnect()

    def start(self):
        return self._conn.call("start")["value"]

    def connect(self, topic_id, topics, get_new=True):
        """Connects topic_id to the topic texts (a list, or one text); with
        get_new the topic's first value is returned, else None."""
        if isinstance(topics, str):
            topics = [topics]
        reply = self._conn.call("connect", id=topic_id, topics=list(topics), getNew=bool(get_new))
        return decode_value(reply["value"])

    def refresh(self):
        """The changed topics as a list of (topic id, value)."""
        self._update_waiting = False
        value = self._conn.call("refresh")["value"]
        if not isinstance(value, list):
            raise ProtocolError("a refresh that is not a list")
        changed = []
        for item in value:
            if not (isinstance(item, list) and len(item) == 2 and isinstance(item[0], int)):
                raise ProtocolError("a refresh item of unknown form: %r" % (item,))
            changed.append((item[0], decode_value(item[1])))
        return changed

    def disconnect(self, topic_id):
        self._conn.call("disconnect", id=topic_id)

    def heartbeat(self):
        return self._conn.call("heartbeat")["value"]

    def terminate(self):
        self._conn.call("terminate")

    def poll(self, timeout=0.0):
        """Takes the station's notices that arrive within timeout seconds."""
        return self._conn.poll(timeout)

    def wait_for_update(self, timeout):
        """True once the station has said new values wait (since the last
        refresh), waiting up to timeout seconds for it."""
        deadline = time.monotonic() + timeout
        while not self._update_waiting and not self._conn.closed:
            left = deadline - time.monotonic()
            if left <= 0:
                break
            self._conn.poll(left)
        return self._update_waiting


def _price_text(price):
    if isinstance(price, str):
        return price
    if isinstance(price, bool) or not isinstance(price, (int, float, decimal.Decimal)):
        raise TypeError("price must be a text or a number, not %r" % (price,))
    if isinstance(price, float) and not math.isfinite(price):
        raise ValueError("price must be finite")
    # Written out in full: the station does not read exponents.
    return format(decimal.Decimal(repr(price)) if isinstance(price, float) else decimal.Decimal(price), "f")


class ScriptApi(_Client):
    """The station's script object: new orders and the positions file. The
    station's "ScriptAPI" setting must be on, else every call is refused
    with E_ACCESSDENIED."""

    def __init__(self, path=None, timeout=10.0):
        super().__init__(path, timeout)

    def send_new_order(self, side, quantity, symbol, price, account="", route="", special=""):
        """Queues a new order; returns once the station has queued it. The
        station sends queued orders together, half a second after the last."""
        if isinstance(quantity, bool) or not isinstance(quantity, int):
            raise TypeError("quantity must be a whole number, not %r" % (quantity,))
        self._conn.call("sendNewOrder", side=side, quantity=quantity, symbol=symbol, price=_price_text(price),
                        account=account, route=route, special=special)

    def save_positions_to_file(self, file=None):
        """Writes the positions file (file None: the name the settings give)."""
        if file is None:
            self._conn.call("savePositions")
        else:
            self._conn.call("savePositions", file=os.fspath(file))
