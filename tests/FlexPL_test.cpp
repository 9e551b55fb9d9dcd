// The flexible P/L window over a document logged on to the local test
// router, with the document's securities fed from the local quote server:
// the window opens by its kind through the frame's window port, the fills
// the router reports reach it through the document's position notices (its
// timer rebuilds the rows) and the quote server's prices re-price its rows.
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
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/windows/CustomerPLWindowsStation.h"
#include "app/positions/windows/FlexPL.h"
#include "app/positions/windows/FlexPLStation.h"
#include "app/ui/context/FlexPLKind.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/DateLetters.h"
#include "platform/crypto/testing/ScopedCryptContainers.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/document/DocumentOnRouter.h"
#include "tools/peers/quote3/QuoteServer.h"

namespace qel {
namespace {

// The frame's window port as far as the flexible P/L kind goes.
class FlexPLTestWindows : public FakeDocumentWindows {
public:
  void OpenCall(const WindowCall &call) override {
    if (context && kinds.Find(std::string(call.Kind())))
      return kinds.Open(call, *context);
    FakeDocumentWindows::OpenCall(call);
  }
  WindowKinds kinds;
  WindowContext *context = nullptr;
};

class FlexPL : public testkit::DocumentOnRouter {
protected:
  void SetUp() override {
    m_routerOptions.answer_branch = "ABC";
    DocumentOnRouter::SetUp();
    if (HasFatalFailure())
      return;
    m_doc->Side().InstallAppliers();
    m_doc->OnTraderCustomerListMessage("TCL ABC TRADER1 ACC1");
    m_fakes.services.SetLoop(&m_loop);
    m_customerPL = std::make_unique<CustomerPLWindowsStation>(
        CustomerPLWindowsStation::Roles{.accounts = *m_doc->Modules().Find<AccountChecks>(),
                                        .customers = *m_doc->Modules().Find<ApplierRole>(),
                                        .baseCurrency = *m_doc->Modules().Find<BaseCurrencyPairsSlot>(),
                                        .foundation = *m_doc->Modules().Find<FoundationHost>(),
                                        .quotes = *m_doc->Modules().Find<QuoteSources>(),
                                        .settings = m_doc->Modules().Find<StationRole>()->Settings(),
                                        .rights = m_doc->Modules().Find<TraderRights>(),
                                        .listeners = m_doc->Modules().Find<BaseCurrencyListeners>(),
                                        .positions = &m_doc->Positions(),
                                        .opener = m_doc->Modules().Find<CustomerPLOpening>()});
    m_flex = std::make_unique<FlexPLStation>(
        m_fakes.services, FlexPLStation::Roles{.foundation = *m_doc->Modules().Find<FoundationHost>(),
                                               .orders = *m_doc->Modules().Find<MainOrderBook>(),
                                               .customers = *m_doc->Modules().Find<ApplierRole>(),
                                               .settings = m_doc->Modules().Find<StationRole>()->Settings(),
                                               .listeners = m_doc->Modules().Find<BaseCurrencyListeners>(),
                                               .allocations = false});
    // As the program's start-up hands them over.
    m_customerPL->SetFlexPL(m_flex.get());
    m_doc->Side().SetPositionWindows(m_customerPL.get());
    RegisterFlexPLWindow(m_windows.kinds);
    m_context.Offer<CustomerPLStation>(m_customerPL.get())
        .Offer<FlexPLOrderSource>(m_flex.get())
        .Offer<FlexPLFilterDesk>(m_flex.get())
        .Offer<CFlexPLHolder>(&m_flex->Holder());
    m_windows.context = &m_context;
    m_doc->Side().SetPorts(DocumentPorts{&m_ports.notifier, &m_ports.frame, &m_windows});
    // The window takes the trader's account, whoever entered the orders.
    dov::WriteIniString("FlexPL", "Customer", "ACC1");
  }
  void TearDown() override {
    if (m_customerPL) {
      m_doc->Side().SetPositionWindows(nullptr);
      m_customerPL->SetFlexPL(nullptr);
    }
    m_flex.reset(); // the window lets go of the securities first
    m_customerPL.reset();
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
  // The IBM row's cell once the window's timer or a price shows it.
  bool Shows(CFlexPL &w, int column, const std::string &text) {
    return Until([&] {
      CListCtrlEx2 &list = w.List();
      for (int row = 0; row < list.GetRowCount(); ++row)
        if (list.GetCellText(row, CFlexPL::kColSymbolQuotes) == "IBM" && list.GetCellText(row, column) == text)
          return true;
      return false;
    });
  }

  plat::ScopedCryptContainers m_containers;
  plat::FakeWindowServices m_fakes;
  WindowContext m_context{m_fakes.services};
  FlexPLTestWindows m_windows;
  std::unique_ptr<CustomerPLWindowsStation> m_customerPL;
  std::unique_ptr<FlexPLStation> m_flex;
  size_t m_applied = 0;
};

TEST_F(FlexPL, FillsAddRowsAndQuotesMoveTheirFigures) {
  ASSERT_TRUE(m_windows.Open(kFlexPLKind, {}).opened);
  CFlexPL *w = m_flex->Holder().Window();
  ASSERT_NE(w, nullptr);
  plat::FakeSurface *surface = m_fakes.dialogs.OpenSurface(CFlexPL::kIdd);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetTitle(), "Flex P/L");
  EXPECT_EQ(surface->GetText(CFlexPL::kAccount), "ACC1");
  EXPECT_EQ(w->List().GetRowCount(), 0);

  // 300 bought in two fills; the rows wait for the end of the replay.
  const int32_t order = Book("1", 300, "20");
  ASSERT_NE(order, 0);
  ASSERT_TRUE(m_router->Fill(order, 100, 20.00));
  ASSERT_TRUE(m_router->Fill(order, 200, 20.30));
  ASSERT_TRUE(Until([&] { return Held() == 300; })) << Held();
  EXPECT_EQ(w->List().GetRowCount(), 0);
  m_doc->EndStartupMode();
  ASSERT_TRUE(Shows(*w, CFlexPL::kColExQuan, "300"));
  EXPECT_EQ(w->List().GetCellText(0, CFlexPL::kColExPrice), "20.2000");
  EXPECT_EQ(w->List().GetCellText(0, CFlexPL::kColExMoney), "(6,060.00)");
  EXPECT_TRUE(m_flex->Holder().IsSymbolListed("IBM"));

  // The quote server's last trade re-prices the row.
  ASSERT_TRUE(RunUntil([&] {
    for (const std::string &held : m_stockQuotes->SessionSubscriptions())
      if (held.find(": IBM,") != std::string::npos)
        return true;
    return false;
  })) << "IBM never subscribed";
  ASSERT_TRUE(m_stockQuotes->Publish("IBM={vBp=20.90|vAp=21.10|vLp=21.00|}"));
  EXPECT_TRUE(Shows(*w, CFlexPL::kColPL, "240.00"));

  // A sale: still the one row of IBM, now 200.
  const int32_t sale = Book("2", 100, "21");
  ASSERT_NE(sale, 0);
  ASSERT_TRUE(m_router->Fill(sale, 100, 21.00));
  ASSERT_TRUE(Shows(*w, CFlexPL::kColExQuan, "200"));
  EXPECT_EQ(w->List().GetRowCount(), 1);
  EXPECT_EQ(w->List().GetCellText(0, CFlexPL::kColExMoney), "(3,960.00)");

  surface->CloseBox();
  EXPECT_EQ(m_flex->Holder().Window(), nullptr);
}

} // namespace
} // namespace qel
