/*
 * Checks the send-time fields of a filled stock ticket and sends it as one order, either as a
 * manual child of a linked master or as a text order to its destination. SendStockTicketPlain
 * drives both: PrepareStockTicketPlainSend first settles destination, account, quantity limits and
 * header, and a refusal there ends the send before anything goes out. A child leaves as
 * SlaveOrderParams through the master link; another order is written out by
 * BuildStockTicketOrderText and handed to the order checks. What has been settled travels in the
 * prep value, not in shared state. A dialog can outlast the ticket it asks about, so stillCurrent
 * is asked again after the booth, price and child questions.
 */
#include "app/trading/windows/StockTicketPlain.h"

#include <vector>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/RouterSafeText.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/trading/spreads/SpreadLegOrders.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kTicketPlainSource = "StockTicketPlain";

bool TicketPlainEndsWith(const std::string &text, const std::string &tail) {
  // The size test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
bool TicketPlainContains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// Returns a fresh result, so whatever the caller had already put in its own prep is dropped with
// the refusal.
StockTicketPlainPrepared TicketPlainRefused(const std::string &text, int focus = 0) {
  StockTicketPlainPrepared out;
  out.refusal = StockTicketRefusal{.text = text, .box = StockTicketBox::kWindow, .focus = focus};
  return out;
}

// Text bound for the router in an item list: whole, within its length and
// free of what the order formats cannot carry.
std::optional<StockTicketRefusal> TicketPlainUnsafe(const char *field, const std::string &text) {
  // Too long a text is refused, not cut, since a cut could drop or halve an item. The log gets the
  // length and not the text.
  if (text.size() > kTicketFreeTextMax) {
    BugOutLog(1, kTicketPlainSource, __LINE__, "%s of %zu characters refused", field, text.size());
    return StockTicketRefusal{.text = std::string(field) + " is too long (at most " +
                                      std::to_string(kTicketFreeTextMax) + " characters).",
                              .box = StockTicketBox::kError,
                              .focus = 0};
  }
  // Blanks must pass here because they separate the items of the list.
  if (!IsRouterSafeText(text, RouterTextBlanks::kAllowed))
    return StockTicketRefusal{.text = std::string(field) + " holds characters an order cannot carry.",
                              .box = StockTicketBox::kError,
                              .focus = 0};
  return std::nullopt;
}

std::string TicketPlainTrim(const std::string &text) { return TrimmedCopy(text); }

} // namespace

// A suffix test and case-sensitive: "XMASTER" counts as a master destination, "Master" does not.
bool StockTicketEndsWithMaster(const std::string &destination) { return TicketPlainEndsWith(destination, "MASTER"); }

