/*
 * Turns a checked stock ticket into the fields of a NewOrderRequest plus one string of free-text
 * items. BuildStockTicketRequest drives the work: it parses the typed extra text into the request,
 * keeps the leftover tokens in a local string, fills the fields, and has the merge functions add
 * the letters of the ticket's boxes to that string. The algorithm panel's items are added last,
 * and then the whole string is checked and stored. An empty optional means success, while the
 * first refusal ends the build and leaves the request partly filled. Station data, saved locate
 * codes and the booth question go through the two view objects.
 */
#include "app/trading/windows/StockTicketRequest.h"

#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/RouterSafeText.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/spreads/SpreadLegOrders.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kTicketRequestSource = "StockTicketRequest";
// These two are passed as the focus of a refusal, next to the stockticket:: constants used for the
// quantity and volume boxes.
constexpr int kTicketNasdaqCross = 2948;
constexpr int kTicketTrigger = 3164;

// The size test must come first: the sizes are unsigned, so the subtraction would wrap when the
// tail is longer than the text.
bool RequestEndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
bool RequestContains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// Returns an engaged optional, which callers hand straight back to stop the build. The defaults
// suit a plain message that points at no particular box.
std::optional<StockTicketRefusal> RequestBox(const std::string &text, StockTicketBox box = StockTicketBox::kWindow,
                                             int focus = 0) {
  return StockTicketRefusal{.text = text, .box = box, .focus = focus};
}

// A value longer than its request field is refused naming the field, never
// cut.
std::optional<StockTicketRefusal> RequestTooLong(const char *field, const std::string &value, size_t width) {
  // The width counts one place more than the longest text accepted, so a width of 24 lets 23
  // characters through and refuses 24. The log and the message therefore both show width - 1.
  if (value.size() < width)
    return std::nullopt;
  BugOutLog(1, kTicketRequestSource, __LINE__, "%s of %zu characters refused: the field holds %zu", field, value.size(),
            width - 1);
  return RequestBox(std::string(field) + " is too long (at most " + std::to_string(width - 1) + " characters).",
                    StockTicketBox::kError);
}

// Used when a setter of the request, or the final free-text check, answers false. It names the
// field for the trader but does not log.
std::optional<StockTicketRefusal> RequestItemRefused(const char *field) {
  return RequestBox(std::string(field) + " holds characters an order cannot carry.", StockTicketBox::kError);
}

std::vector<std::string> RequestTokens(const std::string &text) { return SplitText(text, " \t\r\n", true); }

// Puts one blank between tokens and none at the ends, so runs of blanks in the typed text do not
// survive a split and join.
std::string RequestJoin(const std::vector<std::string> &tokens) {
  std::string out;
  for (const std::string &token : tokens)
    out += (out.empty() ? "" : " ") + token;
  return out;
}

// A positive number typed into an algorithm edit, as typed; empty when 0 or
// empty. None (logged) when the text holds no number.
std::optional<std::string> RequestPositiveText(const std::string &text, const char *field) {
  // The result has three outcomes callers must keep apart: no value for unreadable text, an empty
  // string for nothing to send, and otherwise the trimmed text. " 12.50 " gives "12.50" and "0"
  // gives an empty string; the number is read only to test it, so the trader's own digits are what
  // is sent.
  const std::string trimmed = TrimmedCopy(text);
  if (trimmed.empty())
    return std::string();
  const auto read = dov::ReadPrice(trimmed, field);
  if (!read) {
    BugOutLog(1, kTicketRequestSource, __LINE__, "%s", read.error().Describe().c_str());
    return std::nullopt;
  }
  return *read > 0 ? trimmed : std::string();
}

