// The real document's module graph: what each module finds and offers as it
// connects, against what it declares, and against the module list of
// docs/ARCHITECTURE.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/document/DocumentModules.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

using Graph = std::vector<DocumentModules::GraphRow>;

// The separator goes in front of each name but the first, which is known by the text still being
// empty: A and B give "A, B". An empty list becomes "nothing", so a printed row never ends in a
// blank.
std::string Joined(const std::vector<std::string> &names) {
  std::string text;
  for (const std::string &name : names)
    text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "nothing" : text;
}

// Writes one numbered line for each module in connection order, such as "2. B: needs A; offers
// nothing". The optional part appears only when there is one. The same text serves the console and
// the failure message of the architecture test.
std::string Printed(const Graph &graph) {
  std::ostringstream out;
  for (size_t n = 0; n < graph.size(); ++n) {
    const DocumentModules::GraphRow &row = graph[n];
    out << n + 1 << ". " << row.module << ": needs " << Joined(row.needs);
    if (!row.optional.empty())
      out << "; optionally " << Joined(row.optional);
    out << "; offers " << Joined(row.offers) << "\n";
  }
  return out.str();
}

// One item of the document's module list: its module (the first name in
// backquotes) and the names in backquotes after "Needs".
struct ListedModule {
  std::string module;
  // A set, so neither the order of the names in the prose nor a repeated name matters when it is
  // compared with the graph.
  std::set<std::string> needs;
};

// Cuts out the text between the two markers, finds where each numbered item starts, then reads
// each item's slice for its module and needs. The problem text is written only on failure,
// together with an empty result; success leaves it as it was, so a caller that tests it for empty
// must pass it in empty.
std::vector<ListedModule> ListedModules(const std::string &architecture, std::string &problem) {
  const std::string begin = "<!-- modules:begin -->";
  const std::string end = "<!-- modules:end -->";
  const size_t from = architecture.find(begin);
  const size_t to = architecture.find(end);
  // An end marker ahead of the begin marker is refused here, because the unsigned length computed
  // below would wrap round.
  if (from == std::string::npos || to == std::string::npos || to < from) {
    problem = "no module list between " + begin + " and " + end;
    return {};
  }
  const std::string list = architecture.substr(from + begin.size(), to - from - begin.size());
  std::vector<size_t> starts;
  // A number starts an item only at the beginning of a line and when followed by a dot and a
  // blank, so numbers inside a sentence are passed over.
  const std::regex item(R"((^|\n)(\d+)\. )");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator(); ++it) {
    // Readers go by the numbers as the start-up order: each item's is one
    // more than the one before.
    const std::string number = (*it)[2].str();
    // Compared as text with the count of items so far plus one: after one item "2" is expected,
    // and "1", "3" or "02" ends the reading.
    if (number != std::to_string(starts.size() + 1)) {
      problem = "item " + std::to_string(starts.size() + 1) + " is numbered " + number;
      return {};
    }
    // Positions count from the start of the whole list, not from the previous match. Adding the
    // match's length puts the start just behind the number, so the slices begin with the item's
    // own text.
    starts.push_back(static_cast<size_t>(it->position() + it->length()));
  }
  // Only letters, digits, underscores and colons may stand between the backquotes, so a quoted
  // path such as app/orders is not taken for a name.
  const std::regex quoted(R"(`([A-Za-z_][A-Za-z_0-9:]*)`)");
  std::vector<ListedModule> listed;
  for (size_t n = 0; n < starts.size(); ++n) {
    // An item runs up to the next item's start, the last one to the end of the list. A slice
    // therefore ends with the next item's number, which holds no backquotes and does no harm.
    const size_t stop = n + 1 < starts.size() ? starts[n + 1] : list.size();
    const std::string text = list.substr(starts[n], stop - starts[n]);
    std::smatch first;
    if (!std::regex_search(text, first, quoted)) {
      problem = "an item names no module: " + text.substr(0, 60);
      return {};
    }
    ListedModule module{.module = first[1].str(), .needs = {}};
    // The first "Needs" with a capital N opens the clause, so the word must not occur earlier in
    // an item's description.
    const size_t needs = text.find("Needs");
    if (needs == std::string::npos) {
      problem = module.module + " lists no needs";
      return {};
    }
    // The clause reaches to the end of the item, across line breaks, and each quoted name in it
    // counts as a need. "Needs nothing." has no quoted name and gives an empty set.
    const std::string clause = text.substr(needs);
    for (auto it = std::sregex_iterator(clause.begin(), clause.end(), quoted); it != std::sregex_iterator(); ++it)
      module.needs.insert((*it)[1].str());
    listed.push_back(std::move(module));
  }
  return listed;
}

