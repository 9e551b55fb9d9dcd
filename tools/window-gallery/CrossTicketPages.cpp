/*
 * Opens the stock and the option cross ticket over a single static station that plays all the
 * roles a ticket asks for. The Ticket accessors return that same object under its different
 * interfaces, and its answers are constants, apart from one IBM security created on demand. Sends
 * are turned down and no cross is ever listed, so a page can be operated without any order going
 * out. Both tickets also share the station's record of ticket windows.
 */
#include "tools/window-gallery/CrossTicketPages.h"

#include <memory>
#include <string>

#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/tools/crosses/CrossView.h"
#include "app/tools/windows/CrossTickets.h"

namespace qel::gallery {

namespace {

// A stock whose prices never move: the mid and the last of 141.37 lie halfway between the bid of
// 141.36 and the ask of 141.38.
class StandInCrossSecurity final : public Security {
public:
  explicit StandInCrossSecurity(const std::string &symbol) : Security(symbol.c_str()) {}
  bool IsStock() const override { return true; }
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return 141.36; }
  double GetAsk() const override { return 141.38; }
  double GetLastTrade() const override { return 141.37; }
  double GetLast() const override { return 141.37; }
  double GetMid() const override { return 141.37; }
  std::string FormatQuoteDetail() const override { return {}; }
};

// A desk trader who picks the branches, with the cross venues among the
// routes; nothing the pages do leaves the gallery.
class StandInCrossTicketStation final : public CrossTicketView,
                                        public CrossTicketStation,
                                        public CrossTicketMarket,
                                        public CrossTicketAccounts,
                                        public CrossTicketSends,
                                        public SpreadLocalCredit,
                                        public CrossView {
public:
  // The accessors give no separate objects, so state such as m_ibm is common to all the roles.
  CrossTicketStation &TicketStation() override { return *this; }
  CrossTicketMarket &TicketMarket() override { return *this; }
  CrossTicketAccounts &TicketAccounts() override { return *this; }
  CrossTicketSends &TicketSends() override { return *this; }
  CrossView &TicketCrosses() override { return *this; }

  CrossTicketSettings Settings() override { return {.defaultCustomer = "DESK1", .optionOpenClose = "Open"}; }
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  std::string TraderId() override { return "TRD"; }
  std::string StationId() override { return "ST01"; }
  bool MayTradeOptions() override { return true; }
  std::vector<std::string> CustomerAccounts() override { return {"DESK1", "CUST22", "CUST37"}; }
  ControlKitView *ControlKit() override { return nullptr; }
  void EnableOrderBar(bool) override {}
  void WriteBackCbsxGiveUp() override {}

  std::vector<CrossRoute> StockRoutes() override {
    return {{"CBSX", "X-CBSX"}, {"MERRILL", "MLMEX"}, {"NYSE", "NYSE"}, {"Ping-CBSX", "P-CBSX"}};
  }
  std::vector<CrossRoute> OptionRoutes() override { return {{"ISE", "O-ISP"}, {"BOX", "O-AUTOM"}, {"CBOE", "CBOE"}}; }
  // Looks only in the list that fits the kind of order, by exact name: "ISE" gives "O-ISP" for an
  // option but an empty string for a stock. The second argument plays no part.
  std::string ResolveDestination(const std::string &route, const std::string &, bool option) override {
    for (const CrossRoute &known : option ? OptionRoutes() : StockRoutes())
      if (known.name == route)
        return known.destination;
    return {};
  }
  // IBM as a stock is the only security known; options and other symbols give null, which callers
  // have to expect. It is created at the first request and kept, so later requests get the same
  // pointer, and the station remains its owner.
  Security *FindOrAddSecurity(const std::string &symbol, bool option, const std::string &) override {
    if (option || symbol != "IBM")
      return nullptr;
    if (!m_ibm)
      m_ibm = std::make_unique<StandInCrossSecurity>(symbol);
    return m_ibm.get();
  }
  Security *SecurityAt(int64_t) override { return nullptr; }
  // The prices come from the security, but the net change and the quote text are written out by
  // hand. Whoever changes a price in StandInCrossSecurity must change the text here too.
  CrossQuote QuoteOf(Security &security) override {
    return {.stock = true,
            .bid = security.GetBid(),
            .ask = security.GetAsk(),
            .last = security.GetLast(),
            .netChange = 1.12,
            .quoteText = "IBM 141.36 x 141.38  Last 141.37  +1.12"};
  }
  bool IsStockFeedConnected() override { return true; }
  void SetCurrentSecurity(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}

  bool CheckAccountStopped(const std::string &) override { return false; }
  // Any account name is found, even one missing from CustomerAccounts, and gets a default-made
  // customer.
  std::optional<CrossCustomer> FindOrAddCustomer(const std::string &) override { return CrossCustomer{}; }
  char CheckClientCreditLimit(const std::string &, const std::string &, int32_t, const std::string &) override {
    return 0;
  }
  SpreadLocalCredit &LocalCredit() override { return *this; }
  // Gives the same result for every batch and leaves both output strings as the caller passed
  // them.
  int CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, std::string &, std::string &) override {
    return 1;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return false;
  }

  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down() override {}
  void SendNotice(const NoticeArgs &) override {}
  bool AskQvrInformation(NewOrderRequest &, std::string &, std::string &) override { return true; }
  // Refuses every leg, as SendWholeCross below refuses every whole cross, so a ticket never sees a
  // successful send.
  bool SendLeg(NewOrderRequest &, const CrossLegSend &) override { return false; }
  std::optional<std::string> AskOptionSymbol(plat::WindowId) override { return std::nullopt; }

  // The id is the same at each call, so it must not be used to tell crosses apart. Nothing is
  // stored under it: ListCrosses stays empty and FindCross finds none.
  std::string MakeCrossID() override { return "CAAA"; }
  CrossSendOutcome SendWholeCross(const WholeCross &) override { return CrossSendOutcome::kRefused; }
  std::vector<CrossListing> ListCrosses() override { return {}; }
  std::optional<CrossListing> FindCross(const std::string &, const std::string &) override { return std::nullopt; }

  // Public because the entries pass it to the tickets by reference; it lives as long as the
  // station.
  CrossTicketWindows windows;

private:
  std::unique_ptr<StandInCrossSecurity> m_ibm;
};

// Both pages get this one object, so whatever one ticket leaves in windows is there for the other.
StandInCrossTicketStation &TicketStandInStation() {
  static StandInCrossTicketStation station;
  return station;
}

} // namespace

std::vector<Entry> CrossTicketEntries() {
  return {
      {"stock-cross-order", CStockCrossDlg::kIdd, "CStockCrossDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CStockCrossDlg(s, TicketStandInStation(), TicketStandInStation().windows);
       }},
      {"option-cross-order", COptionCrossDlg::kIdd, "COptionCrossDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new COptionCrossDlg(s, TicketStandInStation(), TicketStandInStation().windows);
       }},
  };
}

} // namespace qel::gallery