// The first match wins and matching is case-sensitive. An "Intraday" text needs one of the three
// further phrases to get a letter; without one it falls through to 0, which the caller takes as no
// session to set.
char CrossingSessionLetter(const std::string &text) {
  if (RequestContains(text, "Opening"))
    return 'O';
  if (RequestContains(text, "Closing"))
    return 'C';
  if (RequestContains(text, "Intraday")) {
    if (RequestContains(text, "Next Cross Only"))
      return 'I';
    if (RequestContains(text, "EXCEPT Post"))
      return 'J';
    if (RequestContains(text, "Including Post"))
      return 'K';
  }
  return 0;
}

} // namespace

std::string KeepTicketFreeTokens(const std::string &typed, const std::string &formatted) {
  // The leading blank lets a search for " X" match only at the start of a token, the first one
  // included, and never inside a longer word.
  const std::string e = " " + formatted;
  std::string kept;
  for (const std::string &token : RequestTokens(typed)) {
    // Rebuilt for each token so that a repeat of something already kept is dropped too.
    const std::string k = " " + kept;
    const size_t dash = token.find('-');
    bool drop;
    // A dash after one or two characters marks an item, and items are compared by prefix alone.
    // With typed "Z-A FOO Z-B" and nothing formatted, "Z-B" is dropped because " Z-" is already in
    // the kept text, which leaves "Z-A FOO ".
    if (token.size() > 1 && (dash == 1 || dash == 2)) {
      const std::string prefix = " " + token.substr(0, dash + 1);
      drop = RequestContains(e, prefix.c_str()) || RequestContains(k, prefix.c_str());
    } else {
      const std::string word = " " + token;
      // Plain words must match whole, so a blank is required after them. The ends-with tests cover
      // a word that stands last with no blank behind it.
      drop = RequestContains(e, (word + " ").c_str()) || RequestContains(k, (word + " ").c_str()) ||
             RequestEndsWith(e, word) || RequestEndsWith(k, word);
    }
    if (!drop)
      kept += token + " ";
  }
  return kept;
}

std::string MergeTicketItemLetters(const std::string &text, const std::string &item, const std::string &letters) {
  // The dash is part of the prefix, so merging item "B" does not touch a token such as "BX-1".
  const std::string prefix = item + "-";
  std::vector<std::string> rest;
  std::string found;
  bool seen = false;
  for (const std::string &token : RequestTokens(text)) {
    if (token.rfind(prefix, 0) == 0) {
      // Only the first token's letters are taken over. For item "Z" and letters "BV", "Z-AB FOO
      // Z-C" becomes "FOO Z-ABV": B is already there, V is added, and the item moves to the end.
      if (!seen)
        found = token.substr(prefix.size());
      seen = true;
      continue;
    }
    rest.push_back(token);
  }
  for (char letter : letters)
    if (found.find(letter) == std::string::npos)
      found += letter;
  // With no letters typed or given, the item vanishes, so a bare "Z-" is not passed on.
  if (!found.empty())
    rest.push_back(prefix + found);
  return RequestJoin(rest);
}

NewOrderArgs StockTicketSendArgs(const std::string &route, const std::string &infoTime, const std::string &infoSource) {
  return {.route = route,
          .rateLimitFlag = 1,
          .creditCheck = true,
          .limitCheck = true,
          .infoTime = infoTime,
          .infoSource = infoSource};
}

std::string TicketBoxZLetters(const StockTicketForm &form, const StockTicketOptions &options) {
  // The order of the tests fixes the order of the letters: all three boxes give "BVZ". Merged into
  // a typed "Z-V" they give "Z-VBZ", since typed letters stay in front.
  std::string letters;
  if (options.nasdaqImbalanceOnly)
    letters += 'B';
  if (form.nyseImbalanceOnly)
    letters += 'V';
  if (options.driver)
    letters += 'Z';
  return letters;
}

