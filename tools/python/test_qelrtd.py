"""Tests of qelrtd.py against a small station stand-in on a temporary socket.

Run alone with: python3 -m unittest test_qelrtd (from tools/python), or
python3 -m unittest tools/python/test_qelrtd.py (from the top folder).
"""

import datetime
import json
import math
import os
import shutil
import socket
import struct
import sys
import tempfile
import threading
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import qelrtd  # noqa: E402  (found beside this file from any folder)


def _frame(obj):
    payload = obj if isinstance(obj, bytes) else json.dumps(obj).encode("utf-8")
    return struct.pack("<I", len(payload)) + payload


class FakeStation:
    """Serves one connection on a thread. answer(request) gives what to send
    back: a list of dicts (frames) or bytes (sent as they are), after which a
    None closes the connection; None alone closes it at once."""

    def __init__(self, answer):
        self.folder = tempfile.mkdtemp(prefix="qelrtd-test-")
        self.path = os.path.join(self.folder, "rtd.sock")
        self.requests = []
        self._answer = answer
        self._listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._listener.bind(self.path)
        self._listener.listen(1)
        self._listener.settimeout(0.05)
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def _read_exact(self, conn, size):
        data = b""
        while len(data) < size:
            chunk = conn.recv(size - len(data))
            if not chunk:
                return None
            data += chunk
        return data

    def _serve(self):
        while not self._stop.is_set():
            try:
                conn, _ = self._listener.accept()
                break
            except socket.timeout:
                continue
        else:
            return
        conn.settimeout(None)
        with conn:
            while True:
                header = self._read_exact(conn, 4)
                if header is None:
                    return
                payload = self._read_exact(conn, struct.unpack("<I", header)[0])
                request = json.loads(payload)
                self.requests.append(request)
                answer = self._answer(request)
                if answer is None:
                    return
                for item in answer:
                    if item is None:
                        return
                    conn.sendall(item if isinstance(item, bytes) else _frame(item))

    def close(self):
        self._stop.set()
        self._thread.join(timeout=5)
        self._listener.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def ok(request, value=None, **extra):
    reply = {"req": request["req"], "ok": True, "value": value}
    reply.update(extra)
    return reply


def refused(request, code, message):
    return {"req": request["req"], "ok": False, "code": code, "message": message}


def station(test, answer):
    fake = FakeStation(answer)
    test.addCleanup(fake.close)
    return fake


