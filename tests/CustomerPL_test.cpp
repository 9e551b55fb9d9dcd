// The customer P/L window over a document logged on to the local test
// router, with the document's securities fed from the local quote server:
// the window opens through the document's opener and the frame's window
// port, its rows follow the fills the router reports for the account (the
// appliers mark the window, its timer rebuilds it) and its current prices
// follow the quote server (each listed security tells the window).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/document/BarDocServices.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/CustomerPLCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/CustomerPLWindowsStation.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/text/DateLetters.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/quote3/QuoteServer.h"

using namespace qel;

namespace {

using PL = CCustomerPL2;

// The frame's window port as far as the customer P/L kind goes.
class CustomerPLTestWindows : public FakeDocumentWindows {
public:
  void OpenCall(const WindowCall &call) override {
    if (context && kinds.Find(std::string(call.Kind())))
      return kinds.Open(call, *context);
    FakeDocumentWindows::OpenCall(call);
  }
  WindowKinds kinds;
  WindowContext *context = nullptr;
};

class CustomerPL : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    m_routerOptions.answer_branch = "ABC";
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Side().InstallAppliers();
    m_doc->OnTraderCustomerListMessage("TCL ABC TRADER1 ACC1");
    m_opener = m_doc->Modules().Find<CustomerPLOpening>();
    ASSERT_NE(m_opener, nullptr);
    m_frame = std::make_unique<CustomerPLWindowsStation>(
        CustomerPLWindowsStation::Roles{.accounts = *m_doc->Modules().Find<AccountChecks>(),
                                        .customers = *m_doc->Modules().Find<ApplierRole>(),
                                        .baseCurrency = *m_doc->Modules().Find<BaseCurrencyPairsSlot>(),
                                        .foundation = *m_doc->Modules().Find<FoundationHost>(),
                                        .quotes = *m_doc->Modules().Find<QuoteSources>(),
                                        .settings = m_doc->Modules().Find<StationRole>()->Settings(),
                                        .rights = m_doc->Modules().Find<TraderRights>(),
                                        .listeners = m_doc->Modules().Find<BaseCurrencyListeners>(),
                                        .positions = &m_doc->Positions(),
                                        .opener = m_opener});
    // As the program's start-up hands them over.
    m_doc->Side().SetPositionWindows(m_frame.get());
    m_doc->Side().AddApplierHooks(m_frame->Hooks());
    RegisterCustomerPLWindow(m_windows.kinds);
    m_context.Offer<CustomerPLStation>(m_frame.get())
        .Offer<CCustomerPL2Vector>(&m_frame->OpenWindows())
        .Offer<CustomerPLOpener>(m_frame.get());
    m_windows.context = &m_context;
    m_doc->Side().SetPorts(DocumentPorts{&m_ports.notifier, &m_ports.frame, &m_windows});
  }
  void TearDown() override {
    if (m_frame) {
      m_doc->Side().SetPositionWindows(nullptr);
      m_doc->Side().RemoveApplierHooks(m_frame->Hooks());
    }
    m_frame.reset(); // the windows let go of the securities first
    m_doc.reset();
  }

  // An order of ACC1 booked at the router as if the station had sent it.
  int32_t Book(const char *side, int quantity, const char *price) {
    dov::CDovFix fields;
    fields.SetField(dov::tag::kClOrdID, dov::EncodeDateLetters(2026, 1, 5) + "-ABC-!SEQ!");
    fields.SetField(dov::tag::kMsgType, "D");
    fields.SetField(dov::tag::kSide, side);
    fields.SetField(dov::tag::kSymbol, "IBM");
    fields.SetField(dov::tag::kOrderQty, std::to_string(quantity));
    fields.SetField(dov::tag::kOrdType, "2");
    fields.SetField(dov::tag::kPrice, price);
    fields.SetField(dov::tag::kTimeInForce, "0");
    fields.SetField(dov::tag::kOnBehalfOfCompID, "ACC1");
    fields.SetField(dov::tag::kTargetLocationID, "NYSE");
    std::string order;
    if (fields.Format(order, false) <= 0)
      return 0;
    return m_router->BookOrder("QUE1", order);
  }
  int64_t Held() {
    const CustomerPosition *position = m_doc->Positions().FindCustomer("ACC1");
    CustomerPositionItem *item = position ? position->FindItem("IBM") : nullptr;
    return item ? item->GetQuantity(1, 3, 1) : 0;
  }
  // Runs the loop, handing the document what the router sent it, until done.
  bool Until(const std::function<bool()> &done) {
    return RunUntil(
        [&] {
          for (; m_applied < m_station->got.size(); ++m_applied)
            m_doc->OnData(m_station->got[m_applied].body, m_station->got[m_applied].header, "");
          return done();
        },
        10'000);
  }
  // The detail row's cell once the window's timer or a price shows it.
  bool Shows(PL &w, int column, const std::string &text) {
    return Until([&] {
      CListCtrlEx2 &detail = w.DetailList();
      const int row = detail.FindRow("IBM", -1);
      return row >= 0 && detail.GetCellText(row, column) == text;
    });
  }

  plat::ScopedCryptContainers m_containers;
  plat::FakeWindowServices m_fakes;
  WindowContext m_context{m_fakes.services};
  CustomerPLTestWindows m_windows;
  CustomerPLOpening *m_opener = nullptr;
  std::unique_ptr<CustomerPLWindowsStation> m_frame;
  size_t m_applied = 0;
};