// Runs before either way of sending. A refusal with text is shown to the user; one with empty text
// means the ticket changed during the booth question, and the caller ends quietly as cancelled.
// Items are appended to extra in the order of the steps below, each with a trailing blank so that
// the next can follow directly.
StockTicketPlainPrepared PrepareStockTicketPlainSend(const StockTicketForm &form, const StockTicketChecked &checked,
                                                     const StockTicketPlainInput &input, bool linked,
                                                     StockTicketPlainStation &station, const OrderEntryRoles &entry) {
  StockTicketPlainPrepared out;
  StockTicketPlainPrep &prep = out.prep;
  // The later tests for MASTER, booth and NYSE routes use this resolved destination, not the text
  // typed in the route box.
  prep.destination = station.ResolveDestination(TicketPlainTrim(form.routeText), form.symbol, linked);
  if (prep.destination.empty())
    return TicketPlainRefused("No route selected.");
  const bool master = StockTicketEndsWithMaster(prep.destination);

  prep.account = checked.account.empty() ? entry.accounts.GetDefaultAccountForSymbol(form.symbol) : checked.account;
  prep.branch = checked.branch;

  // Cover: the instruction "3" kept once and last.
  std::string extra = form.extra;
  // Done before the other items are appended, so "last" means last among the typed instructions;
  // the M-, MQ- and peg items still follow it.
  entry.checks.NormalizeInstructionText(extra, form.coverChecked);
  extra = TicketPlainTrim(extra);
  if (!extra.empty())
    extra += ' ';

  // Max show, where it means something.
  const std::string maxShow = TicketPlainTrim(form.maxShowText);
  // With OPG or MKT CLO the box is not even read, so bad text in it does not stop those orders.
  if (!maxShow.empty() && checked.timeInForce != "OPG" && checked.priceText != "MKT CLO") {
    const dov::NumberOr<int32_t> shown = dov::ReadQuantity32(maxShow, "max show");
    if (!shown) {
      BugOutLog(1, kTicketPlainSource, __LINE__, "%s", shown.error().Describe().c_str());
      return TicketPlainRefused("Invalid Quantity.", stockticket::kMaxShow);
    }
    // A max show at or above the quantity hides nothing and is dropped. For 500 shares a max show
    // of 100 adds an M- item, while 500 adds none and so does not trip the MASTER refusal either.
    if (*shown < checked.quantity) {
      prep.maxShowText = dov::FormatPriceText(static_cast<double>(*shown));
      extra += "M-" + prep.maxShowText + " ";
      if (master)
        return TicketPlainRefused("MaxShow not allowed for MASTER orders", stockticket::kMaxShow);
    }
  }

  // The pop-up's checks leave its minimum to the send.
  const std::string minimum = form.popUp ? TicketPlainTrim(form.minQuantityText) : std::string();
  // Empty for a ticket that is not the pop-up, whose minimum is therefore not tested in this
  // function.
  if (!minimum.empty()) {
    const dov::NumberOr<int32_t> least = dov::ReadQuantity32(minimum, "min quantity");
    if (!least) {
      BugOutLog(1, kTicketPlainSource, __LINE__, "%s", least.error().Describe().c_str());
      return TicketPlainRefused("Invalid Quantity.", stockticket::kMinQuantity);
    }
    // A minimum of 0 is none: Clear and every click fill put the box at 0.
    if (*least == 0) {
      // nothing to send
    } else if (checked.quantity < *least) {
      out.refusal = StockTicketRefusal{.text = "Quantity of " + form.quantityText + " is less than Min Quantity of " +
                                               form.minQuantityText + ".",
                                       .box = StockTicketBox::kMinQuantity,
                                       .focus = stockticket::kMinQuantity};
      return out;
    } else {
      // A minimum equal to the quantity passes: 500 of 500 is accepted, 501 of 500 was refused
      // above.
      extra += "MQ-" + dov::FormatPriceText(static_cast<double>(*least)) + " ";
      if (master)
        return TicketPlainRefused("MinQuantity not allowed for MASTER orders", stockticket::kMinQuantity);
    }
  }

  // The items go in as they stand, prefix included; StockTicketChildParams strips the prefix for a
  // child. A MASTER destination is refused as soon as the choice is on, even if both items are
  // empty.
  if (form.pegDiscretion) {
    for (const std::string &item : {form.pegItem, form.discretionItem})
      if (!item.empty())
        extra += item + " ";
    if (master)
      return TicketPlainRefused("Pegging && Discretion not allowed for MASTER orders", stockticket::kPegDiscretion);
  }

  // Booth: the floor's booth id, asked for.
  if (entry.accounts.Settings().boothRouting && IsNyseOrAmexRoute(prep.destination) && form.booth) {
    const std::string letter = entry.routes.GetPrimaryExchange(prep.destination, form.symbol);
    std::string message;
    std::string boothId = entry.handOff.AskBoothRouting(form.symbol, letter, message);
    // The ticket may have changed or gone while the booth question was open. The empty refusal
    // stops the send without a message. No stillCurrent function at all counts as still current.
    if (input.stillCurrent && !input.stillCurrent()) {
      out.refusal = StockTicketRefusal{};
      return out;
    }
    // The header below knows NY and AM alone, so for another exchange letter the answer is
    // discarded and the order is refused as if no booth had been given.
    if (letter != "N" && letter != "A")
      boothId.clear();
    if (boothId.empty())
      return TicketPlainRefused("Please specify a BoothID.");
    prep.exchange = letter == "N" ? "NY" : "AM";
    prep.boothId = "B-" + boothId;
    prep.routingCode = "OVR";
    prep.boothMessage = message;
    // On letter "N" a booth id of 12 gives a line reading "NY OVR B-12" between two line breaks.
    prep.header = "\n" + prep.exchange + " OVR " + prep.boothId + "\n";
  }
  if (form.noRouteAway && IsNyseRoute(prep.destination))
    prep.header = "\nNY SOC\n";

  // A self-locating account's short sale names its own locate.
  if (input.located && TicketPlainContains(form.sideText, "SHRT") && !prep.account.empty() &&
      entry.accounts.IsSelfLocating(prep.account))
    prep.locateCode = "SELFLOC";

  // A one-click send skips the confirmation whatever the setting says.
  prep.confirm = !input.oneClick && entry.accounts.Settings().confirmOrderTransmit;
  prep.extra = extra;
  return out;
}

