// The router's prohibited symbols: only the element of this branch and
// trader (exact case) replaces the list, a matching trader with no symbols
// empties it, and "," or "|" cannot enter it. On a headless document the
// element reaches this reader ahead of the appliers' rows.
#include "app/document/commands/ProhibitedSymbols.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/UserSession.h"
#include "app/orders/transmission/SendPathState.h"
#include "libdov/session/RouterClient.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using Symbols = std::vector<std::string>;

// Runs the reader alone, with no document or router. The defaulted operator== compares applies,
// symbols and refused together, so a symbol landing in the wrong list fails the case.
TEST(ProhibitedSymbolsReaderTest, OnlyThisBranchAndTraderReplaceTheList) {
  struct Case {
    const char *name;
    std::string text;
    // An expected value of {} is the default reading: applies is false and both lists are empty.
    // It differs from {true, {}, {}}, which applies and empties the list.
    ProhibitedSymbolsReading reading;
  };
  // Left open on purpose: each case that uses it appends the children and the closing tags. The
  // cases about another branch or trader spell out the whole element.
  const std::string mine = R"(<ProhibitedSymbols Br="B12"><Trader Tr="JOE">)";
  const Case cases[] = {
      {"two symbols",
       mine + R"(<ProhibitedSymbol Symbol="IBM"/><ProhibitedSymbol Symbol="MS*"/></Trader></ProhibitedSymbols>)",
       {true, {"IBM", "MS*"}, {}}},
      {"empty symbols skipped, other children ignored",
       mine +
           R"(<ProhibitedSymbol Symbol=""/><Other Symbol="X"/><ProhibitedSymbol/><ProhibitedSymbol Symbol="T"/></Trader></ProhibitedSymbols>)",
       {true, {"T"}, {}}},
      {"no symbols empties the list", mine + "</Trader></ProhibitedSymbols>", {true, {}, {}}},
      {"list separators refused",
       mine +
           R"(<ProhibitedSymbol Symbol="A,B"/><ProhibitedSymbol Symbol="C|D"/><ProhibitedSymbol Symbol="E"/></Trader></ProhibitedSymbols>)",
       {true, {"E"}, {"A,B", "C|D"}}},
      {"branch in another case",
       R"(<ProhibitedSymbols Br="b12"><Trader Tr="JOE"><ProhibitedSymbol Symbol="IBM"/></Trader></ProhibitedSymbols>)",
       {}},
      {"no branch",
       R"(<ProhibitedSymbols><Trader Tr="JOE"><ProhibitedSymbol Symbol="IBM"/></Trader></ProhibitedSymbols>)",
       {}},
      {"another trader",
       R"(<ProhibitedSymbols Br="B12"><Trader Tr="joe"><ProhibitedSymbol Symbol="IBM"/></Trader></ProhibitedSymbols>)",
       {}},
      {"the last element of this trader wins",
       mine +
           R"(<ProhibitedSymbol Symbol="A"/></Trader><Trader Tr="JOE"><ProhibitedSymbol Symbol="B"/></Trader></ProhibitedSymbols>)",
       {true, {"B"}, {}}},
      {"another element", R"(<ProhibitedSymbolsX Br="B12"/>)", {}},
      {"does not parse", R"(<ProhibitedSymbols Br="B12)", {}},
      {"not an element", "ProhibitedSymbols Br=B12", {}},
  };
  for (const Case &c : cases) {
    // Adds the case name to a failure message, since all cases share one EXPECT_EQ.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadProhibitedSymbols(c.text, "B12", "JOE"), c.reading);
  }
}

// Follows the element from the document's router table to the vector in its send state, through
// the row's handler first and then through the document's own method.
TEST(ProhibitedSymbolsDocumentTest, TheRoutersElementReplacesTheSendPathsList) {
  testkit::StationEnv env;
  CBarDoc doc;
  // Branch and trader must be set before the handler runs, because the module asks the station for
  // its identity on each message.
  doc.Session().SetBranch("B12");
  doc.Session().SetTraderName("JOE");
  // A reference, not a copy, so the checks below see what the module writes.
  std::vector<std::string> &list = doc.SendState().routerProhibitedSymbols;
  // A starting entry makes "left alone" distinguishable from "emptied".
  list = {"OLD"};

  // Differs from the station only in the branch, B13 against B12; the trader matches.
  const std::string other =
      R"(<ProhibitedSymbols Br="B13"><Trader Tr="JOE"><ProhibitedSymbol Symbol="X"/></Trader></ProhibitedSymbols>)";
  const std::string text =
      R"(<ProhibitedSymbols Br="B12"><Trader Tr="JOE"><ProhibitedSymbol Symbol="IBM"/></Trader></ProhibitedSymbols>)";
  size_t from = 0;
  // Looks the row up by the message text, and the name check below shows that this module's row
  // was found rather than another one with a matching prefix.
  const RouterElementRow *row = doc.Modules().Elements().Find(text, from);
  ASSERT_NE(row, nullptr);
  EXPECT_STREQ(row->name, "ProhibitedSymbols");
  dov::RouterMessageHeader header;
  // The handler reports true for the other branch as well, so only the list shows that nothing was
  // applied.
  ASSERT_TRUE(row->handler(RouterMessage{other, other, header}));
  EXPECT_EQ(list, Symbols{"OLD"});
  ASSERT_TRUE(row->handler(RouterMessage{text, text, header}));
  EXPECT_EQ(list, Symbols{"IBM"});
  // A Trader element without children still applies, with no symbols, so "IBM" is removed.
  doc.OnProhibitedSymbolsMessage(R"(<ProhibitedSymbols Br="B12"><Trader Tr="JOE"/></ProhibitedSymbols>)");
  EXPECT_TRUE(list.empty());
}

} // namespace
} // namespace qel