TEST_F(CustomerPL, TheWindowFollowsTheRoutersFillsAndTheQuoteServersPrices) {
  m_fakes.services.SetLoop(&m_loop);
  m_opener->OpenCustomerPL(" ACC1 ", {}, 1, false, 0, false);
  ASSERT_EQ(m_frame->OpenWindows().Windows().size(), 1u);
  PL &w = *m_frame->OpenWindows().Windows().front();
  plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(PL::kIdd);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "ACC1 - Customer P/L");
  EXPECT_EQ(w.DetailList().GetRowCount(), 0);
  ASSERT_EQ(m_frame->MenuEntries().size(), 2u);
  EXPECT_EQ(m_frame->MenuEntries()[1].label, "ACC1...");

  // 300 bought in two fills: the appliers mark the window, its timer shows
  // the position.
  const int32_t order = Book("1", 300, "20");
  ASSERT_NE(order, 0);
  ASSERT_TRUE(m_router->Fill(order, 100, 20.00));
  ASSERT_TRUE(m_router->Fill(order, 200, 20.30));
  ASSERT_TRUE(Until([&] { return Held() == 300; })) << Held();
  // Marked while the day replays, the window waits for its end.
  EXPECT_TRUE(w.IsDirty());
  EXPECT_EQ(w.DetailList().GetRowCount(), 0);
  m_doc->EndStartupMode();
  ASSERT_TRUE(Shows(w, PL::kColTotalPos, "300"));
  EXPECT_EQ(w.DetailList().GetCellText(0, PL::kColTotalAvg), "20.2000");
  EXPECT_EQ(w.DetailList().GetCellText(0, PL::kColTotalCash), "-6,060.00");
  EXPECT_EQ(w.DetailList().GetRowColor(0), w.GetColors().longPos);

  // The quote server's last trade reaches the listed row, and its P/L.
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string &held : m_stockQuotes->SessionSubscriptions())
      if (held.find(": IBM,") != std::string::npos)
        return true;
    return false;
  })) << "IBM never subscribed";
  ASSERT_TRUE(m_stockQuotes->Publish("IBM={vBp=20.90|vAp=21.10|vLp=21.00|}"));
  ASSERT_TRUE(Shows(w, PL::kColCurrentPrice, "21.0000"));
  EXPECT_TRUE(Shows(w, PL::kColPL, "240.00"));
  // A trade above the offer: the position is marked at the mark price, the
  // last brought within the spread (21.10), not at the trade.
  ASSERT_TRUE(m_stockQuotes->Publish("IBM={vLp=21.40|}"));
  EXPECT_TRUE(Shows(w, PL::kColPL, "270.00")) << w.DetailList().GetCellText(0, PL::kColPL);

  // A sale today: the row follows, still the one row of IBM.
  const int32_t sale = Book("2", 100, "21");
  ASSERT_NE(sale, 0);
  ASSERT_TRUE(m_router->Fill(sale, 100, 21.00));
  ASSERT_TRUE(Shows(w, PL::kColTotalPos, "200"));
  EXPECT_EQ(w.DetailList().GetRowCount(), 1);

  surface->CloseBox();
  EXPECT_TRUE(m_frame->OpenWindows().Windows().empty());
}

} // namespace
