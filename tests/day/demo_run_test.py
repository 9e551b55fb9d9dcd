"""The run command as a newcomer runs it without a display: scripts/run.sh
starts the test router, the credit-limit server and the three quote servers
and the station of the build tree on the demo settings, in a new run folder.
The station saves every picture of the demo and ends by itself; the option
quote server's list of what the station asked for names an IBM series, a
currency pair and an index, the router serves the desk book's queue its own
day, and the run folder holds the demo's VWAP templates. A station that ends by a fault (the sanitizers' exit) fails.

usage: demo_run_test.py SOURCE_DIR BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE, BUILD = sys.argv[1], sys.argv[2]

PICTURES = [
    "main-window.png", "messages.png", "reporter.png", "quote-watch.png", "chart.png", "time-and-sales.png",
    "option-chain.png", "point-and-click.png", "index-watch.png", "currency-watch.png",
]


class DemoRun(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="demo-run-")
        cls.run_dir = os.path.join(cls.folder.name, "run")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(QEL_RUN_DIR=cls.run_dir, QEL_BUILD_DIR=BUILD, XDG_RUNTIME_DIR=cls.folder.name)
        os.chmod(cls.folder.name, 0o700)
        cls.result = subprocess.run([os.path.join(SOURCE, "scripts", "run.sh")], env=env, capture_output=True,
                                    text=True, timeout=240)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def read(self, name):
        with open(os.path.join(self.run_dir, name), encoding="utf-8", errors="replace") as f:
            return f.read()

    def test_the_station_ends_by_itself_with_every_picture(self):
        self.assertEqual(self.result.returncode, 0, self.result.stdout + self.result.stderr)
        for picture in PICTURES:
            with self.subTest(picture=picture):
                path = os.path.join(self.run_dir, picture)
                self.assertTrue(os.path.isfile(path) and os.path.getsize(path) > 0, picture + " is missing")
        self.assertNotIn("could not save", self.read("qel.BUG"))

    def test_the_option_quote_server_serves_series_pairs_and_indexes(self):
        asked = self.read("test-option-quote-server.log")
        for topic in ("IBM_CALL_", "IBM_PUT_", "EUR/USD,", "SPX,", "NDX,"):
            with self.subTest(topic=topic):
                self.assertIn(" LSR7639: " + topic, asked)

    def test_the_router_serves_the_desk_books_queue_its_own_day(self):
        self.assertIn("test-router: 4 messages for queue QXBOOK", self.read("test-router.log"))
        self.assertIn("Logon to QelBook Router '127.0.0.1' with QueToView 'QXBOOK'", self.read("qel.BUG"))

    def test_the_run_folder_holds_the_demo_strategy_templates(self):
        folder = os.path.join(self.run_dir, "StrategyTemplates")
        kinds = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                for line in f.read().splitlines():
                    if line.startswith("$ClassName="):
                        kinds[name] = line.split("=", 1)[1]
        self.assertGreaterEqual(list(kinds.values()).count("VWAP"), 2, kinds)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