// Builds the N- item from one letter per choice, in fixed order with the cross first: an Opening
// cross with system hours and anonymous gives "N-OAD ". The result is empty or ends in a blank, so
// callers can append to it or trim it.
std::string StockTicketNasdaqItems(const StockTicketOptions &options) {
  std::string letters;
  const std::string cross = options.nasdaqCross;
  if (TicketPlainContains(cross, "Opening"))
    letters += 'O';
  else if (TicketPlainContains(cross, "Intraday"))
    letters += 'I';
  else if (TicketPlainContains(cross, "Closing"))
    letters += 'C';
  if (options.systemHours)
    letters += 'A';
  if (options.principalTrade)
    letters += 'B';
  if (options.anonymous)
    letters += 'D';
  std::string items;
  if (!letters.empty())
    items += "N-" + letters + " ";
  const std::string route = TicketPlainTrim(options.nasdaqRoute);
  if (!route.empty())
    items += "D-" + route + " ";
  return items;
}

// Free text of a child order. Max show, minimum, peg and discretion are left out because
// StockTicketChildParams passes them in fields of their own.
std::string StockTicketChildExtra(const StockTicketForm &form, const StockTicketOptions &options,
                                  const std::string &destination, bool withAlgorithms) {
  std::string text = StockTicketNasdaqItems(options);
  if (options.nasdaqImbalanceOnly)
    text += "Z-B ";
  if (form.nyseImbalanceOnly)
    text += "Z-V ";
  // From here on each item brings its own leading blank, and the final trim removes the one at the
  // front.
  text = " " + TicketPlainTrim(text);
  if (!withAlgorithms)
    return TicketPlainTrim(text);

  const std::string algorithm = TicketAlgorithmCode(destination, options.algorithm);
  if (!algorithm.empty())
    text += (TicketPlainEndsWith(destination, "MLMEX") ? " MO-" : " FC-") + algorithm;
  if (options.startTime)
    text += " F-" + std::to_string(*options.startTime);
  // The next-day mark belongs to the end time; without an end time the choice has no effect here.
  if (options.endTime) {
    text += " E-" + std::to_string(*options.endTime);
    if (options.nextDay)
      text = MarkTicketNextDay(text);
  }
  // The volume and trigger edits give their text only above 0.
  const auto positive = [](const std::string &value, const char *field) {
    // Empty, unreadable, zero and negative values all give an empty string, which leaves the item
    // out below. Unreadable text is logged but does not refuse the order.
    const std::string trimmed = TicketPlainTrim(value);
    if (trimmed.empty())
      return std::string();
    const dov::NumberOr<double> read = dov::ReadPrice(trimmed, field);
    if (!read) {
      BugOutLog(1, kTicketPlainSource, __LINE__, "%s", read.error().Describe().c_str());
      return std::string();
    }
    // Hands back the text as typed, not the number reformatted, so the order carries the trader's
    // own digits.
    return *read > 0 ? trimmed : std::string();
  };
  // Index 0 chooses no aggressiveness.
  std::string aggressiveness;
  const int k = options.aggressiveness;
  // Both branches turn a list index into a percentage step: index 1 is 0, 2 is 5 and 3 is 10.
  // LIQUID ends there, so index 4 gives nothing for it but 15 elsewhere.
  if (destination == "LIQUID") {
    static const char *const kLiquid[] = {"0", "5", "10"};
    if (k >= 1 && k <= 3)
      aggressiveness = kLiquid[k - 1];
  } else if (k > 0) {
    aggressiveness = std::to_string((k - 1) * 5);
  }
  // The list fixes the order of the items. Presence is judged by the text, so an aggressiveness of
  // "0" from index 1 is sent, while index 0 left the string empty.
  for (const auto &[item, value] :
       {std::pair<const char *, std::string>{" PM-", positive(form.minVolumeText, "min % volume")},
        {" PN-", positive(form.maxVolumeText, "max % volume")},
        {" ES-", aggressiveness},
        {" TR-", positive(options.triggerText, "trigger")}})
    if (!value.empty())
      text += item + value;
  const std::string locate = TicketPlainTrim(options.locateCode);
  if (!locate.empty())
    text += " AX-" + locate;
  return TicketPlainTrim(text);
}