class DocumentGraphTest : public testkit::DocumentFixture {
protected:
  // GoogleTest constructs the fixture anew for each test, so each one reads the graph of a fresh
  // document.
  DocumentGraphTest() { MakeDocument(); }
};

// Each module finds only what it declared and offers what it declared; every
// need it does not call optional is offered by a module connected before it.
TEST_F(DocumentGraphTest, TheModulesFindAndOfferWhatTheyDeclare) {
  const Graph graph = m_doc->Modules().Graph();
  std::cout << Printed(graph);
  for (const std::string &line : m_doc->Modules().Undeclared())
    ADD_FAILURE() << "undeclared: " << line;
  std::set<std::string> offered;
  for (const DocumentModules::GraphRow &row : graph) {
    for (const std::string &need : row.needs)
      EXPECT_TRUE(offered.count(need)) << row.module << " needs " << need
                                       << ", which no module connected before it offers";
    // Added only after the row's own needs were checked, so a module cannot meet a need with its
    // own offer.
    offered.insert(row.offers.begin(), row.offers.end());
  }
  // Stops the test before front(), which is undefined on an empty vector.
  ASSERT_FALSE(graph.empty());
  EXPECT_EQ(graph.front().module, "OrderDesk");
}

// The list of docs/ARCHITECTURE.md is the graph: every module in its order,
// with what it needs (optional needs included).
TEST_F(DocumentGraphTest, TheArchitectureListsTheGraph) {
  std::ifstream file(QEL_ARCHITECTURE_MD);
  ASSERT_TRUE(file) << QEL_ARCHITECTURE_MD;
  std::stringstream text;
  text << file.rdbuf();
  std::string problem;
  const std::vector<ListedModule> listed = ListedModules(text.str(), problem);
  // Ends the test on an unreadable list; the result would be empty and the comparisons below would
  // only repeat the failure for each module.
  ASSERT_EQ(problem, "");

  const Graph graph = m_doc->Modules().Graph();
  std::vector<std::string> listedOrder;
  for (const ListedModule &module : listed)
    listedOrder.push_back(module.module);
  std::vector<std::string> graphOrder;
  for (const DocumentModules::GraphRow &row : graph)
    graphOrder.push_back(row.module);
  // Comparing the whole vectors catches a missing module, an extra one and a wrong order at once.
  EXPECT_EQ(listedOrder, graphOrder) << "the graph:\n" << Printed(graph);
  for (const DocumentModules::GraphRow &row : graph) {
    auto it = std::find_if(listed.begin(), listed.end(),
                           [&row](const ListedModule &module) { return module.module == row.module; });
    // A module absent from the list has already failed the order comparison; skipping it keeps the
    // end iterator from being dereferenced.
    if (it == listed.end())
      continue;
    // The list does not tell optional needs from required ones, so both kinds are merged before
    // the comparison.
    std::set<std::string> needs(row.needs.begin(), row.needs.end());
    needs.insert(row.optional.begin(), row.optional.end());
    EXPECT_EQ(it->needs, needs) << row.module;
  }
}

