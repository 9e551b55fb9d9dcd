/*
 * Checks the ping-route settings from a single value up to a loaded document. The first test feeds
 * values straight to the parser, the second writes a settings section, loads it through the
 * document and compares the table, the aliases and the names handed to the frame and windows, and
 * the last bounds the route count. The document test depends on its order: settings, ports and the
 * router's announced routes must be in place before the load. A recording module stands in for the
 * spray manager and notes when the reload step reaches it.
 */
#include "app/document/PingRouteConfig.h"

#include <gtest/gtest.h>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/SendPathState.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

// Each row gives a value, whether it is read, and the route expected; the name, rest and
// destinations of a refused row are not compared.
TEST(PingRouteConfigTest, ValuesGiveARouteOnlyWithThreeFieldsAndADestination) {
  struct Case {
    const char *value;
    bool read;
    const char *name;
    bool rest;
    std::vector<std::string> destinations;
  } cases[] = {
      {"fast|Yes|ARCA,EDGX,NSDQ", true, "FAST", true, {"ARCA", "EDGX", "NSDQ"}},
      {"fast|yes|ARCA", true, "FAST", false, {"ARCA"}}, // "Yes" exactly
      {" slow | No | ARCA, ,EDGX ", true, "SLOW", false, {"ARCA", "EDGX"}},
      {"fast|Yes", false, "", false, {}},
      {"fast|Yes|", false, "", false, {}},
      {"fast||ARCA", false, "", false, {}}, // two fields left
      {"fast|Yes| , ", false, "", false, {}},
      {"a|Yes|B|C", false, "", false, {}},
      {"", false, "", false, {}},
  };
  for (const Case &c : cases) {
    const std::optional<PingRoute> route = ParsePingRouteValue(c.value);
    ASSERT_EQ(route.has_value(), c.read) << c.value;
    if (!route)
      continue;
    EXPECT_EQ(route->name, c.name) << c.value;
    EXPECT_EQ(route->rest, c.rest) << c.value;
    EXPECT_EQ(route->destinations, c.destinations) << c.value;
  }
}

// The spray manager's module: what the document asks of it.
class RecordingSprayModule : public DocumentModule {
public:
  // Keeps a reference to the caller's vector, so that vector has to outlive the document that owns
  // this module.
  explicit RecordingSprayModule(std::vector<std::string> &into) : calls(into) {}
  const char *Name() const override { return "Spray"; }
  void Connect(ModuleContext &) override {}
  // Other start-up steps are ignored, so the recorded list counts reloads alone.
  void OnStartupStep(StartupStep step) override {
    if (step == StartupStep::kSprayRoutesReload)
      calls.emplace_back("LoadRoutes");
  }
  std::vector<std::string> &calls;
};

