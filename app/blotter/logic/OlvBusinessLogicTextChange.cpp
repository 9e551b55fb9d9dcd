// A price change asked in a dialog: the order's change travels as a text
// order (a new-order block at the new price, its "CXL" block and the "RE"
// line); a spread's is its cancel, re-sent at the new price once out.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/foundation/RouterSafeText.h"
#include "app/orders/DotOrder.h"
#include "app/orders/transmission/PriceText.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kTextChangeSource = "olvBusinessLogic";
// Both price dialogs in AskNewPrice have their answer cut to this length.
constexpr size_t kPriceTextMax = 31;

bool IsOptionInstrument(char letter) { return letter == 'C' || letter == 'P'; }
// Only the first character is looked at. The cast is needed because std::isalnum is undefined for
// negative values, which a plain char above 127 may have.
bool IsAlnum(const std::string &text) { return !text.empty() && std::isalnum(static_cast<unsigned char>(text[0])); }

const char *SecurityTypeWord(char letter) {
  switch (letter) {
  case 'C':
    return "CALL";
  case 'P':
    return "PUT";
  case '$':
    return "CURRENCY";
  case 'S':
    return "STOCK";
  default:
    return "DEFAULT";
  }
}

std::string TwoDigits(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
  return text;
}

// A routing id that doesn't begin with a letter or digit is replaced by "OVR". A booth text that
// does is added after a blank: "AB" and "7" give "AB 7".
std::string RoutingWord(const TextChangeFields &order) {
  std::string word = IsAlnum(order.routingId) ? order.routingId : std::string("OVR");
  if (IsAlnum(order.boothText))
    word += " " + order.boothText;
  return word;
}

} // namespace

// An order in a basket names its customer with the basket and the S- item: customer "1234", basket
// "B1" and item "77" give "1234.B1 S-77".
std::string TextChangeCustomer(const TextChangeFields &order) {
  if (order.basketId.empty())
    return order.customer;
  return order.customer + "." + order.basketId + " S-" + order.customerExtraS;
}

// The fields are checked before any text is put together, so the result is a whole message or
// nothing. On refusal the reason is written through why, which may be null.
std::optional<std::string> BuildTextPriceChange(const TextChangeFields &order, const std::string &newPrice,
                                                const std::string &traderId, std::string *why) {
  struct Field {
    const char *name;
    const std::string *value;
    bool blankSeparated;
  };
  // In the fields marked true a blank is refused, since blanks separate the items of the message
  // and one inside a symbol would shift those after it. The price and the extra text may hold
  // blanks, as a price can carry words.
  const Field fields[] = {{"account", &order.customer, true},       {"trader", &traderId, true},
                          {"basket id", &order.basketId, true},     {"extra", &order.customerExtra, false},
                          {"S- item", &order.customerExtraS, true}, {"price", &newPrice, false},
                          {"symbol", &order.symbol, true},          {"branch", &order.branch, true}};
  for (const Field &field : fields) {
    if (!IsRouterSafeText(*field.value,
                          field.blankSeparated ? RouterTextBlanks::kRefused : RouterTextBlanks::kAllowed)) {
      if (why)
        *why = "Order " + order.branch + "-" + std::to_string(order.sequence) + " not changed: its " + field.name +
               " holds a character the change message cannot carry.";
      return std::nullopt;
    }
  }
  // A negative open quantity is written as 0.
  const std::string open = std::to_string(std::max(order.openQuantity, 0L));
  const std::string &side = order.side;
  std::string text;
  // A stock's cancel line needs just the old price. Buying 100 IBM at 10.25 in place of 10.00,
  // with side "B", "DAY", capacity 'A' and no routing or marks, gives two line ends, then "B",
  // "100 IBM 10.25", "DAY A" and "CXL 10.00" on lines of their own.
  if (order.instrument == 'S') {
    if (!order.routingId.empty())
      text += "\n" + order.primaryExchange + " " + RoutingWord(order) + "\n\n" + side + "\n" + open + " " +
              order.symbol + " ";
    else
      text += "\n\n" + side + "\n" + open + " " + order.symbol + " ";
    text += newPrice + "\n";
    if (order.allOrNone)
      text += "AON ";
    text += order.timeInForce + " ";
    if (order.doNotIncrease)
      text += "DNI ";
    if (order.doNotReduce)
      text += "DNR ";
    if (order.cash)
      text += "CASH ";
    if (order.nextDay)
      text += "ND ";
    if (order.tts)
      text += "TTS ";
    text += order.capacity;
    text += "\n";
    text += "CXL " + order.priceText + "\n";
  } else {
    const std::string type = SecurityTypeWord(order.instrument);
    // Capacity 'P' is tested first, so it gives "FIRM" even when the customer is a broker-dealer.
    const std::string capacity = order.capacity == 'P' ? "FIRM" : order.customerBrokerDealer ? "CUST BD" : "CUST";
    const std::string openClose = order.openClose == 'O' ? "OPEN" : "CLOSE";
    if (!order.routingId.empty())
      text += "\n" + order.primaryExchange + " " + RoutingWord(order) + "\n\n" + side + " " + type + "\n";
    else
      text += "\n\n" + side + " " + type + "\n";
    // The new block and the cancel block share this text, so quantity, symbol and series can't
    // differ between them; the price is all that changes.
    const std::string series = open + " " + order.symbol + " " + order.optionSeries + " ";
    text += series + newPrice + "\n";
    text += order.timeInForce + "\n" + openClose + " " + capacity + "\n";
    text += "CXL " + side + " " + type + "\n";
    text += series + order.priceText + "\n";
    text += order.timeInForce + "\n" + openClose + " " + capacity + "\n\n";
  }
  if (order.basketId.empty())
    text += "\n" + order.customer + "." + traderId;
  else
    text += "\n" + order.customer + "." + traderId + "." + order.basketId;
  if (!order.customerExtra.empty())
    text += " " + order.customerExtra;
  text += "\n";
  // This line ties the message to the order it replaces by branch, sequence and date. Branch
  // "ABC", sequence 12 and 7 March 2005 give "RE ABC 12/030705"; the zero padding keeps the date
  // at six digits.
  text += "RE " + order.branch + " " + std::to_string(order.sequence) + "/" + TwoDigits(order.month) +
          TwoDigits(order.day) + TwoDigits(order.year % 100) + "\n";
  return text;
}