// Combines three sources: quantity, price and firm from the checked values, booth, max show and
// locate from prep, and the remaining choices from the form. The caller builds extra with
// StockTicketChildExtra; prep.extra is not used for a child.
SlaveOrderParams StockTicketChildParams(const StockTicketForm &form, const StockTicketChecked &checked,
                                        const StockTicketPlainPrep &prep, const std::string &extra,
                                        bool minQuantityVisible) {
  SlaveOrderParams params;
  params.quantity = checked.quantity;
  params.priceText = checked.priceText;
  // This is the trimmed box text, not prep.destination, which on the child path picks the
  // algorithm codes and is reported in the result.
  params.route = TicketPlainTrim(form.routeText);
  params.primaryExchange = prep.exchange;
  params.boothId = prep.boothId;
  params.routingCode = prep.routingCode;
  params.boothMessage = prep.boothMessage;
  params.deliverTo = checked.firm;
  params.markC = true; // a manual child
  params.timeInForce = GetTifEntryName(checked.timeInForce.c_str());
  params.maxShow = prep.maxShowText;
  if (form.pegDiscretion) {
    // Drops the two-character prefix: an item of six characters passes on its last four. The size
    // test gives an empty string for a bare prefix and keeps substr from throwing on anything
    // shorter.
    params.discretion = form.discretionItem.size() > 2 ? form.discretionItem.substr(2) : std::string();
    params.peg = form.pegItem.size() > 2 ? form.pegItem.substr(2) : std::string();
  } else {
    params.discretion = std::string();
    params.peg = std::string();
  }
  params.noRouteAway = form.noRouteAway;
  params.locateCode = prep.locateCode;
  params.freeText = extra;
  const std::string minimum = TicketPlainTrim(form.minQuantityText);
  // A hidden box may still hold an old value, so its text counts only while the box is visible.
  // Zero means no minimum, as in the pop-up's check.
  if (minQuantityVisible && !minimum.empty() && minimum != "0")
    params.minQuantity = minimum;
  return params;
}

