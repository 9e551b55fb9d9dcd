/*
 * Turns the values read from a ticket into an order and sends it, as a child of a parent order or
 * as an order of its own. The check walks the form in a fixed order, writes accepted values into
 * both the request and a checked record, and stops at the first refusal, which carries the text,
 * the box kind and the control to focus. Sending starts with that check and goes on when nothing
 * was refused; it then asks its questions and picks one way out: the parent, a ping order, a
 * tagged router message or a plain new order. Later steps rely on values settled earlier, such as
 * quantity, symbol and destination, so the order of the checks matters. The small helpers at the
 * top read numbers and build refusals in one uniform way.
 */
#include "app/trading/windows/StockOrderExtendedOrder.h"

#include <algorithm>
#include <cctype>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/RouterSafeText.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/trading/spreads/SpreadLegOrders.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kStockOrderExtendedSource = "StockOrder";
constexpr const char *kStockOrderExtendedSettlementNotice =
    "This settlement is not \"Regular Way\".  You must call KTW to insure for proper delivery.";

// A refusal under the ticket's own kind of box; ExtendedError differs just in the box kind. A
// focus of 0 names no control.
StockTicketRefusal ExtendedBox(const std::string &text, int focus = 0) {
  return {.text = text, .box = StockTicketBox::kWindow, .focus = focus};
}

StockTicketRefusal ExtendedError(const std::string &text, int focus = 0) {
  return {.text = text, .box = StockTicketBox::kError, .focus = focus};
}

bool ExtendedContains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// Strips blanks at the end and keeps those at the start, unlike TrimmedCopy. The cast to unsigned
// char is needed because isspace is undefined for negative values, which a char above 127 can
// have.
std::string ExtendedTrimRight(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.pop_back();
  return text;
}

// A value longer than its request field is refused naming the field, never
// cut.
std::optional<StockTicketRefusal> ExtendedTooLong(const char *field, const std::string &value, size_t most,
                                                  int focus = 0) {
  // A value exactly at the limit passes: with a limit of 7, seven characters are accepted and
  // eight are refused.
  if (value.size() <= most)
    return std::nullopt;
  BugOutLog(1, kStockOrderExtendedSource, __LINE__, "%s of %zu characters refused: the field holds %zu", field,
            value.size(), most);
  return ExtendedError(std::string(field) + " is too long (at most " + std::to_string(most) + " characters).", focus);
}

// Returns an optional although it holds a refusal in every case, so a check can return it directly
// when a request setter reports that it did not take the value.
std::optional<StockTicketRefusal> ExtendedUnfit(const char *field, int focus = 0) {
  return ExtendedError(std::string(field) + " holds characters an order cannot carry.", focus);
}