class FeedTest(unittest.TestCase):
    def test_a_session_connects_pulls_and_decodes_every_value_kind(self):
        def answer(request):
            op = request["op"]
            if op == "hello":
                return [ok(request, {"version": 1})]
            if op == "start":
                return [ok(request, 1)]
            if op == "connect" and request["topics"] == ["Clock"]:
                # A notice may come before the reply.
                return [{"event": "updateNotify"}, ok(request, {"t": "date", "v": 45000.75}, getNew=True)]
            if op == "connect":
                return [ok(request, {"t": "empty"}, getNew=False)]
            if op == "refresh":
                # The next notice comes after the reply, while nothing is asked.
                return [ok(request, [[1, {"t": "d", "v": 151.5}], [2, {"t": "i", "v": -3}], [3, {"t": "s", "v": "IBM"}],
                                     [4, {"t": "d", "v": "NaN"}], [5, {"t": "empty"}], [6, {"t": "date", "v": -1.25}]]),
                        {"event": "updateNotify"}]
            return [refused(request, "E_FAIL", "unexpected")]

        fake = station(self, answer)
        notices = []
        with qelrtd.Feed(fake.path, on_update=lambda: notices.append(1)) as feed:
            self.assertEqual(feed.connect(7, "Clock"), datetime.datetime(2023, 3, 15, 18, 0))
            self.assertEqual(notices, [1])
            self.assertTrue(feed.wait_for_update(0))
            self.assertIsNone(feed.connect(8, ["Symbol", "IBM", "LastPrice"], get_new=False))
            changed = feed.refresh()
            self.assertTrue(feed.wait_for_update(5))
            self.assertEqual(notices, [1, 1])
        self.assertEqual([c[0] for c in changed], [1, 2, 3, 4, 5, 6])
        self.assertEqual(changed[0][1], 151.5)
        self.assertEqual(changed[1][1], -3)
        self.assertEqual(changed[2][1], "IBM")
        self.assertTrue(math.isnan(changed[3][1]))
        self.assertIsNone(changed[4][1])
        self.assertEqual(changed[5][1], datetime.datetime(1899, 12, 29, 6, 0))
        self.assertEqual([r["op"] for r in fake.requests], ["hello", "start", "connect", "connect", "refresh"])
        self.assertEqual(fake.requests[0], {"req": 1, "op": "hello", "version": 1})
        self.assertEqual(fake.requests[2], {"req": 3, "op": "connect", "id": 7, "topics": ["Clock"], "getNew": True})
        self.assertEqual(fake.requests[3]["getNew"], False)

    def test_a_refusal_raises_with_its_code_and_message_and_the_feed_goes_on(self):
        def answer(request):
            if request["op"] == "connect":
                return [refused(request, "E_FAIL", "no such order")]
            return [ok(request, 1 if request["op"] in ("start", "heartbeat") else {"version": 1})]

        with qelrtd.Feed(station(self, answer).path) as feed:
            with self.assertRaises(qelrtd.QelRtdError) as caught:
                feed.connect(1, ["Order", "0", "Symbol"])
            self.assertEqual((caught.exception.code, caught.exception.message), ("E_FAIL", "no such order"))
            self.assertEqual(feed.heartbeat(), 1)

    def test_the_station_letting_the_feed_go_ends_it(self):
        def answer(request):
            if request["op"] == "heartbeat":
                return [{"event": "disconnect"}, None]  # and the station closes
            return [ok(request, 1 if request["op"] == "start" else {"version": 1})]

        gone = []
        feed = qelrtd.Feed(station(self, answer).path, on_disconnect=lambda: gone.append(1))
        self.addCleanup(feed.close)
        with self.assertRaises(qelrtd.ProtocolError):
            feed.heartbeat()
        self.assertEqual(gone, [1])
        self.assertTrue(feed.closed)
        with self.assertRaises(qelrtd.ProtocolError):
            feed.refresh()

    def test_frames_that_break_the_protocol_raise_and_close(self):
        cases = {
            "a reply to another request": lambda request: [{"req": 99, "ok": True, "value": None}],
            "not JSON": lambda request: [_frame(b"{nope")],
            "not an object": lambda request: [_frame(b"[1]")],
            "over the limit": lambda request: [struct.pack("<I", qelrtd.MAX_REPLY_BYTES + 1)],
            "a value of unknown form": lambda request: [ok(request, {"t": "x", "v": 1})],
            "closed": lambda request: None,
        }
        for name, bad in cases.items():
            with self.subTest(name):
                def answer(request, bad=bad):
                    if request["op"] == "hello":
                        return [ok(request, {"version": 1})]
                    if request["op"] == "start":
                        return [ok(request, 1)]
                    return bad(request)

                feed = qelrtd.Feed(station(self, answer).path, timeout=5)
                self.addCleanup(feed.close)
                with self.assertRaises(qelrtd.ProtocolError):
                    feed.connect(1, "Clock")

    def test_a_socket_served_by_another_user_is_refused(self):
        fake = station(self, lambda request: [ok(request, {"version": 1})])
        with mock.patch.object(qelrtd.os, "getuid", return_value=os.getuid() + 1):
            with self.assertRaises(qelrtd.ProtocolError) as caught:
                qelrtd.ScriptApi(fake.path)
        self.assertIn("served by user %d" % os.getuid(), str(caught.exception))
        self.assertEqual(fake.requests, [])  # nothing was sent


