#!/usr/bin/env python3
"""scripts/check-layers on small trees made from the real rows of the layers
(every LAYERS file of the tree): each case adds a few sources and says
whether the check must pass."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(TOP, "scripts", "check-layers")

BASE = {
    "platform/core/Clock.h": "#pragma once\n",
    "libdov/log/BugOut.h": "#pragma once\n#include <string>\n",
    "libdov/session/StationId.h": "#pragma once\n#include \"libdov/log/BugOut.h\"\n",
    "libdov/text/NumberText.h": "#pragma once\n",
    "app/orders/DotOrder.h": "#pragma once\n#include \"libdov/session/StationId.h\"\n",
    "app/orders/testing/FakeOrderHost.h": "#pragma once\n#include \"app/orders/DotOrder.h\"\n",
    "app/document/BarDoc.h": "#pragma once\n#include <string>\n",
    "platform/qt/QtLoop.cpp": "#include <QCoreApplication>\n#include <QtCore/QTimer>\n",
}

CASES = [
    ("a window view offered by the frame, a module looked up outside the start-up",
     {"app/ui/frame/FrameSome.cpp": "namespace qel {\nvoid F(FramePorts &p, SomeView &v) {\n  p.Offer<SomeView>(&v);\n}\n}\n",
      "app/tools/lists/Use.cpp": "namespace qel {\nvoid F(Doc &d) {\n  d.Modules().Find<ListsModule>();\n}\n}\n"},
     False, "app/ui/frame/FrameSome.cpp:3: a window view offered by the frame",
     "app/tools/lists/Use.cpp:3: a module looked up outside the start-up"),
    ("module look-ups where the program starts, the frame's offers in its tests and comments",
     {"app/main.cpp": "namespace qel {\nvoid F(Doc &d) { d.Modules().Find<ListServices>(); }\n}\n",
      "app/station/Start.cpp": "namespace qel {\nvoid F(Doc &d) { d.Modules().Find<ListServices>(); }\n}\n",
      "app/ui/frame/FrameSome_test.cpp": "namespace qel {\nvoid F(FramePorts &p, SomeView &v) { p.Offer<SomeView>(&v); }\n}\n",
      "app/ui/frame/FrameSome.cpp": "namespace qel {\n// p.Offer<SomeView>(&v) was here\n}\n"},
     True),
    # (what, extra files, passes[, what the failure says])
    ("downward includes", {"app/orders/Order.cpp": '#include "app/orders/DotOrder.h"\n#include "platform/core/Clock.h"\n'}, True),
    ("include beside the file", {"app/orders/Order.cpp": '#include "DotOrder.h"\n'}, True),
    ("upward include in libdov", {"libdov/log/BugOut.cpp": '#include "libdov/session/StationId.h"\n'}, False),
    ("upward include from a model area to the document", {"app/orders/Order.cpp": '#include "app/document/BarDoc.h"\n'}, False),
    ("upward include from a test of the area", {"app/orders/Order_test.cpp": '#include "app/document/BarDoc.h"\n'}, False),
    ("sideways include between libdov parts", {"libdov/text/Other.cpp": '#include "libdov/log/BugOut.h"\n'}, False),
    ("Qt outside its rows", {"app/orders/Order.cpp": "#include <QString>\n"}, False),
    ("production code including a fake", {"app/document/BarDoc.cpp": '#include "app/orders/testing/FakeOrderHost.h"\n'}, False),
    ("a library implementing the seam its own testing/ folder declares", {"app/orders/Order.cpp": '#include "app/orders/testing/FakeOrderHost.h"\n'}, True),
    ("a test including a fake and the test kit", {"app/orders/Order_test.cpp": '#include "app/orders/testing/FakeOrderHost.h"\n#include "tests/testkit/TempDir.h"\n'}, True),
    ("a source in no row", {"somewhere/Else.cpp": "int x;\n"}, False),
    ("a new process-wide variable", {"app/orders/Order.cpp": "namespace { int g_count = 0; }\n"}, False),
    ("a g_ name in a comment or text only", {"app/orders/Order.cpp": '// g_old was removed\nconst char* t = "g_text";\n'}, True),
    ("a window including a model area's view", {"app/ui/windows/Detail.cpp": '#include "app/orders/DotOrder.h"\n'}, True),
    ("a window including the document", {"app/ui/windows/Detail.cpp": '#include "app/document/BarDoc.h"\n'}, False),
    ("a mutable static inside a function", {"app/orders/Order.cpp": "int &Count() {\n  static int count = 0;\n  return count;\n}\n"}, False),
    ("a static holder of a collection in libdov", {"libdov/text/Other.cpp": "namespace dov {\nnamespace {\nstd::unique_ptr<T> &Slot() { static std::unique_ptr<T> slot; return slot; }\n}\n}\n"}, False),
    ("a static inside a lambda inside a method", {"app/orders/Order.cpp": "void A::F() {\n  auto f = [] { static long n; return ++n; };\n}\n"}, False),
    ("const and constexpr statics in a function", {"app/orders/Order.cpp": 'int F(int i) {\n  static const int kTable[] = {1, 2};\n  static constexpr char kName[] = "x{";\n  return kTable[i];\n}\n'}, True),
    ("static members and file-scope statics", {"app/orders/Order.cpp": "namespace {\nstatic int Helper() { return static_cast<int>(1.0); }\n}\nstruct S {\n  static int Make();\n  static S *instance;\n};\n"}, True),
    ("a mutable static in a test or a fake", {"app/orders/Order_test.cpp": "int F() { static int n; return ++n; }\n", "app/orders/testing/Fake.h": "namespace qel {\ninline int G() { static int m; return ++m; }\n}\n"}, True),
    ("an allowed singleton's static", {"libdov/log/BugOut.cpp": "State &S() {\n  static State *state = new State;\n  return *state;\n}\n"}, True),
    ("a file stream opened by hand in the station", {"app/tools/baskets/Basket.cpp": '#include <fstream>\nvoid F() { std::ifstream in("x.bsk"); }\n'}, False, "a file opened by hand"),
    ("stdio opened by hand in the station", {"app/tools/baskets/Basket.cpp": 'void F() { FILE *f = std::fopen("x", "wb"); }\n'}, False, "a file opened by hand"),
    ("the system's open by hand in the station", {"app/tools/baskets/Basket.cpp": 'int F() { return ::open("x", O_RDONLY); }\nint G() { return open(p.c_str(), O_WRONLY | O_CREAT, 0644); }\n'}, False, "a file opened by hand"),
    ("the user-file opener, member open() and open files in tests", {"app/tools/baskets/Basket.cpp": '#include "platform/core/UserFile.h"\nvoid F() { m_kinds.open("x"); m_server->open(h); Router::open(1); zip_fopen(z, n, 0); }\n// std::ifstream was here\n', "app/tools/baskets/Basket_test.cpp": 'void F() { std::ofstream out("x"); }\n'}, True),
    ("a plain assert in production code", {"libdov/log/BugOut.cpp": "void F(int n) {\n  assert(n > 0);\n}\n"}, False, "plain assert"),
    ("the assert header in production code", {"app/orders/Order.cpp": "#include <cassert>\n"}, False, "plain assert"),
    ("a plain assert in a test, QEL_ASSERT and static_assert", {"app/orders/Order_test.cpp": "#include <cassert>\nvoid F(int n) { assert(n); }\n", "app/orders/Order.cpp": "void F(int n) {\n  QEL_ASSERT(n > 0, return);\n  static_assert(sizeof(int) == 4);\n}\n// assert(n) was here\n"}, True),
    ("a positional notice", {"app/orders/Order.cpp": 'void F(Host &h) { h.SendNotice({"Order NOT SENT", 4, "ABC"}); }\n'}, False, "positional notice fields"),
    ("a positional notice over two lines in a test", {"libdov/log/Log_test.cpp": "void F(Host &h) {\n  h.SendNotice(\n      {text, 1, branch});\n}\n"}, False, "positional notice fields"),
    ("designated notices, an empty one and one in a comment",
     {"app/orders/Order.cpp": 'void F(Host &h) {\n  h.SendNotice({.text = "x", .errorLevel = 4});\n  h.SendNotice({});\n  h.SendNotice(notice);\n}\n// SendNotice({"old", 4}) was here\n'}, True),
    ("a bare tag number written", {"app/orders/Order.cpp": 'void F(Msg &m) { m.SetField(10006, "SPREAD"); }\n'}, False, "bare tag number"),
    ("a bare tag number read", {"app/orders/Order.cpp": "int F(const Msg &m) {\n  return m.GetFieldInt( 389);\n}\n"}, False, "bare tag number"),
    ("a bare tag number through a local reader", {"app/orders/Order.cpp": "bool F() { return text(211).empty(); }\n"}, False, "bare tag number"),
    ("named tags, one-digit tags and bare numbers in the dialect, tests and comments",
     {"app/orders/Order.cpp": "void F(Msg &m) {\n  m.SetField(dov::tag::kClOrdID, \"1\");\n  m.RemoveField(8);\n}\n// SetField(11, x) was here\n",
      "libdov/dialect/Fields.cpp": "void F(Msg &m) { m.SetField(11, \"A\"); }\n",
      "app/orders/Order_test.cpp": "void F(Msg &m) { m.SetField(11, \"A\"); }\n"}, True),
    ("a namespace outside plat, dov and qel", {"tools/peers/common/Peer.cpp": "namespace qeltools {\nint Port() { return 1; }\n} // namespace qeltools\n"}, False, "namespace qeltools at file scope"),
    ("a class at global scope in a header", {"libdov/net/LSock.h": "#pragma once\n#include <string>\n\nclass LSock {\npublic:\n  int Close();\n};\n"}, False, "declaration at global scope"),
    ("a function at global scope in a header", {"libdov/net/WsaErrors.h": "#pragma once\nnamespace dov {\nint A();\n}\nconst char *GetWsaErrorName(int code);\n"}, False, "declaration at global scope"),
    ("nested namespaces, file-local code and what a header may hold at global scope",
     {"tools/peers/common/Peer.h": "#pragma once\n#include <string>\n#define PEER(x) x\nclass QWidget;\nnamespace qel::tools {\nnamespace {\nint F() { return '{'; }\n}\n} // namespace qel::tools\n"
                      "namespace dov {\nnamespace cf = creditflag;\nnamespace QelID {\nstruct A { int f() { return 0; } };\n}\n} // namespace dov\n"
                      "template <class T> int dov::QelID::A::g() { return \"}\"[0]; }\n// class Stray {};\n",
      "tools/peers/common/peer_main.cpp": "#include <string>\nnamespace {\nint Run() { return 0; }\n}\nint main() { return Run(); }\n"}, True),
    ("a merge leftover", {"fuzz/qel_ini_fuzz.cpp.orig": "int x;\n"}, False, "leftover"),
    ("a patch leftover", {"app/orders/Order.cpp.rej": "@@ -1 +1 @@\n"}, False, "leftover"),
    ("a member with a trailing underscore", {"libdov/text/Reader.h": "#pragma once\nnamespace dov {\nclass Reader {\n  int count_ = 0;\n};\n}\n"}, False, "name count_ ends in an underscore"),
    ("a snake-case member in a test", {"tests/Day_test.cpp": "struct Fixture {\n  int m_order_count = 0;\n};\n"}, False, "member m_order_count in snake case"),
    ("m_camelCase members, the Parts' own names and underscores in texts and comments",
     {"app/orders/Order.h": "#pragma once\nnamespace qel {\nstruct Order {\n  int m_nOrderID = 0;\n  int m_orderCount = 0;\n  const char *m_name = \"file_\";\n  // was count_\n};\n}\n"}, True),
    ("the document's facade including an area's header", {"app/document/BarDoc.h": '#pragma once\n#include <memory>\n#include "app/orders/DotOrder.h"\n'}, False, "the facade includes app/orders/DotOrder.h"),
    ("the document's facade including a document header that includes an area",
     {"app/document/BarDoc.h": '#pragma once\n#include "app/document/Ports.h"\n', "app/document/Ports.h": '#pragma once\n#include "app/orders/DotOrder.h"\n'}, False, "which includes app/orders/DotOrder.h"),
    ("the document's facade at 250 lines", {"app/document/BarDoc.h": "#pragma once\n" + "// a line\n" * 249}, False, "250 lines"),
    ("the document's facade with standard headers, a plain document header and 249 lines",
     {"app/document/BarDoc.h": '#pragma once\n#include <string_view>\n#include "app/document/Ports.h"\n' + "// a line\n" * 246, "app/document/Ports.h": "#pragma once\n#include <string>\n"}, True),
    ("a send to the router's session outside its outbox",
     {"app/blotter/logic/Send.cpp": 'int F(Link &l) {\n  return l.SendMsg ("AWY", \'L\', text);\n}\n'}, False,
     "app/blotter/logic/Send.cpp:2: SendMsg( outside the router's outbox"),
    ("the outbox itself, the transport below app/, and SendMsg in comments and texts",
     {"app/orders/transmission/RouterOutbox.cpp": "int F(dov::RouterClient &c) { return c.SendMsg(\"D\", 'X', \"T\"); }\n",
      "libdov/session/RouterClient.cpp": "int RouterClient::SendMsg(const char *d, char t, const char *b) { return 0; }\n",
      "app/orders/Order.cpp": '// SendMsg(d, t, b) was here\nconst char *kLog = "SendMsg(%s) failed";\n'}, True),
    ("a test of the window fakes of the window kernel", {"app/ui/windows/Detail_test.cpp": '#include "platform/ui/testing/Fake.h"\n', "platform/ui/testing/Fake.h": "#pragma once\n"}, True),
    ("the document's facade and its base under the limit together",
     {"app/document/BarDoc.h": "#pragma once\n#include \"app/document/DocBase.h\"\nnamespace qel {\nclass CBarDoc final : public DocBase {\n};\n}\n",
      "app/document/DocBase.h": "#pragma once\nnamespace qel {\nclass DocBase {\n  void F();\n};\n}\n" + "// a line\n" * 100}, True),
    ("operations moved from the facade into a base",
     {"app/document/BarDoc.h": "#pragma once\n#include \"app/document/DocBase.h\"\nnamespace qel {\nclass CBarDoc : public DocBase {\n};\n}\n" + "// a line\n" * 140,
      "app/document/DocBase.h": "#pragma once\n#include \"app/document/Deeper.h\"\nnamespace qel {\nclass DocBase : protected Deeper {\n};\n}\n",
      "app/document/Deeper.h": "#pragma once\nnamespace qel {\nclass Deeper {\n};\n}\n" + "// a line\n" * 100},
     False, "CBarDoc with its bases is 257 lines"),
    ("a facade's base including an area",
     {"app/document/BarDoc.h": "#pragma once\n#include \"app/document/DocBase.h\"\nnamespace qel {\nclass CBarDoc : public DocBase {};\n}\n",
      "app/document/DocBase.h": "#pragma once\n#include \"app/orders/DotOrder.h\"\nnamespace qel {\nclass DocBase {};\n}\n"},
     False, "app/document/DocBase.h:2: the facade includes app/orders/DotOrder.h"),
    ("a facade's base declared outside the document's headers",
     {"app/document/BarDoc.h": "#pragma once\nnamespace qel {\nclass CBarDoc : public Elsewhere {};\n}\n"},
     False, "base Elsewhere of CBarDoc is defined in no document header"),
    ("a new area with its own rule file",
     {"app/newarea/LAYERS": "# the new area\nmay-include app/orders\n", "app/newarea/New.cpp": '#include "app/orders/DotOrder.h"\n'}, True),
    ("a new area including a row its rule file does not name",
     {"app/newarea/LAYERS": "may-include libdov/log\n", "app/newarea/New.cpp": '#include "app/orders/DotOrder.h"\n'},
     False, "app/newarea may not include app/orders/DotOrder.h"),
    ("a new area offering itself to the document through its own rule file",
     {"app/newarea/LAYERS": "may-include app/orders\nincluded-by app/document\n", "app/newarea/New.h": "#pragma once\n",
      "app/document/UsesNew.cpp": '#include "app/newarea/New.h"\n'}, True),
    ("the document including a new area that does not offer itself",
     {"app/newarea/LAYERS": "may-include app/orders\n", "app/newarea/New.h": "#pragma once\n",
      "app/document/UsesNew.cpp": '#include "app/newarea/New.h"\n'},
     False, "app/document may not include app/newarea/New.h"),
    ("a single file's row in a rule file of a folder with none",
     {"tools/extra/LAYERS": "files-only\n[one.cpp]\nmay-include libdov/log\nqt\n",
      "tools/extra/one.cpp": '#include <QString>\n#include "libdov/log/BugOut.h"\n', "tools/extra/two.cpp": "int x;\n"},
     False, "tools/extra/two.cpp: lies in no row"),
    ("a find of another module's concrete class",
     {"app/orders/Order.cpp": "void A::Connect(ModuleContext &context) {\n  m_commands = context.Find<qel::CommandsModule>();\n}\n"},
     False, "app/orders/Order.cpp:2: Find<CommandsModule> asks for a concrete module"),
    ("a find of a module whose name does not say so",
     {"app/orders/Desk.h": "#pragma once\nnamespace qel {\nclass OrderBook final : public DocumentModule {};\n}\n",
      "app/orders/Order.cpp": "void A::Connect(ModuleContext &context) {\n  m_book = context.Find<OrderBook>();\n}\n"},
     False, "app/orders/Order.cpp:2: Find<OrderBook> asks for a concrete module"),
    ("a module context kept as a pointer member",
     {"app/orders/Order.h": "#pragma once\nnamespace qel {\nclass A {\n  ModuleContext *m_context = nullptr;\n};\n}\n"},
     False, "app/orders/Order.h:4: a ModuleContext kept as a member"),
    ("a module context kept as a reference member",
     {"app/orders/Order.cpp": "namespace qel {\nstruct B {\n  const ModuleContext &m_context;\n};\n}\n"},
     False, "a ModuleContext kept as a member"),
    ("a lambda that keeps the context to find through it later",
     {"app/orders/Order.cpp": "void A::Connect(ModuleContext &context) {\n  m_blotter = [&context] { return context.Find<BlotterOperations>(); };\n}\n"},
     False, "app/orders/Order.cpp:2: a lambda finding through the context it keeps"),
    ("a cast that asks whether a window slot is filled",
     {"app/orders/Order.cpp": "bool F(Base *w) {\n  return dynamic_cast<const qel::RejectWindows *>(w) != nullptr;\n}\n"},
     False, "app/orders/Order.cpp:2: dynamic_cast to RejectWindows discovers a port"),
    ("a cast to a host",
     {"app/orders/Order.cpp": "void F(Base &b) { dynamic_cast<OrderHost &>(b).Go(); }\n"}, False, "dynamic_cast to OrderHost"),
    ("an accessor of CBarDoc in a module",
     {"app/document/BarDoc.h": "#pragma once\nnamespace qel {\nclass CBarDoc {\npublic:\n  DocumentModules &Modules();\n  const DocumentSettings &Settings() const;\n};\n}\n",
      "app/document/SomeModule.cpp": '#include "app/document/BarDoc.h"\nvoid F(CBarDoc &doc) {\n  doc.Settings ();\n}\n'},
     False, "app/document/SomeModule.cpp:3: CBarDoc's Settings() outside the program's start-up"),
    ("role finds, a context passed and bound locally, type tests of data, the facade's accessors at start-up and in its own files, finds of modules in tests",
     {"app/orders/Order.cpp": "void A::Connect(ModuleContext &context, ModuleContext *other) {\n  ModuleContext &c = context;\n"
                              "  m_commands = c.Find<OrderCommandRoles>();\n  auto *s = dynamic_cast<const Strategy *>(p);\n"
                              "  auto *row = dynamic_cast<olvParentItem *>(item);\n}\n// Find<CommandsModule>() was here\n",
      "app/orders/Order_test.cpp": "void F(ModuleContext &c) { c.Find<CommandsModule>(); }\nstruct G { ModuleContext *m_context; };\n",
      "app/document/BarDoc.h": "#pragma once\nnamespace qel {\nclass CBarDoc {\npublic:\n  DocumentModules &Modules();\n  const DocumentSettings &Settings() const;\n};\n}\n",
      "app/document/BarDocArea.cpp": '#include "app/document/BarDoc.h"\nvoid CBarDoc::F() { Modules().Run(); }\n',
      "app/ui/frame/BarAppParts.cpp": '#include "app/document/BarDoc.h"\nvoid F(CBarDoc &doc) { doc.Modules(); }\n',
      "app/main.cpp": '#include "app/document/BarDoc.h"\nint main() { CBarDoc doc; doc.Settings(); }\n',
      "app/orders/Reads.cpp": "int F(Station &s) { return s.Settings().size(); }\n",
      "app/orders/Rows.cpp": "void B::Connect(ModuleContext &context) {\n  auto add = [&context](const char *p) { context.AddRouterElement({.prefix = p}); };\n  add(\"<X\");\n}\n"}, True),
    ("an untyped window opening: std::any and a literal kind in a call of the port",
     {"app/orders/Order.cpp": '#include <any>\nnamespace qel {\nvoid F(W &w) {\n  w.Open("Detail", {.input = std::any(1)});\n  w.HasKind("Detail");\n}\n}\n'},
     False, "app/orders/Order.cpp:1: std::any (open the kind with its typed request",
     "app/orders/Order.cpp:4: a literal window kind", "app/orders/Order.cpp:5: a literal window kind"),
    ("a literal kind in a registry's row and in a chosen kind",
     {"app/ui/windows/Kinds.cpp": 'namespace qel {\nvoid R(WindowKinds &k, W &w, bool b) {\n  k.Add({.kind = "Detail"});\n  w.Open(b ? "A" : "B", {});\n}\n}\n'},
     False, "app/ui/windows/Kinds.cpp:3: a literal window kind", "app/ui/windows/Kinds.cpp:4: a literal window kind"),
    ("the shell's own open of an address is no window kind",
     {"app/ui/windows/Mail.cpp": 'namespace qel {\nvoid M(S &s) { s.shell().Open("mailto:desk", 0); }\n}\n'}, True),
    ("typed kinds, their declarations, texts in comments, and std::any in a test",
     {"app/ui/windows/Kinds.h": '#pragma once\nnamespace qel {\ninline constexpr PlainWindowKind kDetailKind{"Detail"};\n'
                                'inline void F(W &w) {\n  w.Open(kDetailKind);\n  w.HasKind(kDetailKind.text);\n  w.Open(kNameKind, "IBM");\n}\n'
                                '// w.Open("Detail", {}) and std::any were here\n}\n',
      "app/ui/windows/Kinds_test.cpp": '#include <any>\nnamespace qel {\nvoid G(W &w) { w.Open("Detail", {.input = std::any(1)}); }\n}\n'},
     True),
    ("router text outside the outbox's home: a raw record, a text field of a raw operation, a port of a "
     "destination, a kind letter and a text, an outbox of its own",
     {"app/tools/lists/Send.cpp": 'int F(RouterOutbox &o, const std::string &t) {\n  return o.Element(RouterElement{"D", t});\n}\n',
      "app/blotter/logic/Send.cpp": "int F(RouterOutbox *o) {\n  return o->TextMessage({.destination = \"AWY\", .kind = 'L',\n"
                                    "                         .text = t});\n}\n",
      "app/tools/lists/Port.h": "#pragma once\nnamespace qel {\nclass P {\n  virtual int SendRouterMessage(const std::string &destination, char type,\n"
                                "                                const std::string &text) = 0;\n};\n}\n",
      "app/ui/frame/Send.cpp": "int F(CFromServer *c, const RouterLocate &l) {\n  return RouterOutbox(c).Locate(l);\n}\n",
      "app/tools/lists/Keep.h": "#pragma once\nnamespace qel {\nstruct K {\n  RouterOutbox m_outbox{[] { return nullptr; }};\n};\n}\n"},
     False, "app/tools/lists/Send.cpp:2: raw router record RouterElement",
     "app/blotter/logic/Send.cpp:2: router text in the outbox's TextMessage(",
     "app/tools/lists/Port.h:4: a port of a destination, a kind letter and a text",
     "app/ui/frame/Send.cpp:2: an outbox of its own", "app/tools/lists/Keep.h:4: an outbox of its own"),
    ("typed records through the handed-down outbox, the outbox's home, its owner, tests and comments",
     {"app/trading/Send.cpp": "int F(RouterOutbox &o, RouterOutbox *p, dov::NoticeMessage &n, const RouterLocate &l) {\n"
                              "  // o.Element({.destination = \"D\", .element = t}) was here\n"
                              "  return o.Notice(n) == RouterOutbox::kSent ? p->Locate(l) : RouterOutbox::kRefused;\n}\n",
      "app/orders/transmission/Sends.cpp": "int F(RouterOutbox &o) { return o.Element({.destination = \"D\", .element = t}); }\n"
                                           "RouterOutbox g(static_cast<OrderRouterLink *>(nullptr));\n",
      # The owner makes the outboxes it owns; the outbox's home keeps a text port.
      "app/document/DocumentRouter.h": "#pragma once\nnamespace qel {\nstruct A {\n"
                                       "  RouterOutbox m_orderOutbox{[this] { return CurrentOrderLink(); }};\n};\n}\n",
      "app/orders/transmission/Ports.h": "namespace qel {\nstruct A {\n"
                                           "  int SendRouterMessage(const std::string &d, char t, const std::string &x);\n"
                                           "};\n}\n",
      "app/trading/Send_test.cpp": "void F() { RouterOutbox o(&link); o.TextMessage({.destination = \"D\", .text = \"T\"}); }\n",
      "app/orders/appliers/Rows.cpp": "void F(ModuleContext &c) { c.AddRouterElement(RouterElementRow{}); }\n"}, True),
    ("a rule file naming a row that has none", {"app/newarea/LAYERS": "may-include app/nowhere\n"}, False, "which has no row"),
    ("a rule file with a line it cannot read", {"app/newarea/LAYERS": "uses app/orders\n"}, False, "cannot read"),
]

# Rule files edited to plant a fault in the rows themselves:
# (what, rule file, old line, new line).
TABLE_CASES = [
    ("a window row that may use the document",
     "app/trading/windows/LAYERS", "may-include app/trading/hotkeys\n", "may-include app/document\n"),
    ("a window row that reaches the document through another row",
     "app/ui/controls/LAYERS", "may-include app/ui/context\n", "may-include app/document\n"),
    ("the document offering itself to a window row",
     "app/document/LAYERS", "may-include app/trading\n", "may-include app/trading\nincluded-by app/ui/windows\n"),
]


def rule_files():
    """The real tree's rule files, as {path: text}."""
    out = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard"], cwd=TOP,
                         capture_output=True, text=True, check=True).stdout
    return {p: open(os.path.join(TOP, p), encoding="utf-8").read()
            for p in out.splitlines() if os.path.basename(p) == "LAYERS" and os.path.isfile(os.path.join(TOP, p))}


