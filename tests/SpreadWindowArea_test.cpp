// The option spreads' window area on a document logged on to the test
// router: connected through the window areas' lifecycle with the roles the
// program's start-up finds (after the quote watches' area, whose open
// integrated watches the ticket's export reaches), it offers the spreads'
// views of the station, the import window's station and the station's one
// spread ticket, opens the ticket and the import over them, and takes them
// back when it closes.
#include "app/trading/windows/SpreadWindowArea.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/marketdata/IntegratedQuoteWatchRows.h"
#include "app/marketdata/windows/QuoteWatchWindowArea.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/ImportSpreadCredit.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/SpreadQuoteWatchExport.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class SpreadWindowAreaOnRouter : public testkit::DocumentOnRouter {
protected:
  // The spreads' area after the quote watches', as the program lists them.
  void Connect() {
    m_doc->Side().SetPorts(m_ports.Ports());
    host = std::make_unique<AreaHostOverPort>(FindWindowAreaRoles(*m_doc), m_ports.windows);
    areas.Add(std::make_unique<SpreadWindowArea>());
    areas.Add(std::make_unique<QuoteWatchWindowArea>());
    ASSERT_TRUE(areas.Connect(*host)) << areas.Fault();
  }
  void TearDown() override {
    areas.Close();
    host.reset();
    testkit::DocumentOnRouter::TearDown();
  }

  std::unique_ptr<AreaHostOverPort> host;
  WindowAreas areas;
};

// Every view the spreads' windows and the frame's remaining tickets read is
// the area's, and it is taken back when the area closes.
TEST_F(SpreadWindowAreaOnRouter, OffersTheSpreadsViewsUntilItCloses) {
  Connect();
  if (HasFatalFailure())
    return;
  const std::vector<std::type_index> offered = {
      typeid(SpreadQuoteView),          typeid(SpreadTicketStation), typeid(SpreadTicketChecks),
      typeid(SpreadTicketCreditEngine), typeid(SpreadTicketSends),   typeid(SpreadImportView),
      typeid(SpreadUnderlyingLookup),   typeid(ImportCreditPorts),   typeid(SpreadIdSource),
      typeid(SpreadTicketWindowView),   typeid(SpreadLocalCredit),   typeid(SpreadQuoteWatchView),
      typeid(SpreadImportStation),      typeid(OptionSpreadTickets)};
  for (const std::type_index &view : offered) {
    SCOPED_TRACE(TypeName(view));
    EXPECT_NE(host->views.Get(view), nullptr);
  }
  // The ticket's roles are one station's: its trader, station and branch
  // are the document's, and its local credit is the one the frame's other
  // tickets take.
  auto *views = host->views.Find<SpreadTicketWindowView>();
  ASSERT_NE(views, nullptr);
  EXPECT_EQ(views->TicketStation().GetBranch(), "ABC");
  EXPECT_EQ(views->TicketStation().GetTraderId(), m_doc->Modules().Find<SendRole>()->Host().GetTraderId());
  EXPECT_EQ(&views->TicketLocalCredit(), host->views.Find<SpreadLocalCredit>());
  EXPECT_EQ(&views->TicketStation(), host->views.Find<SpreadTicketStation>());
  EXPECT_EQ(views->TicketQuoteWatches(), host->views.Find<SpreadQuoteWatchView>());
  // No integrated watch of that title is open: the export keeps the symbol
  // for the watch's saved symbols.
  EXPECT_FALSE(host->views.Find<SpreadQuoteWatchView>()->AddToOpenQuoteWatch("Quote Watch - Techs", "^M1"));

  areas.Close();
  for (const std::type_index &view : offered) {
    SCOPED_TRACE(TypeName(view));
    EXPECT_EQ(host->views.Get(view), nullptr);
  }
}

// The spread ticket opens through the area's keeper, one for the station,
// on the document's branch; a second open shows the same ticket on the new
// underlying.
TEST_F(SpreadWindowAreaOnRouter, TheSpreadTicketOpensOverTheAreasViews) {
  Connect();
  if (HasFatalFailure())
    return;
  auto *tickets = dynamic_cast<OptionSpreadTicketKeeper *>(host->views.Find<OptionSpreadTickets>());
  ASSERT_NE(tickets, nullptr);
  EXPECT_EQ(tickets->Ticket(), nullptr);
  ASSERT_TRUE(tickets->Open("IBM"));
  COptionSpreadOrder *ticket = tickets->Ticket();
  ASSERT_NE(ticket, nullptr);
  EXPECT_EQ(ticket->Model().m_strUnderlying, "IBM");
  EXPECT_EQ(ticket->Model().m_strBranch, "ABC");
  ASSERT_TRUE(tickets->Open("MSFT"));
  EXPECT_EQ(tickets->Ticket(), ticket);
  EXPECT_EQ(ticket->Model().m_strUnderlying, "MSFT");
  // Fewer than two working orders make no spread.
  EXPECT_FALSE(tickets->OpenFromOrders("IBM", {}));
}

// The import window opens over the area's station: it shows the document's
// branch, reads the document's limits and asks its workbook through the
// station's notifier (an unanswered question is a cancel).
TEST_F(SpreadWindowAreaOnRouter, TheSpreadImportOpensOverTheAreasStation) {
  dov::WriteIniString("Input", "DisallowAboveLimit", "1");
  Connect();
  if (HasFatalFailure())
    return;
  auto *station = host->views.Find<SpreadImportStation>();
  ASSERT_NE(station, nullptr);
  EXPECT_EQ(station->GetBranch(), "ABC");
  EXPECT_EQ(station->DisallowAboveLimit(), m_doc->Checks().Settings().disallowAboveLimit);
  EXPECT_EQ(station->Checks(), host->views.Find<SpreadImportView>());
  EXPECT_EQ(station->Underlyings(), host->views.Find<SpreadUnderlyingLookup>());
  EXPECT_FALSE(station->AskOpenFile("*.xlsx").has_value());
  ASSERT_EQ(m_ports.notifier.questions.size(), 1u);
  EXPECT_EQ(m_ports.notifier.questions[0].second, "Excel workbook to import:");
  m_ports.notifier.lines.push_back("  /tmp/Spreads.xlsx ");
  EXPECT_EQ(station->AskOpenFile("*.xlsx"), std::optional<std::string>("/tmp/Spreads.xlsx"));

  bool shown = false;
  host->fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    shown = true;
    EXPECT_EQ(s.GetText(CImportOptionSpreads::kBranch), "ABC");
    EXPECT_EQ(s.GetText(CImportOptionSpreads::kCount), "0");
    s.Click(plat::kIdCancel);
  });
  CImportOptionSpreads window(host->fakes.services, SpreadImportRoles::Of(*station));
  window.DoModal(0);
  EXPECT_TRUE(shown);
}

} // namespace
} // namespace qel