// The reader of the list: an item without needs, or one that names no
// module, is a problem; names after "Needs" are the needs.
TEST(DocumentGraphListTest, ReadsEachItemsModuleAndNeeds) {
  std::string problem;
  // The first item also quotes a path, which must not become a need, and the second puts its needs
  // on a continuation line, which must still belong to it.
  const std::vector<ListedModule> listed =
      ListedModules("x\n<!-- modules:begin -->\n1. `OrderDesk` (`app/orders`): orders. Needs nothing.\n"
                    "2. `SendPathModule`: sends.\n   Needs `OrderDesk`, `CustomerPositionCollection`.\n"
                    "<!-- modules:end -->\n",
                    problem);
  EXPECT_EQ(problem, "");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].module, "OrderDesk");
  EXPECT_TRUE(listed[0].needs.empty());
  EXPECT_EQ(listed[1].needs, (std::set<std::string>{"OrderDesk", "CustomerPositionCollection"}));

  // The problem text is reused from here on. That works because each remaining call fails and
  // overwrites it.
  ListedModules("<!-- modules:begin -->\n1. `OrderDesk`: orders.\n<!-- modules:end -->", problem);
  EXPECT_EQ(problem, "OrderDesk lists no needs");
  ListedModules("<!-- modules:begin -->\n1. Orders. Needs nothing.\n<!-- modules:end -->", problem);
  EXPECT_NE(problem.find("names no module"), std::string::npos);
  ListedModules("no list", problem);
  EXPECT_NE(problem.find("no module list"), std::string::npos);
  ListedModules("<!-- modules:begin -->\n1. `OrderDesk`: Needs nothing.\n1. `SendPathModule`: Needs nothing.\n"
                "<!-- modules:end -->",
                problem);
  EXPECT_EQ(problem, "item 2 is numbered 1");
}

// A declared need the written order puts later moves its module after the
// offer; a circle of needs connects nothing and is logged.
struct Alpha {
  virtual ~Alpha() = default;
};
struct Beta {
  virtual ~Beta() = default;
};

// A module whose declaration is chosen by the test. It offers itself as Alpha or Beta as declared,
// and notes its name on connecting and "down" with its name on teardown in a journal shared by all
// modules of a test. The journal is held by reference, so it must outlive the modules; the tests
// declare it first.
class DeclaredModule final : public DocumentModule, public Alpha, public Beta {
public:
  DeclaredModule(std::string name, ModuleDeclaration declaration, std::vector<std::string> &journal)
      : m_name(std::move(name)), m_declaration(std::move(declaration)), m_journal(journal) {}
  const char *Name() const override { return m_name.c_str(); }
  ModuleDeclaration Declare() const override { return m_declaration; }
  void Connect(ModuleContext &context) override {
    m_journal.push_back(m_name);
    // Provide and Find take their interface as a template argument, so each type listed at run
    // time is matched to a call by hand. A further interface needs a branch in this loop and in
    // the next.
    for (std::type_index type : m_declaration.offers) {
      if (type == typeid(Alpha))
        context.Provide<Alpha>(*this);
      else if (type == typeid(Beta))
        context.Provide<Beta>(*this);
    }
    // Each pass overwrites the result, so with several needs it tells only about the last one.
    for (std::type_index type : m_declaration.needs) {
      if (type == typeid(Alpha))
        found = context.Find<Alpha>() != nullptr;
      else if (type == typeid(Beta))
        found = context.Find<Beta>() != nullptr;
    }
    // The result is thrown away because only the lookup itself matters: it asks for Beta whether
    // or not that was declared.
    if (findsUndeclared)
      (void)context.Find<Beta>();
  }
  void TearDown() override { m_journal.push_back("down " + m_name); }

  bool found = false;
  bool findsUndeclared = false;

private:
  std::string m_name;
  ModuleDeclaration m_declaration;
  std::vector<std::string> &m_journal;
};