class CheckLayersTest(unittest.TestCase):
    def run_on(self, files, table_edit=None):
        root = tempfile.mkdtemp()
        try:
            rules = rule_files()
            if table_edit:
                path, old, new = table_edit
                self.assertIn(old, rules[path])
                rules[path] = rules[path].replace(old, new)
            os.makedirs(os.path.join(root, "tests", "testkit"))
            open(os.path.join(root, "tests", "testkit", "TempDir.h"), "w").write("#pragma once\n")
            for path, text in {**rules, **BASE, **files}.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                open(os.path.join(root, path), "w").write(text)
            return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)
        finally:
            shutil.rmtree(root)

    def test_cases(self):
        for what, files, passes, *says in CASES:
            with self.subTest(what):
                result = self.run_on(files)
                self.assertEqual(result.returncode == 0, passes, result.stdout + result.stderr)
                for text in says:
                    self.assertIn(text, result.stdout + result.stderr)

    def test_known_wiring_exceptions_only_shrink(self):
        # A file on the list of known exceptions breaks its rule exactly as
        # often as listed: more fails, and so does less until the list says so.
        import importlib.machinery
        script = importlib.machinery.SourceFileLoader("check_layers", SCRIPT).load_module()
        plant = {
            "module find": "x.Find<AreaModule>();\n",
            "stored module context": "ModuleContext *m_context{};\n",
            "port cast": "dynamic_cast<AreaHost *>(p);\n",
            "CBarDoc accessor": "doc.Modules();\n",
        }
        facade = {"app/document/BarDoc.h": "#pragma once\nnamespace qel {\nclass CBarDoc {\npublic:\n  DocumentModules &Modules();\n};\n}\n"}
        for rule, files in script.KNOWN_WIRING.items():
            if not files:
                continue
            path, allowed = sorted(files.items())[0]
            head = '#include "app/document/BarDoc.h"\n'
            with self.subTest(rule, at=allowed):
                result = self.run_on({**facade, path: head + "namespace qel {\n" + plant[rule] * allowed + "}\n"})
                # (A file listed under another rule too may be reported for that one.)
                self.assertEqual([line for line in result.stdout.splitlines() if line.startswith(path) and rule in line], [])
            with self.subTest(rule, at=allowed + 1):
                result = self.run_on({**facade, path: head + "namespace qel {\n" + plant[rule] * (allowed + 1) + "}\n"})
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn(f"{path}: {allowed + 1} of the wiring rule's {rule} breaks", result.stdout)
            # The figures are exact: a file that went down or is clean says so.
            with self.subTest(rule, at=allowed - 1):
                result = self.run_on({**facade, path: head + "namespace qel {\n" + plant[rule] * (allowed - 1) + "}\n"})
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("lower its figure" if allowed > 1 else "remove it from KNOWN_WIRING", result.stdout)

    def test_known_router_text_only_shrinks(self):
        # A listed file hands the outbox router text exactly as often as
        # listed: more fails, and so does less until the list says so.
        import importlib.machinery
        script = importlib.machinery.SourceFileLoader("check_layers", SCRIPT).load_module()
        plant = lambda n: "namespace qel {\n" + "int F(const RouterTextMessage &m);\n" * n + "}\n"
        if not script.KNOWN_ROUTER_TEXT:
            # Nothing is listed any more: router text outside the outbox's home fails wherever it stands.
            result = self.run_on({"app/trading/Send.cpp": plant(1)})
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("app/trading/Send.cpp:2:", result.stdout)
            return
        path, allowed = sorted(script.KNOWN_ROUTER_TEXT.items())[0]
        result = self.run_on({path: plant(allowed)})
        self.assertEqual([line for line in result.stdout.splitlines() if line.startswith(path)], [])
        result = self.run_on({path: plant(allowed + 1)})
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(f"{path}: {allowed + 1} places of router text, listed with at most {allowed}", result.stdout)
        result = self.run_on({path: plant(allowed - 1)})
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("lower its figure" if allowed > 1 else "remove it from KNOWN_ROUTER_TEXT", result.stdout)

    def test_known_frame_offers_and_module_finds_only_shrink(self):
        # A listed file offers views or looks modules up exactly as often as
        # listed: more fails, and so does less until the list says so.
        import importlib.machinery
        script = importlib.machinery.SourceFileLoader("check_layers", SCRIPT).load_module()
        # The frame's offers count in app/ui/frame only; a module look-up
        # anywhere in app/ outside the start-up.
        for known, name, line, what, where in [
                (script.KNOWN_FRAME_OFFERS, "KNOWN_FRAME_OFFERS", "  p.Offer<SomeView>(&v);\n",
                 "window views offered by the frame", "app/ui/frame/"),
                (script.KNOWN_MODULE_FINDS, "KNOWN_MODULE_FINDS", "  d.Modules().Find<ListsModule>();\n",
                 "module look-ups outside the start-up", "app/")]:
            listed = [(path, n) for path, n in sorted(known.items()) if path.startswith(where)]
            if not listed:
                continue
            path, allowed = listed[0]
            plant = lambda n: "namespace qel {\nvoid F(P &p, D &d, V &v) {\n" + line * n + "}\n}\n"
            with self.subTest(name):
                result = self.run_on({path: plant(allowed)})
                self.assertEqual([out for out in result.stdout.splitlines()
                                  if out.startswith(path) and what in out], [])
                result = self.run_on({path: plant(allowed + 1)})
                self.assertIn(f"{path}: {allowed + 1} {what}, listed with at most {allowed}", result.stdout)
                result = self.run_on({path: plant(allowed - 1)})
                self.assertIn("lower its figure" if allowed > 1 else f"remove it from {name}", result.stdout)

    def test_known_untyped_windows_only_shrink(self):
        # A listed file opens window kinds untyped exactly as often as
        # listed: more fails, and so does less until the list says so.
        import importlib.machinery
        script = importlib.machinery.SourceFileLoader("check_layers", SCRIPT).load_module()
        plant = lambda n: "namespace qel {\n" + 'bool F(W &w) { return w.HasKind("Detail"); }\n' * n + "}\n"
        if not script.KNOWN_UNTYPED_WINDOWS:
            # Nothing is let off: one untyped place anywhere is refused.
            result = self.run_on({"app/orders/Order.cpp": plant(1)})
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn("app/orders/Order.cpp:2: a literal window kind", result.stdout)
            return
        path, allowed = sorted(script.KNOWN_UNTYPED_WINDOWS.items())[0]
        result = self.run_on({path: plant(allowed)})
        # (A file listed under another rule too may be reported for that one.)
        self.assertEqual([line for line in result.stdout.splitlines()
                          if line.startswith(path) and "untyped window" in line], [])
        result = self.run_on({path: plant(allowed + 1)})
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(f"{path}: {allowed + 1} untyped window kinds, listed with at most {allowed}", result.stdout)
        result = self.run_on({path: plant(allowed - 1)})
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("lower its figure" if allowed > 1 else "remove it from KNOWN_UNTYPED_WINDOWS", result.stdout)

    def test_table_cases(self):
        for what, path, old, new in TABLE_CASES:
            with self.subTest(what):
                result = self.run_on({}, (path, old, new))
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("may reach app/document", result.stdout)


if __name__ == "__main__":
    unittest.main()
