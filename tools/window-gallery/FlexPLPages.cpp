/*
 * Builds the gallery entry that opens the flexible P/L window over fixed data. One static station
 * plays both roles the window asks for, the customer P/L station and the source of orders. It
 * hands out four executed orders by index and a securities object that turns their symbols into
 * priced securities on request. Prices come from a constant table, so a symbol used in an order
 * needs a row there or its lookup gives null.
 */
#include "tools/window-gallery/FlexPLPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/windows/CustomerPL2.h"
#include "app/positions/windows/FlexPL.h"

namespace qel::gallery {

namespace {

// A security at a fixed mark.
class FlexPLPageSecurity final : public Security {
public:
  FlexPLPageSecurity(const std::string &symbol, double mark, bool option)
      : Security(symbol.c_str()), m_mark(mark), m_option(option) {}
  bool IsOption() const override { return m_option; }
  int GetType() const override { return m_option ? kKindOption : kKindStock; }
  double GetBid() const override { return m_mark; }
  double GetAsk() const override { return m_mark; }
  double GetLastTrade() const override { return m_mark; }
  double GetLast() const override { return m_mark; }
  double GetMid() const override { return m_mark; }
  double GetVwap() const override { return m_mark; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  double m_mark;
  bool m_option;
};

class FlexPLPageSecurities final : public Securities {
public:
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    static const std::map<std::string, double> kMarks = {
        {"IBM", 131.25}, {"MSFT", 402.10}, {"IBM_CALL_20260116_130", 3.40}};
    const auto mark = kMarks.find(symbol);
    if (mark == kMarks.end())
      return nullptr;
    // The mark is checked first, so an unknown symbol leaves no empty slot behind. Later requests
    // for the same symbol return the same object, owned by this map; nothing is erased, so the
    // pointer holds as long as the map does.
    auto &slot = m_made[symbol];
    if (!slot)
      slot = std::make_unique<FlexPLPageSecurity>(symbol, mark->second, symbol.find('_') != std::string::npos);
    return slot.get();
  }

private:
  std::map<std::string, std::unique_ptr<FlexPLPageSecurity>> m_made;
};

// The executed value is quantity times price without the multiplier, which travels in its own
// field: 10 options at 2.90 give 29 with a multiplier of 100, and 700 shares at 130.05 give 91,035
// with 1. Quantities are positive for sells and shorts too; the side text alone tells the
// direction. An underscore in the symbol marks an option, the same test FindOrAdd makes.
FlexPLOrder FlexPLPageOrder(const std::string &symbol, const std::string &side, int32_t quantity, double price,
                            const std::string &account) {
  FlexPLOrder order;
  order.symbol = order.displaySymbol = order.quoteSymbol = symbol;
  order.account = account;
  order.branch = "NY";
  order.trader = "TRD1";
  order.side = order.instruction = side;
  order.name = side + " " + symbol;
  order.executedQuantity = quantity;
  order.executedValue = quantity * price;
  order.averagePrice = price;
  order.isOption = symbol.find('_') != std::string::npos;
  order.multiplier = order.isOption ? 100 : 1;
  return order;
}

class FlexPLPageStation final : public CustomerPLStation, public FlexPLOrderSource {
public:
  FlexPLPageStation()
      : m_orders{FlexPLPageOrder("IBM", "Buy", 700, 130.05, "ACCT1"),
                 FlexPLPageOrder("IBM", "Sell", 200, 131.50, "ACCT2"),
                 FlexPLPageOrder("MSFT", "Short", 100, 400.50, "ACCT1"),
                 FlexPLPageOrder("IBM_CALL_20260116_130", "Buy", 10, 2.90, "ACCT2")} {}
  CustomerPositionCollection *PLPositions() override { return nullptr; }
  Securities *PLSecurities() override { return &m_securities; }
  bool IsMyCustomer(const std::string &account) override { return !account.empty(); }
  bool IsMyAllocationAccount(const std::string &) override { return false; }
  bool IsStartupMode() override { return false; }
  std::string BaseCurrency() override { return "USD"; }
  // Equal currency codes convert at 1 and differing ones give 0, so amounts here have to stay in
  // the base currency, USD.
  double CurrencyRate(const std::string &from, const std::string &to) override { return from == to ? 1 : 0; }
  std::string FormatRate(const std::string &, const std::string &) override { return "1"; }
  double CostPerUnit(const std::string &) override { return 0; }
  bool CostOfPositionEnabled() override { return false; }
  bool IsHouseDeskBranch() override { return false; }
  std::string Branch() override { return "NY"; }
  bool CanTradeAnyAccount() override { return true; }
  int FlexOrderCount() override { return static_cast<int>(m_orders.size()); }
  // An index outside 0 to 3 returns false and leaves the caller's order untouched; otherwise the
  // caller gets a copy.
  bool FlexOrderAt(int index, FlexPLOrder &order) override {
    if (index < 0 || index >= FlexOrderCount())
      return false;
    order = m_orders[static_cast<size_t>(index)];
    return true;
  }
  bool FindTrackedParent(const std::string &, FlexPLPairLeg &) override { return false; }
  std::optional<FlexPLCustomerIds> CustomerIds(const std::string &) override { return std::nullopt; }
  bool IsKnownFxPair(const std::string &) override { return true; }

private:
  FlexPLPageSecurities m_securities;
  std::vector<FlexPLOrder> m_orders;
};

FlexPLPageStation &FlexPLPageView() {
  static FlexPLPageStation station;
  return station;
}

} // namespace

std::vector<Entry> FlexPLEntries() {
  return {
      {"flex-pl", CFlexPL::kIdd, "CFlexPL",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The same station is passed twice, once for each interface it implements.
         return new CFlexPL(s, FlexPLPageView(), FlexPLPageView(), "USD");
       }},
  };
}

} // namespace qel::gallery
