#include "tools/window-gallery/StreetBookingPages.h"

#include "app/orders/windows/OptionOrderOnTheStreet.h"
#include "app/orders/windows/OrderOnTheStreet.h"

namespace qel::gallery {

namespace {

// A trader of branch NYC who may choose accounts and trade options; two
// executing and two clearing brokers; nothing is ever sent.
class StandInStreetStation final : public StreetBookingView {
public:
  bool ShowExtraCustomerField() override { return true; }
  std::string ExtraCustomerLabel() override { return kExtraCustomerLabelDefault; }
  bool PrintToAct() override { return false; }
  std::string CurrencyList() override { return kCurrencyListDefault; }
  std::string ContraBrokerList() override { return "RUZA|GSCO|"; }
  std::string ClearingBrokerList() override { return "DOV|PERS|"; }
  std::string UserLocates() override { return {}; }
  void SaveUserLocates(const std::string &) override {}
  std::string OptionTif() override { return kOptionTifDefault; }
  std::string DefaultOptionSymbol() override { return {}; }
  std::string Branch() override { return "NYC"; }
  std::string TraderId() override { return "JSMITH"; }
  bool CanTradeAccounts() override { return true; }
  bool MayTradeOptions() override { return true; }
  RequestSender Sender() override { return {.traderId = "JSMITH", .station = "ST1"}; }
  std::string DefaultCustomer() override { return "DEMO1"; }
  std::string DefaultOptionCustomer() override { return "DEMO1"; }
  bool DefaultToLocated() override { return false; }
  bool BlockWithNoLocateCode() override { return false; }
  bool ConfirmOrderTransmit() override { return true; }
  std::vector<std::string> RecentSymbols() override { return {"IBM", "MSFT", "XYZ"}; }
  std::vector<std::string> CustomerChoices() override { return {"DEMO1", "DEMO2", "HEDGE7"}; }
  std::string DefaultAccountFor(const std::string &, bool) override { return "DEMO1"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    KtwCustomer customer;
    customer.account = account;
    return customer;
  }
  bool IsSelfLocating(const std::string &) override { return true; }
  char Rule80ALetter(const std::string &) override { return 'A'; }
  char CapacityFor(const KtwCustomer &customer, const std::string &) override { return customer.capacity; }
  void AddCustomerToLists(const std::string &) override {}
  void AddCustomerChoice(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  void SetCurrentSecurity(const std::string &) override {}
  std::optional<StreetSecurity> FindOrAddSecurity(const std::string &, const std::string &, bool) override {
    return std::nullopt;
  }
  bool AdviseSecurity(const std::string &, plat::WindowId) override { return false; }
  void UnadviseSecurity(const std::string &, plat::WindowId) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  char OpenCloseFor(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::optional<std::string> AskBoothMessage() override { return std::nullopt; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override { return false; }
};

StandInStreetStation &StreetStation() {
  static StandInStreetStation station;
  return station;
}

} // namespace

std::vector<Entry> StreetBookingEntries() {
  return {
      {"order-on-the-street", COrderOnTheStreet::kIdd, "COrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *ticket = new COrderOnTheStreet(s, StreetStation());
         ticket->CopySymbol("IBM");
         return ticket;
       }},
      {"option-order-on-the-street", COptionOrderOnTheStreet::kIdd, "COptionOrderOnTheStreet",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new COptionOrderOnTheStreet(s, StreetStation()); }},
  };
}

} // namespace qel::gallery
