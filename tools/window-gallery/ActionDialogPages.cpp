/*
 * Builds the gallery entries for the cancel, customer change, spread, reject and price dialogs.
 * Each entry pairs a name and dialog id with a function that creates the dialog when called,
 * mostly over one of four objects with fixed answers. Those objects are function-local statics, so
 * they are made at first use and outlive the dialogs that refer to them. They declare no fields,
 * so nothing done in one dialog changes what another one is told. Sample text and amounts are set
 * on a dialog before it is returned.
 */
#include "tools/window-gallery/ActionDialogPages.h"

#include "app/orders/transmission/SpreadCredit.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/windows/CancelDialogs.h"
#include "app/trading/windows/ChangeCustomerDialogs.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "app/trading/windows/SpreadDialogs.h"

namespace qel::gallery {

namespace {

// A trader of branch NYC with two routes, three accounts, two baskets, two
// lists and two spreads.
class StandInActionStation : public CancelDialogView,
                             public CustomerDialogView,
                             public BasketChooserView,
                             public LiztChooserView,
                             public SpreadChooserView {
public:
  std::string LogonBranch() const override { return "NYC"; }
  std::string TraderId() const override { return "JSMITH"; }
  // Answers yes without asking anybody, so a cancel goes ahead as if confirmed.
  bool ConfirmCancel() const override { return true; }
  std::vector<std::string> StockRouteNames() const override { return {"DEFAULT", "ARCA", "NSDQ", "Ping-FAST"}; }
  std::vector<std::string> OptionRouteNames() const override { return {"CBOE", "ISE"}; }
  // Routes pass through unchanged: ARCA stays ARCA, and DEFAULT is not turned into a real
  // destination as it is in the ticket's version further down.
  std::string ResolveDestination(const std::string &route, const std::string &, bool) override { return route; }
  bool CanTradeAccount(const std::string &) override { return true; }
  std::string Firm() const override { return "KTW"; }
  std::vector<std::string> CustomerAccounts() const override { return {"DEMO1", "DEMO2", "HEDGE7"}; }
  std::string DefaultCustomer() const override { return "DEMO1"; }
  // Accepts any name, including ones missing from the account list above.
  bool IsMyCustomer(const std::string &) override { return true; }
  bool AllocationAll() const override { return false; }
  bool MayChangeCommission() const override { return true; }
  bool ShowExtraCustomerField() const override { return true; }
  std::string ExtraCustomerLabel() const override { return "Extra"; }
  // Two different states to look at: AA has 40 of 100 done, so 60 are open, and is not current; AB
  // has nothing done out of 50 and is current.
  std::vector<BasketListing> ListBaskets() override {
    return {{.branch = "NYC",
             .station = "ST1",
             .basketId = "AA",
             .number = 1,
             .total = 100,
             .done = 40,
             .current = false,
             .key = "AA"},
            {.branch = "NYC",
             .station = "ST1",
             .basketId = "AB",
             .number = 2,
             .total = 50,
             .done = 0,
             .current = true,
             .key = "AB"}};
  }
  // The cancel-list entry opens on NB, so that id has to stay in this answer if the dialog is to
  // start on a listed item.
  std::vector<LiztListing> ListLizts() override {
    return {{.branch = "NYC", .station = "ST1", .listId = "NA"}, {.branch = "NYC", .station = "ST1", .listId = "NB"}};
  }
  // The listings here all carry NYC, so none of them belongs to another branch.
  bool IsMyBranch(const std::string &branch) override { return branch == "NYC"; }
  // The first spread has three legs, two calls and the stock, and is marked current. The second
  // belongs to another account, has only the two calls and leaves the current mark at its default.
  std::vector<SpreadListing> ListSpreads() override {
    // Shared by both listings, which take copies, so the vector may go away on return. The option
    // symbols are written with blanks here, whereas the ticket's quotes use underscores; the two
    // forms are not interchangeable.
    const std::vector<SpreadLegListing> legs = {{.symbol = "IBM CALL 19JAN18 150", .openClose = 'O', .option = true},
                                                {.symbol = "IBM CALL 19JAN18 160", .openClose = 'O', .option = true},
                                                {.symbol = "IBM", .openClose = 'O', .option = false}};
    return {{.key = "ST1_BAAA",
             .branch = "NYC",
             .station = "ST1",
             .groupId = "BAAA",
             .customer = "DEMO1",
             .leaves = 20,
             .current = true,
             .legs = legs},
            {.key = "ST1_BAAB",
             .branch = "NYC",
             .station = "ST1",
             .groupId = "BAAB",
             .customer = "HEDGE7",
             .leaves = 10,
             .legs = {legs[0], legs[1]}}};
  }
};

// One object serves all the dialogs that need it. Where a dialog wants two views, as the basket
// and spread customer changes do, the same object is passed twice and each parameter takes its own
// base class.
StandInActionStation &Station() {
  static StandInActionStation station;
  return station;
}

// The pop-up's choices go nowhere in the gallery.
class StandInRejectView : public RejectLocateView {
public:
  void ClearOfferLocate() override {}
  void ClearRejectPopups() override {}
  // False tells the caller that no locate window was shown.
  bool ShowStockLocate(const std::string &, const std::string &, int32_t) override { return false; }
};

// The spread import over a station that answers every check with a pass
// and sends nothing.
class StandInSpreadImport : public SpreadImportStation {
public:
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeAllAccounts() override { return true; }
  // No value stands for a file dialog closed without a choice, so no file name ever comes back
  // from here.
  std::optional<std::string> AskOpenFile(const std::string &) override { return std::nullopt; }
  // Returns false and leaves both strings as the caller passed them.
  bool AskRange(std::string &, std::string &) override { return false; }
  std::string DefaultOptionCustomer() override { return "DEMO1"; }
  bool CanSelfLocate(const std::string &) override { return false; }
  bool DefaultToLocated() override { return false; }
  bool DisallowAboveLimit() override { return false; }
  bool IsHouseDesk() override { return false; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  // Callers get null for the checks and for the underlying lookup, so code that runs against this
  // object must test both before use.
  SpreadImportView *Checks() override { return nullptr; }
  SpreadUnderlyingLookup *Underlyings() override { return nullptr; }
  // Returns a default verdict whatever spreads are passed; what that means is set by the defaults
  // of the result type. The send result below works the same way.
  ImportCreditVerdict CheckCredit(const std::vector<SpreadData> &) override { return {}; }
  void SendNotice(const std::string &, int) override {}
  ImportSendResult SendSpread(const SpreadData &, bool) override { return {}; }
};

// The import entry splits this one object into its roles, so it must last as long as the dialog;
// the static takes care of that.
StandInSpreadImport &SpreadImport() {
  static StandInSpreadImport station;
  return station;
}

// The ticket over an IBM vertical: quotes for the stock and two calls; it
// sends nowhere.
class StandInSpreadTicket final : public SpreadTicketWindowView,
                                  public SpreadQuoteView,
                                  public SpreadTicketStation,
                                  public SpreadTicketChecks,
                                  public SpreadTicketCreditEngine,
                                  public SpreadTicketSends,
                                  public SpreadIdSource,
                                  public SpreadLocalCredit {
public:
  // The window asks for its helpers one by one, and seven of these calls return this same object
  // through a different base class. To give the gallery another behaviour for one role, return a
  // different object from that call alone.
  SpreadTicketStation &TicketStation() override { return *this; }
  SpreadTicketChecks &TicketChecks() override { return *this; }
  SpreadTicketCreditEngine &TicketEngine() override { return *this; }
  SpreadQuoteView &TicketQuotes() override { return *this; }
  SpreadTicketSends &TicketSends() override { return *this; }
  SpreadIdSource &TicketIds() override { return *this; }
  SpreadLocalCredit &TicketLocalCredit() override { return *this; }
  // There is no batch credit server; null is the answer, and the local credit role is supplied
  // instead.
  BatchCreditChecker *TicketCreditServer() override { return nullptr; }
  SpreadTicketSettings TicketSettings() override { return {}; }
  void SendTicketNotice(const NoticeArgs &) override {}
  std::vector<std::string> OptionRouteNames() override { return {"ISEN", "QCC"}; }
  std::vector<std::string> TicketCustomerChoices() override { return {"DEMO1", "DEMO2"}; }

  // Knows three symbols by exact spelling; any other gets no value. The prices fit together as a
  // vertical: taking the 150 call at its ask of 1.2 and giving the 160 call at its bid of 0.5
  // costs 0.7 a share, or 70 for a contract of 100.
  std::optional<SpreadLegQuote> FindLeg(const std::string &symbol) override {
    // Only the stock sets the stock mark; its contract size and strike keep their defaults.
    if (symbol == "IBM")
      return SpreadLegQuote{.isStock = true, .bid = 149.9, .ask = 150.1, .last = 150};
    if (symbol == "IBM_CALL_19JAN18_150")
      return SpreadLegQuote{.bid = 1, .ask = 1.2, .contractSize = 100, .strike = 150};
    if (symbol == "IBM_CALL_19JAN18_160")
      return SpreadLegQuote{.bid = 0.5, .ask = 0.6, .contractSize = 100, .strike = 160};
    return std::nullopt;
  }
  // Uses the same table, so IBM yields the stock quote. An option symbol would yield its option
  // quote, as the kind is not checked.
  std::optional<SpreadLegQuote> FindUnderlying(const std::string &symbol) override { return FindLeg(symbol); }
  // The same delta for any option and any price, so equal amounts of two calls on opposite sides
  // add up to 0.5 - 0.5 = 0.
  SpreadModelDelta OptionDelta(const std::string &, const std::string &, double, double, char, double) override {
    return {.recordUsable = true, .delta = 0.5};
  }
  bool MayTradeOptions() const override { return true; }
  bool CanTradeAccount(const std::string &) const override { return true; }
  std::string GetBranch() const override { return "NYC"; }
  std::string GetTraderId() const override { return "JSMITH"; }
  std::string GetStationId() const override { return "ST1"; }
  std::string GetDefaultCustomer(const std::string &) override { return "DEMO1"; }
  void AddCustomerToLists(const std::string &) override {}
  // This check and the next one pass with opposite answers: true means within the share limit,
  // false means the account is not stopped.
  bool CheckShareLimit(int64_t, const std::string &) override { return true; }
  bool CheckAccountStopped(const std::string &) override { return false; }
  // Finds a customer for any name, with default facts, so the case of an unknown customer does not
  // occur here.
  std::optional<SpreadCustomerFacts> FindOrAddKtwCustomer(const std::string &) override {
    return SpreadCustomerFacts{};
  }
  // Of the two routes offered above, QCC becomes AUTOM and ISEN stays as it is; DEFAULT becomes
  // XISP. The different result makes it visible whether a route or its destination is being shown.
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    return route == "DEFAULT" ? "XISP" : route == "QCC" ? "AUTOM" : route;
  }
  std::string TranslateCmsRoute(const std::string &destination) override { return destination; }
  // Any currency counts one to one, so amounts stay as they were before conversion.
  double GetCurrencyRateToUsd(const std::string &) override { return 1; }
  void FeedLegPrices(const std::string &, bool) override {}
  // Gives back the side it was asked about, so the check changes nothing.
  char CheckOrderCredit(const std::string &, const std::string &, char side, int32_t) override { return side; }
  std::optional<OpenQuantities> FindOpenQuantities(const std::string &, const std::string &) override {
    return std::nullopt;
  }
  // The zero character, not the digit '0': no open or close mark is proposed.
  char GetAutoOpenClose(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  // Both sends drop what they are given and report false, so a caller sees them as not sent.
  bool SendNewSpread(const RouterNewSpread &) override { return false; }
  bool SendLegOrder(const SpreadLegSend &) override { return false; }
  void AddCustomerChoice(const std::string &) override {}
  std::string GetUserLocates() override { return {}; }
  void SetUserLocates(const std::string &) override {}
  // The same id each time, so two spreads made in one gallery run are not told apart by it. It is
  // also the group id of the first listed spread above.
  std::string MakeSpreadID() override { return "BAAA"; }
  // Answers 1 for any batch and leaves the two output strings untouched.
  int CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, std::string &, std::string &) override {
    return 1;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return false;
  }
};

StandInSpreadTicket &SpreadTicket() {
  static StandInSpreadTicket view;
  return view;
}

StandInRejectView &RejectView() {
  static StandInRejectView view;
  return view;
}

} // namespace

// The functions capture nothing and run only when an entry is opened, so building this list
// creates no dialog. Each call returns a new dialog through a plain pointer and keeps no hold on
// it here.
std::vector<Entry> ActionDialogEntries() {
  return {
      {"cancel-all", CCancelAll::kIdd, "CCancelAll",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CCancelAll(s, Station()); }},
      {"free-cancel", CFreeCancel::kIdd, "CFreeCancel",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CFreeCancel(s, Station()); }},
      {"cancel-basket", CCancelBasket::kIdd, "CCancelBasket",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CCancelBasket(s, Station(), false); }},
      {"cancel-list", CCancelLizt::kIdd, "CCancelLizt",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The listing is written out by hand and not taken from the station; it must match the
         // branch, station and id of the second one listed there.
         return new CCancelLizt(s, Station(), false,
                                LiztListing{.branch = "NYC", .station = "ST1", .listId = "NB", .listDate = 0});
       }},
      {"change-cust-on-order", CChangeCustOnOrder::kIdd, "CChangeCustOnOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CChangeCustOnOrder(s, Station());
         dialog->m_strCurrentAccount = "DEMO1";
         dialog->m_strOrderText = "NYC 1042";
         // A partly filled option order: 10 executed at an average of 2.5, so the dialog opens on
         // an order that already has executions.
         dialog->m_pOrder = CustomerChangeOrder{
             .instrument = 'C', .openClose = 'O', .destination = "CBOE", .executed = 10, .averagePrice = 2.5};
         return dialog;
       }},
      {"change-customer-multi", CChangeCustomerMulti::kIdd, "CChangeCustomerMulti",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CChangeCustomerMulti(s, Station());
         // Set before the window is shown, so the open/close choice is part of the page.
         dialog->m_bShowOpenClose = true;
         return dialog;
       }},
      {"basket-change-cust", CBasketChangeCust::kIdd, "CBasketChangeCust",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBasketChangeCust(s, Station(), Station()); }},
      {"cancel-spread-order", CCancelSpreadOrder::kIdd, "CCancelSpreadOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CCancelSpreadOrder(s, Station()); }},
      {"spread-change-cust", CSpreadChangeCust::kIdd, "CSpreadChangeCust",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CSpreadChangeCust(s, Station(), Station()); }},
      {"import-option-spreads", CImportOptionSpreads::kIdd, "CImportOptionSpreads",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The dialog takes a set of roles, and all of them are drawn from the single import
         // object.
         return new CImportOptionSpreads(s, SpreadImportRoles::Of(SpreadImport()));
       }},
      {"option-spread-order", COptionSpreadOrder::kIdd, "COptionSpreadOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *ticket = new COptionSpreadOrder(s, SpreadTicket());
         // The underlying is set before the legs are added. The leg symbols must be spelled
         // exactly as in the quote lookup above, or the ticket finds no quote for them.
         ticket->SetUnderlying("IBM");
         ticket->AddLeg("IBM_CALL_19JAN18_150", '1', 0, "O", "");
         // The second leg differs from the first in strike and in side code, which makes the pair
         // a vertical.
         ticket->AddLeg("IBM_CALL_19JAN18_160", '2', 0, "O", "");
         return ticket;
       }},
      {"reject-with-locate", CRejectWithLocate::kIdd, "CRejectWithLocate",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The message is plain text. Symbol, account and quantity are set separately below, so
         // 500 and XYZ have to be changed in both places to stay in step.
         auto *popup =
             new CRejectWithLocate(s, RejectView(), "REJ: NYC 1042 SL 500 XYZ - no shares available to borrow",
                                   "Reject", "See Msgs tab for Details");
         popup->m_strSymbol = "XYZ";
         popup->m_strAccount = "DEMO1";
         popup->m_nQuantity = 500;
         return popup;
       }},
      {"missing-price", CMissingPrice::kIdd, "CMissingPrice",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CMissingPrice(s);
         dialog->m_strText =
             "Error! I have no real time Price for XYZ\nYour order will be priced from the price below.";
         // Text, not a number: the field starts at zero, as no price is known for the symbol.
         dialog->m_strPrice = "0";
         return dialog;
       }},
      {"change-spread-price", CChangeSpreadPrice::kIdd, "CChangeSpreadPrice",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The negative price text shows how the dialog handles a spread priced below zero. The
         // facts are passed in directly, so the key need not be among the listed spreads.
         return new CChangeSpreadPrice(s, SpreadPriceFacts{.key = "ST1_S0012", .symbol = "IBM", .priceText = "-0.25"});
       }},
      {"pandl-adjust", CPandLAdjust::kIdd, "CPandLAdjust",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Works from the account name alone; the last argument is null, and no station object is
         // involved.
         auto *dialog = new CPandLAdjust(s, "DEMO1", nullptr);
         dialog->m_strSymbol = "IBM";
         dialog->m_strPositionChange = "100";
         return dialog;
       }},
  };
}

} // namespace qel::gallery
