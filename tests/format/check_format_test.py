#!/usr/bin/env python3
"""scripts/check-format on small trees with the real .clang-format: a
formatted tree passes, a planted unformatted line fails and is named."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(TOP, "scripts", "check-format")

FORMATTED = "namespace qel {\nint Twice(int n) { return 2 * n; }\n} // namespace qel\n"

CASES = [
    # (what, files, passes, what the output names)
    ("a formatted tree", {"app/orders/Order.cpp": FORMATTED, "app/orders/Order.h": "#pragma once\nint F();\n"}, True, None),
    ("a planted unformatted line", {"app/orders/Order.cpp": FORMATTED, "libdov/text/Reader.cpp": "int  F( ) {return 1;}\n"},
     False, "libdov/text/Reader.cpp:1"),
]


class CheckFormatTest(unittest.TestCase):
    def run_on(self, files):
        root = tempfile.mkdtemp()
        try:
            shutil.copy(os.path.join(TOP, ".clang-format"), root)
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            subprocess.run(["git", "init", "-q", root], check=True)
            return subprocess.run(["bash", SCRIPT, "--root", root], capture_output=True, text=True)
        finally:
            shutil.rmtree(root)

    def test_cases(self):
        for what, files, passes, names in CASES:
            with self.subTest(what):
                result = self.run_on(files)
                self.assertEqual(result.returncode == 0, passes, result.stdout + result.stderr)
                if names:
                    self.assertIn(names, result.stdout)


if __name__ == "__main__":
    unittest.main()