TEST(DocumentModulesOrderTest, ANeedMovesItsModuleAfterTheOfferAndTheTeardownRunsBackwards) {
  std::vector<std::string> journal;
  DocumentModules modules;
  // Add hands back a reference to the module it now owns, which lets the test look at it after
  // connecting.
  DeclaredModule &user = modules.Add(std::make_unique<DeclaredModule>(
      "user", ModuleDeclaration{.needs = Interfaces<Alpha>(), .optional = {}, .offers = {}}, journal));
  modules.Add(std::make_unique<DeclaredModule>("plain", ModuleDeclaration{}, journal));
  modules.Add(std::make_unique<DeclaredModule>(
      "maker", ModuleDeclaration{.needs = {}, .optional = {}, .offers = Interfaces<Alpha>()}, journal));
  modules.Add(std::make_unique<DeclaredModule>("last", ModuleDeclaration{}, journal));
  // The first module waits for Alpha while "plain" and "maker" connect. Once "maker" has offered
  // it, "user" comes next, ahead of "last", which was added after it.
  ASSERT_TRUE(modules.Connect());
  EXPECT_TRUE(user.found);
  // The written order holds where the needs leave it free.
  EXPECT_EQ(journal, (std::vector<std::string>{"plain", "maker", "user", "last"}));
  EXPECT_EQ(modules.Names(), (std::vector<std::string>{"plain", "maker", "user", "last"}));
  EXPECT_TRUE(modules.Undeclared().empty());
  // Emptied so that the next comparison sees the teardown entries alone.
  journal.clear();
  modules.TearDown();
  EXPECT_EQ(journal, (std::vector<std::string>{"down last", "down user", "down maker", "down plain"}));
}

TEST(DocumentModulesOrderTest, ACircleOfNeedsConnectsNothing) {
  std::vector<std::string> journal;
  DocumentModules modules;
  modules.Add(std::make_unique<DeclaredModule>("free", ModuleDeclaration{}, journal));
  modules.Add(std::make_unique<DeclaredModule>(
      "one", ModuleDeclaration{.needs = Interfaces<Beta>(), .optional = {}, .offers = Interfaces<Alpha>()}, journal));
  modules.Add(std::make_unique<DeclaredModule>(
      "two", ModuleDeclaration{.needs = Interfaces<Alpha>(), .optional = {}, .offers = Interfaces<Beta>()}, journal));
  // "one" waits for Beta from "two", and "two" for Alpha from "one". "free" is outside the circle,
  // yet the empty journal shows that it was not connected either: the order is settled before any
  // module's Connect runs.
  EXPECT_FALSE(modules.Connect());
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(modules.Names().empty());
  EXPECT_EQ(modules.Find<Alpha>(), nullptr);
  modules.TearDown();
  EXPECT_TRUE(journal.empty()) << "nothing connected, nothing torn down";
}

TEST(DocumentModulesOrderTest, AnUndeclaredFindOrOfferIsRecorded) {
  std::vector<std::string> journal;
  DocumentModules modules;
  DeclaredModule &maker = modules.Add(std::make_unique<DeclaredModule>(
      "maker", ModuleDeclaration{.needs = {}, .optional = {}, .offers = Interfaces<Alpha, Beta>()}, journal));
  DeclaredModule &user = modules.Add(std::make_unique<DeclaredModule>(
      "user", ModuleDeclaration{.needs = Interfaces<Alpha>(), .optional = {}, .offers = Interfaces<Alpha>()}, journal));
  // Has to be set before Connect, since the extra lookup happens inside it.
  user.findsUndeclared = true;
  // An undeclared lookup is recorded but does not make Connect fail.
  ASSERT_TRUE(modules.Connect());
  // The second offer of Alpha is declared (and refused: the first stays);
  // Beta was found without being declared.
  ASSERT_EQ(modules.Undeclared().size(), 1u);
  // The record names the module's class and not the name "user" it was given. Only parts of the
  // text are compared, because the written form of a type's name varies between platforms.
  EXPECT_NE(modules.Undeclared()[0].find("DeclaredModule finds "), std::string::npos) << modules.Undeclared()[0];
  EXPECT_NE(modules.Undeclared()[0].find("Beta"), std::string::npos) << modules.Undeclared()[0];
  // The cast picks the Alpha base inside the module, which is the address that Provide was given.
  EXPECT_EQ(modules.Find<Alpha>(), static_cast<Alpha *>(&maker));
}

} // namespace
} // namespace qel