// Writes the order as lines: header, side, then quantity with symbol and price, then time in force
// with its flags. Account and branch are returned apart from the text, and the customer's extra
// items ride in the branch.
StockTicketOrderText BuildStockTicketOrderText(const StockTicketForm &form, const StockTicketOptions &options,
                                               const StockTicketChecked &checked, const StockTicketPlainPrep &prep) {
  StockTicketOrderText out;
  std::string extra = prep.extra;
  // The Z item: the typed letters and the boxes' letters, once.
  const std::string zLetters = (form.noRouteAway ? "G" : "") + TicketBoxZLetters(form, options);
  // Letters are merged into one Z item, so a letter both typed and ticked is not sent twice.
  extra = MergeTicketItemLetters(extra, "Z", zLetters);
  if (!extra.empty())
    extra += ' ';
  extra += StockTicketNasdaqItems(options);
  // An A item already in the list gives way, so the order names SELFLOC as its locate.
  if (prep.locateCode == "SELFLOC")
    extra = TicketPlainTrim(RemoveTokenValue(extra, "A") + " A-SELFLOC");
  extra = TicketPlainTrim(extra);
  out.extra = extra;

  out.account = prep.account;
  out.branch = prep.branch;
  // Joined with one blank, and only when there are items, so a branch without extras stays exactly
  // as checked.
  if (!extra.empty())
    out.branch += " " + extra;

  const std::optional<StockTicketSourceOrder> &source = options.source;
  std::string header = prep.header;
  // The booth and SOC headers are longer than a single line break, so they take precedence over
  // the exchange of the source order. A source on 'N' with routing code R gives the line "NY R".
  if (header == "\n" && source && (source->primaryExchange == 'N' || source->primaryExchange == 'A')) {
    header = source->primaryExchange == 'N' ? "\nNY " : "\nAM ";
    header += source->routingCode + "\n";
  }

  std::string &text = out.text;
  text = header + "\n" + form.sideText + "\n";
  text +=
      dov::FormatPriceText(static_cast<double>(checked.quantity)) + " " + form.symbol + " " + checked.priceText + "\n";
  if (source && source->allOrNone)
    text += "AON ";
  if (source && source->notHeld)
    text += "NH ";
  text += GetTifEntryName(checked.timeInForce.c_str()) + " ";
  // For GTC the flag follows from the side, and the source order's own flags are ignored: a side
  // starting with B gets DNR, one starting with S, short sales included, gets DNI. With another
  // time in force the source's flags are copied, and DNR wins if both are set.
  if (checked.timeInForce == "GTC") {
    if (form.sideText.rfind('B', 0) == 0)
      text += "DNR ";
    else if (form.sideText.rfind('S', 0) == 0)
      text += "DNI ";
  } else if (source) {
    if (source->doNotReduce)
      text += "DNR ";
    else if (source->doNotIncrease)
      text += "DNI ";
  }
  if (source) {
    if (source->cash)
      text += "CASH ";
    if (source->nextDay)
      text += "ND ";
    if (source->sellerDays > 0)
      text += "SELLER " + std::to_string(source->sellerDays) + " ";
    if (source->tts)
      text += "TTS ";
    // Comes after the extra items were joined, so the S- item ends the branch and is not part of
    // out.extra. Account ACCT1 with sub-account 2 becomes "ACCT1.2".
    if (!source->subAccount.empty()) {
      out.branch = TicketPlainTrim(out.branch) + " S-" + source->station;
      out.account += "." + source->subAccount;
    }
  }
  return out;
}

