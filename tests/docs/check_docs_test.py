#!/usr/bin/env python3
"""The pages a newcomer reads against the code and against each other: the
module list of docs/ARCHITECTURE.md in the start-up order
(CBarDoc::State::BuildModules); the local peers and tools (tools/peers/<peer>,
tools/) in README.md's list and in tools/README.md; every link of the pages
(docs/*.md and each README.md beside the code) resolving to a file and, with
an anchor, to one of its headings; every area README linked from the map; and
every path the pages name in backquotes there. Planted cases show that a page
that drifts fails."""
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


def tool_problems(readme, tools_readme, root=TOP):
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
    # The tools' own page names every built folder of tools/, and only folders
    # that are there.
    where = set(re.findall(r"`(tools/[\w./-]+)`", tools_readme))
    for folder in tool_folders(root):
        if folder not in where:
            problems.append(f"tools/README.md: names nothing of {folder}")
    for name in sorted(where):
        if not os.path.exists(os.path.join(root, name)):
            problems.append(f"tools/README.md: names {name}, which is not there")
    # Tools that are no program (the Python client) are named in the README.
    for folder in sorted(glob.glob(os.path.join(root, "tools", "*"))):
        rel = os.path.relpath(folder, root)
        if os.path.isdir(folder) and not os.path.exists(os.path.join(folder, "CMakeLists.txt")) and rel not in readme:
            problems.append(f"README.md: names nothing of {rel}")
    return problems


def doc_pages(root=TOP):
    """The pages: docs/*.md and every README.md of the tree (build trees
    aside), as paths relative to root."""
    pages = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if not d.startswith(".") and not d.startswith("build"))
        rel = os.path.relpath(dirpath, root)
        for name in sorted(filenames):
            if name == "README.md" or (rel == "docs" and name.endswith(".md")):
                pages.append(os.path.normpath(os.path.join(rel, name)))
    return pages


def slug(heading):
    """The anchor a heading gets: lower case, punctuation dropped, blanks as
    hyphens (as the forge renders it)."""
    text = re.sub(r"[^\w\- ]", "", heading.strip().lower())
    return text.replace(" ", "-")


def anchors(text):
    return {slug(m.group(1)) for m in re.finditer(r"^#+\s+(.*)$", text, re.M)}


def without_code(text):
    """The text without fenced blocks and code spans, where a link is no link."""
    text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    return re.sub(r"`[^`]*`", "", text)


def link_problems(pages, read_page=read, root=TOP):
    """Every relative link of the pages names a file or folder that is there,
    and an anchor names a heading of its page."""
    problems = []
    for page in pages:
        text = read_page(page)
        for target in re.findall(r"\]\(([^)\s]+)\)", without_code(text)):
            if re.match(r"[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            resolved = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else page
            if not os.path.exists(os.path.join(root, resolved)):
                problems.append(f"{page}: the link {target} leads nowhere")
                continue
            if anchor and resolved.endswith(".md") and anchor not in anchors(read_page(resolved)):
                problems.append(f"{page}: the link {target} names no heading of {resolved}")
    return problems


def map_problems(architecture, pages):
    """The map links every README beside the code."""
    linked = set()
    for target in re.findall(r"\]\(([^)#\s]+)", architecture):
        linked.add(os.path.normpath(os.path.join("docs", target)))
    return [f"docs/ARCHITECTURE.md: links no {page}" for page in pages
            if page.endswith("README.md") and os.path.dirname(page) and page not in linked]


ROOTS = ("app/", "libdov/", "platform/", "tools/", "tests/", "scripts/", "cmake/", "docs/", "bench/", "fuzz/",
         "resources/")


def path_problems(pages, read_page=read, root=TOP):
    """A path the pages name in backquotes from the top of the tree is there
    (a pattern with <, *, { or ... stands for several)."""
    problems = []
    for page in pages:
        for name in sorted(set(re.findall(r"`([^`\s]+)`", read_page(page)))):
            if not name.startswith(ROOTS) or re.search(r"[<*{]|\.\.\.", name):
                continue
            if not os.path.exists(os.path.join(root, name.rstrip("/"))):
                problems.append(f"{page}: names {name}, which is not there")
    return problems


def document_sources():
    return "\n".join(read(os.path.relpath(p, TOP)) for p in sorted(glob.glob(os.path.join(TOP, "app/document/BarDoc*.cpp"))))


class DocsListsTest(unittest.TestCase):
    def test_the_module_list_follows_the_code(self):
        self.assertEqual(module_problems(read("docs/ARCHITECTURE.md"), document_sources()), [])

    def test_the_peers_and_tools_follow_the_code(self):
        self.assertEqual(tool_problems(read("README.md"), read("tools/README.md")), [])

    def test_the_links_and_paths_of_the_pages_resolve(self):
        pages = doc_pages()
        self.assertIn("docs/ARCHITECTURE.md", pages)
        self.assertIn("app/document/README.md", pages)
        self.assertEqual(link_problems(pages), [])
        self.assertEqual(path_problems(pages), [])
        self.assertEqual(map_problems(read("docs/ARCHITECTURE.md"), pages), [])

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
        readme, tools_readme = read("README.md"), read("tools/README.md")
        gone = readme.replace("- `qel-post`:", "- `qel-gone`:")
        problems = " ".join(tool_problems(gone, tools_readme))
        self.assertIn("lists qel-gone, which no CMakeLists.txt under tools/ builds", problems)
        self.assertIn("lacks qel-post", problems)
        moved = tools_readme.replace("`tools/replay`", "`tools/elsewhere`")
        self.assertNotEqual(moved, tools_readme)
        problems = " ".join(tool_problems(readme, moved))
        self.assertIn("names nothing of tools/replay", problems)
        self.assertIn("names tools/elsewhere, which is not there", problems)

    def test_planted_page_drift(self):
        pages = {
            "docs/ARCHITECTURE.md": "# Map\n\n## The areas\n\n[orders](../app/orders/README.md#the-fan-out), "
                                    "[gone](../app/gone/README.md), [here](#the-areas), [lost](#lost), "
                                    "[web](https://example.com/x), `[not a link](nowhere.md)`\n",
            "app/orders/README.md": "# Orders\n\n## The fan-out\n\nSee `app/orders/OrderDesk.h`, "
                                    "`app/orders/Gone.h`, `app/<area>/windows/`, `Frame*`.\n"
                                    "Back to [the map](../../docs/ARCHITECTURE.md#the-fan-out).\n",
            "app/orders/appliers/README.md": "# Appliers\n",
        }
        problems = link_problems(list(pages), read_page=pages.get)
        self.assertEqual(problems, [
            "docs/ARCHITECTURE.md: the link ../app/gone/README.md leads nowhere",
            "docs/ARCHITECTURE.md: the link #lost names no heading of docs/ARCHITECTURE.md",
            "app/orders/README.md: the link ../../docs/ARCHITECTURE.md#the-fan-out names no heading of "
            "docs/ARCHITECTURE.md",
        ])
        self.assertEqual(path_problems(list(pages), read_page=pages.get),
                         ["app/orders/README.md: names app/orders/Gone.h, which is not there"])
        self.assertEqual(map_problems(pages["docs/ARCHITECTURE.md"], list(pages)),
                         ["docs/ARCHITECTURE.md: links no app/orders/appliers/README.md"])
        self.assertEqual(slug("The document's modules"), "the-documents-modules")
        self.assertEqual(slug("Known departure: a chart's day is the New York day"),
                         "known-departure-a-charts-day-is-the-new-york-day")


if __name__ == "__main__":
    unittest.main()
