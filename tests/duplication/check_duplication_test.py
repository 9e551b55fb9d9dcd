#!/usr/bin/env python3
"""scripts/check-duplication on small made-up trees: each case writes a few
sources and says whether the check must pass."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_kit  # noqa: E402

SCRIPT = check_kit.script_path("check-duplication")


def body(lines, name="value"):
    """A function of the given number of lines that count."""
    text = f"int F_{name}(int a) {{\n"
    for i in range(lines - 2):
        text += f"  a = a * {i + 3} + {name}_{i};\n"
    return text + "  return a;\n}\n"


SIX = body(6)
OVERRIDES = "class Session : public Base {\n" + "".join(
    f"  void On{i}(int a) override;\n  int Count{i}() const override {{ return {i}; }}\n" for i in range(8)) + "};\n"
TWENTY = body(20)

CASES = [
    # (what, files, passes[, what the failure says])
    ("a copy of six lines between two pub/sub generations",
     {"libdov/pubsub/ps4/A.cpp": SIX, "libdov/pubsub/ps5/B.cpp": "// the same\n" + SIX}, False,
     "libdov/pubsub/ps4/A.cpp:1 and libdov/pubsub/ps5/B.cpp:2: 6 lines stand in both"),
    ("a copy of six lines inside one feed's file", {"app/marketdata/feeds/A.cpp": SIX + "\n" + SIX}, False,
     "6 lines stand in both"),
    ("a copy that differs in the generation's number only",
     {"libdov/pubsub/ps4/A.cpp": SIX.replace("F_value", "ps4Publisher::Logon"),
      "libdov/pubsub/ps5/B.cpp": SIX.replace("F_value", "ps5Publisher::Logon")}, False, "6 lines stand in both"),
    ("five lines copied, with comments, braces and blank lines between them",
     {"libdov/pubsub/ps4/A.cpp": body(5) + "}\n\n// note\n{\n", "libdov/pubsub/ps5/B.cpp": body(5) + "\n{\n}\n"}, True),
    ("a copy of six lines elsewhere", {"app/orders/A.cpp": SIX, "app/orders/B.cpp": SIX}, True),
    ("a copy of six lines between a pub/sub generation and another area",
     {"libdov/pubsub/ps4/A.cpp": SIX, "app/orders/B.cpp": SIX}, True),
    ("a copy of twenty lines elsewhere", {"app/orders/A.cpp": TWENTY, "platform/core/B.cpp": TWENTY}, False,
     "20 lines stand in both (copies of 20 lines or more fail)"),
    ("nineteen lines elsewhere", {"app/orders/A.cpp": body(19), "tools/peers/B.cpp": body(19)}, True),
    ("a copy of six lines between two windows of an area",
     {"app/trading/windows/StockOrderBar.cpp": SIX, "app/trading/windows/StockOrderExtended.cpp": SIX}, False,
     "app/trading/windows/StockOrderBar.cpp:1 and app/trading/windows/StockOrderExtended.cpp:1: 6 lines stand in both "
     "(copies of 6 lines or more fail)"),
    ("a copy of six lines between the windows of two areas",
     {"app/tools/windows/BasketTicket.cpp": SIX, "app/trading/windows/StockTicket.cpp": SIX}, False,
     "6 lines stand in both"),
    ("five lines copied between two windows",
     {"app/tools/windows/A.cpp": body(5), "app/trading/windows/B.cpp": body(5)}, True),
    ("six lines a window shares with a model outside the windows",
     {"app/trading/windows/A.cpp": SIX, "app/trading/pnc/B.cpp": SIX}, True),
    ("six lines in a folder that only begins like windows, or in windows outside an area",
     {"app/trading/windowsets/A.cpp": SIX, "app/trading/windowsets/B.cpp": SIX, "platform/windows/C.cpp": SIX,
      "platform/ui/windows/D.cpp": SIX}, True),
    ("the one-line overrides an interface asks of two generations",
     {"libdov/pubsub/ps4/A.h": OVERRIDES.replace("Session", "ps4Session"),
      "libdov/pubsub/ps5/B.h": OVERRIDES.replace("Session", "ps5Session")}, True),
    ("copies in tests, fakes, benchmarks and fuzz targets",
     {"libdov/pubsub/ps4/A_test.cpp": TWENTY, "libdov/pubsub/ps5/B_test.cpp": TWENTY,
      "libdov/pubsub/ps5/testing/Fake.h": TWENTY, "bench/a_bench.cpp": TWENTY, "fuzz/a_fuzz.cpp": TWENTY}, True),
]


def load_script():
    return check_kit.load_script(SCRIPT)


class CheckDuplicationTest(check_kit.CheckScriptTest):
    def test_cases(self):
        self.run_cases(SCRIPT, CASES)

    def test_known_copies(self):
        module = load_script()
        root = self.make_tree({"libdov/pubsub/ps4/A.cpp": body(8), "libdov/pubsub/ps5/B.cpp": body(8)})
        module.KNOWN_COPIES = {("libdov/pubsub/ps5/B.cpp", "libdov/pubsub/ps4/A.cpp"): (8, "kept for a reason")}
        problems, known = module.check(root)
        self.assertEqual(problems, [])
        self.assertEqual(len(known), 1)
        self.assertIn("known: kept for a reason", known[0])
        # A listed copy that grows fails.
        module.KNOWN_COPIES = {("libdov/pubsub/ps4/A.cpp", "libdov/pubsub/ps5/B.cpp"): (7, "kept for a reason")}
        problems, known = module.check(root)
        self.assertEqual(len(problems), 1)
        self.assertIn("8 lines stand in both", problems[0])


if __name__ == "__main__":
    unittest.main()