std::string MarkTicketNextDay(const std::string &text) {
  // An item is recognised only with a blank before it, so the text must start with a blank if its
  // first token may be a Z- item. AppendTicketAlgorithmItems provides that blank.
  if (!RequestContains(text, " Z-"))
    return text + " Z-O";
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(" Z-"); at != std::string::npos; at = text.find(" Z-", from)) {
    out += text.substr(from, at - from) + " Z-O";
    // Skips the three characters of " Z-" just replaced, so the search moves on and the old
    // letters follow the O: " Z-BV" becomes " Z-OBV".
    from = at + 3;
  }
  return out + text.substr(from);
}

std::string MergeTicketNLetters(const std::string &text, const std::string &letters) {
  if (letters.empty())
    return text;
  // An item at the very start has no blank before it and needs its own case. New letters go in
  // front of the typed ones: "N-X" with "AB" becomes "N-ABX".
  if (text.rfind("N-", 0) == 0)
    return "N-" + letters + text.substr(2);
  if (RequestContains(text, " N-")) {
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(" N-"); at != std::string::npos; at = text.find(" N-", from)) {
      out += text.substr(from, at - from) + " N-" + letters;
      // The search resumes behind the matched " N-" in the source text, not in the output, so
      // inserted letters are never scanned again.
      from = at + 3;
    }
    return out + text.substr(from);
  }
  return text.empty() ? "N-" + letters : text + " N-" + letters;
}

std::string TicketAlgorithmCode(const std::string &destination, int index) {
  // Index 0 is the list's empty entry, so real choices start at 1 and are shifted down by one for
  // the table.
  if (index <= 0)
    return {};
  // These tables run parallel to the algorithm names in TicketAlgorithmListsFor, so a change of
  // order or length must be made in both. For "LIQUID", index 3 is "H2O" in the list and "H2"
  // here.
  static const std::vector<std::string> kLiquid = {"AD", "AG", "H2", "AS", "1", "IL"};
  static const std::vector<std::string> kDark = {"9", "4A", "C", "B", "D", "4", "1", "3", "7", "6", "5A", "2A", "6A"};
  static const std::vector<std::string> kMlmex = {"DC", "PR", "ML", "PD"};
  const std::vector<std::string> *table = nullptr;
  if (destination == "LIQUID")
    table = &kLiquid;
  else if (destination == "DARK1" || destination == "CSCROSS")
    table = &kDark;
  else if (RequestEndsWith(destination, "MLMEX"))
    table = &kMlmex;
  // A destination without a table sends the list position itself, so index 3 gives "3". With a
  // table, an index past its end gives an empty code and no item is sent.
  if (!table)
    return std::to_string(index);
  return static_cast<size_t>(index) <= table->size() ? (*table)[static_cast<size_t>(index) - 1] : std::string();
}

// The lists are function-local statics, so the returned references stay valid after the call. The
// last list is the fallback, so every destination gets an answer, even an empty one.
const TicketAlgorithmLists &TicketAlgorithmListsFor(const std::string &destination) {
  static const TicketAlgorithmLists kInstuk{.marker = "Auction",
                                            .algorithms = {"Auction", "Smart", "VWAP", "Desk"},
                                            .aggressiveness = {"Low", "Medium", "High"}};
  static const TicketAlgorithmLists kLiquid{
      .marker = "Adaptive IS",
      .algorithms = {"Adaptive", "Aggressive", "H2O", "Adaptive IS", "VWAP", "Illiquid"},
      .aggressiveness = {"Low", "Medium", "High"}};
  static const TicketAlgorithmLists kDark{.marker = "Guerilla",
                                          .algorithms = {"Pathfinder", "Crossfinder", "Strike", "Guerilla", "WorkIt IW",
                                                         "WorkIt", "VWAP", "TWAP", "Float", "Reserve", "Top Of Book",
                                                         "10b-18", "Pre-PO"},
                                          .aggressiveness = {"Patient", "Normal", "Aggressive"}};
  static const TicketAlgorithmLists kMlmex{
      .marker = "Despues del Cierre",
      .algorithms = {"Despues del Cierre", "Market with Protection", "Market to Limited", "VWAP"},
      .aggressiveness = {}};
  static const TicketAlgorithmLists kForeign{
      .marker = "Iceberg",
      .algorithms = {"VWAP", "% Volume", "Iceberg", "HUNT", "STOP", "TWAP", "Sliding Volume Participation",
                     "Summit Runner", "Time Trigger", "Shadow", "Implementation Short Fall", "In Line",
                     "Strict Volume Percent", "Help", "Target Close", "Market On Close"},
      .aggressiveness = {"Patient", "Normal", "Aggressive", "Highly Aggressive"}};
  if (RequestEndsWith(destination, "INSTUK"))
    return kInstuk;
  if (destination == "LIQUID")
    return kLiquid;
  if (destination == "DARK1" || destination == "CSCROSS")
    return kDark;
  if (destination == "MLMEX")
    return kMlmex;
  return kForeign;
}

