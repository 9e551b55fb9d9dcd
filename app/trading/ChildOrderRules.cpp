/*
 * Holds the rules for sending child orders, one at a time or many at once: which quantity, price
 * and route are allowed, and how the questions to the trader are worded. For a single order,
 * CheckChildOrder runs through the entry in a fixed order, returns the first refusal and fills in
 * the checked values on the way. For many orders, a caller sizes and prices each one with the plan
 * and price functions, adds it to a ChildEligibility, and asks for its refusal after the last one.
 * Numbers that cannot be read are logged and answered with an empty result or a refusal. Apart
 * from the two collecting classes, nothing is remembered between calls.
 */
#include "app/trading/ChildOrderRules.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <fmt/printf.h>

#include "app/trading/OptionOrderChecks.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kChildOrderRulesSource = "ChildOrderRules.cpp";

ChildOrderRefusal ChildRefuse(const char *text, ChildOrderFocus focus, bool errorBox = false) {
  return {.text = text, .focus = focus, .errorBox = errorBox};
}

} // namespace

// GoogleTest finds a function of this name beside the type and uses it to print a refusal when a
// comparison fails.
void PrintTo(const ChildOrderRefusal &refusal, std::ostream *os) {
  *os << "{\"" << refusal.text << "\", focus " << static_cast<int>(refusal.focus)
      << (refusal.errorBox ? ", error box}" : "}");
}

// With 1000 available and 300 and 200 open, 500 are free; if more is open than available, the
// answer is 0. The difference is taken in 64 bits so it cannot overflow, and the cap keeps
// negative open amounts from raising the result above what is available.
int32_t ChildOrderBalance(int32_t available, int32_t openOnClose, int32_t openOnOpen) {
  const int64_t free = static_cast<int64_t>(available) - openOnClose - openOnOpen;
  return free > 0 ? static_cast<int32_t>(std::min<int64_t>(free, available)) : 0;
}

// At most three captions of up to 31 characters are taken. An empty part between bars keeps its
// place, so "100||500" gives "100", "" and "500", while a bar at the very end adds nothing.
std::vector<std::string> ChildQuantityCaptions(std::string_view setting) {
  while (!setting.empty() && setting.back() == ' ')
    setting.remove_suffix(1);
  std::vector<std::string> captions;
  size_t at = 0;
  while (at < setting.size() && captions.size() < 3) {
    const size_t bar = std::min(setting.find('|', at), setting.size());
    captions.emplace_back(setting.substr(at, std::min<size_t>(bar - at, 31)));
    at = bar + 1;
  }
  return captions;
}

// The button's caption is also its value: "1,000" is read as 1000 and then held to the balance, so
// with 600 left it gives 600.
std::optional<int32_t> ChildButtonQuantity(const std::string &caption, int32_t balance) {
  std::string digits = TrimOptionOrderText(caption);
  std::erase(digits, ',');
  const dov::NumberOr<int32_t> value = dov::ReadQuantity32(digits, "CustomQuantity");
  if (!value) {
    BugOutLog(2, kChildOrderRulesSource, __LINE__, "CSlaveSendSingleOrder custom quantity refused: %s",
              value.error().Describe().c_str());
    return std::nullopt;
  }
  return std::min(*value, balance);
}

// Keeps the order of the routes given. DEFAULT is dropped as well when the default destination
// itself ends in MASTER, a name that would not be listed directly.
std::vector<std::string> ChildRouteNames(const std::vector<std::string> &routes,
                                         const std::string &defaultDestination) {
  std::vector<std::string> names;
  for (const std::string &route : routes) {
    if (route.starts_with("Ping-") || route.ends_with("MASTER"))
      continue;
    if (route == "DEFAULT" && defaultDestination.ends_with("MASTER"))
      continue;
    names.push_back(route);
  }
  return names;
}