// An empty result means "do nothing", whatever the cause: no usable row, a refusal already shown,
// no open quantity or a closed dialog.
std::string olvBusinessLogic::AskNewPrice(olvItem *row) {
  if (!row)
    return {};
  DotOrder *order = row->GetOrder();
  if (!order) {
    if (row->GetKind() != kOlvSpreadOrder)
      return {};
    const std::optional<GroupKey> key = GroupKeyOf(*row);
    const std::optional<SpreadRowFacts> spread = key ? m_spreads.FindSpread(*key) : std::nullopt;
    if (!spread)
      return {};
    // The dialog stays open until the price is one a spread takes.
    for (;;) {
      std::optional<std::string> price = m_spreads.AskSpreadPrice(*spread);
      if (!price)
        return {};
      // The text is cut before it is tested, so the price that was checked is the one returned.
      std::string text = price->substr(0, kPriceTextMax);
      if (text == "MKT" || NormalizedSpreadPriceAboveZero(text))
        return text;
      m_trader.ShowMessage("Invalid Price.");
    }
  }
  const std::string tif = order->GetTimeInForce();
  const std::string &groupId = order->GetExtraItemG();
  // These refusals come before the dialog, so nobody is asked for a price that could not be used.
  if (m_changes.IsExecutionOnlyBranch(order->GetBranch())) {
    m_trader.ShowMessage("Change Price not allowed for Execution-only Branches.");
    return {};
  }
  if (!groupId.empty() && groupId.front() == 'F' && tif != "DAY") {
    m_trader.ShowMessage("Change Price not allowed for Ping Route orders.  Please cancel and re-enter.");
    return {};
  }
  if (!groupId.empty() && groupId.front() == 'C') {
    m_trader.ShowMessage("Change Price not allowed for Cross orders.  Please cancel and re-enter.");
    return {};
  }
  if (order->GetLeavesQuantity() <= 0)
    return {};
  const std::optional<std::string> price = m_changes.AskOrderPrice(*order, order->GetPriceText());
  return price ? price->substr(0, kPriceTextMax) : std::string();
}

