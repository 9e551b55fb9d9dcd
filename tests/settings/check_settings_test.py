#!/usr/bin/env python3
"""scripts/check-settings on small made-up trees: each case writes a few
sources and says whether the check must pass."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_kit  # noqa: E402

SCRIPT = check_kit.script_path("check-settings")

READ = 'int Limit() { return dov::GetIniInt("Input", "Limit", 5); }\n'
WRITE = 'void Keep(int v) { dov::WriteIniInt("Input", "Limit", v); }\n'


def calls(*lines):
    return "void F() {\n" + "".join(f"  {line};\n" for line in lines) + "}\n"


# A window's own keys: its place, its columns, its bands.
PLACE = calls('dov::WriteIniInt("Output", "SendTop", top)', 'dov::GetIniInt(kPlacementSection, key, -1)',
              'dov::WriteIniString(kOlvColumnsSection, "SelectedCols", cols)', 'dov::GetIniInt(spec.section, "cx", 0)')

CASES = [
    # (what, files, passes[, what the failure says])
    ("a new file of an area reading a setting", {"app/orders/Limits.cpp": READ}, False,
     "app/orders/Limits.cpp: 1 direct call(s) of the settings store"),
    ("a write from a header", {"app/tools/Keep.h": WRITE}, False, "app/tools/Keep.h: 1 direct call(s)"),
    ("a window's own keys", {"app/trading/windows/Ticket.cpp": PLACE}, True),
    ("a window reading and writing a setting that is not its place or layout",
     {"app/trading/windows/Ticket.cpp": READ + WRITE}, False,
     "app/trading/windows/Ticket.cpp: 2 call(s) of the settings store for keys that are not the window's own "
     "placement or layout"),
    ("a window asking for the settings file's path", {"app/ui/windows/A.cpp": calls("dov::GetIniPath()")}, False,
     "not the window's own placement or layout"),
    ("a placement-looking key outside a window", {"app/orders/Orders.cpp": PLACE}, False,
     "app/orders/Orders.cpp: 4 direct call(s)"),
    ("calls named in comments only",
     {"app/orders/Limits.cpp": "// dov::GetIniInt(\"Input\", \"Limit\", 5)\n/* WriteIniInt(a, b, c); */\nint x;\n"},
     True),
    ("tests, fakes and code outside app/",
     {"app/orders/Limits_test.cpp": READ, "app/orders/testing/FakeLimits.h": READ, "bench/limits_bench.cpp": READ,
      "libdov/settings/IniSettings.cpp": READ}, True),
    ("the settings table's reader", {"app/foundation/SettingsTable.cpp": READ + WRITE}, True),
    ("a file's own method of the same name", {"app/orders/Store.cpp": "bool Store::WriteIniString (int a);\n"}, False,
     "app/orders/Store.cpp"),
]


def load_script():
    return check_kit.load_script(SCRIPT)


class CheckSettingsTest(check_kit.CheckScriptTest):
    def test_cases(self):
        self.run_cases(SCRIPT, CASES)

    def test_listed_files_may_only_lose_calls(self):
        module = load_script()
        root = self.make_tree({"app/orders/Limits.cpp": READ + WRITE})
        module.WINDOW_LEGACY = {}
        module.LEGACY = {"app/orders/Limits.cpp": 2}
        self.assertEqual(module.check(root), ([], []))
        # One call moved into the module's rows: a note to lower the count.
        module.LEGACY = {"app/orders/Limits.cpp": 3}
        problems, shrunk = module.check(root)
        self.assertEqual(problems, [])
        self.assertIn("2 calls, 3 listed", shrunk[0])
        # A new direct read in a listed file fails.
        module.LEGACY = {"app/orders/Limits.cpp": 1}
        problems, _ = module.check(root)
        self.assertEqual(len(problems), 1)
        self.assertIn("2 direct calls of the settings store, 1 listed", problems[0])

    def test_listed_window_files_may_only_lose_calls(self):
        module = load_script()
        root = self.make_tree({"app/ui/windows/Logon.cpp": PLACE + READ + WRITE})
        module.LEGACY = {}
        module.WINDOW_LEGACY = {"app/ui/windows/Logon.cpp": 2}
        self.assertEqual(module.check(root), ([], []))
        module.WINDOW_LEGACY = {"app/ui/windows/Logon.cpp": 3}
        problems, shrunk = module.check(root)
        self.assertEqual(problems, [])
        self.assertIn("app/ui/windows/Logon.cpp: 2 calls, 3 listed", shrunk[0])
        module.WINDOW_LEGACY = {"app/ui/windows/Logon.cpp": 1}
        problems, _ = module.check(root)
        self.assertEqual(len(problems), 1)
        self.assertIn("2 calls of the settings store beside the window's placement and layout, 1 listed", problems[0])


if __name__ == "__main__":
    unittest.main()