namespace {

StockTicketSendResult TicketPlainEnd(StockTicketSendEnd end, std::optional<StockTicketRefusal> refusal = {}) {
  StockTicketSendResult result;
  result.end = end;
  result.refusal = std::move(refusal);
  return result;
}

// Asks its questions, then sends through the master link. Needs a linked master, which the caller
// has tested, and a prep that was not refused.
StockTicketSendResult TicketPlainSendChild(const StockTicketForm &form, const StockTicketOptions &options,
                                           const StockTicketChecked &checked, const StockTicketPlainInput &input,
                                           const StockTicketPlainPrep &prep, StockTicketMasterLink &master,
                                           StockTicketPlainStation &station) {
  const auto still = [&input] { return !input.stillCurrent || input.stillCurrent(); };
  // False to stop: not answered Yes, or the window moved on meanwhile.
  const auto priceAccepted = [&] {
    if (!master.IsPriceOutside(checked.priceText, form.pegDiscretion ? form.discretionItem : std::string()))
      return true;
    // The pop-up asks under the default caption.
    const std::string caption =
        form.popUp ? std::string()
                   : (input.captionForPrice.empty() ? std::string("Point-n-Click") : input.captionForPrice);
    // No is the default button, so a stray Enter does not send an order outside the master's
    // price.
    const int answer = station.Ask("Your price is outside the Master Order price, are you sure you want to continue?",
                                   caption, plat::kMbYesNo | plat::kMbDefButton2);
    return answer == plat::kIdYes && still();
  };
  // Kept apart from the return value of childAsked: declining the child does not stop the sequence
  // at once. The pop-up still goes on to the price question, and the text check and the saving of
  // the locate code still take place. Without confirmation it stays true.
  bool send = true;
  const auto childAsked = [&] {
    if (!prep.confirm)
      return true;
    send = station.Ask("Send Manual Child Order?", "QEL", plat::kMbOkCancel | plat::kMbIconQuestion) == plat::kIdOk;
    return still();
  };
  // The pop-up asks for the child first, then about the price.
  const bool asked = form.popUp ? childAsked() && priceAccepted() : priceAccepted() && childAsked();
  if (!asked)
    return TicketPlainEnd(StockTicketSendEnd::kCancelled);
  const std::string extra = StockTicketChildExtra(form, options, prep.destination, !form.popUp);
  if (auto unsafe = TicketPlainUnsafe("Customer Extra", extra))
    return TicketPlainEnd(StockTicketSendEnd::kRefused, unsafe);
  const std::string locate = TicketPlainTrim(options.locateCode);
  // Stands before the test of send, so the code is remembered even when the child is declined.
  if (!form.popUp && !locate.empty())
    station.SaveUserLocates(RememberLocateCode(station.UserLocates(), locate));
  if (!send) {
    StockTicketSendResult declined = TicketPlainEnd(StockTicketSendEnd::kCancelled);
    // Tells the caller that the child question was passed and declined, unlike the plain cancel
    // above, where the price was not accepted or the ticket had changed.
    declined.childAnswered = true;
    return declined;
  }
  BugOutLog(2, kTicketPlainSource, __LINE__, "%s::SendOrder() sending order: %s %i %s @ %s",
            form.popUp ? "CPopUpOrder" : "CStockPointNClick", master.MasterSide().c_str(), checked.quantity,
            master.MasterSymbol().c_str(), checked.priceText.c_str());
  SlaveOrderParams params = StockTicketChildParams(form, checked, prep, extra, input.minQuantityVisible);
  StockTicketSendResult result =
      TicketPlainEnd(master.SendChild(params) ? StockTicketSendEnd::kSent : StockTicketSendEnd::kNotSent);
  result.destination = prep.destination;
  result.childAnswered = true;
  return result;
}

} // namespace