std::optional<ChildOrderRefusal> CheckChildOrder(const ChildOrderEntry &entry, ChildOrderChecksStation &station,
                                                 ChildOrderChecked &checked) {
  using namespace child_order_text;
  using F = ChildOrderFocus;
  // Clears what an earlier call left. A later refusal can still leave the quantity and price
  // filled in, so the values count only when no refusal is returned.
  checked = {};
  std::string quantityText = TrimOptionOrderText(entry.quantity);
  std::erase(quantityText, ',');
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(quantityText, "child quantity");
  // An empty box and a number of 0 or less are refused without a log line; only text that could
  // not be read is logged.
  if (!quantity || *quantity <= 0) {
    if (!quantity && !quantityText.empty())
      BugOutLog(2, kChildOrderRulesSource, __LINE__, "CSlaveSendSingleOrder quantity refused: %s",
                quantity.error().Describe().c_str());
    return ChildRefuse(kInvalidQuantity, F::kQuantity);
  }
  if (*quantity > entry.balance)
    return ChildRefuse(kOverBalance, F::kQuantity);
  checked.quantity = *quantity;

  std::string price = TrimOptionOrderText(entry.price);
  if (price.empty())
    return ChildRefuse(kMissingPrice, F::kPrice);
  // The additions are put on in a fixed order before the station sees the price, so "10.5" with
  // both boxes set is passed on as "10.5 OB CLO". A market price is turned down first because it
  // has no limit to better.
  if (entry.orBetter) {
    if (price.find("MKT") != std::string::npos)
      return ChildRefuse(kObWithMarket, F::kPrice);
    price += " OB";
  }
  if (entry.onClose)
    price += " CLO";
  // The station's version replaces the typed one, and an empty answer means that it could not make
  // a price of it.
  price = station.LivePrice(price);
  if (price.empty())
    return ChildRefuse(kPriceError, F::kPrice);
  checked.price = price;

  // An order for the booth needs at least 100 shares: 99 is refused, 100 passes. ChildEligibility
  // applies the same limit to many orders.
  if (entry.booth && *quantity < 100)
    return ChildRefuse(kBoothOddLot, F::kBooth);
  if (entry.booth && entry.noRouteAway)
    return ChildRefuse(kBoothOrNoRouteAway, F::kBooth);

  // The station is asked for a route only here. A street order skips that and needs its two
  // brokers instead, then gets a fixed destination.
  if (!entry.street) {
    checked.destination = station.ResolveChildDestination();
    if (checked.destination.empty())
      return ChildRefuse(kNoRoute, F::kRoute);
    return std::nullopt;
  }
  if (TrimOptionOrderText(entry.contraBroker).size() != 4)
    return ChildRefuse(kContraBroker, F::kContra, true);
  if (TrimOptionOrderText(entry.clearingBroker).empty())
    return ChildRefuse(kClearingBroker, F::kClearing, true);
  checked.destination = "MAN";
  return std::nullopt;
}

// The text is cut to seven characters before it is read. It is returned only if it really holds
// something back: 300 shown of 500 gives "300", but 500 of 500 gives an empty text, which is also
// the answer for "MKT CLO".
std::string ChildMaxShow(const std::string &text, const std::string &price, int32_t quantity) {
  const std::string shown = TrimOptionOrderText(text).substr(0, 7);
  if (shown.empty() || price == "MKT CLO")
    return {};
  const dov::NumberOr<int32_t> value = dov::ReadQuantity32(shown, "child max show");
  if (!value) {
    BugOutLog(2, kChildOrderRulesSource, __LINE__, "CSlaveSendSingleOrder max show refused: %s",
              value.error().Describe().c_str());
    return {};
  }
  return quantity > *value ? shown : std::string();
}

// The entry "A B" with "c d" typed gives "NT-A_B/c_d", typed text alone gives "NT-/c_d", and two
// empty texts give an empty result with no prefix.
std::string ChildInstructionText(const std::string &entry, const std::string &typed) {
  std::string text;
  if (!entry.empty())
    text = "NT-" + entry;
  if (!typed.empty())
    text += (text.empty() ? "NT-/" : "/") + typed;
  std::replace(text.begin(), text.end(), ' ', '_');
  return text;
}

std::string ChildConfirmText(const std::string &side, const std::string &quantity, const std::string &symbol,
                             const std::string &price, bool outsideParent) {
  return side + " " + quantity + " " + symbol + " @ " + price + "\n\n" +
         (outsideParent ? child_order_text::kOutsideParent : "Continue?");
}

std::optional<int32_t> ReadChildSellerDays(const std::string &text) {
  const dov::NumberOr<int32_t> days = dov::ReadInt32InRange(TrimOptionOrderText(text), "seller days", 1, 180);
  if (!days) {
    BugOutLog(2, kChildOrderRulesSource, __LINE__, "CSlaveSendSingleOrder seller days refused: %s",
              days.error().Describe().c_str());
    return std::nullopt;
  }
  return *days;
}

