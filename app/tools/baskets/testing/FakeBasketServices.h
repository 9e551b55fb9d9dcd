/*
 * Lets basket code run in a test without a real station, files or market feed. A test sets the
 * public fields, hands these objects to the code it exercises, then reads the logs they kept.
 * FakeBasketOwner both creates baskets and destroys them on Remove, and gives itself to each one
 * as its owner. QuotedSecurities owns the securities it hands out and makes one at the first
 * request for a symbol, so quotes can be set before or after the code looks that symbol up.
 */
#pragma once
// Tests: the station, the owning collection and the orders as a basket sees
// them, each answering from public fields and recording what it was asked;
// and securities with every quote a basket reads.
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/marketdata/securities/Securities.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketServices.h"

namespace qel {

class FakeBasketServices : public BasketServices {
public:
  // The defaulted comparison covers all four members, so a test can check posts against a literal
  // list.
  struct Post {
    plat::WindowId window;
    uint32_t message;
    plat::WParam wparam;
    plat::LParam lparam;
    bool operator==(const Post &) const = default;
  };

  // Rates are looked up by `from` alone; `to` matters only when it equals `from`. With
  // rates["CAD"] = 0.75, CAD to USD and CAD to EUR both give 0.75, and an unlisted currency gives
  // 0.
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    // Counted ahead of the early return, so same-currency reads are included in the total.
    ++rateReads;
    if (from == to)
      return 1;
    const auto found = rates.find(from);
    return found == rates.end() ? 0 : found->second;
  }
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override {
    // A post to a gone window fails and leaves no entry, so posts holds just the messages that
    // were accepted.
    if (goneWindows.count(window))
      return false;
    posts.push_back({window, message, wparam, lparam});
    return true;
  }
  std::string GetDocSharedText() override { return sharedText; }
  void ShowFileError(const std::string &text) override { fileErrors.push_back(text); }

  std::map<std::string, double> rates; // to US dollars
  std::set<plat::WindowId> goneWindows;
  std::string sharedText = "USD";
  std::vector<Post> posts;
  std::vector<std::string> fileErrors;
  int rateReads = 0;
};

// Holds the baskets it is handed; records what the last Release asked.
class FakeBasketOwner : public BasketOwner {
public:
  // The reference stays valid while held grows, because the vector moves the unique_ptrs and not
  // the baskets. It ends once Remove is called for that basket.
  Basket &Make(BasketServices &services) {
    held.push_back(std::make_unique<Basket>(services, this));
    return *held.back();
  }
  void RollBackBasketID(Basket &basket) override { calls.push_back("RollBack " + basket.GetBasketId()); }
  void DeleteBenchFile(Basket &basket) override { calls.push_back("DeleteBenchFile " + basket.GetBasketId()); }
  void Remove(Basket &basket) override {
    // The ID has to be read before the erase below, which destroys the basket this reference
    // names.
    calls.push_back("Remove " + basket.GetBasketId());
    // Matching is by address, so two baskets with the same ID are told apart. A basket that is not
    // in held changes nothing here.
    std::erase_if(held, [&basket](const auto &each) { return each.get() == &basket; });
  }
  int SaveBenchFile(Basket &basket) override {
    calls.push_back("SaveBenchFile " + basket.GetBasketId());
    return 0;
  }

  std::vector<std::unique_ptr<Basket>> held;
  std::vector<std::string> calls;
};

class FakeBasketOrder : public BasketOrderView {
public:
  std::string GetSideText() const override { return side; }
  std::string GetSymbol() const override { return symbol; }
  int32_t GetQuantity() const override { return quantity; }
  // Follows quantity until a test sets total, so most set-ups need only the one figure.
  int32_t GetTotalQuantity() const override { return total ? *total : quantity; }
  int32_t GetExecutedTotal() const override { return executed; }
  int32_t GetCancelledQuantity() const override { return cancelled; }
  // Derived, not stored: quantity 100 with 30 executed and 20 cancelled leaves 50. Nothing clamps
  // the result, so larger figures give a negative number. The open flag is separate and does not
  // follow it.
  int32_t GetOpenQuantity() const override { return quantity - executed - cancelled; }
  int32_t GetRemainingQuantity() const override { return quantity - executed - cancelled; }
  double GetAveragePrice() const override { return averagePrice; }
  bool IsChildOrder() const override { return child; }
  std::optional<BasketParentFigures> GetMasterOrder() const override { return parent; }
  bool IsExcludedFromTarget() const override { return excluded; }
  bool HasCustomerExtraR() const override { return extraR; }
  std::string GetBasketID() const override { return basketId; }
  bool IsOpen() const override { return open; }
  int64_t GetLinkedObject() const override { return linked; }
  int32_t GetYear() const override { return year; }
  int32_t GetMonth() const override { return month; }
  int32_t GetDay() const override { return day; }
  int32_t GetOrderTime() const override { return hhmmss; }

  std::string side = "BUY";
  std::string symbol = "IBM";
  int32_t quantity = 100;
  std::optional<int32_t> total;
  int32_t executed = 0;
  int32_t cancelled = 0;
  double averagePrice = 0;
  bool child = false;
  std::optional<BasketParentFigures> parent;
  bool excluded = false;
  bool extraR = false;
  std::string basketId = "AB";
  bool open = false;
  int64_t linked = 0;
  // The time is packed into one decimal number, so 93015 reads as 9:30:15.
  int32_t year = 2026, month = 1, day = 5, hhmmss = 93015;
};

// A security with every quote a basket reads.
class QuotedSecurity : public Security {
public:
  explicit QuotedSecurity(const std::string &symbol) : Security(symbol.c_str()) {}
  int GetType() const override { return kKindStock; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  // The last trade and the last price come from the same field, so a test cannot give them
  // different values.
  double GetLastTrade() const override { return last; }
  double GetLast() const override { return last; }
  double GetMid() const override { return mid; }
  double GetVwap() const override { return vwap; }
  double GetPreviousClose() const override { return previousClose; }
  std::string GetCurrency() const override { return currency; }
  std::string FormatQuoteDetail() const override { return {}; }
  int GetTickDirection() const override { return tick; }

  // Each quote stands alone and starts at 0. Setting bid 10 and ask 10.50 leaves mid at 0 until a
  // test sets it as well.
  double bid = 0, ask = 0, last = 0, mid = 0, vwap = 0, previousClose = 0;
  std::string currency = "USD";
  int tick = 255; // none
};

class QuotedSecurities : public Securities {
public:
  // Adding a symbol again returns the same object with its quotes kept. Later calls can therefore
  // change prices that the code under test already reads through its pointer.
  QuotedSecurity &Add(const std::string &symbol) {
    auto &slot = m_quoted[symbol];
    if (!slot)
      slot = std::make_unique<QuotedSecurity>(symbol);
    return *slot;
  }
  Security *FindOrAdd(const std::string &symbol, const char *client, int kind, bool noSubscribe) override {
    // Logged before the refusal check, so refused and empty symbols appear in asked too. A null
    // client is stored as "" because a std::string cannot be built from a null pointer.
    asked.emplace_back(symbol, client ? client : "", kind, noSubscribe);
    // Refusal wins over the map: a symbol that was added earlier still yields null while it is
    // listed in refused.
    if (symbol.empty() || refused.count(symbol))
      return nullptr;
    return &Add(symbol);
  }

  std::vector<std::tuple<std::string, std::string, int, bool>> asked;
  std::set<std::string> refused;

private:
  std::map<std::string, std::unique_ptr<QuotedSecurity>> m_quoted;
};

} // namespace qel
