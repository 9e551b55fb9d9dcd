#include "app/document/DocumentDestinations.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "app/document/OrderClassification.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/appliers/DestinationTable.h"

namespace qel {
namespace {

class ListedSymbols : public ListingSource {
public:
  std::optional<SymbolListing> FindOrAddListing(const std::string &symbol) override {
    const auto found = listings.find(symbol);
    return found == listings.end() ? std::nullopt : std::optional<SymbolListing>(found->second);
  }
  std::map<std::string, SymbolListing> listings;
};

// The document's destination table picks its class queues from what the
// classification tells of a symbol, and a symbol's own route wins last.
TEST(DocumentDestinationsTest, ClassQueuesFollowTheSymbolsKind) {
  UserSession session;
  session.SetBranch("AB");
  StartupTables tables;
  OrderClassification classification(session, tables);
  ListedSymbols listings;
  listings.listings = {{"IBM", {.primaryMarket = 'N'}},
                       {"MSFT", {.primaryMarket = 'Q'}},
                       {"PINKY", {.primaryMarket = 'Q', .otc = true}}};
  classification.SetListings(&listings);
  std::map<std::string, std::string> routes = {{"IBM", "ARCA"}};
  DocumentDestinations answers(
      classification, [] { return nullptr; },
      [&routes](const std::string &symbol) {
        const auto found = routes.find(symbol);
        return found == routes.end() ? std::string() : found->second;
      });
  DestinationTable table;
  table.SetBranch("AB");
  table.SetHost(&answers);
  for (const char *line :
       {"OUTQ_LCL_MSG AB DEFAULT dq1", "OUTQ_LCL_MSG AB OTC otcq", "OUTQ_LCL_MSG AB BBPINK pinkq",
        "OUTQ_LCL_MSG AB BASKETLISTED blist", "OUTQ_LCL_MSG AB BASKETOTC botc", "OUTQ_LCL_MSG AB ARCA arcaq S"})
    ASSERT_TRUE(table.UpdateOutQueues(line)) << line;

  struct Case {
    const char *symbol;
    DestinationFlags flags;
    const char *queue;
  };
  const Case cases[] = {
      {"MSFT", {}, "OTCQ"},               // NASDAQ by its listing
      {"PINKY", {}, "PINKQ"},             // pink sheets before NASDAQ
      {"GE", {.basket = true}, "BLIST"},  // unknown two letters: listed
      {"MSFT", {.basket = true}, "BOTC"}, //
      {"IBM", {.basket = true}, "ARCAQ"}, // its own route wins last
      {"ABCD", {}, "OTCQ"},               // unknown four letters: NASDAQ
  };
  for (const Case &c : cases)
    EXPECT_EQ(table.ResolveDestination("DEFAULT", c.symbol, c.flags), c.queue) << c.symbol;
  // Without securities no listing letter is known and none is kept.
  EXPECT_EQ(answers.GetListingLetter("IBM"), 0);
  answers.SetListingLetter("IBM", 'N');
  EXPECT_EQ(answers.GetListingLetter("IBM"), 0);
}

} // namespace
} // namespace qel