// In share mode only the balance limits the number. In percent mode the steps are rounding,
// minimum, maximum, balance, and their order matters: the limits apply to the rounded number.
int32_t PlanChildQuantity(const ChildQuantityPlan &plan, int32_t balance) {
  int64_t quantity = plan.shares;
  if (plan.percentMode) {
    double z = static_cast<double>(balance) * plan.percent / 100;
    // Rounds to whole shares. Taking a lot of 0 or less here also keeps it out of fmod below,
    // where 0 would give no usable number.
    if (plan.lot <= 1) {
      z = plan.rounding == ChildRounding::kUp     ? std::ceil(z)
          : plan.rounding == ChildRounding::kDown ? std::floor(z)
                                                  : std::floor(z + 0.5);
    } else {
      const double t = plan.lot;
      // The part above a full lot decides: 50 percent of 1050 is 525, so with lots of 100 the rest
      // is 25. Up gives 600, down gives 500, and nearest gives 500 because 25 is under half a lot;
      // a rest of exactly 50 goes up.
      const double r = std::fmod(z, t);
      if (r != 0) {
        if (plan.rounding == ChildRounding::kUp)
          z += t - r;
        else if (plan.rounding == ChildRounding::kDown)
          z -= r;
        else
          z = r < t / 2 ? z - r : z + t - r;
      }
    }
    // Too small a quantity becomes 0 and is not raised to the minimum. A maximum, in contrast,
    // cuts the quantity and may leave a number that is no full lot.
    if (plan.minimum > 0 && z < plan.minimum)
      z = 0;
    if (plan.maximum > 0 && z > plan.maximum)
      z = plan.maximum;
    quantity = static_cast<int64_t>(z);
  }
  // Has to come last, because rounding up can pass the balance: all of 1050 in lots of 100 makes
  // 1100, which is cut back to 1050.
  if (quantity > balance)
    quantity = balance;
  return static_cast<int32_t>(quantity);
}

// Kind 'K' takes the other side's price, the ask for a buy, and 'S' the order's own side. A result
// of 0 stands for no price; the midpoint counts only if both bid and ask are there.
double ChildQuotePrice(char kind, bool buy, const ChildQuote &quote) {
  switch (kind) {
  case 'L':
    return quote.last;
  case 'K':
    return buy ? quote.ask : quote.bid;
  case 'S':
    return buy ? quote.bid : quote.ask;
  case 'I':
    return quote.bid != 0 && quote.ask != 0 ? quote.mid : 0;
  default:
    return 0;
  }
}

// The sides must match those in ChildQuotePrice, or the trader would be asked for a different
// price than the one that is missing.
std::string ChildMissingPricePrompt(char kind, bool buy, const std::string &symbol) {
  const char *words = "Midpoint for ";
  if (kind == 'K')
    words = buy ? "Ask for " : "Bid for ";
  else if (kind == 'S')
    words = buy ? "Bid for " : "Ask for ";
  else if (kind == 'L')
    words = "Last for ";
  return words + symbol;
}

// A positive direction makes the order more aggressive, which raises a buy and lowers a sell: a
// sell at 20.00 with 5 cents becomes 19.95. Cents win over percent if both are set. The direction
// is multiplied in, so it has to be 1 or -1 for the amounts to hold.
double AdjustChildPrice(double price, int direction, bool buy, int32_t cents, int32_t percent) {
  if (direction == 0)
    return price;
  const int sign = buy ? direction : -direction;
  if (cents > 0)
    return price + cents * sign / 100.0;
  if (percent > 0)
    return price * (1 + percent * sign / 100.0);
  return price;
}

// Every entry is counted and kept, but the text stops growing at the limit. With a limit of 2 and
// commas, A, B, C and D read "A,B,..."; the dots are added once, at the third.
void ChildNameList::Add(const std::string &entry) {
  ++m_count;
  m_entries.push_back(entry);
  if (m_count <= m_limit) {
    if (m_between && !m_text.empty())
      m_text += m_separator;
    m_text += entry;
    if (!m_between)
      m_text += m_separator;
  } else if (m_count == m_limit + 1) {
    m_text += m_between ? ",..." : "...";
  }
}

