"""What the tests of the check scripts share: the script loaded as a module,
small made-up trees, and a table of cases run through the script itself."""
import importlib.machinery
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))


def script_path(name):
    return os.path.join(TOP, "scripts", name)


def load_script(path):
    """The script as a module, so a test can change its lists and call it."""
    name = os.path.basename(path).replace("-", "_")
    loader = importlib.machinery.SourceFileLoader(name, path)
    spec = importlib.util.spec_from_loader(name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


class CheckScriptTest(unittest.TestCase):
    def make_tree(self, files):
        """A folder holding the given files (path: text), removed after the test."""
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        return root

    def run_cases(self, script, cases):
        """Each case (what, files, passes[, texts the output must hold]) run
        through the script over its own tree."""
        for what, files, passes, *says in cases:
            with self.subTest(what):
                root = self.make_tree(files)
                result = subprocess.run([sys.executable, script, "--root", root], capture_output=True, text=True)
                self.assertEqual(result.returncode == 0, passes, result.stdout + result.stderr)
                for text in says:
                    self.assertIn(text, result.stdout)