std::string TicketAggressivenessCode(const std::string &destination, int index) {
  if (index <= 0)
    return {};
  // These two destinations have three fixed steps each, and a higher index gives no code. The
  // bound must be tested before the arrays are read.
  if (destination == "LIQUID" || destination == "CSCROSS") {
    static const char *const kLiquid[] = {"0", "5", "10"};
    static const char *const kCross[] = {"2", "5", "8"};
    if (index > 3)
      return {};
    return destination == "LIQUID" ? kLiquid[index - 1] : kCross[index - 1];
  }
  // Elsewhere the steps are five apart, starting at zero: index 1 gives "0", 2 gives "5" and 4
  // gives "15".
  return std::to_string((index - 1) * 5);
}

std::optional<StockTicketRefusal> AppendTicketAlgorithmItems(const std::string &destination,
                                                             const TicketAlgorithmPanel &panel, std::string &free,
                                                             NewOrderRequest &request) {
  // All texts are read before anything is changed, so a refusal leaves both the free text and the
  // request's times as they were.
  const std::string algorithm = TicketAlgorithmCode(destination, panel.algorithm);
  const auto minVolume = RequestPositiveText(panel.minVolumeText, "min % volume");
  const auto maxVolume = RequestPositiveText(panel.maxVolumeText, "max % volume");
  const auto trigger = RequestPositiveText(panel.triggerText, "trigger");
  if (!minVolume || !maxVolume)
    return RequestBox("Min % Volume must be less than Max % Volume", StockTicketBox::kWindow, stockticket::kMinVolume);
  if (!trigger)
    return RequestBox("Invalid Trigger/Would value.", StockTicketBox::kWindow, kTicketTrigger);
  const std::string aggressiveness = TicketAggressivenessCode(destination, panel.aggressiveness);
  // The leading blank lets MarkTicketNextDay see a Z- item that stands first; the trim at the end
  // removes it again.
  std::string text = " " + free;
  if (!algorithm.empty())
    text += (RequestEndsWith(destination, "MLMEX") ? " MO-" : " FC-") + algorithm;
  if (panel.startTime)
    request.SetStartTime(*panel.startTime);
  if (panel.endTime) {
    request.SetEndTime(*panel.endTime);
    // The next-day mark counts only together with an end time; without one the flag is ignored.
    if (panel.nextDay)
      text = MarkTicketNextDay(text);
  }
  // The pairs hold references to the local strings above, which outlive the loop. Emptiness
  // decides what is sent, not the number, so an aggressiveness code of "0" still goes out as "
  // ES-0". Free text "X" with "LIQUID", algorithm 1, aggressiveness 1 and a minimum of 5 ends as
  // "X FC-AD PM-5 ES-0".
  for (const auto &[item, value] : {std::pair<const char *, const std::string &>{" PM-", *minVolume},
                                    {" PN-", *maxVolume},
                                    {" ES-", aggressiveness},
                                    {" TR-", *trigger}})
    if (!value.empty())
      text += item + value;
  free = TrimmedCopy(text);
  return std::nullopt;
}