StockTicketSendResult SendStockTicketPlain(const StockTicketForm &form, const StockTicketOptions &options,
                                           const StockTicketChecked &checked, const StockTicketPlainInput &input,
                                           StockTicketMasterLink *master, StockTicketPlainStation &station,
                                           const OrderEntryRoles &entry) {
  // The master pointer may be null or have no order linked; both take the text order path. Once
  // linked is true the pointer can be dereferenced below.
  const bool linked = master && master->LinkedMaster() != nullptr;
  StockTicketPlainPrepared prepared = PrepareStockTicketPlainSend(form, checked, input, linked, station, entry);
  if (prepared.refusal) {
    // An empty text marks the ticket that changed during the booth question: nothing to show, so
    // it ends as cancelled and not as refused.
    if (prepared.refusal->text.empty())
      return TicketPlainEnd(StockTicketSendEnd::kCancelled);
    return TicketPlainEnd(StockTicketSendEnd::kRefused, prepared.refusal);
  }
  StockTicketPlainPrep &prep = prepared.prep;
  if (linked)
    return TicketPlainSendChild(form, options, checked, input, prep, *master, station);

  // The strategy template a MASTER destination starts with the order.
  std::optional<int> link;
  const std::string templateName = TicketPlainTrim(form.strategyTemplate);
  if (StockTicketEndsWithMaster(prep.destination) && !templateName.empty() &&
      entry.strategies.StrategyTemplateClass(templateName)) {
    // The number is taken before sending because the order itself must carry it. If the send is
    // refused or fails afterwards, no reference is registered under that number.
    link = entry.strategies.NextStrategyLink();
    BugOutLog(4, kTicketPlainSource, __LINE__, "%s::SendOrder(%d) Link Strategy '%s'",
              form.popUp ? "CPopUpOrder" : "CStockPointNClick", *link, templateName.c_str());
    // Must precede BuildStockTicketOrderText, which copies prep.extra. Link 7 with branch AB adds
    // "Q-7-AB ".
    prep.extra += "Q-" + std::to_string(*link) + "-" + entry.accounts.Settings().branch + " ";
  }
  const StockTicketOrderText order = BuildStockTicketOrderText(form, options, checked, prep);
  // Checked on the finished list, since merging, Nasdaq items and the Q- item have all added to
  // what was typed.
  if (auto unsafe = TicketPlainUnsafe("Customer Extra", order.extra))
    return TicketPlainEnd(StockTicketSendEnd::kRefused, unsafe);
  // Each value stands on its own line of the text: no line breaks in any.
  for (const std::string *field : {&form.symbol, &checked.priceText, &order.account, &order.branch, &form.sideText})
    if (!IsRouterSafeText(*field, RouterTextBlanks::kAllowed))
      return TicketPlainEnd(StockTicketSendEnd::kRefused,
                            StockTicketRefusal{.text = "The order holds characters an order cannot carry.",
                                               .box = StockTicketBox::kError,
                                               .focus = 0});

  // Side, quantity, price, symbol and time in force go both inside the text and as separate
  // arguments; both come from the same form and checked values and must stay in agreement.
  TextOrderArgs args;
  args.orderLines = order.text;
  args.customer = order.account;
  args.quantityText = dov::FormatPriceText(static_cast<double>(checked.quantity));
  args.side = form.sideText;
  args.priceText = checked.priceText;
  args.throttle = 1;
  args.newOrder = 1;
  args.confirm = prep.confirm;
  args.branch = order.branch;
  args.route = prep.destination;
  args.symbol = form.symbol;
  args.extraLine = prep.boothMessage;
  args.timeInForce = GetTifEntryName(checked.timeInForce.c_str());
  // The confirmation question is left to this call through args.confirm, unlike the child path,
  // which asks by itself. A return other than 1 counts as not sent.
  const bool sent = entry.checks.SendOrderMessage(args) == 1;
  StockTicketSendResult result = TicketPlainEnd(sent ? StockTicketSendEnd::kSent : StockTicketSendEnd::kNotSent);
  result.destination = prep.destination;
  result.strategyLink = link;
  // Registered only for an order that went out, with the branch and account exactly as the order
  // carried them, including the extra items and a sub-account. The strategy itself is not started
  // here.
  if (sent && link) {
    BugOutLog(4, kTicketPlainSource, __LINE__,
              "%s::SendOrder(%d) Link Strategy '%s' Order sent, hold onto strategy for activation when we get order "
              "ack",
              form.popUp ? "CPopUpOrder" : "CStockPointNClick", *link, templateName.c_str());
    entry.strategies.AddPreassignedStrategyReference(*link, templateName, order.branch, order.account);
  }
  return result;
}

} // namespace qel
