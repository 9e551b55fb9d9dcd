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

CASES = [
    # (what, files, passes[, what the failure says])
    ("a new file of an area reading a setting", {"app/orders/Limits.cpp": READ}, False,
     "app/orders/Limits.cpp: 1 direct call(s) of the settings store"),
    ("a write from a header", {"app/tools/Keep.h": WRITE}, False, "app/tools/Keep.h: 1 direct call(s)"),
    ("a window's own keys", {"app/trading/windows/Ticket.cpp": READ + WRITE}, True),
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


if __name__ == "__main__":
    unittest.main()