std::optional<StockTicketRefusal> BuildStockTicketRequest(const StockTicketForm &form,
                                                          const StockTicketOptions &options,
                                                          const StockTicketChecked &checked,
                                                          StockTicketValidationView &checks,
                                                          StockTicketRequestView &view, NewOrderRequest &request) {
  const bool window = !form.popUp;
  // The typed extra text: the items the request carries in its own fields,
  // and the rest kept as the trader typed it, once.
  request.ParseCustomerExtra(form.extra);
  // Parsing has to come first, because the formatted items of the request decide which typed
  // tokens count as already carried.
  std::string kept = KeepTicketFreeTokens(form.extra, request.FormatCustomerExtra(""));
  const std::string locateCode = TrimmedCopy(options.locateCode);
  if (window && !locateCode.empty()) {
    // The kept text is empty or ends in a blank, so the item can be added without a separator. The
    // code is remembered at once, even if a later step refuses the order.
    kept += "AX-" + locateCode + " ";
    view.SaveUserLocates(RememberLocateCode(view.UserLocates(), locateCode));
  }
  std::string free = TrimmedCopy(kept);

  if (auto refused = RequestTooLong("Side", form.sideText, 24))
    return refused;
  request.SetSideText(form.sideText);
  request.SetTimeInForce(view.TifEntryName(checked.timeInForce));
  if (auto refused = RequestTooLong("Branch", checked.branch, 8))
    return refused;
  request.SetBranch(checked.branch);
  request.SetQuantity(checked.quantity);

  // The destination, and a foreign market's suffix on a bare symbol.
  const std::string route = TrimmedCopy(form.routeText);
  // Works on a copy, since the form is const and a market suffix may be appended below.
  std::string symbol = form.symbol;
  std::string destination = checks.ResolveDestination(route, symbol, false);
  if (destination.empty())
    destination = route;
  // A symbol "ABC" with suffix "L" becomes "ABC-L", and the destination is resolved again for the
  // new symbol. An empty second answer keeps the first destination.
  if (view.IsForeignExchange(destination) && !view.HasMarketOrIsin(symbol)) {
    const std::string suffix = view.ForeignExchangeSuffix(destination);
    if (!suffix.empty()) {
      symbol += "-" + suffix;
      const std::string again = checks.ResolveDestination(destination, symbol, false);
      if (!again.empty())
        destination = again;
    }
  }
  // Checked only now because resolving can change the route and the suffix lengthens the symbol.
  if (auto refused = RequestTooLong("Route", destination, 12))
    return refused;
  if (auto refused = RequestTooLong("Symbol", symbol, 64))
    return refused;
  request.SetRoute(destination);
  request.SetSymbol(symbol);

  if (form.pegDiscretion) {
    // The first two characters are cut off before the value is stored, and a text of two
    // characters or fewer counts as no value. The setter's answer decides whether the text is
    // accepted.
    if (form.pegItem.size() > 2 && !request.SetOrderTextField16B(form.pegItem.substr(2)))
      return RequestItemRefused("Peg");
    if (form.discretionItem.size() > 2 && !request.SetOrderTextField16(form.discretionItem.substr(2)))
      return RequestItemRefused("Discretion");
  }
  request.SetPriceText(checked.priceText.c_str());

  // The account, its firm and its capacity.
  if (auto refused = RequestTooLong("Customer", checked.account, 22))
    return refused;
  request.SetCustomer(checked.account);
  const std::optional<KtwCustomer> customer = checks.FindOrAddCustomer(checked.account);
  std::string firm = customer ? customer->clearingFirm : std::string();
  // An unknown customer and one without a clearing firm both fall back to the document's firm.
  if (firm.empty())
    firm = view.DocumentFirm();
  if (auto refused = RequestTooLong("Firm", firm, 4))
    return refused;
  request.SetDeliverTo(firm);
  if (customer && customer->capacity == '*')
    return RequestBox("This customer account is only authorized\nto send Options orders in the off-floor account.",
                      StockTicketBox::kError);

  // Max show and minimum quantity, each only where it means something.
  const std::string maxShow = TrimmedCopy(form.maxShowText);
  if (!maxShow.empty() && checked.timeInForce != "OPG" && checked.priceText != "MKT CLO") {
    const auto shown = dov::ReadInt32(maxShow, "max show");
    if (!shown)
      return RequestBox("Invalid Quantity.", StockTicketBox::kWindow, stockticket::kMaxShow);
    // A max show that is not below the order quantity hides nothing and is left out: for 500
    // shares, 100 is sent but 500 is not.
    if (checked.quantity > *shown && !request.SetOrderTextField8(maxShow))
      return RequestItemRefused("Max show");
  }
  const std::string minimum = TrimmedCopy(form.minQuantityText);
  if (!minimum.empty()) {
    const auto least = dov::ReadInt32(minimum, "min quantity");
    if (!least)
      return RequestBox("Invalid Quantity.", StockTicketBox::kWindow, stockticket::kMinQuantity);
    // A minimum of 0 is none: Clear and every click fill put the box at 0.
    if (*least == 0) {
      // nothing to send
    } else if (checked.quantity >= *least) {
      if (!request.SetMinQuantity(minimum))
        return RequestItemRefused("Min quantity");
    } else if (!window) {
      // Reached when the minimum exceeds the quantity, such as 500 against 300. The pop-up ticket
      // refuses; otherwise the minimum is left out and the build goes on.
      return RequestBox("Quantity of " + form.quantityText + " is less than Min Quantity of " + form.minQuantityText +
                            ".",
                        StockTicketBox::kMinQuantity, stockticket::kMinQuantity);
    }
  }

  request.SetNoRouteAway(form.noRouteAway ? 1 : 0);
  // The booth step further down sets the same two fields, so a booth order replaces these values.
  // Moving this block below it would reverse that.
  if (form.noRouteAway && view.IsNyseRoute(destination)) {
    request.SetPrimaryExchange("NY");
    request.SetRoutingID("SOC");
  }
  request.SetCovered(options.cover ? 1 : 0);

  const std::string crossSession = TrimmedCopy(options.nasdaqCross);
  if (!crossSession.empty()) {
    // A text that matches no session sets no letter, but the two refusals below still apply to it.
    if (const char letter = CrossingSessionLetter(crossSession))
      request.SetCrossingSession(letter);
    if (checked.timeInForce == "OPG")
      return RequestBox("Can't select Nasdaq Crossing Session with Opening TIF.", StockTicketBox::kError,
                        kTicketNasdaqCross);
    // A search for "CLO" is enough to catch "MKT CLO" as well as other price texts that contain
    // it.
    if (RequestContains(checked.priceText, "CLO"))
      return RequestBox("Can't select Nasdaq Crossing Session with Closing Price.", StockTicketBox::kError,
                        kTicketNasdaqCross);
  }
  if (const std::string nasdaqRoute = TrimmedCopy(options.nasdaqRoute);
      !nasdaqRoute.empty() && !request.SetDItem(nasdaqRoute))
    return RequestItemRefused("NASDAQ route");
  const std::string trader = view.TraderId();
  if (auto refused = RequestTooLong("Trader", trader, 8))
    return refused;
  request.SetTrader(trader);

  if (form.booth) {
    std::string exchange = view.PrimaryExchange(destination, symbol);
    std::string message;
    // The exchange goes in as the proposed value and may come back changed, so it is stored only
    // after the call. An empty booth id ends the build.
    const std::string boothId = view.AskBoothRouting(symbol, exchange, message);
    if (boothId.empty())
      return RequestBox("Please specify a BoothID.");
    request.SetBoothID(boothId);
    request.SetPrimaryExchange(exchange);
    request.SetRoutingID("OVR");
    if (!request.SetBoothMessage(message))
      return RequestItemRefused("Booth message");
  }
  const std::string capacity = view.OrderCapacityCode(checked.account, form.sideText);
  if (!capacity.empty())
    request.SetCapacity(capacity[0]);

  // The items of the ticket's boxes, merged with what the trader typed.
  free = MergeTicketItemLetters(free, "Z", TicketBoxZLetters(form, options));
  std::string nLetters;
  if (options.systemHours)
    nLetters += 'A';
  if (options.principalTrade)
    nLetters += 'B';
  if (options.anonymous)
    nLetters += 'D';
  free = MergeTicketNLetters(free, nLetters);
  if (RequestEndsWith(destination, "BATS") && options.postOnly)
    free = MergeTicketItemLetters(free, "B", "P");
  if (RequestEndsWith(destination, "TAL")) {
    // Both boxes may be ticked. The second call finds the first one's item and extends it, giving
    // "AR-PM" instead of two AR- items.
    if (options.postOnly)
      free = MergeTicketItemLetters(free, "AR", "P");
    if (options.mpl)
      free = MergeTicketItemLetters(free, "AR", "M");
  }

  // Good-till-cancelled orders and what the source order hands on.
  if (checked.timeInForce == "GTC") {
    if (form.sideText.rfind('B', 0) == 0)
      request.SetDoNotReduce(1);
    else if (form.sideText.rfind('S', 0) == 0)
      request.SetDoNotIncrease(1);
  } else if (options.source) {
    if (options.source->doNotReduce)
      request.SetDoNotReduce(1);
    else if (options.source->doNotIncrease)
      request.SetDoNotIncrease(1);
  }
  if (options.source) {
    // Written as 1 or 0 whenever there is a source order; without one these settlement fields are
    // not touched here.
    request.SetCashSettlement(options.source->cash ? 1 : 0);
    request.SetNextDaySettlement(options.source->nextDay ? 1 : 0);
    if (options.source->sellerDays > 0)
      request.SetSellerDays(options.source->sellerDays);
    if (!options.source->basketId.empty())
      request.SetBasketID(options.source->basketId);
  }

  // An easy-to-borrow short sale names today's locate.
  if (RequestContains(form.sideText, "SSHRT") && !RequestEndsWith(destination, "MASTER")) {
    // The locate is set only if the whole quantity fits: with room for 400, an order of 500 gets
    // none. A symbol that is not on the list is also passed over without a refusal.
    if (const std::optional<int64_t> room = view.EasyToBorrowRoom(symbol); room && checked.quantity <= *room) {
      if (!request.SetLocate(view.MakeTodayOrderKey(symbol, checked.branch)))
        return RequestItemRefused("Locate");
    }
  }

  // The panel is read only when the ticket is not a pop-up. It runs after the merges, so its
  // next-day mark goes in front of the box letters: "Z-BV" becomes "Z-OBV".
  if (window) {
    const TicketAlgorithmPanel panel{.algorithm = options.algorithm,
                                     .aggressiveness = options.aggressiveness,
                                     .minVolumeText = form.minVolumeText,
                                     .maxVolumeText = form.maxVolumeText,
                                     .triggerText = options.triggerText,
                                     .startTime = options.startTime,
                                     .endTime = options.endTime,
                                     .nextDay = options.nextDay};
    if (auto refused = AppendTicketAlgorithmItems(destination, panel, free, request))
      return refused;
  }

  // The free text goes to the router as it stands: whole and router-safe.
  if (free.size() > kTicketFreeTextMax)
    return RequestTooLong("Customer Extra", free, kTicketFreeTextMax + 1);
  // This covers what was typed and what was added, including the locate code and the panel's
  // texts, so nothing may be appended to the string after it.
  if (!IsRouterSafeText(free, RouterTextBlanks::kAllowed))
    return RequestItemRefused("Customer Extra");
  request.SetOtherItems(free);
  return std::nullopt;
}

} // namespace qel
