#!/usr/bin/env python3
"""scripts/check-interfaces on small made-up trees: each case writes a few
headers and says whether the check must pass."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_kit  # noqa: E402

SCRIPT = check_kit.script_path("check-interfaces")


def pure(count, prefix="F"):
    """count pure virtual declarations, in the shapes the code writes them."""
    shapes = ["  virtual void {}() = 0;\n", "  virtual int {}(const std::string &text) const = 0;\n",
              "  virtual bool {}() const noexcept = 0;\n", "  virtual std::string {}(int a,\n      int b) = 0;\n"]
    return "".join(shapes[i % len(shapes)].format(f"{prefix}{i}") for i in range(count))


def interface(name, count, above="", head=None):
    return f"{above}{head or 'class ' + name} {{\npublic:\n  virtual ~{name}() = default;\n{pure(count)}}};\n"


WIDE = "// Wide by design: the order's own named operations.\n"

CASES = [
    # (what, files, passes[, what the failure says])
    ("a host of 16", {"app/orders/Host.h": interface("OrderHost", 16)}, False,
     "app/orders/Host.h: OrderHost has 16 pure virtual functions, more than 15"),
    ("a role of 15", {"app/orders/Host.h": interface("OrderRole", 15)}, True),
    ("a struct is counted as a class", {"app/orders/Port.h": interface("Port", 16, head="struct Port")}, False,
     "Port has 16"),
    ("a derived class with its bases on lines of their own",
     {"app/orders/Host.h": interface("Whole", 16, head="class Whole final : public virtual A,\n"
                                                      "                    public virtual B")}, False, "Whole has 16"),
    ("the reason in the comment block right above",
     {"app/orders/Order.h": interface("Order", 40, above="// An order as every area sees it.\n" + WIDE)}, True),
    ("the reason above a template head",
     {"app/orders/Order.h": interface("Order", 40, above=WIDE + "template <int N>\n")}, True),
    ("the reason parted from the class by a blank line",
     {"app/orders/Order.h": interface("Order", 40, above=WIDE + "\n")}, False, "Order has 40"),
    ("the reason of another class in the same header",
     {"app/orders/Order.h": interface("Order", 40, above=WIDE) + interface("OrderView", 20)}, False,
     "OrderView has 20"),
    ("the reason inside a longer line",
     {"app/orders/Order.h": interface("Order", 40, above="// See: // Wide by design:\n")}, False, "Order has 40"),
    ("a nested class counts its own",
     {"app/orders/Host.h": "class Outer {\npublic:\n" + pure(10, "A") + interface("Inner", 10) + pure(5, "B") + "};\n"},
     True),
    ("a wide nested class is named",
     {"app/orders/Host.h": "class Outer {\npublic:\n" + pure(2, "A") + interface("Inner", 16) + "};\n"}, False,
     "Inner has 16"),
    ("defaulted virtuals, overrides and members set to 0 are not pure",
     {"app/orders/Host.h": "class Host {\npublic:\n" + pure(15) +
      "  virtual bool Optional() { return false; }\n  void Done() override;\n  int m_count = 0;\n"
      "  decltype(sizeof(int)) m_size = 0;\n};\n",
      "app/document/Impl.h": "class Impl : public Host {\n  bool Optional() override;\n};\n"}, True),
    ("declarations in comments and texts are not code",
     {"app/orders/Host.h": "class Host {\npublic:\n" + pure(15) + "  // virtual void Gone() = 0;\n"
      "  /* virtual void Old() = 0;\n  virtual void Older() = 0; */\n"
      "  const char *Text() { return \"virtual void Quoted() = 0; }\"; }\n  char Brace() { return '}'; }\n"
      + pure(1, "Late") + "};\n"}, False, "Host has 16"),
    ("an enum class and a forward declaration are no classes",
     {"app/orders/Host.h": "enum class Kind { kA, kB };\nclass Host;\n" + interface("Host", 15)}, True),
    ("fakes, sources and code outside app/",
     {"app/orders/testing/FakeHost.h": interface("FakeHost", 20), "app/orders/Host.cpp": interface("Local", 20),
      "tools/peers/Peer.h": interface("Peer", 20)}, True),
]


PORT = "class SalesHost {\npublic:\n  virtual ~SalesHost() {}\n  virtual bool Enabled() const { return false; }\n};\n"
LIST = "scripts/interface-defaults.txt"

DEFAULT_CASES = [
    # (what, files, passes[, what the failure says])
    ("a default only a fake replaces",
     {"app/orders/Host.h": PORT,
      "app/orders/testing/FakeHost.h": "class FakeHost : public SalesHost {\n  bool Enabled() const override;\n};\n"},
     False, "app/orders/Host.h: SalesHost::Enabled has a default body that no production class overrides"),
    ("a default a production class overrides in a source",
     {"app/orders/Host.h": PORT,
      "app/document/Adapter.cpp": "namespace {\nclass Adapter final : public qel::SalesHost {\n"
                                  "  bool Enabled() const override { return true; }\n};\n}\n"}, True),
    ("an override through a class between",
     {"app/orders/Host.h": PORT + "class Middle : public virtual SalesHost {};\n",
      "app/ui/Frame.h": "class Frame : public Middle, private Other<int, char> {\n  bool Enabled() const final;\n};\n"},
     True),
    ("an override in a test is no production answer",
     {"app/orders/Host.h": PORT,
      "app/orders/Host_test.cpp": "class Local : public SalesHost {\n  bool Enabled() const override;\n};\n"},
     False, "SalesHost::Enabled"),
    ("a default in a body written over lines",
     {"app/orders/Host.h": "class Wide {\npublic:\n  virtual std::string Name(int a,\n      int b) const {\n"
                           "    return {};\n  }\n};\n"}, False, "Wide::Name"),
    ("a class's own non-virtual functions and a nested class's body",
     {"app/orders/Host.h": "class Plain {\npublic:\n  bool Enabled() const { return true; }\n"
                           "  void Run() { struct Local { int x; }; }\n};\n"}, True),
    ("a listed default with its reason",
     {"app/orders/Host.h": PORT, LIST: "# reasons\nSalesHost::Enabled  the feature is off in this build\n"}, True),
    ("a listed default with no reason",
     {"app/orders/Host.h": PORT, LIST: "SalesHost::Enabled\n"}, False, "gives no Class::Function and reason"),
    ("a listed default that is overridden now",
     {"app/orders/Host.h": PORT, LIST: "SalesHost::Enabled  off\n",
      "app/document/Adapter.h": "class Adapter : public SalesHost {\n  bool Enabled() const override;\n};\n"},
     False, "SalesHost::Enabled is pure or overridden now: take it off the list"),
]


def roles(*widths):
    """Roles R0, R1... of the given widths and Host, their aggregate."""
    text = "".join(interface(f"R{i}", width).replace("F", f"R{i}F") for i, width in enumerate(widths))
    bases = ", ".join(f"public virtual R{i}" for i in range(len(widths)))
    return text + f"class Host : {bases} {{}};\n"


HOSTS = {"app/orders/Host.h": roles(8, 8)}
TAKEN_LIST = "scripts/interface-wide-taken.txt"

TAKEN_CASES = [
    # (what, files, passes[, what the failure says])
    ("a member of a host of 16 through its bases",
     {**HOSTS, "app/orders/User.h": "class User {\npublic:\n  void Run();\nprivate:\n  Host &m_host;\n};\n"}, False,
     "app/orders/User.h: User stores Host, 16 pure virtual functions with its bases, more than 15"),
    ("a constructor that takes the host",
     {**HOSTS, "app/orders/User.h": "class User {\npublic:\n  explicit User(int id, Host &host);\n};\n"}, False,
     "User takes Host, 16"),
    ("a constructor defined in a source",
     {**HOSTS, "app/orders/User.cpp": "User::User(Host &host) : m_host(host) {}\n"}, False, "User takes Host"),
    ("a pointer and a smart pointer are stored too",
     {**HOSTS, "app/orders/User.h": "struct Links {\n  std::unique_ptr<Host> owned;\n  Host *host = nullptr;\n};\n"},
     False, "Links stores Host"),
    ("the consumer takes the roles it uses",
     {**HOSTS, "app/orders/User.h": "class User {\npublic:\n  User(R0 &prices, R1 &orders);\n"
                                    "private:\n  R0 &m_prices;\n  R1 &m_orders;\n};\n"}, True),
    ("a function that takes the host, a local and the class that implements it",
     {**HOSTS, "app/orders/User.h": "class User {\npublic:\n  void Run(Host &host) {\n    Host &local = host;\n  }\n};\n",
      "app/document/Impl.h": "class Impl final : public Host {\n  void R0F0() override;\n};\n"
                             "class Owner {\n  Impl m_impl;\n};\n"}, True),
    ("a base reached twice counts once",
     {"app/orders/Host.h": interface("A", 10) + "class B : public virtual A {\npublic:\n" + pure(3, "B") + "};\n"
      "class C : public virtual A {\npublic:\n" + pure(2, "C") + "};\nclass Host : public B, public C {};\n",
      "app/orders/User.h": "class User {\n  Host &m_host;\n};\n"}, True),
    ("a model wide by design",
     {"app/orders/Host.h": roles(8, 8).replace("class Host", WIDE + "class Host"),
      "app/orders/User.h": "class User {\n  Host &m_host;\n};\n"}, True),
    ("fakes and tests take the host whole",
     {**HOSTS, "app/orders/testing/Fake.h": "struct Rig {\n  Host &host;\n};\n",
      "app/orders/User_test.cpp": "struct Rig {\n  Host &host;\n};\n"}, True),
    ("a host listed as still taken wide",
     {**HOSTS, "app/orders/User.h": "class User {\n  Host &m_host;\n};\n",
      TAKEN_LIST: "# what remains\nHost  its user moves to the roles next\n"}, True),
    ("a listed host no longer taken wide",
     {**HOSTS, TAKEN_LIST: "Host  its user moves to the roles next\n"}, False,
     "scripts/interface-wide-taken.txt: Host is no longer taken wide: take it off the list"),
    ("a listed host with no word of what remains",
     {**HOSTS, "app/orders/User.h": "class User {\n  Host &m_host;\n};\n", TAKEN_LIST: "Host\n"}, False,
     "gives no interface and what remains"),
]


def load_script():
    return check_kit.load_script(SCRIPT)


class CheckInterfacesTest(check_kit.CheckScriptTest):
    def test_cases(self):
        self.run_cases(SCRIPT, CASES)

    def test_default_bodies(self):
        self.run_cases(SCRIPT, DEFAULT_CASES)

    def test_what_consumers_take(self):
        self.run_cases(SCRIPT, TAKEN_CASES)

    def test_each_wide_class_is_named_once_with_its_file(self):
        module = load_script()
        root = self.make_tree({"app/orders/Order.h": interface("Order", 40, above=WIDE) + interface("OrderView", 20),
                               "app/ui/Frame.h": interface("FrameHost", 17), "app/ui/Role.h": interface("Role", 3)})
        problems, wide = module.check(root)
        self.assertEqual(len(problems), 2, problems)
        self.assertTrue(problems[0].startswith("app/orders/Order.h: OrderView has 20 "), problems[0])
        self.assertTrue(problems[1].startswith("app/ui/Frame.h: FrameHost has 17 "), problems[1])
        self.assertEqual(wide, ["Order (40)"])


if __name__ == "__main__":
    unittest.main()
