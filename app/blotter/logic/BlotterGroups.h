#pragma once
// The records the blotter's actions exchange with the document: the key of
// a group row (basket, list, pair, spread, cross) read from its cells, what
// the actions need of a found spread, and the text-order send of a price
// change.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

class DotOrder;
class olvItem;

struct GroupKey {
  int kind = 0; // olvKind of the row
  std::string branch;
  int32_t dateKey = 0; // baskets only
  std::string station;
  std::string id;
  bool operator==(const GroupKey &) const = default;
};

// The key of a basket, list, pair, spread or cross row (column 3 branch,
// 19 id, -6 station, -1 date key of a basket); nullopt for other rows, for
// a basket whose date key is no number (logged) and for a spread without
// branch.
std::optional<GroupKey> GroupKeyOf(olvItem &row);

enum class PairFound {
  kNotFound,          // skipped
  kOutsideCollection, // found but not held by the collection
  kKnown,
  kActive,
};

struct SpreadRowFacts {
  std::string key; // Spread::GetKey: one spread, one key
  std::string branch;
  std::string station;
  std::string groupId;
  std::string destination;
  std::string symbol; // the underlying
  std::string priceText;
  long leaves = 0;
};

// The fields of an order that its text price change carries.
struct TextChangeFields {
  char instrument = 'S';
  std::string primaryExchange;
  std::string routingId;
  std::string boothText;
  std::string side;
  long openQuantity = 0; // negative is sent as 0
  int32_t quantity = 0;
  std::string symbol;
  std::string optionSeries;
  std::string priceText;
  std::string timeInForce;
  bool allOrNone = false;
  bool doNotIncrease = false;
  bool doNotReduce = false;
  bool cash = false;
  bool nextDay = false;
  bool tts = false;
  char capacity = 'A';
  bool customerBrokerDealer = false;
  char openClose = 'O';
  std::string customer;
  std::string basketId;
  std::string customerExtra;
  std::string customerExtraS; // the "S-" item's value
  std::string branch;
  int32_t sequence = 0;
  int32_t year = 0; // as stored (two digits)
  int32_t month = 0;
  int32_t day = 0;
  std::string route;
  std::string securityKey;
  bool specialCapacity = false;
};

// The text of a price change (a new-order block at the new price, its "CXL"
// block and the "RE" line); nullopt, with the refusal in *why, when a field
// holds '"', '<', '>', '&' or a control character, or a blank where the
// text is blank-separated.
std::optional<std::string> BuildTextPriceChange(const TextChangeFields &order, const std::string &newPrice,
                                                const std::string &traderId, std::string *why);
// The customer text of the send: the customer, and ".id S-value" for an
// order of a basket or list.
std::string TextChangeCustomer(const TextChangeFields &order);

// What the document's common send step of a text order receives.
struct TextOrderSend {
  std::string text;
  std::string customer;
  std::string quantity;
  std::string side;
  std::string price;
  bool confirm = false;
  std::string branch;
  std::string route;
  std::string securityKey;
  bool specialCapacity = false;
  std::string timeInForce;
  DotOrder *order = nullptr;
};

} // namespace qel