// The document's table, the route names offered, the spray routes after the
// ping routes; a reload replaces what an earlier load offered.
TEST(PingRouteConfigTest, DocumentLoadsTheRoutesAndOffersTheirNames) {
  testkit::TempDir dir(true);
  // A count of 6 covers PingRoute0 to PingRoute5, which leaves PingRoute6 unread although its
  // value is well formed.
  dov::WriteIniInt("PingRouteConfig", "PingRouteCount", 6);
  dov::WriteIniString("PingRouteConfig", "PingRoute0", "slow|No|ARCA");
  dov::WriteIniString("PingRouteConfig", "PingRoute1", "fast|Yes|ARCA,EDGX");
  dov::WriteIniString("PingRouteConfig", "PingRoute2", "FAST|No|NSDQ"); // the first definition stays
  dov::WriteIniString("PingRouteConfig", "PingRoute3", "broken|Yes");
  dov::WriteIniString("PingRouteConfig", "PingRoute4", "odd|Yes|ARCA,ZZZ"); // not a route of the router
  dov::WriteIniString("PingRouteConfig", "PingRoute5", "none|Yes| , ");     // no destination
  dov::WriteIniString("PingRouteConfig", "PingRoute6", "past|No|BATS");     // beyond the count
  // Declared ahead of the document because the module inside it writes here.
  std::vector<std::string> sprayCalls;
  FakeDocumentPorts ports; // outlives the document, which tears down through it
  std::vector<std::unique_ptr<DocumentModule>> areas;
  areas.push_back(std::make_unique<RecordingSprayModule>(sprayCalls));
  CBarDoc doc(std::move(areas));
  // The ports must be set before the load, which offers the names only to a frame and windows that
  // are present.
  doc.Side().SetPorts(ports.Ports());
  // One ordinary alias that must survive the load, and one "Ping-" alias of an earlier load that
  // must go.
  doc.SendState().routeAliases = {{"NSDQ", "Q1"}, {"Ping-OLD", "Ping-OLD"}};
  // The routes the router announced.
  doc.Session().SetBranch("ABC");
  // The announcements fill the known route list. ZZZ is not among them, so PingRoute4 is dropped
  // although ARCA, its other destination, is known.
  for (const char *route : {"ARCA", "EDGX", "NSDQ"})
    doc.UpdateOutQueues(std::string("OUTQ_LCL_MSG ABC ") + route + " " + route + " S");

  doc.InitPingRoutes();
  const PingRouteTable &table = doc.PingRouteConfig();
  // FAST comes before SLOW although SLOW is configured first: the table gives its names in
  // alphabetical order, not in the order of the settings.
  EXPECT_EQ(table.PingRouteNames(), (std::vector<std::string>{"FAST", "SLOW"}));
  ASSERT_NE(table.FindPingRoute("FAST"), nullptr);
  // These are the destinations of PingRoute1; NSDQ here would mean that the duplicate in
  // PingRoute2 had replaced it.
  EXPECT_EQ(table.FindPingRoute("FAST")->destinations, (std::vector<std::string>{"ARCA", "EDGX"}));
  EXPECT_TRUE(table.FindPingRoute("FAST")->rest);
  EXPECT_EQ(table.FindPingRoute("PAST"), nullptr);
  EXPECT_EQ(doc.SendState().routeAliases, (std::map<std::string, std::string>{
                                              {"NSDQ", "Q1"}, {"Ping-FAST", "Ping-FAST"}, {"Ping-SLOW", "Ping-SLOW"}}));
  EXPECT_EQ(ports.frame.routes, (std::vector<std::string>{"Ping-FAST", "Ping-SLOW"}));
  EXPECT_EQ(ports.windows.stockWindowRoutes, ports.frame.routes);
  // Exactly one entry: a single initialization asks for a single spray reload.
  EXPECT_EQ(sprayCalls, (std::vector<std::string>{"LoadRoutes"}));

  // No ping routes any more: every "Ping-" name goes, the others stay.
  dov::WriteIniInt("PingRouteConfig", "PingRouteCount", 0);
  // Calls the load alone, without the spray reload that the full initialization adds.
  doc.LoadPingRouteConfig();
  EXPECT_TRUE(doc.PingRouteConfig().PingRouteNames().empty());
  EXPECT_EQ(doc.SendState().routeAliases, (std::map<std::string, std::string>{{"NSDQ", "Q1"}}));
}

// A damaged count neither stalls the start nor reads a negative range.
TEST(PingRouteConfigTest, CountIsBounded) {
  testkit::TempDir dir(true);
  struct Case {
    const char *count;
    int32_t read;
  } cases[] = {{"3", 3}, {"-4", 0}, {"2000000000", kMaxPingRoutes}, {"many", 0}};
  // Negative and non-numeric counts read as 0, while an oversized one is cut to kMaxPingRoutes.
  for (const Case &c : cases) {
    dov::WriteIniString("PingRouteConfig", "PingRouteCount", c.count);
    EXPECT_EQ(ReadPingRouteCount(), c.read) << c.count;
  }
  // The cut-down count must still reach index 999, so the limit is at least 1000. The keys before
  // it are not set and are skipped, leaving one route.
  dov::WriteIniString("PingRouteConfig", "PingRouteCount", "2000000000");
  dov::WriteIniString("PingRouteConfig", "PingRoute999", "last|No|ARCA");
  const std::vector<PingRoute> routes = ReadPingRouteConfig();
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_EQ(routes[0].name, "LAST");
}

} // namespace

} // namespace qel
