#!/usr/bin/env python3
"""The lists of README.md and docs/ARCHITECTURE.md against the code: the
document's modules in their start-up order (CBarDoc::State::BuildModules),
the local peers (tools/peers/<peer>) and the tools and their programs
(tools/). Planted cases show that a list that drifts fails."""
import glob
import os
import re
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def read(path):
    with open(os.path.join(TOP, path), encoding="utf-8") as f:
        return f.read()


def body_after(text, start):
    """The text between the brace that opens after start and its match."""
    i = text.index("{", start)
    depth = 0
    for j in range(i, len(text)):
        if text[j] == "{":
            depth += 1
        elif text[j] == "}":
            depth -= 1
            if depth == 0:
                return text[i + 1:j]
    raise ValueError("unbalanced braces")


def argument_at(text, start):
    """The text inside the parenthesis that opens at start."""
    depth = 0
    for j in range(start, len(text)):
        if text[j] == "(":
            depth += 1
        elif text[j] == ")":
            depth -= 1
            if depth == 0:
                return text[start + 1:j]
    raise ValueError("unbalanced parentheses")


def code_modules(sources):
    """The module classes the document adds, in the order BuildModules adds
    them (the areas the program hands in are not the document's own)."""
    sources = re.sub(r"//[^\n]*", "", sources)

    def walk(body):
        found = []
        for m in re.finditer(r"m_modules->Add\(|\b(Add\w+Module)\(\)\s*;", body):
            if m.group(1):
                definition = re.search(r"void\s+CBarDoc::State::" + m.group(1) + r"\(\)\s*\{", sources)
                found += walk(body_after(sources, definition.start()))
                continue
            argument = argument_at(body, m.end() - 1).strip()
            made = re.match(r"std::make_unique<(\w+)>", argument)
            moved = re.match(r"std::move\((\w+)\)$", argument)
            factory = re.match(r"(\w+)\(\)$", argument)
            if made:
                found.append(made.group(1))
            elif moved:
                local = re.search(r"\bauto\s+" + moved.group(1) + r"\s*=\s*std::make_unique<(\w+)>", body)
                if local:
                    found.append(local.group(1))
            elif factory:
                made_by = re.search(r"std::unique_ptr<(\w+)>\s+CBarDoc::State::" + factory.group(1) + r"\(\)", sources)
                found.append(made_by.group(1) if made_by else factory.group(1))
            else:
                found.append(argument)
        return found

    start = re.search(r"void\s+CBarDoc::State::BuildModules\(", sources)
    return walk(body_after(sources, start.start()))


def documented_modules(architecture, known):
    """The module classes the list between the modules markers names, in its
    order: each item's module classes (names the code adds), first mention."""
    m = re.search(r"<!-- modules:begin -->(.*?)<!-- modules:end -->", architecture, re.S)
    if not m:
        return None, ["docs/ARCHITECTURE.md has no modules list (<!-- modules:begin --> ... <!-- modules:end -->)"]
    names, problems = [], []
    for item in re.split(r"\n(?=\d+\. )", m.group(1).strip()):
        first = re.search(r"`([A-Za-z_]\w*)`", item)
        if not first or first.group(1) not in known:
            problems.append(f"docs/ARCHITECTURE.md: the module list's item \"{item[:60]}...\" names no module the "
                            f"document adds first")
        for name in re.findall(r"`([A-Za-z_]\w*)`", item):
            if name in known and name not in names:
                names.append(name)
    return names, problems


def module_problems(architecture, sources):
    code = code_modules(sources)
    names, problems = documented_modules(architecture, set(code))
    if names is None:
        return problems
    for name in code:
        if name not in names:
            problems.append(f"docs/ARCHITECTURE.md: the module list lacks {name}")
    if [n for n in code if n in names] != names:
        problems.append("docs/ARCHITECTURE.md: the module list is not in start-up order: "
                        f"{', '.join(names)} (the code: {', '.join(code)})")
    return problems


def tool_programs(root):
    """{program: folder} for every program built under tools/."""
    programs = {}
    for cmake in glob.glob(os.path.join(root, "tools", "**", "CMakeLists.txt"), recursive=True):
        folder = os.path.relpath(os.path.dirname(cmake), root)
        with open(cmake, encoding="utf-8") as f:
            text = re.sub(r"#[^\n]*", "", f.read())
        for m in re.finditer(r"\b(?:qel_add_peer_program|add_executable)\(\s*([\w-]+)", text):
            if m.group(1) != "${program}":
                programs[m.group(1)] = folder
    return programs


