#pragma once
// What the group rows (baskets, lists, order lists, pairs, spreads) ask of
// the collections that own their model objects. A row keeps the model
// object's key, never a pointer, and reads the figures again on every
// question, so a row whose object has gone shows empty figures instead of
// reading freed memory. The document implements the port over its basket,
// list, pair and spread collections; tests use testing/FakeBlotterGroups.h.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class COrderDetails;
class DotOrder;

// A basket, a list or an order list as its row shows it.
struct GroupRowFigures {
  std::string branch;
  std::string station;
  std::string id;
  int32_t creationDate = 0; // yyyymmdd
  int64_t creationTime = 0; // New York file time; 0 none
  std::string description;
  std::string customer;
  bool originatedHere = false; // baskets: "IOriginatedThisBasket"
  std::string sideWord;        // baskets: the word of the side letter
  int64_t shareTotal = 0;
  int64_t openQuantity = 0;
  int64_t leavesQuantity = 0;
  int64_t executedQuantity = 0;
  int64_t cancelledQuantity = 0;
  int64_t targetQuantity = 0;
  int64_t sentQuantity = 0;
  int64_t committedQuantity = 0; // baskets: sent share total net of cancels
  double executedValue = 0;
  double targetValue = 0;
  double storedMoney = 0;                // baskets
  bool allOrdersAreParentOrders = false; // lists
};

// One leg of a pair. The engine keeps two counts of each figure; the row
// shows the first open count and adds the two others.
struct PairLegFigures {
  std::string symbol;
  std::string route;
  std::string account;
  std::array<int64_t, 2> open{};
  std::array<int64_t, 2> executed{};
  std::array<int64_t, 2> cancelled{};
};

struct PairRowFigures {
  std::string branch;
  std::string station;
  std::string id;
  int64_t creationTime = 0; // New York file time; 0 none
  std::string name;
  std::string secondName;
  std::array<PairLegFigures, 2> legs;
  std::vector<std::string> hedgeCurrencies;
  bool defined = false; // the pair has a template
  double requiredSpread = 0;
  int32_t status = 0; // 5 complete
  bool active = false;
  std::string leadLegSymbol;
  std::string statusText;
  std::string executedSpreadText;
};

inline constexpr int32_t kPairStatusComplete = 5;

struct SpreadRowFigures {
  std::string key;
  std::string branch;
  std::string station;
  std::string groupId;
  std::string customer;
  std::string priceText;
  std::string timeInForce;
  int64_t quantity = 0; // number of spreads
  int64_t creationTime = 0;
  std::string underlying;
  std::string legSymbols; // "/"-joined
  double netExecutedPrice = 0;
  int64_t leaves = 0;    // summed over the legs
  int64_t cancelled = 0; // summed over the legs
  int64_t executed = 0;  // summed over the legs
};

class BlotterGroups {
public:
  virtual ~BlotterGroups() = default;
  // The key of the model object of the order's group of the kind (10, 11,
  // 16, 17, 19); empty when the collection has none.
  virtual std::string FindGroup(int kind, DotOrder &order) = 0;
  // False (and the figures untouched) when the object is gone.
  virtual bool GetGroupFigures(int kind, const std::string &key, GroupRowFigures &out) = 0;
  virtual bool GetPairFigures(const std::string &key, PairRowFigures &out) = 0;
  virtual bool GetSpreadFigures(const std::string &key, SpreadRowFigures &out) = 0;
  // Works out a spread's underlying symbol from its legs.
  virtual void UpdateSpreadUnderlying(const std::string &key) = 0;
  // The spread as order details; null when gone.
  virtual COrderDetails *GetSpreadDetails(const std::string &key) = 0;
  // The pair collection still holds the pair.
  virtual bool ContainsPair(const std::string &key) = 0;
  // Registers the main window with the model object (no data) and fires its
  // change notice; and removes the registration.
  virtual void RegisterMainWindow(int kind, const std::string &key) = 0;
  virtual void RemoveMainWindow(int kind, const std::string &key) = 0;
  // The group's window: the basket's profit and loss, the list's analysis.
  virtual void OpenGroupWindow(int kind, const std::string &key) = 0;
  virtual void ShowPairDetails(const std::string &key) = 0;
  // Re-prices one order of a group (the basket's price steps).
  virtual void ChangeOrderPrice(DotOrder &order, const std::string &priceText, bool confirm) = 0;
  virtual std::string GetDocumentCurrency() = 0;
  // The rate from "USD" to the currency; 1 when unknown.
  virtual double GetUsdRate(const std::string &currency) = 0;
};

} // namespace qel