bool olvBusinessLogic::NormalizedSpreadPriceAboveZero(const std::string &text) {
  // A debit comes with a '-' in front (the spread price window's form); its
  // size is what must be a price above 0.
  const std::string size = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  const std::string normal = NormalizePriceText(size, false, false);
  if (normal.empty())
    return false;
  const dov::NumberOr<double> value = dov::ReadNonNegativePrice(normal, "spread price");
  if (!value) {
    BugOutLog(1, kTextChangeSource, __LINE__, "spread price '%s' refused (%s)", text.c_str(),
              dov::NumberFaultText(value.error().fault));
    return false;
  }
  return *value > 0;
}

void olvBusinessLogic::SendTextPriceChange(olvItem *row, const std::string &newPrice) {
  if (!row || !PassesTarv6Gate("Tarv6 connection is down.  Change NOT SENT."))
    return;
  DotOrder *order = row->GetOrder();
  if (!order) {
    // Whether to ask follows the setting for cancels, not the one for orders, since a cancel is
    // what goes out first for a spread.
    if (row->GetKind() == kOlvSpreadOrder)
      RepriceSpread(*row, newPrice, m_cancels.ConfirmsCancel());
    return;
  }
  const std::string &groupId = order->GetExtraItemG();
  if (newPrice.empty()) {
    m_trader.ShowMessage("Invalid Price.");
    return;
  }
  // The order's own text is normalized before the comparison, so a mere difference in how it is
  // written doesn't hide an equal price. The new price is compared as it was passed in.
  if (newPrice == NormalizePriceText(order->GetPriceText(), false, false)) {
    m_trader.ShowMessage("Price must be different than order price.");
    return;
  }
  if (order->GetLeavesQuantity() <= 0) {
    m_trader.ShowMessage("No quantity to change.");
    return;
  }
  if (!groupId.empty() && groupId.front() == 'C') {
    m_trader.ShowMessage("Cross orders may not be modified.");
    return;
  }
  BugOutLog(4, kTextChangeSource, __LINE__, "Change Order: Original Price='%s', New Price='%s'",
            order->GetPriceText().c_str(), newPrice.c_str());
  const std::optional<TextChangeFields> fields = m_changes.TextChangeFieldsOf(*order);
  if (!fields) {
    BugOutLog(1, kTextChangeSource, __LINE__, "Change Order %s: the order's fields are unreadable; not sent",
              order->GetOrderKey().c_str());
    return;
  }
  if (IsOptionInstrument(fields->instrument)) {
    dov::OrderPriceType type;
    const size_t point = newPrice.find('.');
    const bool plain = dov::ParseOrderTypeWords(type, newPrice.c_str()) == 0 &&
                       (type.flags & dov::kPriceTypeBits) == 0 && type.limit > 0;
    // The digits after the point are counted: "1.255" has 5 characters with the point at 1, so 5 -
    // 1 - 1 = 3 and it is refused, while "1.25" gives 2 and passes. Prices with a type flag or a
    // blank are exempt, because the count would take in the words behind the number.
    if (plain && point != std::string::npos && newPrice.find(' ') == std::string::npos &&
        newPrice.size() - point - 1 > 2) {
      m_trader.ShowMessage("Please limit price to 2 decimal places.");
      return;
    }
  }
  std::string why;
  const std::optional<std::string> text = BuildTextPriceChange(*fields, newPrice, m_changes.TraderId(), &why);
  if (!text) {
    BugOutLog(1, kTextChangeSource, __LINE__, "%s", why.c_str());
    m_trader.ShowError(why);
    return;
  }
  // The quantity here is the order's own, while the text carries the open one. A missing route is
  // given as "?". The initializers must stay in the order in which TextOrderSend declares its
  // members, or the code won't compile.
  TextOrderSend send{.text = *text,
                     .customer = TextChangeCustomer(*fields),
                     .quantity = std::to_string(static_cast<long>(fields->quantity)),
                     .side = fields->side,
                     .price = newPrice,
                     .confirm = m_changes.ConfirmsOrderTransmit(),
                     .branch = fields->branch,
                     .route = fields->route.empty() ? std::string("?") : fields->route,
                     .securityKey = fields->securityKey,
                     .specialCapacity = fields->specialCapacity,
                     .timeInForce = fields->timeInForce,
                     .order = order};
  // The change is logged as sent only after the send has succeeded.
  if (m_changes.SendOrderMessage(send))
    BugOutLog(4, kTextChangeSource, __LINE__, "Sending Change %s", text->c_str());
}

} // namespace qel