def tool_folders(root):
    """The folders of tools/ that are built (tools/peers/<peer> and the others)."""
    folders = []
    for cmake in glob.glob(os.path.join(root, "tools", "**", "CMakeLists.txt"), recursive=True):
        folder = os.path.relpath(os.path.dirname(cmake), root)
        if folder not in ("tools", "tools/peers"):
            folders.append(folder)
    return sorted(folders)


def readme_tools(readme):
    """The programs the README's list of local peers and tools names."""
    m = re.search(r"Local peers and tools, built with the tree[^:]*:\n\n((?:- .*\n(?:  .*\n)*)+)", readme)
    if not m:
        return None
    return [re.match(r"- `([^`]+)`", item).group(1) for item in re.findall(r"^- `[^`]+`", m.group(1), re.M)]


def tool_problems(readme, architecture, root=TOP):
    problems = []
    programs = tool_programs(root)
    listed = readme_tools(readme)
    if listed is None:
        return ["README.md: no list of local peers and tools"]
    names = [os.path.basename(item) for item in listed]
    for item in listed:
        program = os.path.basename(item)
        if program not in programs:
            problems.append(f"README.md: lists {item}, which no CMakeLists.txt under tools/ builds")
    for program in sorted(programs):
        if program not in names:
            problems.append(f"README.md: the list of local peers and tools lacks {program} ({programs[program]})")
    # The table of where things live names every built folder of tools/.
    where = set()
    for row in re.findall(r"^\|.*\|\s*([^|\n]*)\|\s*$", architecture, re.M):
        where.update(re.findall(r"`([\w./-]+)`", row))
    for folder in tool_folders(root):
        if folder not in where:
            problems.append(f"docs/ARCHITECTURE.md: \"Where things live\" names no row for {folder}")
    for name in sorted(where):
        if name.startswith("tools/") and not os.path.isdir(os.path.join(root, name)):
            problems.append(f"docs/ARCHITECTURE.md: \"Where things live\" names {name}, which is not there")
    # Tools that are no program (the Python client) are named in the README.
    for folder in sorted(glob.glob(os.path.join(root, "tools", "*"))):
        rel = os.path.relpath(folder, root)
        if os.path.isdir(folder) and not os.path.exists(os.path.join(folder, "CMakeLists.txt")) and rel not in readme:
            problems.append(f"README.md: names nothing of {rel}")
    return problems


def document_sources():
    return "\n".join(read(os.path.relpath(p, TOP)) for p in sorted(glob.glob(os.path.join(TOP, "app/document/BarDoc*.cpp"))))


class DocsListsTest(unittest.TestCase):
    def test_the_module_list_follows_the_code(self):
        self.assertEqual(module_problems(read("docs/ARCHITECTURE.md"), document_sources()), [])

    def test_the_peers_and_tools_follow_the_code(self):
        self.assertEqual(tool_problems(read("README.md"), read("docs/ARCHITECTURE.md")), [])

    def test_planted_module_drift(self):
        architecture, sources = read("docs/ARCHITECTURE.md"), document_sources()
        code = code_modules(sources)
        self.assertIn("OrderDesk", code)
        self.assertIn("PositionsModule", code)  # made by a factory
        self.assertIn("RouterModule", code)  # added by a helper of BuildModules
        # A module the document adds that the list does not name.
        added = sources.replace("m_modules->Add(std::make_unique<ListsModule>());",
                                "m_modules->Add(std::make_unique<ListsModule>());\n"
                                "  m_modules->Add(std::make_unique<NewAreaModule>());")
        self.assertNotEqual(added, sources)
        self.assertIn("the module list lacks NewAreaModule", " ".join(module_problems(architecture, added)))
        # Two items swapped.
        swapped = architecture.replace("1. `OrderDesk`", "1. `DocumentSide` `OrderDesk`", 1)
        self.assertIn("not in start-up order", " ".join(module_problems(swapped, sources)))
        # An item that is no module.
        stray = architecture.replace("<!-- modules:end -->", "99. `Nothing`: gone.\n<!-- modules:end -->")
        self.assertIn("names no module", " ".join(module_problems(stray, sources)))

    def test_planted_tool_drift(self):
        readme, architecture = read("README.md"), read("docs/ARCHITECTURE.md")
        gone = readme.replace("- `qel-post`:", "- `qel-gone`:")
        problems = " ".join(tool_problems(gone, architecture))
        self.assertIn("lists qel-gone, which no CMakeLists.txt under tools/ builds", problems)
        self.assertIn("lacks qel-post", problems)
        no_row = architecture.replace("| `tools/replay` |", "| `tools/elsewhere` |")
        problems = " ".join(tool_problems(readme, no_row))
        self.assertIn("names no row for tools/replay", problems)
        self.assertIn("names tools/elsewhere, which is not there", problems)


if __name__ == "__main__":
    unittest.main()