// A whole number typed into one of the ticket's edits (thousands separators
// allowed); none, logged, when it is not one.
std::optional<int32_t> ExtendedWhole(std::string text, const char *what) {
  // Commas go before the number is read, so "1,000" reads as 1000. Their positions are not
  // checked: "10,00" gives 1000 as well. Empty text is not treated as 0 here, so callers for which
  // empty is allowed test for it first.
  std::erase(text, ',');
  const dov::NumberOr<int32_t> read = dov::ReadInt32(TrimmedCopy(text), what);
  if (!read) {
    BugOutLog(2, kStockOrderExtendedSource, __LINE__, "CStockOrderExtended %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// A number typed into a percent or price edit; 0 when empty, none (logged)
// when it is no number.
std::optional<double> ExtendedNumber(const std::string &text, const char *what) {
  const std::string trimmed = TrimmedCopy(text);
  if (trimmed.empty())
    return 0.0;
  const dov::NumberOr<double> read = dov::ReadPrice(trimmed, what);
  if (!read) {
    BugOutLog(2, kStockOrderExtendedSource, __LINE__, "CStockOrderExtended %s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read;
}

// Accepts two letters, or two letters followed by a capital B: "XY" and "XYB" pass, "XY1" and
// "XYZ" do not. Size is tested before any index is used, so short text is simply refused.
bool ExtendedValidBasket(const std::string &basket) {
  const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  if (basket.size() == 2)
    return letter(basket[0]) && letter(basket[1]);
  return basket.size() == 3 && letter(basket[0]) && letter(basket[1]) && basket[2] == 'B';
}

// +1 or -1 by the Direction entry and the side; 0 for none.
int ExtendedDirectionSign(const StockOrderExtendedForm &form) {
  const int raw = form.direction == 1 ? 1 : form.direction == 2 ? -1 : 0;
  // In up/down mode the direction is literal: 1 raises the price and 2 lowers it. Otherwise it
  // means aggression, which raises the price of a buy and lowers that of a sale. Direction 1 on a
  // side that does not begin with B therefore gives -1.
  if (form.upDownMode)
    return raw;
  return form.sideText.starts_with('B') ? raw : -raw;
}

} // namespace

// Applies the offset to a reference price. A percent above 0 wins and the cents are then ignored;
// an unreadable or empty offset counts as 0 and leaves the base unchanged. With a base of 50, 2
// percent and sign -1 the result is 50 * (1 - 0.02) = 49; with no percent, 5 cents and sign +1 it
// is 50.05. The result is not rounded here: the caller formats and normalizes it.
double ExtendedRealTimeLimitPrice(double base, const StockOrderExtendedForm &form) {
  const int sign = ExtendedDirectionSign(form);
  const double percent = ExtendedNumber(form.percentText, "percent offset").value_or(0);
  if (percent > 0)
    return base * (1 + percent * sign / 100);
  const int32_t cents = TrimmedCopy(form.centsText).empty() ? 0 : ExtendedWhole(form.centsText, "cents").value_or(0);
  return base + static_cast<double>(cents) * sign / 100;
}

std::optional<StockTicketRefusal> AddExtendedAlgorithmItems(const std::string &destination,
                                                            const ExtendedAlgorithmChoice &choice,
                                                            NewOrderRequest &request) {
  const std::optional<double> least = ExtendedNumber(choice.minVolumeText, "min % volume");
  const std::optional<double> most = ExtendedNumber(choice.maxVolumeText, "max % volume");
  // The two limits are compared when both are readable and above 0, so an empty one, read as 0,
  // leaves the other unrestricted. Equal limits are refused: 10 and 10 fails, 10 and 20 passes.
  if (least && most && *least > 0 && *most > 0 && *least >= *most)
    return ExtendedBox("Min % Volume must be less than Max % Volume", stockorderextended::kMinVolume);
  // Works on a copy of the free text already in the request, lets the algorithm step extend it,
  // and writes it back after the length and character checks. The request must therefore hold its
  // customer-extra text before this is called, or that text would be missing from the result.
  std::string free = request.GetOtherItems();
  if (auto refused = AppendTicketAlgorithmItems(destination, choice, free, request))
    return refused;
  if (auto refused = ExtendedTooLong("Customer Extra", free, kTicketFreeTextMax))
    return refused;
  if (!IsRouterSafeText(free, RouterTextBlanks::kAllowed))
    return ExtendedUnfit("Customer Extra");
  request.SetOtherItems(free);
  return std::nullopt;
}

// Turns typed tags into attribute text: "9001=AB | 9002=7" becomes 9001="AB" 9002="7". Empty
// pieces between bars are skipped. On the first bad piece it returns none and puts that piece in
// refusedPiece for the message; refusedPiece is not touched on success.
std::optional<std::string> ExtendedTagAttributes(const std::string &text, std::string &refusedPiece) {
  std::string out;
  for (const std::string &raw : SplitText(text, "|", true)) {
    const std::string piece = TrimmedCopy(raw);
    if (piece.empty())
      continue;
    // The split is at the first equals sign, so a value may contain more of them: "9001=A=B" gives
    // the value A=B. An empty value is accepted, a missing equals sign is not.
    const size_t equals = piece.find('=');
    const std::string tag = equals == std::string::npos ? piece : piece.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : piece.substr(equals + 1);
    const bool numeric = !tag.empty() && std::all_of(tag.begin(), tag.end(), [](char c) {
      return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    // The value is placed between double quotes in the message without escaping, so quotes, angle
    // brackets, ampersands and control characters have to be kept out or they would change the
    // message's structure.
    const bool plain = value.find_first_of("\"<>&") == std::string::npos &&
                       std::none_of(value.begin(), value.end(),
                                    [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
    // Digits alone are not enough: ReadInt32 also refuses a tag number too large for 32 bits.
    if (equals == std::string::npos || !numeric || !plain || !dov::ReadInt32(tag, "extra tag")) {
      refusedPiece = piece;
      return std::nullopt;
    }
    out += tag + "=\"" + value + "\" ";
  }
  return TrimmedCopy(out);
}

// Writes as text the items a child order needs, since its parameters have one free-text field for
// them. A zero crossing, start or end and an empty route add nothing. With extra "ABC", crossing
// O, start 100, end 200 and route XX the result is "ABC N-O E-200 F-100 D-XX". With empty extra
// text the result starts with a blank, because just the right end is trimmed.
std::string ExtendedChildCustomerExtra(const std::string &extra, char crossing, int32_t start, int32_t end,
                                       const std::string &nasdaqRoute) {
  std::string text = ExtendedTrimRight(extra);
  if (crossing)
    text = ExtendedTrimRight(text + " N-" + std::string(1, crossing));
  // The end time is the "E-" item and the start the "F-" item, as the
  // request's own formatter writes them.
  if (end)
    text = ExtendedTrimRight(text + " E-" + std::to_string(end));
  if (start)
    text = ExtendedTrimRight(text + " F-" + std::to_string(start));
  if (!nasdaqRoute.empty())
    text = ExtendedTrimRight(text + " D-" + nasdaqRoute);
  return text;
}

// Checks the form and fills request and c step by step. A returned refusal leaves both partly
// filled, so neither may be sent then; none means the order is complete. It is not a pure check:
// it can save a locate code, show the settlement notice and ask for a booth on the way.
std::optional<StockTicketRefusal> CheckStockOrderExtended(const StockOrderExtendedForm &form,
                                                          const OrderEntryRoles &view,
                                                          StockOrderExtendedStation &station, NewOrderRequest &request,
                                                          StockOrderExtendedChecked &c) {
  using namespace stockorderextended;
  const OrderEntrySettings &settings = view.accounts.Settings();

  // The description and the locate item make the customer-extra text.
  std::string extra = ExtendedTrimRight(form.description);
  if (!extra.empty()) {
    if (const auto refused = CustomerExtraRefusal(extra))
      return ExtendedError(*refused, kDescription);
  }
  // A located sale starts with the fixed locate "SELFLOC", and its code travels in the
  // customer-extra text as an AX item. That is why this comes before the extra text is parsed and
  // measured. Without a code the order goes on unless the station blocks it.
  if (form.located) {
    c.locate = "SELFLOC";
    const std::string code = ExtendedTrimRight(form.locateCode);
    if (!code.empty()) {
      if (!IsRouterSafeText(code, RouterTextBlanks::kRefused))
        return ExtendedUnfit("Locate code", kLocateCode);
      extra += " AX-" + code;
      station.SaveUserLocates(RememberLocateCode(station.UserLocates(), code));
    } else if (station.BlockWithNoLocateCode()) {
      BugOutLog(3, kStockOrderExtendedSource, __LINE__,
                "CStockPointNClick::SendOrderEx: Short sale blocked with no locate code");
      return ExtendedError("Missing required locate code for Short Sale", kLocateCode);
    }
  }
  extra = TrimmedCopy(extra);
  if (auto refused = ExtendedTooLong("Customer Extra", extra, kTicketFreeTextMax, kDescription))
    return refused;
  request.ParseCustomerExtra(extra);
  // The free part is worked out from the full text and what the request formats after parsing it,
  // so ParseCustomerExtra has to run first.
  request.SetOtherItems(TrimmedCopy(KeepTicketFreeTokens(extra, request.FormatCustomerExtra(""))));

  const std::string &side = form.sideText;
  if (side.empty())
    return ExtendedBox("Missing Instruction.", kBuy);
  request.SetSideText(side);
  request.SetTimeInForce(GetTifEntryName(form.timeInForce.c_str()));

  c.branch = view.accounts.GetBranch();
  // The typed branch counts just for users who may trade the empty account; for others the branch
  // from the accounts role stands. A typed branch has one to four letters or digits, while the
  // limit of 7 below covers either source.
  if (view.accounts.CanTradeAccount("")) {
    const std::string branch = ExtendedTrimRight(form.branch);
    if (branch.empty())
      return ExtendedBox("No Branch.", kBranch);
    if (branch.size() >= 5)
      return ExtendedError("Maximum Branch length exceeded.", kBranch);
    if (!std::all_of(branch.begin(), branch.end(),
                     [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)); }))
      return ExtendedError("Invalid Branch is entered.  Branch may only contain letters and numbers.", kBranch);
    c.branch = branch;
  }
  if (auto refused = ExtendedTooLong("Branch", c.branch, 7, kBranch))
    return refused;
  request.SetBranch(c.branch);

  const std::optional<int32_t> quantity = ExtendedWhole(form.quantityText, "quantity");
  if (!quantity || *quantity <= 0)
    return ExtendedBox("Invalid Quantity.", kQuantity);
  // parentRoom is set for a child order. A negative room counts as 0, so no quantity fits; with
  // 300 left, 300 passes and 301 is refused.
  if (form.parentRoom && *quantity > std::max<int64_t>(0, *form.parentRoom))
    return ExtendedBox("Order quantity exceeds outstanding master order quantity.", kQuantity);
  c.quantity = *quantity;
  request.SetQuantity(c.quantity);

  const std::string basket = TrimmedCopy(form.basketId);
  if (!basket.empty() && !ExtendedValidBasket(basket))
    return ExtendedBox("Invalid BasketID", kBasket);
  request.SetBasketID(basket);

  c.symbol = TrimmedCopy(form.symbol);
  const std::string route = TrimmedCopy(form.routeText);
  c.destination = station.ResolveRoute(route, c.symbol, !basket.empty(), form.parentRoom.has_value());
  if (c.destination.empty())
    return ExtendedBox("No route selected", kRoute);
  // The name after the five characters of "Ping-" is looked up, so a ping route that no longer
  // exists is refused before anything is asked or sent.
  if (c.destination.starts_with("Ping-") && !view.routes.HasPingRoute(c.destination.substr(5)))
    return ExtendedBox("The selected ping route is not valid.  Please select another destination.", kRoute);
  // A foreign exchange needs its suffix on the symbol. It is added when the symbol is not a valid
  // ISIN and has no suffix yet, so "ABC" with suffix "L" becomes "ABC-L". The route is resolved
  // again because the destination may depend on the symbol, and from here on c.symbol, not the
  // form's text, is the order's symbol.
  if (view.routes.IsForeignExchange(c.destination) && !CheckIsinCheckDigit(c.symbol) &&
      GetSymbolSuffix(c.symbol).empty()) {
    const std::string suffix = view.routes.GetForeignExchangeSuffix(c.destination);
    if (!suffix.empty()) {
      c.symbol += "-" + suffix;
      c.destination = station.ResolveRoute(route, c.symbol, !basket.empty(), false);
    }
  }
  if (auto refused = ExtendedTooLong("Route", c.destination, 11, kRoute))
    return refused;
  request.SetRoute(c.destination);

  if (c.symbol.empty())
    return ExtendedBox("Missing Symbol.", kSymbol);
  if (const auto refused = SymbolRefusal(c.symbol, false))
    return ExtendedError(*refused, kSymbol);
  if (auto refused = ExtendedTooLong("Symbol", c.symbol, 63, kSymbol))
    return refused;
  request.SetSymbol(c.symbol);

  using R = ExtendedPriceReference;
  // A peg follows Bid, Ask or Midpoint. Last is a reference for a calculated price but cannot be
  // pegged to.
  const bool quoted = form.reference != R::kNone && form.reference != R::kLast;
  if (form.peg && !quoted)
    return ExtendedBox("Please select Bid, Ask, or Midpoint for Pegged Orders.");
  if (form.priceType == ExtendedPriceType::kNone && form.reference == R::kNone)
    return ExtendedBox("Missing Price Type.");

  std::string price = TrimmedCopy(form.priceText);
  if (price.empty())
    return ExtendedBox("Missing Price.", kPrice);
  // Both calls can hand back empty text, which is the sign of an unusable price. The second is
  // skipped when the first has already failed, and one message covers both.
  price = view.handOff.CheckRealtimePrice(price, side, c.symbol);
  if (!price.empty())
    price = view.checks.NormalizePriceText(price, false, false);
  if (price.empty())
    return ExtendedBox("Error in Price Field.", kPrice);
  c.priceText = price;

  if (form.booth && c.quantity < 100)
    return ExtendedBox("Booth routing not available for Odd Lots.", kBooth);

  const std::optional<double> percent = ExtendedNumber(form.percentText, "percent offset");
  const std::string cents = TrimmedCopy(form.centsText);
  // A chosen direction must come with an amount. A percent other than 0 is enough; if it is empty,
  // 0 or unreadable, the cents must be a whole number other than 0.
  if (form.direction != 0 && (!percent || *percent == 0)) {
    const std::optional<int32_t> whole = cents.empty() ? std::nullopt : ExtendedWhole(cents, "cents offset");
    if (!whole || *whole == 0)
      return ExtendedBox(form.upDownMode ? "How much Up or Down?" : "Please enter an Aggression amount");
  }

  if (form.discretion) {
    const std::string discretionCents = TrimmedCopy(form.discretionCents);
    const std::string discretionQuantity = TrimmedCopy(form.discretionQuantity);
    if (discretionCents.empty())
      return ExtendedBox("You must enter discretion cents", kDiscretionCents);
    if (discretionQuantity.empty())
      return ExtendedBox("You must enter discretion quantity", kDiscretionQuantity);
    const std::optional<int32_t> shares = ExtendedWhole(discretionQuantity, "discretion quantity");
    if (!shares || *shares < 0)
      return ExtendedBox("Invalid Quantity.", kDiscretionQuantity);
    // The discretion quantity may equal the order's quantity but not exceed it. Cents and quantity
    // are joined with a Q: 5 cents on 300 shares gives "5Q300".
    if (*shares > c.quantity)
      return ExtendedBox("Discretion quantity cannot be greater than total quantity", kDiscretionQuantity);
    c.discretion = discretionCents + "Q" + discretionQuantity;
    if (!request.SetOrderTextField16(c.discretion))
      return ExtendedUnfit("Discretion", kDiscretionCents);
  }

  if (form.peg) {
    // M needs no test of its own, because the earlier peg check leaves Midpoint as the one
    // reference remaining. The cents follow with a minus sign for a downward offset and no sign
    // for an upward one: Bid with 5 cents down gives "B-5", up gives "B5". A percent offset does
    // not enter this text.
    c.peg = form.reference == R::kBid ? "B" : form.reference == R::kAsk ? "A" : "M";
    if (!cents.empty() && ExtendedDirectionSign(form) != 0)
      c.peg += (ExtendedDirectionSign(form) > 0 ? "" : "-") + cents;
    if (!request.SetOrderTextField16B(c.peg))
      return ExtendedUnfit("Peg");
  }

  // With a reference and no peg, the price becomes a fixed limit worked out now: a price of 10
  // with 5 cents down gives 9.95. An unreadable base, such as a word in place of a number, counts
  // as 0 and is refused, as is any offset that brings the price to 0 or below. A pegged order
  // keeps the entered price.
  if (form.reference != R::kNone && !form.peg) {
    const dov::NumberOr<double> base = dov::ReadPrice(c.priceText, "ticket price");
    const double limit = base ? ExtendedRealTimeLimitPrice(*base, form) : 0;
    std::string text =
        limit > 0 ? view.checks.NormalizePriceText(dov::FormatPriceText(limit), false, false) : std::string();
    if (text.empty())
      return ExtendedBox("Error calculating real-time price");
    c.priceText = text;
  }
  request.SetPriceText(c.priceText.c_str());

  const std::string account = TrimmedCopy(form.account);
  if (account.empty())
    return ExtendedBox("Missing Customer", kAccount);
  if (const auto refused = CustomerRefusal(account, false))
    return ExtendedError(*refused, kAccount);
  if (auto refused = ExtendedTooLong("Customer", account, 21, kAccount))
    return refused;
  c.account = account;
  request.SetCustomer(account);

  // Settlement 0 sets nothing on the request and shows no notice. 1 is cash, 2 is next day and 3
  // is seller's option, which needs a day count of 0 or more.
  if (form.settlement == 1) {
    request.SetCashSettlement(1);
  } else if (form.settlement == 2) {
    request.SetNextDaySettlement(1);
  } else if (form.settlement == 3) {
    if (TrimmedCopy(form.daysText).empty())
      return ExtendedBox("Enter seller days", kDays);
    const std::optional<int32_t> days = ExtendedWhole(form.daysText, "seller days");
    if (!days || *days < 0)
      return ExtendedBox("Enter seller days", kDays);
    request.SetSellerDays(*days);
  }
  if (form.settlement != 0)
    station.Notify(kStockOrderExtendedSettlementNotice);

  const std::optional<KtwCustomer> customer = view.accounts.FindOrAddCustomer(account);
  // The customer's own clearing firm goes first; the firm from the settings is used when the
  // customer is not found or has none.
  const std::string deliverTo = customer && !customer->clearingFirm.empty() ? customer->clearingFirm : settings.firm;
  request.SetDeliverTo(deliverTo);
  if (customer && customer->capacity == '*')
    return ExtendedError("This customer account is only authorized\nto send Options orders in the off-floor account.");

  const bool master = c.destination.ends_with("MASTER");
  const std::string maxShow = TrimmedCopy(form.maxShowText);
  // Max Show is passed over, not refused, for an OPG time in force or a market-on-close price. The
  // comparison uses c.priceText after normalizing, so it has to follow the price steps.
  if (!maxShow.empty() && form.timeInForce != "OPG" && c.priceText != "MKT CLO") {
    if (master)
      return ExtendedBox("MaxShow not allowed for MASTER orders", kMaxShow);
    const std::optional<int32_t> shown = ExtendedWhole(maxShow, "max show");
    if (!shown || *shown < 0)
      return ExtendedBox("Invalid Quantity.", kMaxShow);
    // A Max Show that would not hide anything is left off: for 500 shares, 200 is sent, while 500
    // or 800 is dropped without a message.
    if (c.quantity > *shown) {
      c.maxShow = maxShow;
      if (!request.SetOrderTextField8(maxShow))
        return ExtendedUnfit("Max Show", kMaxShow);
    }
  }
  const std::string minimum = TrimmedCopy(form.minQuantityText);
  if (!minimum.empty()) {
    if (master)
      return ExtendedBox("MinQuantity not allowed for MASTER orders", kMinQuantity);
    const std::optional<int32_t> least = ExtendedWhole(minimum, "min quantity");
    if (!least || *least < 0)
      return ExtendedBox("Invalid Quantity.", kMinQuantity);
    // Equal quantities pass: 500 shares with a minimum of 500 is accepted. The message quotes both
    // numbers as typed, and the box kind is its own so the ticket can tell this refusal from the
    // others.
    if (c.quantity < *least)
      return StockTicketRefusal{.text = "Quantity of " + form.quantityText + " is less than Min Quantity of " +
                                        form.minQuantityText + ".",
                                .box = StockTicketBox::kMinQuantity,
                                .focus = kMinQuantity};
    c.minQuantity = minimum;
    if (!request.SetMinQuantity(minimum))
      return ExtendedUnfit("Min Qty", kMinQuantity);
  }

  request.SetAllOrNone(form.allOrNone ? 1 : 0);
  request.SetNoRouteAway(form.noRouteAway ? 1 : 0);
  // For an NYSE route, No Route Away also needs a primary exchange and a routing code. They are
  // kept in c for now, since a booth choice further down replaces both; the request gets the final
  // values after that.
  if (form.noRouteAway && IsNyseRoute(c.destination)) {
    c.primary = "NY";
    c.routing = "SOC";
  }
  request.SetCovered(form.cover ? 1 : 0);
  request.SetNotHeld(form.notHeld ? 1 : 0);
  request.SetTryToStop(form.tryToStop ? 1 : 0);
  request.SetCashCloseEtf(form.cashClose ? 1 : 0);

  const std::string cross = TrimmedCopy(form.nasdaqCross);
  if (!cross.empty()) {
    // Finds the session by a word within the entry, so longer entry texts work too. An entry with
    // none of the three words sets no session, yet the two conflicts below are still refused for
    // any entry that is not empty.
    c.crossing = ExtendedContains(cross, "Opening")    ? 'O'
                 : ExtendedContains(cross, "Closing")  ? 'C'
                 : ExtendedContains(cross, "Intraday") ? 'I'
                                                       : 0;
    if (c.crossing)
      request.SetCrossingSession(c.crossing);
    if (form.timeInForce == "OPG")
      return ExtendedError("Can't select Nasdaq Crossing Session with Opening TIF.", kNasdaqCross);
    if (ExtendedContains(c.priceText, "CLO"))
      return ExtendedError("Can't select Nasdaq Crossing Session with Closing Price.", kNasdaqCross);
  }
  c.nasdaqRoute = TrimmedCopy(form.nasdaqRoute);
  if (!c.nasdaqRoute.empty() && !request.SetDItem(c.nasdaqRoute))
    return ExtendedUnfit("NASDAQ Route");

  // One check box serves both instructions: BUY and BUY MINUS get do-not-reduce, other sides get
  // do-not-increase. A GTC order without the box is refused; other times in force may leave it
  // clear.
  if (form.doNotReduce) {
    const std::string upper = UpperCopy(side);
    if (upper == "BUY" || upper == "BUY MINUS")
      request.SetDoNotReduce(1);
    else
      request.SetDoNotIncrease(1);
  } else if (form.timeInForce == "GTC") {
    return ExtendedBox("GTC orders require DNR/DNI.");
  }
  request.SetTrader(settings.traderId);

  // The booth question comes after the field checks above, so the trader is not asked about an
  // order they would refuse. An empty answer refuses the order. The primary exchange is cut to its
  // first character, and the routing code OVR replaces one set for No Route Away.
  if (form.booth) {
    const std::string exchange = view.routes.GetPrimaryExchange(c.destination, c.symbol).substr(0, 1);
    std::string message;
    c.boothId = view.handOff.AskBoothRouting(c.symbol, exchange, message);
    if (c.boothId.empty())
      return ExtendedBox("Please specify a BoothID.");
    c.primary = exchange;
    c.routing = "OVR";
    c.boothMessage = message;
    request.SetBoothID(c.boothId);
    if (!request.SetBoothMessage(message))
      return ExtendedUnfit("Booth message");
  }
  if (!c.primary.empty())
    request.SetPrimaryExchange(c.primary);
  if (!c.routing.empty())
    request.SetRoutingID(c.routing);

  // An easy-to-borrow short sale names today's locate.
  if (ExtendedContains(side, "SSHRT") && !master) {
    if (const std::optional<int64_t> room = view.accounts.ShortSaleRoom(c.symbol); room && c.quantity <= *room)
      c.locate = station.MakeTodayOrderKey(c.symbol, c.branch);
  }
  if (!c.locate.empty() && !request.SetLocate(c.locate))
    return ExtendedUnfit("Locate");

  if (auto refused = AddExtendedAlgorithmItems(c.destination, form.algorithms, request))
    return refused;
  // A time that was not chosen becomes 0, which ExtendedChildCustomerExtra reads as no item.
  c.startTime = form.algorithms.startTime.value_or(0);
  c.endTime = form.algorithms.endTime.value_or(0);

  const std::string capacity =
      GetOrderCapacityCode(customer ? &*customer : nullptr, side, form.competingMarketMaker ? 1 : 0, basket);
  if (!capacity.empty())
    request.SetCapacity(capacity[0]);
  return std::nullopt;
}

// Builds the router text for an order with extra tags: request to record, record to FIX message,
// message to text, then the attributes. Returns none as soon as one conversion fails, so a partial
// message is not handed on. The attributes must already have passed ExtendedTagAttributes, as they
// are added unchanged.
std::optional<std::string> BuildExtendedTagsMessage(NewOrderRequest &request, const std::string &attributes) {
  dov::ZovevOrder record{};
  if (!request.ToZovevOrder(record, ""))
    return std::nullopt;
  dov::CZovevFIX fix(dov::CZovevFIX::kOrder);
  if (fix.LoadFromZovevOrder(record) < 0)
    return std::nullopt;
  fix.SetField(dov::tag::kMsgType, "D");
  // The client order id joins today's date code, the branch and the literal marker !SEQ! in the
  // place of a sequence number. The separate branch and sequence fields are then removed from the
  // message.
  fix.SetField(dov::tag::kClOrdID, dov::CDovFix::TodayDateCode() + "-" + request.GetBranch() + "-!SEQ!");
  fix.RemoveField(dov::tag::kBranch);
  fix.RemoveField(dov::tag::kSequence);
  std::string text;
  if (fix.Format(text, false) <= 0 || text.empty())
    return std::nullopt;
  // Takes out the closing marks so the attributes can go inside the element, and closes it once at
  // the end. The search resumes at the same position because erasing moves the following text
  // there.
  for (size_t at = text.find("/>"); at != std::string::npos; at = text.find("/>", at))
    text.erase(at, 2);
  return text + " " + attributes + "/>";
}

// Runs one send from check to outcome. A null parent means an order of its own; otherwise the
// order goes out through the parent. result.end tells how it finished and result.close whether the
// ticket should close. symbolKnown just decides whether the symbol is added to the history.
StockOrderExtendedResult SendStockOrderExtended(const StockOrderExtendedForm &form, bool symbolKnown,
                                                const OrderEntryRoles &view, StockOrderExtendedStation &station,
                                                StockOrderBarParent *parent) {
  StockOrderExtendedResult result;
  StockOrderExtendedForm checkedForm = form;
  // The room is read from the parent at the moment of sending and put into a copy of the form, so
  // children sent since the ticket opened count against it.
  if (parent)
    checkedForm.parentRoom = parent->AvailableQuantity();
  NewOrderRequest request;
  StockOrderExtendedChecked &c = result.checked;
  if (auto refused = CheckStockOrderExtended(checkedForm, view, station, request, c)) {
    result.end = StockOrderExtendedEnd::kRefused;
    result.refusal = std::move(refused);
    return result;
  }
  const OrderEntrySettings &settings = view.accounts.Settings();
  const auto cancelled = [&result] {
    result.end = StockOrderExtendedEnd::kCancelled;
    return result;
  };

  if (parent) {
    // The price compared is the final one, after any offset. No is the default button, and an
    // answer other than Yes cancels with nothing sent.
    if (parent->IsPriceOutside(c.priceText) &&
        station.Ask("Your price is outside the Master Order price, are you sure you want to continue?", "QEL",
                    plat::kMbYesNo | plat::kMbDefButton2) != plat::kIdYes)
      return cancelled();
    if (settings.confirmOrderTransmit &&
        station.Ask("Send Manual Child Order?", "QEL", plat::kMbOkCancel | plat::kMbIconQuestion) != plat::kIdOk)
      return cancelled();
    SlaveOrderParams params;
    params.quantity = c.quantity;
    params.priceText = c.priceText;
    params.route = c.destination;
    params.allOrNone = form.allOrNone;
    // Optional parameters are set when the check produced a value, so the child can tell "not
    // given" from an empty text.
    if (!c.primary.empty())
      params.primaryExchange = c.primary;
    if (!c.boothId.empty())
      params.boothId = c.boothId;
    if (!c.routing.empty())
      params.routingCode = c.routing;
    if (!c.boothMessage.empty())
      params.boothMessage = c.boothMessage;
    params.notHeld = form.notHeld;
    params.timeInForce = request.GetTimeInForce();
    if (!c.maxShow.empty())
      params.maxShow = c.maxShow;
    if (!c.discretion.empty())
      params.discretion = c.discretion;
    if (!c.peg.empty())
      params.peg = c.peg;
    params.noRouteAway = form.noRouteAway;
    params.locateCode = c.locate;
    params.freeText =
        ExtendedChildCustomerExtra(request.GetOtherItems(), c.crossing, c.startTime, c.endTime, c.nasdaqRoute);
    // The length is measured again because the session, time and route items were added after the
    // check measured the free text.
    if (auto refused = ExtendedTooLong("Customer Extra", params.freeText, kTicketFreeTextMax)) {
      result.end = StockOrderExtendedEnd::kRefused;
      result.refusal = std::move(refused);
      return result;
    }
    const bool sent = parent->SendChild(params);
    result.end = sent ? StockOrderExtendedEnd::kSent : StockOrderExtendedEnd::kNotSent;
    result.close = !form.keep;
    return result;
  }

  const std::string route = ExtendedTrimRight(form.routeText);
  std::string source, time;
  // This may ask the trader for the source and time, which are kept for the plain send at the end.
  // Declining cancels the order.
  if (!view.handOff.AskQvrInformation(request, source, time))
    return cancelled();
  std::string groupId;
  // Ping and spray orders need a group id. Without one the order is refused, and it must fit the
  // request's field of 7 characters. It is put on the request before the confirmation, so the
  // trader confirms the request that carries it.
  if (route.starts_with("Ping-") || route.starts_with("Spray-")) {
    const bool ping = route.starts_with("Ping-");
    groupId = ping ? view.routes.PingRouteOrderId(route) : view.routes.SprayRouteOrderId(route);
    if (groupId.empty()) {
      BugOutLog(1, kStockOrderExtendedSource, __LINE__, "CStockOrderExtended::OnBnClickedButtonSend: Could not get %s",
                ping ? "Ping ID" : "Spray ID");
      result.end = StockOrderExtendedEnd::kRefused;
      result.refusal =
          ExtendedError(ping ? "Could not get Ping ID. Order not sent." : "Could not get Spray ID. Order not sent.");
      return result;
    }
    if (auto refused = ExtendedTooLong("Group id", groupId, 7)) {
      result.end = StockOrderExtendedEnd::kRefused;
      result.refusal = std::move(refused);
      return result;
    }
    request.SetPingID(groupId);
  }
  // Resolved again with c.symbol, which may have gained a foreign suffix. This value picks the way
  // out below.
  const std::string destination = station.ResolveRoute(route, c.symbol, !TrimmedCopy(form.basketId).empty(), false);

  // The extra tags are checked before any question is asked.
  std::string attributes;
  const bool tagged = !TrimmedCopy(form.extraTags).empty();
  if (tagged) {
    std::string piece;
    const std::optional<std::string> made = ExtendedTagAttributes(form.extraTags, piece);
    if (!made) {
      BugOutLog(1, kStockOrderExtendedSource, __LINE__, "CStockOrderExtended extra tag '%s' refused", piece.c_str());
      result.end = StockOrderExtendedEnd::kRefused;
      result.refusal = ExtendedBox("The extra tag \"" + piece +
                                       "\" is not valid: each tag is a number, an \"=\" and a value without \", <, > "
                                       "or &.",
                                   stockorderextended::kExtraTags);
      return result;
    }
    attributes = *made;
  }

  if (settings.confirmOrderTransmit && !view.handOff.ConfirmTransmit(request))
    return cancelled();
  // Comes after the confirmation, so a cancelled order leaves no new symbol in the history.
  if (!symbolKnown)
    view.accounts.AddToSymbolHistory(c.symbol);

  if (destination.starts_with("Ping-")) {
    const std::string name = destination.substr(5);
    result.close = !form.keep;
    if (!view.routes.HasPingRoute(name)) {
      BugOutLog(1, kStockOrderExtendedSource, __LINE__,
                "CStockOrderExtended::OnBnClickedButtonSend: Could not find ping route %s", name.c_str());
      return result;
    }
    // The ping name without its prefix, the request and the group id go to the hand-off, whose
    // answer decides between sent and not sent.
    result.end = view.handOff.NewPingOrder(name, request, groupId) ? StockOrderExtendedEnd::kSent
                                                                   : StockOrderExtendedEnd::kNotSent;
    return result;
  }

  if (tagged) {
    const std::optional<std::string> text = BuildExtendedTagsMessage(request, attributes);
    if (!text) {
      BugOutLog(1, kStockOrderExtendedSource, __LINE__, "CStockOrderExtended extra-tags order could not be built");
      return result;
    }
    // A tagged order goes to the router as ready-made text, along with the request it was built
    // from, and does not pass through SendNewOrder.
    result.end =
        station.SendRouterMessage(*text, request) ? StockOrderExtendedEnd::kSent : StockOrderExtendedEnd::kNotSent;
    return result;
  }

  // The ordinary way out, for an order that is neither a child, a ping nor tagged. It takes the
  // newly resolved destination and the time and source gathered above, and the ticket stays open
  // when Keep is checked.
  const bool sent = view.handOff.SendNewOrder(request, StockTicketSendArgs(destination, time, source));
  result.end = sent ? StockOrderExtendedEnd::kSent : StockOrderExtendedEnd::kNotSent;
  result.close = !form.keep;
  return result;
}

} // namespace qel
