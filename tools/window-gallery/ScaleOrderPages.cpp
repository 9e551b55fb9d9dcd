/*
 * Builds the gallery entry for the scale order ticket and a desk that answers its queries with
 * fixed data. One desk object implements several interfaces at once, so the ticket gets its order
 * entry roles, quotes, credit checks and notices from the same place. The entry only stores a
 * lambda; the desk is created the first time that lambda runs and is then reused each time the
 * ticket is opened. Nothing the ticket passes in is kept, so a second opening meets the same
 * answers as the first.
 */
#include "tools/window-gallery/ScaleOrderPages.h"

#include <string>
#include <vector>

#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/windows/ScaleOrder.h"
#include "app/trading/windows/ScaleOrderViews.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel::gallery {

namespace {

// A desk on branch NYC with two stock routes; every send is refused.
class StandInScaleDesk final : public OrderEntryView,
                               public ScaleOrderView,
                               public SpreadLocalCredit,
                               public UserNotices {
public:
  // DEMO1 is also the first name in AccountChoices and the answer of GetDefaultAccountForSymbol,
  // so the default customer is one the ticket can offer. Keep the three in step when changing it.
  StandInScaleDesk() {
    m_settings.defaultCustomer = "DEMO1";
    m_settings.defaultStockSymbol = "IBM";
  }
  // Settings exists twice: this const overload returns the order entry settings, the non-const one
  // further down the scale order settings. A call through a plain StandInScaleDesk reference picks
  // the non-const one, so reaching this one takes a const object or the base interface.
  const OrderEntrySettings &Settings() const override { return m_settings; }
  void SetCurrentSecurity(const std::string &) override {}
  std::string GetDefaultAccountForSymbol(const std::string &) override { return m_settings.defaultCustomer; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &) override { return std::nullopt; }
  bool IsSelfLocating(const std::string &) override { return false; }
  std::string GetBranch() override { return "NYC"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  void AddCustomerToLists(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    // DEFAULT becomes DEMONSDQ, while a named route such as ARCA comes back unchanged; the second
    // argument plays no part.
    return route == "DEFAULT" ? "DEMONSDQ" : route;
  }
  bool IsForeignExchange(const std::string &) override { return false; }
  std::string GetForeignExchangeSuffix(const std::string &) override { return {}; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return {}; }
  std::string RouteForKey(const std::string &) override { return {}; }
  std::string PingRouteOrderId(const std::string &) override { return {}; }
  std::string SprayRouteOrderId(const std::string &) override { return {}; }
  bool HasPingRoute(const std::string &) override { return false; }
  // An empty optional, not an empty list, so having no template source stays distinct from having
  // a source without templates.
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  std::optional<std::string> StrategyTemplateClass(const std::string &) override { return std::nullopt; }
  bool IsAfterMarketClose() override { return false; }
  int NextStrategyLink() override { return 0; }
  void AddPreassignedStrategyReference(int, const std::string &, const std::string &, const std::string &) override {}
  std::string CheckRealtimePrice(const std::string &, const std::string &, const std::string &) override { return {}; }
  std::string AskBoothRouting(const std::string &, const std::string &, std::string &) override { return {}; }
  bool AskQvrInformation(NewOrderRequest &, std::string &, std::string &) override { return false; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  // Refuses without touching the request, as does the ping variant below, so an order filled in on
  // the ticket goes no further than this call.
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return false; }
  void PostClear() override {}

  ScaleOrderSettings Settings() override { return {.extraCustomerLabel = "Memo"}; }
  std::vector<std::string> AccountChoices() override { return {"DEMO1", "DEMO2"}; }
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "ARCA"}; }
  std::optional<ScaleOrderQuote> FindQuote(const std::string &symbol) override {
    // Any symbol gets a quote, even an empty one: IBM yields "IBM  145.20  +1.05  145.18-145.22".
    // The +1.05 in the text and netChange are separate values and have to be changed together.
    return ScaleOrderQuote{.line = symbol + "  145.20  +1.05  145.18-145.22", .tickState = 0, .netChange = 1.05};
  }
  void ListenToQuote(const std::string &, plat::WindowId, bool) override {}
  bool CheckShareLimit(int32_t, bool &, const std::string &, const std::string &, const std::string &,
                       const std::string &, const std::string &) override {
    return false;
  }
  bool CheckDollarLimits(double, const std::string &, int32_t, const std::string &, const std::string &,
                         const std::string &) override {
    return false;
  }
  BatchCreditChecker *CreditServer() override { return nullptr; }
  // The desk is its own local credit source and its own notice sink, so these references stay
  // valid as long as the desk does.
  SpreadLocalCredit &LocalCredit() override { return *this; }
  UserNotices &Notices() override { return *this; }
  std::string Station() override { return "ST01"; }
  int SendOrderMessage(const TextOrderArgs &) override { return 0; }
  const OrderEntryRoles &Entry() override { return m_roles; }
  // Members initialise in declaration order, so RolesOf receives this desk before m_settings is
  // constructed and before the constructor body fills it. RolesOf may therefore bind to the desk
  // but not read its settings.
  OrderEntryRoles m_roles = RolesOf(*this);
  bool CheckAccountStopped(const std::string &) override { return false; }
  std::string NormalizePriceText(const std::string &text, bool, bool) override { return text; }
  std::string NormalizeInstructionText(std::string &text, bool) override { return text; }
  bool IsTarv6Available() override { return true; }
  void ReportTarv6Down(const std::string &) override {}
  OrderEntryCreditAnswer CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, bool) override {
    return {};
  }
  // Overload with text results: it returns 1 and leaves both strings as the caller passed them,
  // whereas the overload above returns a default-constructed answer.
  int CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, std::string &, std::string &) override {
    return 1;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return false;
  }
  // Answers 1 at once and shows nothing, so a prompt can't hold up the gallery.
  int MessageBox(const std::string &, const std::string &, uint32_t) override { return 1; }
  void SendNotice(const NoticeArgs &) override {}

private:
  OrderEntrySettings m_settings;
};

// The local static is built on the first call and lives until the program exits, so a ticket may
// hold references to it for its whole life.
StandInScaleDesk &ScaleOrderStandIn() {
  static StandInScaleDesk desk;
  return desk;
}

} // namespace

std::vector<Entry> ScaleOrderEntries() {
  return {
      {"scale-order", CScaleOrder::kIdd, "CScaleOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Both arguments lead to the same desk: Entry returns the roles bound to it, and the desk
         // itself is passed as the ticket's view.
         return new CScaleOrder(s, ScaleOrderStandIn().Entry(), ScaleOrderStandIn());
       }},
  };
}

} // namespace qel::gallery