class ScriptApiTest(unittest.TestCase):
    def test_orders_and_the_positions_file_go_out_as_given_and_refusals_raise(self):
        def answer(request):
            if request["op"] == "hello":
                return [ok(request, {"version": 1})]
            if request["op"] == "sendNewOrder" and request["quantity"] <= 0:
                return [refused(request, "E_INVALIDARG",
                                "Invalid Parameter: Quantity=%d   must be positive" % request["quantity"])]
            if request["op"] == "savePositions" and request.get("file") == "/no/such/folder/p.csv":
                return [refused(request, "E_FAIL", "No such file or directory")]
            return [ok(request)]

        fake = station(self, answer)
        with qelrtd.ScriptApi(fake.path) as api:
            api.send_new_order("B", 300, "IBM PUT JAN18 150", 0.00005, account="ACC1", route="DEFAULT",
                               special="OPEN")
            api.send_new_order("S", 100, "IBM", "MKT")
            with self.assertRaises(qelrtd.QelRtdError) as caught:
                api.send_new_order("B", -5, "IBM", 150)
            self.assertEqual(caught.exception.code, "E_INVALIDARG")
            self.assertEqual(caught.exception.message, "Invalid Parameter: Quantity=-5   must be positive")
            with self.assertRaises(TypeError):
                api.send_new_order("B", 1.5, "IBM", "MKT")
            api.save_positions_to_file()
            with self.assertRaises(qelrtd.QelRtdError) as caught:
                api.save_positions_to_file("/no/such/folder/p.csv")
            self.assertEqual((caught.exception.code, caught.exception.message),
                             ("E_FAIL", "No such file or directory"))
        orders = [r for r in fake.requests if r["op"] == "sendNewOrder"]
        self.assertEqual(orders[0], {"req": 2, "op": "sendNewOrder", "side": "B", "quantity": 300,
                                     "symbol": "IBM PUT JAN18 150", "price": "0.00005", "account": "ACC1",
                                     "route": "DEFAULT", "special": "OPEN"})
        self.assertEqual((orders[1]["price"], orders[1]["account"], orders[1]["route"]), ("MKT", "", ""))
        self.assertEqual(orders[2]["price"], "150")
        saves = [r for r in fake.requests if r["op"] == "savePositions"]
        self.assertEqual(saves, [{"req": 5, "op": "savePositions"},
                                 {"req": 6, "op": "savePositions", "file": "/no/such/folder/p.csv"}])

    def test_a_disabled_script_api_raises_access_denied(self):
        def answer(request):
            if request["op"] == "hello":
                return [ok(request, {"version": 1})]
            return [refused(request, "E_ACCESSDENIED", "Script API is disabled.")]

        with qelrtd.ScriptApi(station(self, answer).path) as api:
            with self.assertRaises(qelrtd.QelRtdError) as caught:
                api.send_new_order("B", 100, "IBM", "MKT")
        self.assertEqual((caught.exception.code, caught.exception.message),
                         ("E_ACCESSDENIED", "Script API is disabled."))


class SocketPathTest(unittest.TestCase):
    def test_the_runtime_folder_when_it_is_ours_else_the_per_user_temporary_folder(self):
        folder = tempfile.mkdtemp(prefix="qelrtd-runtime-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.chmod(folder, 0o700)
        with mock.patch.dict(os.environ, {"XDG_RUNTIME_DIR": folder, "TMPDIR": "/var/tmp"}):
            self.assertEqual(qelrtd.default_socket_path(), os.path.join(folder, "qel", "rtd.sock"))
            os.chmod(folder, 0o755)
            self.assertEqual(qelrtd.default_socket_path(), "/var/tmp/qel-%d/rtd.sock" % os.getuid())
        with mock.patch.dict(os.environ, {}, clear=True):
            self.assertEqual(qelrtd.default_socket_path(), "/tmp/qel-%d/rtd.sock" % os.getuid())


if __name__ == "__main__":
    unittest.main()