bool ChildNameList::Contains(const std::string &entry) const {
  return std::find(m_entries.begin(), m_entries.end(), entry) != m_entries.end();
}

std::string ChildBoothNotEligibleText(int count, const std::string &names) {
  return fmt::sprintf("Booth routing is selected, and there are %d orders that are not eligible for Booth "
                      "routing\r\n(%s)\r\n\r\nPlease select only booth-eligible orders, or deselect booth routing "
                      "to continue.\r\nNo orders were sent.",
                      count, names);
}

std::string ChildMissingPricesText(int count, const std::string &symbols) {
  return fmt::sprintf("There are %d symbols for which I don't have prices...(%s)", count, symbols);
}

// The words come in a fixed order and once each, however the letters are arranged: "SBB" gives
// "BUY,SELL".
std::string ChildSidesLine(const std::string &sides) {
  std::string line;
  for (const auto &[letter, word] : {std::pair{'B', "BUY,"}, std::pair{'C', "BUY TO COVER,"}, std::pair{'S', "SELL,"},
                                     std::pair{'H', "SELL SHORT,"}})
    if (sides.find(letter) != std::string::npos)
      line += word;
  if (line.ends_with(','))
    line.pop_back();
  return line;
}

// A floor-routed order of 99 shares or fewer enters neither booth list, so it is not reported as
// ineligible by name but does not count as eligible either.
void ChildEligibility::Add(const std::string &name, int32_t quantity, bool floorRoute, bool exchangeRoute) {
  if (m_booth) {
    if (!floorRoute)
      m_notEligible.Add(name);
    else if (quantity > 99)
      m_boothNames.Add(name);
  }
  if (m_noRouteAway && exchangeRoute)
    m_noRouteAwayNames.Add(name);
}

// Ask only after all orders were added. Booth routing is refused if no order fits or if even one
// lacks a floor route, whereas for No Route Away a single fitting order is enough.
std::optional<std::string> ChildEligibility::Refusal() const {
  if (m_booth && m_boothNames.Count() == 0)
    return kChildNoBoothEligible;
  if (m_booth && m_notEligible.Count() > 0)
    return ChildBoothNotEligibleText(m_notEligible.Count(), m_notEligible.Text());
  if (m_noRouteAway && m_noRouteAwayNames.Count() == 0)
    return kChildNoRouteAwayEligible;
  return std::nullopt;
}

std::string ChildMultiConfirmText(const ChildConfirmParts &parts) {
  // Lists that put the separator after each name end in a comma; a list that was cut short ends in
  // dots and is left as it is.
  const auto withoutLastComma = [](std::string text) {
    if (text.ends_with(','))
      text.pop_back();
    return text;
  };
  std::string text = ChildSidesLine(parts.sides) + "\n\n";
  if (!parts.percentMode) {
    text += parts.shares + " Shares Each\n";
  } else {
    text += parts.percent + "% of Remainder of Each\n";
    // A limit of 0 means there is none, as in PlanChildQuantity, so it is not mentioned to the
    // trader.
    if (parts.minimum > 0)
      text += fmt::sprintf("MINIMUM %d Shares\n", parts.minimum);
    if (parts.maximum > 0)
      text += fmt::sprintf("MAXIMUM %d Shares\n", parts.maximum);
    // A custom lot is worded like the others, with its number of shares.
    const std::string lot = parts.customLot ? parts.lot + " Shares" : parts.lot;
    text += "(" + parts.rounding + " Rounding To Nearest " + lot + ")\n";
  }
  text += "from\n" + parts.names + "\n\n@\n" + parts.kind;
  if (parts.orBetter)
    text += " OR BETTER";
  if (parts.direction != 0) {
    text += parts.direction > 0 ? " More aggressive by " : " Less aggressive by ";
    if (parts.percentAdjustment > 0)
      text += fmt::sprintf("%d%%", parts.percentAdjustment);
    if (parts.cents > 0)
      text += fmt::sprintf("%d Cents", parts.cents);
  }
  if (parts.booth)
    text += "\n\nThe following order(s) will be sent to the booth:\n" + withoutLastComma(parts.boothNames);
  if (parts.noRouteAway)
    text += "\n\nThe following order(s) will be marked NoRouteAway:\n" + withoutLastComma(parts.noRouteAwayNames);
  return text + "\n\nDo you wish to continue?";
}

} // namespace qel
