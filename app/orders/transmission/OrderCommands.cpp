/*
 * Turns user commands on orders into router messages: cancels, mass cancels, quantity and details
 * changes, hot key orders and ping route chains. A single cancel goes from CancelOrderOutcome
 * through BuildCancelLines and FinishCancel to SendCancelRequest, which hands the router outbox a
 * text or a tagged body; CancelAll and ChangeOrderDetails join that path for single orders. New
 * and changed orders leave through OrderTransmission. Boxes and dialogs run the message loop, so
 * code that goes on with an order afterwards looks it up again by key. The ping route book and the
 * stored pending changes carry state from a send to the router's later answer.
 */
#include "app/orders/transmission/OrderCommands.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SecurityTypeName.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/PingRoute.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kOrderCommandsSource = "doc2.cpp";
constexpr const char *kChangeRefused = "Tarv6 connection is down.  Change not allowed.";

using sendpath::Trim;

// Only trailing blanks and tabs go: "ABC \t" gives "ABC", while " ABC" keeps its leading blank. A
// text of nothing but blanks ends up empty, which the customer check in SendOrderMessage relies
// on.
std::string TrimRight(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.pop_back();
  return text;
}

using sendpath::Contains;

// Reads a whole number typed by the user; nullopt for anything else.
std::optional<int64_t> ReadWholeNumber(const std::string &text) {
  const std::string trimmed = Trim(text);
  // Twelve characters are far below the range of int64_t, so the strtoll at the end cannot
  // overflow. The result may still exceed an int32_t or be negative, so the callers do their own
  // range checks.
  if (trimmed.empty() || trimmed.size() > 12)
    return std::nullopt;
  size_t at = 0;
  if (trimmed[0] == '-' || trimmed[0] == '+')
    at = 1;
  // A sign with no digit after it, such as "+", stops here; otherwise the digit loop would find
  // nothing to object to and the text would read as 0.
  if (at == trimmed.size())
    return std::nullopt;
  // Every character after the sign has to be a digit, so "1e3", "5.0" and "1,000" are refused as a
  // whole instead of being read up to the first odd character.
  for (size_t i = at; i < trimmed.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(trimmed[i])))
      return std::nullopt;
  return std::strtoll(trimmed.c_str(), nullptr, 10);
}

// The customer-extra text without its "OT" items.
std::string WithoutOtItems(const std::string &extra) {
  // Walks the blank-separated words and copies those that do not begin with "OT-". "ZA-F OT-12
  // OD-5" comes out as "ZA-F OD-5". Runs of blanks shrink to one, because an empty word is skipped
  // and the separator is written only between kept words.
  std::string out;
  size_t at = 0;
  while (at < extra.size()) {
    size_t end = extra.find(' ', at);
    if (end == std::string::npos)
      end = extra.size();
    const std::string word = extra.substr(at, end - at);
    if (!word.starts_with("OT-") && !word.empty()) {
      if (!out.empty())
        out += ' ';
      out += word;
    }
    at = end + 1;
  }
  return out;
}

// The value of an item ("ZA-F" -> "F") of a customer-extra text.
std::string ExtraItem(const std::string &extra, const std::string &name) {
  // The blank put in front lets the first item match the same key as the later ones, and keeps a
  // name from matching inside another word. For "ZA-F OD-3" and "ZA" the key " ZA-" is found at 0,
  // the value starts at 4 and ends at the blank at 5, giving "F". An absent item gives an empty
  // string, the same as an item with no value.
  const std::string spaced = " " + extra;
  const std::string key = " " + name + "-";
  const auto at = spaced.find(key);
  if (at == std::string::npos)
    return {};
  const auto start = at + key.size();
  const auto end = spaced.find(' ', start);
  return spaced.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A strategy template known by its name.
class NamedStrategy : public PreassignedStrategy {
public:
  // Carries a name and nothing else. SendHotKeyOrder wraps the template name in one of these and
  // leaves it with the transmission until the order is acknowledged.
  explicit NamedStrategy(std::string name) : m_name(std::move(name)) {}
  std::string GetName() const override { return m_name; }

private:
  std::string m_name;
};

// Items the request keeps verbatim; the customer-extra text holds at most 96
// characters of them.
void AppendOtherItem(NewOrderRequest &request, const std::string &item) {
  // Items are separated by one blank, which ExtraItem needs to find where an item starts and ends,
  // so a blank is added unless the text is empty or already ends in one. The cut at 96 counts
  // characters, not items, so what was appended last is what the limit reaches first.
  std::string items = request.GetOtherItems();
  if (!items.empty() && items.back() != ' ')
    items += ' ';
  items += item;
  request.SetOtherItems(items.substr(0, 96));
}

} // namespace

// True for tab, carriage return, line feed and the other bytes below 0x20, and for 0x7F. The cast
// to unsigned char matters: where char is signed, bytes from 0x80 up would be negative and count
// as control characters. Order texts are built line by line, so a line feed inside one value would
// begin a new line of the order.
bool HasControlCharacter(const std::string &text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// The pointers in m_ports (dialogs, blotter, hot keys, parents, spreads, crosses) are not among
// the arguments, so the methods have to cope with a port that is null. A missing dialog port means
// the command ends without sending.
OrderCommands::OrderCommands(OrderTransmission &transmission, const CommandSendRoles &send, OrderCommandRoles commands,
                             AccountChecks &checks, OrderCommandSettings settings)
    : m_transmission(transmission), m_identity(send.identity), m_links(send.links), m_notices(send.notices),
      m_permissions(send.permissions), m_routes(send.routes), m_creditServer(send.creditServer), m_money(send.money),
      m_commands(commands), m_checks(checks), m_settings(settings) {}

// The text is logged before the box is shown, so the log holds it even while the user has not yet
// answered.
void OrderCommands::ErrBox(const std::string &text) {
  BugOutLog(1, kOrderCommandsSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", text.c_str());
  m_notices.MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
}

int OrderCommands::Box(const std::string &text, const std::string &title, uint32_t kind) {
  return m_notices.MessageBox(text, title, kind);
}

// An empty key and a missing collection both give nullptr, the same answer as an order that is
// gone. Callers keep the key as a string across a box or dialog and come back here for a fresh
// pointer.
DotOrder *OrderCommands::FindOrder(const std::string &key) {
  DotOrderCollection *orders = m_links.GetOrders();
  return orders && !key.empty() ? orders->FindOrderByKey(key.c_str()) : nullptr;
}

// An order tied to a master order takes its working open quantity, other orders their leaves
// quantity. The clamp turns a negative count into 0, so callers can test for less than 1, and it
// keeps the narrowing to int32_t from wrapping.
int32_t OrderCommands::OpenQuantity(DotOrder &order) {
  const int64_t open = order.HasMasterOrder() ? order.GetWorkingOpenQuantity() : order.GetLeavesQuantity();
  return static_cast<int32_t>(std::clamp<int64_t>(open, 0, INT32_MAX));
}

// The first letter of the group item tells the kind of group: F for a ping route, C for a cross, B
// for a spread. An order without a group item is none of the three. For ping orders the whole item
// is also the key into the ping route book.
bool OrderCommands::IsPingOrder(DotOrder &order) { return order.GetExtraItemG().starts_with("F"); }
bool OrderCommands::IsCrossOrder(DotOrder &order) { return order.GetExtraItemG().starts_with("C"); }
bool OrderCommands::IsSpreadOrder(DotOrder &order) { return order.GetExtraItemG().starts_with("B"); }

// True means the command is refused and the caller must return at once; the refusal has then
// already been reported. It is called first in the commands that use it, before a dialog opens or
// an order is touched.
bool OrderCommands::RefuseWithoutCreditServer(const std::string &text) {
  // The in-house desks do not need the server; the host knows both.
  if (m_creditServer.IsTarv6Available())
    return false;
  m_creditServer.ReportTarv6Down(text);
  return true;
}

// --- cancels

std::string OrderCommands::BuildCancelLines(DotOrder &order, const char *verb, int32_t quantity, bool cutOb) {
  // Builds the body of a cancel as fixed lines: optional routing header, verb and side, quantity
  // with symbol and price, time in force, account, and the reference to the original order. With
  // no routing code, a stock order of 300 ABC at 10.5 and the verb CXL, it begins with a line of
  // CXL and the side, then "300 ABC 10.5". FinishCancel puts the two header lines in front.
  OrderData &record = *order.GetOrderData();
  const char instrument = order.GetInstrumentLetter();
  const bool stockLike = instrument == 'S' || instrument == '$';
  std::string symbolText = order.GetSymbol();
  if (!stockLike)
    symbolText += " " + order.GetOptionExpiryText();
  const std::string side = order.GetSide();
  const std::string &routing = record.routingCode;
  std::string lines;
  // Without a routing code the text starts with a line break and goes straight to the verb. With
  // one, a line of listing letters and override comes first, followed by an empty line.
  if (routing.empty()) {
    if (stockLike)
      lines += fmt::sprintf("\n%s %s\n%ld %s ", verb, side, static_cast<long>(quantity), symbolText);
    else
      lines += fmt::sprintf("\n%s %s %s\n%ld %s ", verb, side, SecurityTypeName(instrument),
                            static_cast<long>(quantity), symbolText);
  } else {
    // A routing code that starts with a letter is used as it stands; one that starts with a digit
    // or sign is replaced by the word OVR. A booth code is added only when it too starts with a
    // letter, so "OVR" and "OVR AB" are both possible results.
    std::string override = "OVR";
    if (std::isalpha(static_cast<unsigned char>(routing[0])))
      override = routing;
    if (!record.boothCode.empty() && std::isalpha(static_cast<unsigned char>(record.boothCode[0])))
      override += " " + record.boothCode;
    if (stockLike)
      lines += fmt::sprintf("%s %s\n\n%s %s\n%ld %s ", record.listingLetters, override, verb, side,
                            static_cast<long>(quantity), symbolText);
    else
      lines += fmt::sprintf("%s %s\n\n%s %s %s\n%ld %s ", record.listingLetters, override, verb, side,
                            SecurityTypeName(instrument), static_cast<long>(quantity), symbolText);
  }
  std::string price = order.GetPriceText();
  // Cuts the price text from " OB" to its end, so "10.5 OB" becomes "10.5". CancelOrderOutcome
  // asks for this; the balance and plain forms pass false and keep the price text whole.
  if (cutOb) {
    const auto ob = price.find(" OB");
    if (ob != std::string::npos)
      price.resize(ob);
  }
  lines += price + "\n";
  const std::string suffix = order.GetClearingCode();
  const std::string station = m_identity.GetStationId();
  const std::string trader = m_identity.GetTraderId();
  // Finishes the account line for both kinds of instrument. With clearing code XY and station 12
  // it gives ".XY S-12"; without a clearing code it gives " S-12".
  auto accountTail = [&] {
    return suffix.empty() ? fmt::sprintf(" S-%s", station) : fmt::sprintf(".%s S-%s", suffix, station);
  };
  if (stockLike) {
    lines += order.GetTimeInForce() + " ";
    if (order.IsCashSettlement())
      lines += "CASH ";
    if (order.IsNextDaySettlement())
      lines += "ND ";
    if (order.GetCapacityLetter() != 0)
      lines += order.GetCapacityLetter();
    if (!order.GetFreeText().empty())
      lines += "\n" + order.GetFreeText();
    lines += "\n\n";
    lines += fmt::sprintf("\n%s.%s", order.GetAccount(), trader) + accountTail() + "\n";
  } else {
    lines += order.GetTimeInForce() + "\n";
    char capacity = order.GetCapacityLetter();
    // An option order that has no capacity letter yet takes it from the customer record, and the
    // letter is stored on the order too, so building the text can change the order. If the
    // customer is not found the capacity stays blank and the line below reads CUST.
    if (capacity == 0 || capacity == ' ') {
      if (const auto customer = m_permissions.FindOrAddKtwCustomer(order.GetAccount())) {
        capacity = customer->record.capacity;
        order.SetCapacityLetter(capacity);
      }
    }
    const std::string customerWord = capacity == 'P' ? "FIRM" : "CUST";
    const std::string bd = capacity == 'W' || capacity == '*' || record.brokerDealer ? "BD" : "";
    lines += fmt::sprintf(order.GetOpenClose() == 'O' ? "OPEN %s %s\n\n" : "CLOSE %s %s\n\n", customerWord, bd);
    lines += fmt::sprintf("%s.%s", order.GetAccount(), trader) + accountTail() + "\n";
  }
  // Names the order being cancelled by branch, sequence and date as month, day and two-digit year:
  // sequence 12 of branch ABC on 5 March 2024 reads "RE ABC 12/030524".
  lines += fmt::sprintf("RE %s %d/%02d%02d%02d\n", order.GetBranch(), order.GetSequence(), order.GetMonth(),
                        order.GetDay(), order.GetYear() % 100);
  return lines;
}

std::string OrderCommands::CancelQuestion(DotOrder &order, int32_t quantity, bool pingNote) {
  std::string question = fmt::sprintf("Cancel Open Quantity on Order %s\r\n\r\nCXL %s %ld %s at %s for %s",
                                      order.GetOrderKey(), order.GetSideTextWithCover(), static_cast<long>(quantity),
                                      order.GetDisplaySymbol(), order.GetPriceText(), order.GetAccount());
  // The remark about halting the chain appears only while the ping route book still holds the
  // group. A chain that has sent its last child is no longer in the book, and there is nothing
  // left to halt.
  if (pingNote && IsPingOrder(order) && m_commands.books.PingRoutes().FindOrder(order.GetExtraItemG()))
    question += "\nPing Route order will be halted.";
  return question;
}

// Common last stage of the three cancel forms: ask, look the order up again, add the header and
// send. An empty result means no send was tried, because the user said no or the order vanished
// while the box was open. A refusal or failure inside SendCancelRequest comes back as an outcome
// instead.
std::optional<CancelOutcome> OrderCommands::FinishCancel(DotOrder &order, const std::string &lines,
                                                         const std::string &question, bool confirm, bool removePing) {
  // Copied before the box opens, because the order reference may no longer be valid once the
  // message loop has run.
  const std::string key = order.GetOrderKey();
  if (confirm && Box(question, "Send Cancel?", plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
    return std::nullopt;
  // The box ran the loop: take the order afresh.
  DotOrder *current = confirm ? FindOrder(key) : &order;
  if (!current) {
    BugOutLog(2, kOrderCommandsSource, __LINE__, "CBarDoc::CancelOrder() order %s is gone, cancel not sent",
              key.c_str());
    return std::nullopt;
  }
  // The five hash signs hold the place of the sequence number. SendCancelRequest looks for exactly
  // this run and swaps in its own marker.
  const std::string text = current->GetDeliverTo() + "\n" + m_identity.GetUserBranch() + " #####\n" + lines;
  std::string route = current->GetRoute();
  if (route.empty())
    route = "?";
  // Taken before the send, so that the removal below does not have to read the order again after
  // SendCancelRequest has worked on it and its parents.
  const std::string group = current->GetExtraItemG();
  const CancelOutcome outcome = SendCancelRequest(text, current, route, current->GetTimeInForce());
  // The ping chain stops only once its cancel has left.
  if (removePing && outcome == CancelOutcome::kSent && group.starts_with("F"))
    m_commands.books.PingRoutes().RemoveOrder(group);
  return outcome;
}

void OrderCommands::CancelOrder(DotOrder *order, bool confirm) { CancelOrderOutcome(order, confirm); }

// Chooses the form of the cancel. An empty result covers a null order, an execution-only branch,
// nothing open to cancel, a user who answered no and an order that disappeared. ChangeOrderDetails
// depends on the difference between kSent and everything else to decide whether its stored change
// may stay.
std::optional<CancelOutcome> OrderCommands::CancelOrderOutcome(DotOrder *order, bool confirm) {
  if (!order)
    return std::nullopt;
  if (m_permissions.IsExecutionOnlyAccount(order->GetBranch())) {
    Box("Cancel not allowed for Execution-only Branches.", "QEL", plat::kMbOk);
    return std::nullopt;
  }
  const std::string symbol = order->GetSymbol();
  // Stock orders on an NYSE route, whose symbol is neither listed under 'A' nor a Nasdaq symbol,
  // take the balance form. All four conditions must hold; an option or an order on another route
  // goes on below.
  if (m_commands.books.GetListingExchange(symbol) != 'A' && !m_routes.IsNasdaqSymbol(symbol) &&
      order->GetInstrumentLetter() == 'S' && IsNyseRoute(order->GetRoute()))
    return CancelOrderBalanceForm(*order, confirm);
  int32_t quantity = OpenQuantity(*order);
  // With duplicate cancels allowed, an order that shows nothing open can still be cancelled, and
  // the full order quantity stands in for the open one. An order of 500 that shows 0 open then
  // asks to cancel 500. Without the setting the same order ends at the next test.
  if (quantity < 1 && m_settings.allowDuplicateCancels)
    quantity = order->GetQuantity();
  if (quantity < 1)
    return std::nullopt;
  const std::string lines = BuildCancelLines(*order, "CXL", quantity, true);
  return FinishCancel(*order, lines, CancelQuestion(*order, quantity, true), confirm, true);
}

std::optional<CancelOutcome> OrderCommands::CancelOrderBalanceForm(DotOrder &order, bool confirm) {
  // The account line of the text needs a value, so an empty account is filled with ANY. This is
  // written to the order itself and stays there after the cancel.
  if (order.GetAccount().empty())
    order.SetAccount("ANY");
  const int32_t quantity = order.GetQuantity();
  if (quantity < 1)
    return std::nullopt;
  // The balance form names the full order quantity, not the open part. Orders below 100 go to the
  // plain form, which works out the open quantity: an order of 99 is sent as CXL with what is
  // still open, an order of 100 as CXL BAL with 100.
  if (quantity < 100)
    return CancelOrderPlainForm(order, confirm);
  const std::string lines = BuildCancelLines(order, "CXL BAL", quantity, false);
  return FinishCancel(order, lines, CancelQuestion(order, quantity, true), confirm, true);
}

// Names only the open quantity and keeps the price text whole. The two false flags for the ping
// note and the ping removal mean that a cancel sent this way leaves the ping route book as it is.
std::optional<CancelOutcome> OrderCommands::CancelOrderPlainForm(DotOrder &order, bool confirm) {
  const int32_t quantity = OpenQuantity(order);
  if (quantity < 1)
    return std::nullopt;
  const std::string lines = BuildCancelLines(order, "CXL", quantity, false);
  return FinishCancel(order, lines, CancelQuestion(order, quantity, false), confirm, false);
}

// Makes the tagged form of a cancel for orders that came in as order messages. The text is parsed
// first to fill the message, then fields the router needs differently are overwritten or removed,
// so the order of the two steps matters. False means formatting produced nothing, and the caller
// must not send.
bool OrderCommands::BuildDialectCancel(const std::string &text, DotOrder &order, const std::string &route,
                                       std::string &body) {
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  // The text order's lines after the header are what the parser reads.
  if (dov::ParseZovevText(message, text) == 0) {
    // The cancel gets a ClOrdID of its own, built from the order's date, this user's branch and
    // sequence 0. OrigClOrdID below carries the key of the order to be cancelled; when that key is
    // empty the tag is taken out rather than sent blank.
    message.SetField(dov::tag::kClOrdID,
                     dov::FormatOrderKey(order.GetDateYyyymmdd(), m_identity.GetUserBranch().c_str(), 0));
    const std::string own = order.GetOrderKey();
    if (own.empty())
      message.RemoveField(dov::tag::kOrigClOrdID);
    else
      message.SetField(dov::tag::kOrigClOrdID, own);
    // The code comes from the order's side and replaces whatever the parser read from the text. A
    // side with no code removes the tag.
    const char side = GetFixSideCodeBasic(order.GetSide().c_str());
    if (side == 0)
      message.RemoveField(dov::tag::kSide);
    else
      message.SetField(dov::tag::kSide, std::string(1, side));
    if (IsSpreadOrder(order) && IsSpreadRoute(route)) {
      // A leg of a spread on a spread route: the router finds it by its
      // option series and the spread's own tags.
      message.SetSymbol(order.GetSymbol().c_str());
      const int32_t year = order.GetExpiryYear();
      const int32_t month = order.GetExpiryMonth();
      // A two-digit year is moved into the 2000s before year and month are joined: 24 and 6 give
      // 2024 * 100 + 6 = 202406, and 2024 and 6 give the same. If either part is missing the
      // month-year is not set here.
      if (year > 0 && month > 0)
        message.SetMaturityMonthYear((year < 100 ? 2000 + year : year) * 100L + month);
      message.SetMaturityDay(order.GetExpiryDay());
      message.SetStrikePrice(order.GetStrike());
      const std::string &type = order.GetOrdTypeText();
      if (!type.empty())
        message.SetOrdTypeFromFix(type[0]);
      message.SetField(dov::tag::kCustomerExtra, order.GetCustomerExtra());
      message.SetField(dov::tag::kPriceText, "SPREAD");
      const std::string &trader = order.GetOrderData()->trader;
      if (trader.empty())
        message.RemoveField(dov::tag::kOnBehalfOfSubID);
      else
        message.SetField(dov::tag::kOnBehalfOfSubID, trader);
      message.SetField(dov::tag::kDeliverToCompID, order.GetDeliverTo());
    } else {
      // The router knows the order by the symbol its new order sent (an
      // option's root, with the series in its own tags), never by the
      // collection's series key.
      message.SetField(dov::tag::kSymbol, order.GetSymbol());
    }
  }
  // From here on the fields apply to spread legs and other orders alike. The quantity is that of
  // the order's whole chain and replaces the one parsed from the text.
  message.SetField(dov::tag::kOrderQty, std::to_string(order.GetChainQuantity()));
  message.SetField(dov::tag::kMsgType, "F");
  message.SetField(dov::tag::kText, "Order Cancel Request");
  // Branch and sequence as parsed would belong to the header of the text; here the order is
  // identified by OrigClOrdID instead.
  message.RemoveField(dov::tag::kBranch);
  message.RemoveField(dov::tag::kSequence);
  const std::string &key = order.GetOrderData()->GetSecurityKey();
  // The security key decides whether this is a currency order, with the symbol as the fallback
  // when the key is empty. Such orders also need currency, security type FOR and the customer
  // extra; the settlement date is sent only if the extra holds an SD item.
  if (IsCurrencySymbol((key.empty() ? order.GetSymbol() : key).c_str())) {
    message.SetField(dov::tag::kCurrency, order.GetCurrency());
    message.SetField(dov::tag::kSecurityType, "FOR");
    const std::string settle = FindTokenValue("SD", order.GetCustomerExtra().c_str());
    if (!settle.empty())
      message.SetField(dov::tag::kFutSettDate, settle);
    message.SetField(dov::tag::kCustomerExtra, order.GetCustomerExtra());
  }
  body.clear();
  message.Format(body, false);
  return !body.empty();
}

// Last stage of a single cancel. kRefused means a rule or the text stopped it, kSendFailed that
// there was no router session or the outbox did not take it, and kSent that the outbox accepted
// it. The order may be null; the text then goes out without the parent handling, the tagged form
// or the blotter update.
CancelOutcome OrderCommands::SendCancelRequest(const std::string &textIn, DotOrder *order, const std::string &route,
                                               const std::string &timeInForce) {
  std::string account;
  if (order) {
    order->GetOrderData()->cancelRequested = true;
    account = order->GetAccount();
  }
  if (textIn.empty() || !m_checks.CheckPermissionToTrade(account, false, false))
    return CancelOutcome::kRefused;
  // The GTC test looks at the passed time in force, not at the order, so a caller without an order
  // still gets the rule applied.
  if (timeInForce == "GTC" && dov::IsAfterMarketClose()) {
    Box("GTCs may not be cancelled after market hours.", "QEL",
        plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return CancelOutcome::kRefused;
  }
  std::string text = textIn;
  // Both markers are five characters long. Only the first run of hash signs is replaced, and that
  // is the one FinishCancel wrote in the second header line. A text without it is passed on
  // unchanged.
  if (const auto at = text.find("#####"); at != std::string::npos)
    text.replace(at, 5, "!SEQ!");
  const std::string destination = m_transmission.TranslateCmsRoute(route);
  RouterOutbox &outbox = m_links.Outbox();
  const char *sendError = "Error Sending This Order to the Router.  Order Discarded";
  // Tested before the parent handling below, so that without a session no parent is marked as
  // cancelled and no child cancel is started.
  if (!outbox.HasSession()) {
    Box(sendError, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return CancelOutcome::kSendFailed;
  }
  if (order && order->HasMasterOrder()) {
    MasterOrder *parent = order->GetMasterOrder();
    if (ParentOrderCommands *parents = m_ports.parents; parents && parent) {
      parents->MarkCancelledByUser(*parent);
      // The mark on the parent is set for a child as well, but cancelling the children and
      // finishing the strategy happen only when the order is the parent's own row. Cancelling one
      // child therefore leaves its siblings working.
      if (parents->IsParentRow(*order)) {
        parents->CancelAllChildren(*parent);
        parents->FinishSingleStrategy(*parent);
        if (m_ports.blotter)
          m_ports.blotter->RedrawRow(*order);
      }
    }
  }
  std::string body = text;
  // The kind letter has to match the body: 'O' goes with the plain text and 'X' with the tagged
  // message. Both are switched together for an order that came from an order message.
  char type = 'O';
  if (order && order->IsFromOrderMessage()) {
    if (!BuildDialectCancel(text, *order, route, body)) {
      ErrBox("Cannot create cancel text.  Cancel discarded.");
      return CancelOutcome::kRefused;
    }
    type = 'X';
  }
  const int result = outbox.Cancel({.destination = destination, .kind = type, .text = body});
  if (result != RouterOutbox::kSent) {
    // A failed send gives the session a turn at its own work before the user is told, since the
    // box then waits for an answer.
    outbox.RunSessionDuty();
    Box(sendError, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return CancelOutcome::kSendFailed;
  }
  BugOutLog(4, "doc2", __LINE__, "============Order: sent out as follows:==============");
  BugOutLog(4, "doc2", __LINE__, "%s", body.c_str());
  BugOutLog(4, "doc2", __LINE__, "\n=====================================================");
  if (order && m_ports.blotter)
    m_ports.blotter->AddOrder(*order);
  return CancelOutcome::kSent;
}

} // namespace qel

namespace qel {

// --- the text order step

int OrderCommands::SendOrderMessage(const TextOrderArgs &args) {
  // Checks a text order, adds the header and, for a new order, the capacity and account lines,
  // asks for confirmation if wanted and passes it to the transmission. 0 means nothing was sent
  // here; otherwise the transmission's result is returned, and 1 is the value treated as sent.
  if (RefuseWithoutCreditServer(""))
    return 0;
  // These values end up in a text whose meaning depends on its lines, or in the request beside it,
  // so a control character in one of them refuses the order. The order lines are not in the list,
  // because they contain line breaks by design.
  for (const std::string *value :
       {&args.customer, &args.quantityText, &args.side, &args.priceText, &args.branch, &args.route, &args.symbol,
        &args.accountLineExtra, &args.extraLine, &args.timeInForce}) {
    if (HasControlCharacter(*value)) {
      BugOutLog(1, kOrderCommandsSource, __LINE__,
                "CBarDoc::SendOrderMessage() a value holds a control character: refused");
      Box("An order value holds a line break or a control character.  Order NOT SENT.", "QEL",
          plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      return 0;
    }
  }
  // The typed quantity is read whole: "-100", "1e3" or eleven digits are
  // refused, never cut to their leading digits or wrapped.
  const dov::NumberOr<int32_t> quantityRead = dov::ReadQuantity32(args.quantityText, "quantity");
  if (!quantityRead) {
    BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::SendOrderMessage() %s",
              quantityRead.error().Describe().c_str());
    Box("Quantity not specified.  Order NOT SENT.", "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return 0;
  }
  const std::string symbol = TrimRight(args.symbol);
  // The symbol's form alone decides that this is an option. The answer steers the account rule,
  // the capacity text and the symbol history further down.
  const bool option = Contains(symbol, "_CALL_") || Contains(symbol, "_PUT_");
  std::string customer = TrimRight(UpperCopy(args.customer));
  auto noCustomer = [&] {
    Box("No Customer is Entered", "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return 0;
  };
  if (customer.empty() || customer[0] == '.')
    return noCustomer();
  std::string suffix;
  // Splits the customer at its first dot and leaves the dot with the suffix: "AB12.XY" becomes
  // customer "AB12" and suffix ".XY". The trader id can then be put between them as
  // "AB12.trader.XY". The customer is looked up without the suffix.
  if (const auto dot = customer.find('.'); dot != std::string::npos) {
    suffix = customer.substr(dot);
    customer.resize(dot);
    if (customer.empty())
      return noCustomer();
  }
  if (customer.size() > 15)
    customer.resize(15);
  const std::optional<CustomerFacts> record = m_permissions.FindOrAddKtwCustomer(customer);
  if (!record) {
    Box("Customer could not be added", "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return 0;
  }
  // Capacity '*' marks an account that may trade options only, so a stock symbol is refused before
  // any text is built.
  if (record->record.capacity == '*' && !option) {
    ErrBox("This customer account is only authorized\nto send Options orders in the off-floor account.");
    return 0;
  }
  std::string branch = Trim(args.branch.empty() ? m_identity.GetUserBranch() : args.branch);
  std::string remainder;
  // Whatever follows the first blank of the branch is kept aside: "ABC S-12" gives branch "ABC"
  // and remainder "S-12". The branch goes into the header, the remainder to the end of the account
  // line.
  if (const auto blank = branch.find(' '); blank != std::string::npos) {
    remainder = Trim(branch.substr(blank + 1));
    branch.resize(blank);
  }
  const std::string destination = m_transmission.TranslateCmsRoute(args.route);
  const std::string deliverTo = record->record.clearingFirm.empty() ? "DOV" : record->record.clearingFirm;
  // The header is the clearing firm, or DOV when the record names none, then the branch with the
  // sequence marker. The order lines follow the marker directly, so they have to bring their own
  // leading line break.
  std::string text = deliverTo + "\n" + branch + " !SEQ!" + args.orderLines;
  // Only a new order gets capacity and account lines here. ChangeOrder passes 0 because its order
  // lines already contain them, and adding them again would double them.
  if (args.newOrder == 1) {
    const char letter = record->record.capacity == 0 ? 'A' : record->record.capacity;
    std::string capacity;
    // An option order writes a capacity only for letter W, as "W BD"; for other letters the
    // capacity part of the line stays empty.
    if (option) {
      if (letter == 'W')
        capacity = "W BD";
    } else {
      char c = letter;
      // The two replacements run one after the other and the second works on the result of the
      // first. A customer with letter A becomes B for a short exempt sale and then Z with market
      // maker capacity; without the exemption A becomes R. Swapping the two steps would miss the
      // second set of letters.
      if (Contains(args.orderLines, "SSHRT EXEMPT")) {
        switch (c) {
        case 'P':
          c = 'E';
          break;
        case 'W':
          c = 'F';
          break;
        case 'I':
          c = 'H';
          break;
        case 'A':
          c = 'B';
          break;
        default:
          break;
        }
      }
      if (args.marketMakerCapacity) {
        switch (c) {
        case 'P':
          c = 'O';
          break;
        case 'E':
          c = 'L';
          break;
        case 'W':
          c = 'T';
          break;
        case 'F':
          c = 'X';
          break;
        case 'A':
          c = 'R';
          break;
        case 'B':
          c = 'Z';
          break;
        default:
          break;
        }
      }
      capacity = std::string(1, c);
      // The program letter is looked up with the customer's own letter, not with the one replaced
      // above. It is added only for an account with a suffix, and 0 means there is none to add.
      if (!suffix.empty()) {
        const char program = m_commands.books.ProgramTradeLetter(letter, args.programTrade);
        if (program != 0)
          capacity += program;
      }
    }
    text += capacity + "\n";
    if (!args.extraLine.empty())
      text += args.extraLine + "\n";
    // The station word of the customer text is the document's to write.
    std::string cleanSuffix = suffix;
    {
      // Takes a station word out of the suffix and joins what stood on both sides: ".XY S-12 K"
      // becomes ".XY K". The station is written once, at the end of the account line, from the
      // remainder handled below.
      size_t at = cleanSuffix.starts_with("S-") ? 0 : cleanSuffix.find(" S-");
      if (at != std::string::npos) {
        if (cleanSuffix[at] == ' ')
          ++at;
        const auto end = cleanSuffix.find(' ', at);
        const std::string before = Trim(cleanSuffix.substr(0, at));
        const std::string after = end == std::string::npos ? std::string() : Trim(cleanSuffix.substr(end));
        cleanSuffix = before.empty() || after.empty() ? before + after : before + " " + after;
      }
    }
    text += "\n" + customer + "." + m_identity.GetTraderId() + cleanSuffix;
    if (!args.accountLineExtra.empty())
      text += " " + args.accountLineExtra;
    std::string rest = remainder;
    // Makes the station word the last word of the remainder. "X S-12 K" becomes "X K S-12", a
    // station word already at the end stays where it is, and a remainder without one gets this
    // station's id. An empty remainder therefore ends up as just the station word.
    size_t at = rest.starts_with("S-") ? 0 : rest.find(" S-");
    if (at != std::string::npos) {
      if (rest[at] == ' ')
        ++at;
      const auto end = rest.find(' ', at);
      if (end != std::string::npos) {
        const std::string word = rest.substr(at, end - at);
        rest = rest.substr(0, at) + Trim(rest.substr(end)) + " " + word;
      }
    } else {
      rest += " S-" + m_identity.GetStationId();
    }
    rest = Trim(rest);
    if (!rest.empty())
      text += " " + rest;
    text += "\n";
  }
  if (args.confirm) {
    // This request serves the confirmation dialog only; what is sent further down is built from
    // the arguments and the text. The typed values are filled in first, and if the text parses,
    // its values are laid over them.
    NewOrderRequest request;
    request.SetSideText(args.side);
    request.SetQuantity(*quantityRead);
    request.SetSymbol(symbol);
    request.SetPriceText(args.priceText.c_str());
    request.SetCustomer(customer);
    request.SetTimeInForce(args.timeInForce);
    dov::ZovevOrder parsed;
    // The parser is given the text from the second line on, so the line with the clearing firm is
    // left out. If parsing fails the dialog still shows the values set from the arguments.
    const auto firstLine = text.find('\n');
    if (firstLine != std::string::npos &&
        dov::ParseZovevOrder(std::string_view(text).substr(firstLine + 1), parsed) == 0)
      request.FromZovevOrder(parsed, {.traderId = m_identity.GetTraderId(), .station = m_identity.GetStationId()});
    // The text order names no route: the confirmation tells where it goes.
    if (request.GetRoute().empty())
      request.SetRoute(args.route);
    if (!m_ports.dialogs) {
      // Without a dialog to ask, the order is not sent; the log says why.
      BugOutLog(1, kOrderCommandsSource, __LINE__,
                "CBarDoc::SendOrderMessage() a confirmation is asked and no dialog can ask it: not sent");
      return 0;
    }
    const DialogResult answer = m_ports.dialogs->RunTransmitOrderEx(request);
    if (!answer.Ok())
      return 0;
  }
  const int32_t quantity = *quantityRead;
  // The leading number of the price text only estimates the order's value
  // ("MKT" has none and takes the last price); the text itself is checked
  // by the send path.
  const dov::NumberOr<double> priceRead = dov::ReadPrice(args.priceText, "price", dov::ReadMode::kPrefix);
  double price = priceRead ? *priceRead : 0;
  // A price text without a leading number, or with 0, falls back to the security's last price. If
  // there are no security facts the estimate stays 0.
  if (price == 0) {
    if (SecurityFactsSource *facts = m_links.GetSecurityFacts()) {
      if (const auto security = facts->Find(symbol))
        price = security->last;
    }
  }
  const std::string key = args.order ? args.order->GetOrderKey() : std::string();
  SendRequest send;
  send.orderText = text;
  send.side = args.side;
  send.quantity = quantity;
  send.symbol = symbol;
  send.priceText = args.priceText;
  // The account name from the customer record is preferred to the typed one, and the typed one is
  // used when the record has none.
  send.customer = record->record.account.empty() ? customer : record->record.account;
  send.route = destination;
  send.timeInForce = args.timeInForce;
  send.branch = branch;
  send.rateLimitFlag = args.throttle;
  send.priceNumber = price;
  // sideCheck has three cases for a new order: 0 runs the credit check without the side check, 1
  // runs the side check and leaves out the credit check, and any other value runs both. A change
  // has neither credit nor limit check at this point; ChangeOrder has done its own for an
  // increase.
  send.creditCheck = args.newOrder == 1 && args.sideCheck != 1;
  send.limitCheck = args.newOrder == 1;
  send.sideCheck = args.sideCheck != 0;
  send.modification = args.newOrder != 1;
  // The confirmation may have run the loop.
  send.original = args.order ? FindOrder(key) : nullptr;
  const int result = m_transmission.SendMessageToRouter(std::move(send));
  // A stock symbol enters the history whatever the result was, unlike the customer, who is offered
  // again only after a send that succeeded.
  if (!option)
    m_commands.books.AddToSymbolHistory(symbol);
  // An order that did not go out leaves no account to offer.
  if (result == 1)
    m_commands.books.AddCustomerChoice(customer);
  return result;
}

// --- hot keys

bool OrderCommands::SendHotKeyOrder(const std::string &key, const std::string &symbolIn) {
  // Fills a stored hot key template with the symbol, a live price and, for options, the series
  // taken from the symbol, then sends it as a new order. False covers each way of not sending,
  // some of them without a box, such as an unknown key or a template of the wrong kind.
  if (RefuseWithoutCreditServer("Tarv6 connection is down.  Hot key order not allowed."))
    return false;
  const std::optional<HotKeyOrder> entry = m_ports.hotKeys ? m_ports.hotKeys->FindHotKey(key) : std::nullopt;
  if (!entry)
    return false;
  if (symbolIn.empty()) {
    Box("No symbol specified. Please ensure sure your symbol is complete.", "", plat::kMbOk | plat::kMbSystemModal);
    return false;
  }
  NewOrderRequest request = entry->request;
  const std::string symbol = symbolIn.substr(0, 63);
  request.SetSymbol(symbol);
  const auto put = symbol.find("_PUT_");
  const auto call = symbol.find("_CALL_");
  // A marker at position 0 does not count, since there would be no root in front of it. The symbol
  // must be of the kind the hot key was made for: kind 2 needs an option symbol, and the other
  // kinds refuse one.
  const bool optionSymbol = (put != std::string::npos && put > 0) || (call != std::string::npos && call > 0);
  if (optionSymbol != (entry->instrumentKind == 2))
    return false;
  // An account set for this symbol takes precedence over the one in the template, and must be in
  // place before the order and the strategy reference use the customer.
  const std::string overrideAccount = m_commands.books.GetCustomerOverride(symbol);
  if (!overrideAccount.empty())
    request.SetCustomer(overrideAccount);
  const NewOrderRequestFields &fields = request.Fields();
  const char mode = fields.priceBase;
  SecurityFactsSource *facts = m_links.GetSecurityFacts();
  const std::optional<SecurityFacts> security =
      facts ? facts->FindOrAdd(symbol, "QEL", entry->instrumentKind) : std::nullopt;
  if (security && (mode == 'B' || mode == 'A' || mode == 'L' || mode == 'I')) {
    const std::string side = request.GetSideText();
    double base = 0;
    switch (mode) {
    case 'B':
      base = security->bid;
      break;
    case 'A':
      base = security->ask;
      break;
    case 'L':
      base = security->last;
      break;
    default:
      // A midpoint needs both quotes; if one is missing the base is 0 and the price error below
      // stops the order. Rounding to a tick depends on the side, and an empty side is treated as
      // 'B'.
      base = security->bid > 0 && security->ask > 0
                 ? security->RoundToTick((security->bid + security->ask) / 2, side.empty() ? 'B' : side[0])
                 : 0;
      break;
    }
    auto priceError = [&] {
      Box("Error calculating real-time price.", "QEL", plat::kMbOk);
      return false;
    };
    if (base == 0)
      return priceError();
    double value = base;
    // A cents offset takes precedence and the percentage is used only when it is 0. From a base of
    // 10.00, 5 cents give 10.05, while 2 percent give 10.20. Negative offsets work the same way
    // downwards.
    if (fields.centsOffset != 0)
      value += fields.centsOffset / 100.0;
    else if (fields.percentOffset != 0)
      value *= 1 + fields.percentOffset / 100.0;
    // Printing to four decimals and reading back removes the binary residue that adding or
    // multiplying leaves behind. An untouched base skips this step. An offset that brings the
    // price to exactly 0 is an error, as a missing quote is.
    if (value != base)
      value = std::strtod(fmt::sprintf("%.4f", value).c_str(), nullptr);
    if (value == 0)
      return priceError();
    const std::string normalised = NormalizePriceText(dov::FormatPriceText(value), false, false);
    const double priced = std::strtod(normalised.c_str(), nullptr);
    const bool stop = fields.stopFlag != 0;
    const std::string text = dov::FormatPriceText(priced);
    request.SetPriceText((stop ? "STP " + text : text).c_str());
  }
  if (entry->instrumentKind == 2) {
    // root _CALL_ ddMMMyy _ strike
    const size_t first = symbol.find('_');
    const size_t second = first == std::string::npos ? std::string::npos : symbol.find('_', first + 1);
    const size_t third = second == std::string::npos ? std::string::npos : symbol.find('_', second + 1);
    // The series is read only when the expiry part has exactly seven characters.
    // "ABC_CALL_15JUN24_50" has underscores at 3, 8 and 16, and 16 - 8 - 1 = 7, so it splits into
    // root ABC, CALL, day 15, month 6, year 24 and strike 50. For another length the request keeps
    // the whole symbol.
    if (third != std::string::npos && third - second - 1 == 7) {
      const std::string kind = symbol.substr(first + 1, second - first - 1);
      const std::string expiry = symbol.substr(second + 1, 7);
      request.SetSymbol(symbol.substr(0, first));
      request.SetCall(kind == "CALL" ? 1 : 0);
      request.SetPut(kind == "CALL" ? 0 : 1);
      static const char *kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
      int month = 0;
      for (int m = 0; m < 12; ++m)
        if (UpperCopy(expiry.substr(2, 3)) == kMonths[m])
          month = m + 1;
      // The symbol is typed: a day, year or strike that is no number of its
      // range sends nothing.
      const dov::NumberOr<int32_t> day = dov::ReadInt32InRange(expiry.substr(0, 2), "expiry day", 1, 31);
      const dov::NumberOr<int32_t> year = dov::ReadInt32InRange(expiry.substr(5, 2), "expiry year", 0, 99);
      const dov::NumberOr<double> strike = dov::ReadNonNegativePrice(symbol.substr(third + 1), "strike");
      // Picks the first part that failed, in the order day, year, strike, so the user is told
      // about one field at a time. The pointer refers to one of the three local results and is
      // used only while they live.
      const dov::NumberError *refused =
          !day ? &day.error() : (!year ? &year.error() : (!strike ? &strike.error() : nullptr));
      if (refused) {
        BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::SendHotKeyOrder(%s) %s", symbol.c_str(),
                  refused->Describe().c_str());
        Box("The option symbol " + symbol + " has no valid " + refused->field + ". Order not sent.", "Send Order Error",
            plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
        return false;
      }
      request.SetMaturity(*day, month, *year);
      request.SetStrike(*strike);
      // The day of expiry also travels as an OD item. It is added only if the request does not
      // already produce one, so the item does not appear twice.
      if (ExtraItem(request.FormatCustomerExtra(m_identity.GetStationId()), "OD").empty())
        AppendOtherItem(request, fmt::sprintf("OD-%d", *day));
    }
  }
  const std::string destination = m_transmission.TranslateCmsRoute(request.GetRoute());
  int32_t reference = -1;
  const std::string extra = request.FormatCustomerExtra(m_identity.GetStationId());
  // A strategy is linked only when the order goes to a MASTER destination and the template is
  // known. The Q item with the number and the branch travels with the order, so that its
  // acknowledgement can be matched to the strategy stored below. The reference stays -1 for orders
  // without one.
  if (destination.starts_with("MASTER") && m_ports.hotKeys && !entry->strategyTemplate.empty() &&
      m_ports.hotKeys->IsKnownStrategyTemplate(entry->strategyTemplate)) {
    reference = m_nextStrategyReference++;
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::SendHotKeyOrder(%d) Link Strategy '%s'", reference,
              entry->strategyTemplate.c_str());
    AppendOtherItem(request, fmt::sprintf("Q-%d-%s", reference, m_identity.GetUserBranch()));
  }
  // ZA tells where an order came from, and this method adds the value H itself. A template that
  // already carries a ZA item is refused, because the order would otherwise hold two origins.
  if (Contains(" " + extra, " ZA-")) {
    Box("This order is sent through other means other than HotKeys. Order not sent.", "Send Order Error",
        plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  AppendOtherItem(request, "ZA-H");
  const bool sent = m_transmission.SendNewOrder(
      &request, {.route = request.GetRoute(), .rateLimitFlag = 1, .creditCheck = true, .limitCheck = true});
  // The strategy is registered only after a successful send, so an order that was refused leaves
  // no reference waiting for an acknowledgement.
  if (sent && reference >= 0) {
    BugOutLog(4, kOrderCommandsSource, __LINE__,
              "CBarDoc::SendHotKeyOrder(%d) Link Strategy '%s' Order sent, hold onto strategy for activation when "
              "we get order ack",
              reference, entry->strategyTemplate.c_str());
    m_transmission.AddPreassignedStrategyReference(reference, std::make_shared<NamedStrategy>(entry->strategyTemplate),
                                                   m_identity.GetUserBranch(), request.GetCustomer());
  }
  return sent;
}

} // namespace qel

namespace qel {

// --- quantity changes

void OrderCommands::ChangeOrder(DotOrder *orderIn) {
  // Lowers the open quantity of an order, or for some master orders raises it, by sending a
  // partial cancel text that states what remains. The checks before the dialog spare the user a
  // pointless entry; those after it use the order as it stands once the dialog has closed. An
  // increase has to pass a credit check before the text is built.
  if (!orderIn || RefuseWithoutCreditServer(kChangeRefused))
    return;
  DotOrder &order = *orderIn;
  auto refuse = [&](const char *text) { Box(text, "QEL", plat::kMbOk); };
  if (m_permissions.IsExecutionOnlyAccount(order.GetBranch()))
    return refuse("Change Quantity not allowed for Execution-only Branches.");
  if (IsPingOrder(order) && order.GetTimeInForce() != "DAY")
    return refuse("Change Quantity not allowed for Ping Route orders.  Please cancel and re-enter.");
  if (IsCrossOrder(order))
    return refuse("Change Quantity not allowed for Cross orders.  Please cancel and re-enter.");
  // The ZA item records the origin, and an F in it marks a master order that came in by FIX; its
  // quantity is not changed from here.
  if (order.HasMasterOrder() && ExtraItem(order.GetCustomerExtra(), "ZA").find('F') != std::string::npos)
    return refuse("Change Quantity not allowed for Master Orders via FIX.");
  const int32_t openShown = OpenQuantity(order);
  if (openShown < 1)
    return;
  const std::string key = order.GetOrderKey();
  if (!m_ports.dialogs)
    return;
  const ChangeQuantityResult answer = m_ports.dialogs->RunChangeQuantity(order);
  if (!answer.Ok())
    return;
  // The dialog ran the loop: the order may have moved on or gone.
  DotOrder *current = FindOrder(key);
  if (!current)
    return;
  const int32_t open = OpenQuantity(*current);
  const std::string suffix = current->GetClearingCode();
  const bool parent = current->HasMasterOrder();
  // Only a master order without a clearing code may grow; others can only shrink.
  const bool increaseAllowed = parent && suffix.empty();
  if (!current->GetExtraItemG().empty())
    return refuse("Quantity change not allowed for Grouped Orders.");
  // The comparison is alphabetical, so codes from "NA" upwards are refused, "NB" and "ZZ" among
  // them, while "MZ" passes and may still be reduced.
  if (parent && !suffix.empty() && suffix.compare("NA") >= 0)
    return refuse("Quantity change not allowed for Master List Items.");
  const std::optional<int64_t> typed = ReadWholeNumber(answer.quantityText);
  const int64_t wanted = typed.value_or(-1);
  // With 500 open, 300 is accepted for any order that got this far, 800 only where an increase is
  // allowed, and 500 is refused because nothing would change. Text that is no whole number becomes
  // -1 and fails here, as 0 does; the range test comes before the cast to int32_t so the cast
  // cannot wrap.
  const bool valid = wanted > 0 && wanted <= INT32_MAX && (wanted < open || (increaseAllowed && wanted != open));
  if (!valid)
    return refuse(increaseAllowed ? "Quantity must be different than leaves quantity."
                                  : "Quantity must be less than leaves quantity.");
  const auto newQuantity = static_cast<int32_t>(wanted);
  const std::string symbol = current->GetSymbol();
  const std::string side = current->GetSide();
  const std::string account = current->GetAccount();
  if (newQuantity > open) {
    // Only the added part is checked for credit: from 500 to 800 the batch holds 300.
    const int32_t increase = newQuantity - open;
    SecurityFactsSource *facts = m_links.GetSecurityFacts();
    const std::optional<SecurityFacts> security = facts ? facts->Find(symbol) : std::nullopt;
    double rate = 1.0;
    if (security) {
      const double found = m_money.GetCurrencyConversionRate(security->currency, "USD");
      // The limit price is converted to US dollars for the check. Without security facts or a
      // positive rate the factor stays 1.0 and the price counts as it is.
      if (found > 0)
        rate = found;
    }
    dov::CreditCheckBatch batch;
    batch.AddOrder(side, increase, symbol, current->GetLimitPrice() * rate, account);
    CreditLimitSession *session = m_commands.credit.GetCreditSession();
    // The credit server is asked when it is connected and the security is known to be a stock or
    // an option. In every other case the local positions are used, if there are any.
    if (session && session->IsServerConnected() && security && (security->IsStock() || security->IsOption())) {
      // Flags set for the account take precedence; 0 means the account has none and the global
      // ones apply.
      uint32_t flags = session->GetAccountCheckFlags(account);
      if (flags == 0)
        flags = session->GetGlobalCheckFlags();
      std::string message;
      int code = 0;
      try {
        code = session->CheckOrders(batch, flags, message);
      } catch (const std::exception &e) {
        // An exception leaves the code at 0, which counts as a failure below, so a check that
        // could not be completed stops the increase.
        BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::ChangeOrder() credit check failed: %s", e.what());
        code = 0;
      }
      // Code 1 passes silently. Codes -1 and -2 send a notice but let the change go on. Any other
      // code sends the notice, shows the error and ends the change.
      const bool failure = code != 1 && code != -1 && code != -2;
      const std::string text =
          fmt::sprintf("Tarv6 (QEL) Quantity Change Credit Check%s: %s.", failure ? " Error" : "", message);
      if (code != 1) {
        m_notices.SendNotice({.text = text,
                              .errorLevel = 1,
                              .branch = m_identity.GetUserBranch(),
                              .station = m_identity.GetStationId(),
                              .customer = account});
      }
      if (failure) {
        ErrBox(text);
        return;
      }
    } else if (CustomerPositionCollection *positions = m_commands.credit.GetPositions()) {
      std::string name;
      std::string message;
      const int result = positions->CheckCreditLimit(account.c_str(), &batch, name, message, false);
      // Results 2 and 3 matter only if the added quantity would establish a position; a trade that
      // reduces one goes through without a box. Result 2 warns and goes on, result 3 warns and
      // stops.
      if ((result == 2 || result == 3) && positions->IsEstablishingTrade(name, side, increase, symbol)) {
        ErrBox(std::string("QEL Quantity Change Credit Check - ") +
               (result == 2 ? "You are approaching your credit limit in this account."
                            : "You have exceeded your credit limit in this account, or this trade would make you "
                              "exceed your limit.\r\nYou may only enter liquidating trades.") +
               "\r\n\r\n" + message);
        if (result == 3)
          return;
      }
    }
    // The warning box may have run the message loop, so the pointer from before the check must not
    // be used for building the text.
    current = FindOrder(key);
    if (!current)
      return;
  }
  DotOrder &o = *current;
  OrderData &record = *o.GetOrderData();
  const char instrument = o.GetInstrumentLetter();
  const bool stockLike = instrument == 'S' || instrument == '$' || instrument == 'B';
  // The text states both sides of the change. With 500 open and 300 wanted, the CXL line carries
  // 200 and the LVS line further down carries 300. The open quantity is read again here from the
  // order just looked up.
  const int32_t reduction = OpenQuantity(o) - newQuantity;
  const std::string tif = o.GetTimeInForce();
  std::string text;
  if (record.routingCode.empty()) {
    text += stockLike ? fmt::sprintf("\n\nCXL %s\n%ld %s ", side, static_cast<long>(reduction), symbol)
                      : fmt::sprintf("\n\nCXL %s %s\n%ld %s ", side, SecurityTypeName(instrument),
                                     static_cast<long>(reduction), symbol);
  } else {
    std::string override = "OVR";
    if (std::isalpha(static_cast<unsigned char>(record.routingCode[0])))
      override = record.routingCode;
    if (!record.boothCode.empty() && std::isalpha(static_cast<unsigned char>(record.boothCode[0])))
      override += " " + record.boothCode;
    text += stockLike ? fmt::sprintf("\n%s %s\n\nCXL %s\n%ld %s ", record.listingLetters, override, side,
                                     static_cast<long>(reduction), symbol)
                      : fmt::sprintf("\n%s %s\n\nCXL %s %s\n%ld %s ", record.listingLetters, override, side,
                                     SecurityTypeName(instrument), static_cast<long>(reduction), symbol);
  }
  if (stockLike) {
    text += o.GetPriceText() + "\n";
    char capacity = o.GetCapacityLetter();
    // A missing capacity comes from the customer record and falls back to 'A'. It is also stored
    // on the order, so later texts for it use the same letter.
    if (capacity == 0 || capacity == ' ') {
      const auto customer = m_permissions.FindOrAddKtwCustomer(account);
      capacity = customer && customer->record.capacity != 0 ? customer->record.capacity : 'A';
      o.SetCapacityLetter(capacity);
    }
    text += tif + " ";
    if (o.IsCashSettlement())
      text += "CASH ";
    if (o.IsNextDaySettlement())
      text += "ND ";
    text += capacity;
    text += "\n";
  } else {
    text += o.GetOptionExpiryText() + " " + o.GetPriceText() + "\n";
    text += tif + "\n";
    text += o.GetOpenClose() == 'O' ? "OPEN " : "CLOSE ";
    const char capacity = o.GetCapacityLetter();
    text += capacity == 'P' ? "FIRM\n" : capacity == '*' ? "CUST BD\n" : "CUST\n";
  }
  text += fmt::sprintf("LVS %ld %s\n", static_cast<long>(newQuantity), tif);
  const std::string &extra = o.GetCustomerExtra();
  if (suffix.empty())
    text += fmt::sprintf("\n%s.%s", account, m_identity.GetTraderId());
  else
    text += fmt::sprintf("\n%s.%s.%s %s", account, m_identity.GetTraderId(), suffix, extra);
  if (!extra.empty())
    text += " " + WithoutOtItems(extra);
  text += "\n";
  text += fmt::sprintf("RE %s %d/%02d%02d%02d\n", o.GetBranch(), o.GetSequence(), o.GetMonth(), o.GetDay(),
                       o.GetYear() % 100);

  TextOrderArgs args;
  args.orderLines = text;
  // SendOrderMessage splits this value at the dot to look up the bare account, so the clearing
  // code and station word have to come after it.
  args.customer = suffix.empty() ? account : account + "." + suffix + " S-" + record.itemS;
  args.quantityText = std::to_string(newQuantity);
  args.side = side;
  args.priceText = o.GetPriceText();
  // Marks the text as a change: SendOrderMessage then adds only the header and leaves out its
  // credit and limit checks.
  args.newOrder = 0;
  args.confirm = m_settings.confirmOrderTransmit;
  args.branch = o.GetBranch();
  args.route = o.GetRoute().empty() ? "?" : o.GetRoute();
  const std::string &securityKey = record.GetSecurityKey();
  args.symbol = securityKey.empty() ? symbol : securityKey;
  // These six letters are the ones SendOrderMessage produces when it replaces a capacity for a
  // market maker, so finding one on the order shows that it was entered that way.
  args.marketMakerCapacity = std::string("LORTXZ").find(o.GetCapacityLetter()) != std::string::npos;
  args.timeInForce = tif;
  args.order = &o;
  if (SendOrderMessage(args) != 0)
    BugOutLog(4, kOrderCommandsSource, __LINE__, "Sending Change %s", text.c_str());
}

// --- details changes

bool OrderCommands::IsFixMasterOrder(DotOrder *order) const {
  // The test on the ZA item is the one ChangeOrder uses, but the modifyOverride setting can switch
  // this answer off. A null order gives false.
  return order && order->HasMasterOrder() &&
         ExtraItem(order->GetCustomerExtra(), "ZA").find('F') != std::string::npos && !m_settings.modifyOverride;
}

// Changes route, price and other details by cancelling the order and leaving a stored description
// of its replacement, which is used once the router reports the order out. The dialog's answers
// are checked completely before anything is stored or cancelled, because the cancel cannot be
// taken back.
void OrderCommands::ChangeOrderDetails(DotOrder *orderIn) {
  if (!orderIn || RefuseWithoutCreditServer(kChangeRefused))
    return;
  DotOrder &order = *orderIn;
  auto refuse = [&](const std::string &text) { Box(text, "QEL", plat::kMbOk); };
  const int32_t open = OpenQuantity(order);
  // A cancel already under way would bring its own out report, so a second change is not started
  // on top of it.
  if (order.GetPendingCancelQuantity() >= 1)
    return refuse(fmt::sprintf("Can't Change Order Details on orders with pending cancellations.  Change Order "
                               "Details may not be sent at this time for order %s-%ld.",
                               order.GetBranch(), static_cast<long>(order.GetSequence())));
  if (order.GetRoute() == "MAN")
    return refuse("Can't Change Order Details on orders done on the street. Please cancel and re-enter.");
  if (IsCrossOrder(order))
    return refuse("Can't Change Order Details on cross orders.  Please cancel and re-enter.");
  // A ping chain that rests sends its last child as DAY. The children before it are IOC, belong to
  // a chain still moving, and are refused here.
  if (IsPingOrder(order) && order.GetTimeInForce() != "DAY")
    return refuse("Can't Change Order Details on Ping Route orders.  Please cancel and re-enter.");
  if (m_permissions.IsExecutionOnlyAccount(order.GetBranch()))
    return refuse("Can't Change Order Details for Execution-only Branches.");
  if (order.HasSlaveOrder() && m_ports.parents && m_ports.parents->HasStrategy(order))
    return refuse("Can't Change Order Details if there is a strategy applied.");
  if (order.HasMasterOrder() && !order.GetExtraItemC().empty())
    return refuse("Can't Change Order Details for Master Orders with a Client Order ID.");
  if (order.HasMasterOrder() && ExtraItem(order.GetCustomerExtra(), "ZA").find('F') != std::string::npos)
    return refuse("Can't Change Order Details for Master Orders via FIX.");
  if (open < 1 || !m_ports.dialogs)
    return;
  // Key, branch and sequence are copied now because the dialog runs the message loop and the order
  // reference must not be read after it.
  const std::string key = order.GetOrderKey();
  const std::string branch = order.GetBranch();
  const long sequence = order.GetSequence();
  const ChangeOrderDetailsResult answer = m_ports.dialogs->RunChangeOrderDetails(order);
  if (!answer.Ok())
    return;
  for (const std::string *value :
       {&answer.route, &answer.maxShow, &answer.peg, &answer.discretion, &answer.priceText, &answer.timeInForce}) {
    if (HasControlCharacter(*value))
      return refuse("An order value holds a line break or a control character.  Change not sent.");
  }
  // Peg and discretion become items of the replacement's customer extra,
  // where a blank would start another item.
  for (const std::string *value : {&answer.peg, &answer.discretion}) {
    if (value->find(' ') != std::string::npos)
      return refuse("Peg and discretion may not hold blanks.  Change not sent.");
  }
  const std::optional<int64_t> typed = ReadWholeNumber(answer.quantityText);
  // Zero is accepted here, unlike in ChangeOrder. The upper bound keeps the difference computed
  // below within int32_t as long as the dialog's open quantity is not negative.
  if (!typed || *typed < 0 || *typed > INT32_MAX)
    return refuse("Quantity must be a whole number of shares.  Change not sent.");
  if (m_settings.confirmOrderTransmit &&
      Box(fmt::sprintf("Change Order Details when UR OUT is received on order %s-%ld?", branch, sequence),
          "Change Order Details", plat::kMbYesNo | plat::kMbIconError) != plat::kIdYes)
    return;
  BugOutLog(4, kOrderCommandsSource, __LINE__,
            "Change Order Details to Route=%s MaxShow=%s Peg=%s Discr=%s when UR OUT is received on order %s-%ld.",
            answer.route.c_str(), answer.maxShow.c_str(), answer.peg.c_str(), answer.discretion.c_str(), branch.c_str(),
            sequence);
  DotOrder *current = FindOrder(key);
  if (!current)
    return;
  PendingDetailsChange change;
  change.order = current;
  change.route = answer.route;
  change.maxShow = answer.maxShow;
  change.peg = answer.peg;
  change.discretion = answer.discretion;
  change.priceText = answer.priceText;
  change.timeInForce = answer.timeInForce;
  // Stored as a difference from the open quantity the dialog showed, not from the current one: 700
  // typed against 500 shown is +200. The shown open and executed quantities are stored beside it,
  // so the numbers belong to the same moment.
  change.quantityChange = static_cast<int32_t>(*typed - answer.openQuantity);
  change.openQuantity = answer.openQuantity;
  change.executedQuantity = answer.executedQuantity;
  // Stored before the cancel leaves, so that the change is already there when the out report
  // arrives. If the cancel is not sent the entry is dropped again, otherwise a later out on the
  // same order would trigger a replacement nobody expects.
  m_commands.books.StorePendingChange(key, change);
  // A replacement is sent only for a cancel that left.
  if (CancelOrderOutcome(current, false) != CancelOutcome::kSent)
    m_commands.books.DropPendingChange(key);
}

} // namespace qel

namespace qel {

// --- cancel all

void OrderCommands::CancelAll() {
  // Cancels the orders that match the dialog's filters. One summary box covers the whole run and
  // appears at the first order that matches, so a run with no match shows no box. The flag
  // remembers that it was answered with yes and is cleared at the start and on the ways out after
  // the walk has begun.
  m_massCancelAnswered = false;
  if (!m_ports.dialogs)
    return;
  const CancelAllResult c = m_ports.dialogs->RunCancelAll();
  if (!c.Ok())
    return;
  auto refuse = [&](const char *text) { Box(text, "QEL", plat::kMbOk); };
  if (!m_commands.accounts.IsMyBranch(c.branch) && !m_checks.CanTradeBranch(""))
    return refuse("Not allowed to cancel orders on a different branch.  NO CANCEL ORDERS SENT.");
  if (c.branch == "*" && c.route == "*")
    return refuse("Not allowed to cancel orders on ALL branches for ALL routes.  NO CANCEL ORDERS SENT.");
  // An empty field is refused rather than taken as a wildcard; "everything" has to be typed as
  // "*". The basket is not in this list, because an empty basket has a meaning of its own.
  if (c.branch.empty() || c.stock.empty() || c.fromSequence.empty() || c.toSequence.empty() || c.customer.empty() ||
      c.trader.empty() || c.route.empty() || (!c.buys && !c.sells))
    return refuse("Missing required parameter.  NO CANCEL ORDERS SENT.");
  // A star opens that end of the range, giving 1 to 2147483647. Both ends are included, so the
  // same number typed twice selects one sequence.
  const std::optional<int64_t> fromTyped = c.fromSequence == "*" ? 1 : ReadWholeNumber(c.fromSequence);
  const std::optional<int64_t> toTyped = c.toSequence == "*" ? INT32_MAX : ReadWholeNumber(c.toSequence);
  if (!fromTyped || !toTyped || *fromTyped <= 0 || *toTyped <= 0 || *fromTyped > *toTyped)
    return refuse("Invalid Start / Stop Sequence Numbers.  NO CANCEL ORDERS SENT.");
  const int64_t from = *fromTyped;
  const int64_t to = *toTyped;

  std::string summary = "You are about to do a MASS cancel of all orders\n\n";
  summary += (c.branch == "*" ? std::string("From ALL Branches") : "From Branch " + c.branch) + "\n";
  summary += (c.route == "*" ? std::string("*****For ALL Routes*****") : "For Route " + c.route) + "\n";
  summary += (c.customer == "*" ? std::string("For ALL Customers") : "For Customer " + c.customer) + "\n";
  summary += c.stock == "*" ? std::string("For ALL Stock") : "For Stock " + c.stock;
  if (c.buys)
    summary += " Buys";
  if (c.buys && c.sells)
    summary += " and";
  if (c.sells)
    summary += " Sells";
  summary += "\n";
  std::vector<std::string> markets;
  if (c.listed)
    markets.push_back("Listed");
  if (c.otc)
    markets.push_back("OTC");
  if (c.foreign)
    markets.push_back("Foreign");
  if (c.mexicanLocal)
    markets.push_back("Mexican Local");
  if (c.mexicanGlobal)
    markets.push_back("Mexican Global");
  summary += "For ";
  for (size_t i = 0; i < markets.size(); ++i)
    summary += (i ? " and " : "") + markets[i];
  summary += "\n";
  summary += (c.trader == "*" ? std::string("For ALL Traders") : "For Trader " + c.trader) + "\n";
  summary += "For sequence numbers between and including " + c.fromSequence + " and " + c.toSequence + "\n";
  summary += c.basket.empty()  ? std::string("NO BASKET ORDERS WILL BE CANCELLED")
             : c.basket == "*" ? std::string("Including ALL BASKET ORDERS")
                               : "ONLY FOR BASKET: " + c.basket;
  summary += "\n\nNOTE:  GTC orders meeting the CANCEL criteria WILL BE cancelled.";
  summary += "\n\nDo you wish to continue?";

  // The boxes below run the loop: walk by key, never by a held pointer.
  DotOrderCollection *orders = m_links.GetOrders();
  if (!orders)
    return;
  // The keys are copied up front because boxes and cancels can change the collection, which would
  // upset a walk by index. An order that has gone by the time its key comes up is skipped.
  std::vector<std::string> keys;
  for (int32_t i = 0, n = orders->GetOrderCount(); i < n; ++i)
    if (DotOrder *order = orders->GetOrder(i))
      keys.push_back(order->GetOrderKey());
  std::set<std::string> handledSpreads;
  std::set<std::string> handledCrosses;
  // Sorts a symbol into one of the dialog's market boxes and returns whether that box is ticked.
  // The order of tests matters: a symbol without '-' that is not Nasdaq is listed, Nasdaq symbols
  // are OTC, and only then does the ending "-M" pick a Mexican market. Other symbols with '-'
  // count as foreign.
  auto marketPasses = [&](const std::string &symbol) {
    if (symbol.find('-') == std::string::npos && !m_routes.IsNasdaqSymbol(symbol))
      return c.listed;
    if (m_routes.IsNasdaqSymbol(symbol))
      return c.otc;
    if (symbol.size() >= 2 && symbol.ends_with("-M"))
      return m_commands.books.GetListingExchange(symbol) == 'F' ? c.mexicanGlobal : c.mexicanLocal;
    return c.foreign;
  };
  for (const std::string &key : keys) {
    DotOrder *order = FindOrder(key);
    if (!order)
      continue;
    if (c.route != "*" && c.route != order->GetRoute())
      continue;
    if (OpenQuantity(*order) < 1)
      continue;
    if (c.branch != "*" && c.branch != order->GetBranch())
      continue;
    if (c.customer != "*" && c.customer != order->GetAccount())
      continue;
    const std::string group = order->GetExtraItemG();
    const std::string station = order->GetOrderData()->itemS;
    const bool option = order->IsOption();
    const std::string root = option ? order->GetSymbol() : std::string();
    std::optional<SpreadFacts> spread;
    // An option leg of a spread is matched by the spread's symbol instead of its own. If the
    // spread cannot be found the leg is skipped and not cancelled alone, which would break up the
    // spread.
    if (IsSpreadOrder(*order) && option) {
      spread = m_ports.spreads ? m_ports.spreads->FindSpread(order->GetBranch(), station, group) : std::nullopt;
      if (!spread || (c.stock != "*" && c.stock != spread->symbol))
        continue;
    } else if (c.stock != "*" && c.stock != (option ? root : order->GetSymbol())) {
      continue;
    }
    std::optional<std::string> cross;
    // As with spreads, an order of a cross that cannot be found is left alone.
    if (IsCrossOrder(*order)) {
      cross = m_ports.crosses ? m_ports.crosses->FindCross(station, group) : std::nullopt;
      if (!cross)
        continue;
    }
    if (c.trader != "*" && c.trader != order->GetOrderData()->trader)
      continue;
    const std::string side = order->GetSide();
    if ((side.starts_with("B") && !c.buys) || (side.starts_with("S") && !c.sells))
      continue;
    if ((order->IsStock() || option) && !marketPasses(order->GetSymbol()))
      continue;
    const std::string suffix = order->GetClearingCode();
    // An empty basket field lets through only orders without a clearing code or with one that
    // begins with a blank; "*" lets through every order; anything else must match the code
    // exactly.
    if (c.basket != "*" && c.basket != suffix && !(c.basket.empty() && (suffix.empty() || suffix[0] == ' ')))
      continue;
    if (order->GetSequence() < from || order->GetSequence() > to)
      continue;
    // Asked only after an order has passed all filters, with No as the default button. The order
    // is looked up again afterwards because the box ran the message loop.
    if (!m_massCancelAnswered) {
      if (Box(summary, "MASS CANCEL", plat::kMbYesNo | plat::kMbIconError | plat::kMbDefButton2) != plat::kIdYes) {
        m_massCancelAnswered = false;
        return;
      }
      BugOutLog(4, kOrderCommandsSource, __LINE__, "MASS CANCEL DETAILS: '%s'", summary.c_str());
      m_massCancelAnswered = true;
      order = FindOrder(key);
      if (!order)
        continue;
    }
    if (spread) {
      // A spread is cancelled as a whole at its first matching leg, so the later legs find its key
      // here and are passed over. A spread the user declined is entered too and is not asked about
      // again.
      if (handledSpreads.count(spread->key))
        continue;
      if (c.confirmEach && Box("Cancel spread " + spread->key + "?", "QEL",
                               plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal) != plat::kIdYes) {
        handledSpreads.insert(spread->key);
        continue;
      }
      RouterOutbox &outbox = m_links.Outbox();
      if (!outbox.HasSession()) {
        BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::OnCancelAll: m_pOrderRtr is null");
        continue;
      }
      if (outbox.SpreadCancel({.destination = spread->destination,
                               .branch = spread->branch,
                               .station = spread->station,
                               .groupId = spread->groupId}) != RouterOutbox::kSent) {
        // A failed send does not enter the spread as handled, so its next matching leg tries
        // again.
        BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::OnCancelAll: Failed to send Cancel X Msg to router: %s ",
                  group.c_str());
        continue;
      }
      // The legs are cancelled locally only after the router message has gone out. The port cannot
      // be null here, since the spread was found through it.
      m_ports.spreads->CancelLegs(spread->key);
      handledSpreads.insert(spread->key);
      continue;
    }
    if (cross) {
      if (handledCrosses.count(*cross))
        continue;
      // Entered before the question, so a cross is offered once however many of its orders match
      // and whatever the answer is.
      handledCrosses.insert(*cross);
      if (c.confirmEach && Box("Cancel cross " + *cross + "?", "QEL",
                               plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbSystemModal) != plat::kIdYes)
        continue;
      m_ports.crosses->CancelCross(*cross, false);
      continue;
    }
    CancelOrderOutcome(order, c.confirmEach);
  }
  m_massCancelAnswered = false;
}

// --- ping routes

bool OrderCommands::SendPingChild(NewOrderRequest &request, const std::string &destination) {
  // Each child goes through the same credit and limit checks as other new orders, but with the
  // rate limit flag at 0, where a hot key order passes 1.
  return m_transmission.SendNewOrder(
      &request, {.route = destination, .rateLimitFlag = 0, .creditCheck = true, .limitCheck = true});
}

// Starts a chain that tries a list of destinations one after the other. The router is told the
// whole list, the state goes into the ping route book, and the first child is sent;
// UpdatePingRouteOrder sends the rest as answers arrive. False means the chain did not start or
// the first child was not sent.
bool OrderCommands::NewPingOrder(const PingRoute &route, const NewOrderRequest &requestIn, const std::string &orderId,
                                 bool child) {
  BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder called for %s", orderId.c_str());
  if (RefuseWithoutCreditServer("Tarv6 connection is down.  Order not allowed."))
    return false;
  auto state = std::make_unique<PingRouteOrder>();
  state->routeName = route.name;
  state->destinationsLeft.assign(route.destinations.begin(), route.destinations.end());
  state->rest = route.rest;
  state->request = requestIn;
  state->remainingQuantity = requestIn.GetQuantity();
  state->isChild = child;
  if (child)
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder %s is a child order", orderId.c_str());
  state->maxShow = requestIn.GetMaxShow();
  NewOrderRequest &request = state->request;
  // Children are immediate-or-cancel, so whatever one destination does not fill comes back and can
  // go to the next.
  request.SetTimeInForce(GetTifEntryName("IOC"));
  request.SetFlag(kReqAtTheOpen, 0);
  request.SetStation(m_identity.GetStationId().substr(0, 7));
  request.SetPingID(orderId.substr(0, 7));
  if (Trim(orderId).empty()) {
    BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder called with blank ID");
    return false;
  }
  if (route.destinations.empty())
    return false;
  dov::XmlElement element("PINGROUTEORDER");
  element.SetAttribute("Br", request.GetBranch());
  element.SetAttribute("Grp", orderId);
  element.SetAttribute("Name", route.name);
  element.SetAttribute("Rest", route.rest ? "1" : "0");
  element.SetAttribute("Sta", m_identity.GetStationId());
  element.SetAttribute("Tr", m_identity.GetTraderId());
  const bool option = request.HasFlag(kReqPut) || request.HasFlag(kReqCall);
  const bool basket = request.Fields().basketId[0] != 0;
  for (const std::string &destination : route.destinations) {
    element.AddChild("EXCH")->SetAttribute(
        "Rt", m_routes.ResolveDestination(destination, request.GetSymbol(), option, basket, child, 0, 0));
  }
  const std::string message = element.ToString();
  BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder sending ping route message to router: %s",
            message.c_str());
  // The router must have the group before its first child, and the book gets its entry only after
  // this message is sent, so a failure here leaves no chain behind.
  if (m_links.Outbox().Element({.destination = request.GetBranch(), .element = message}) != RouterOutbox::kSent) {
    BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder ping route message not sent for %s",
              orderId.c_str());
    return false;
  }
  PingRouteBook &book = m_commands.books.PingRoutes();
  // Ownership of the state moves to the book, so it is fetched again and the code below works on
  // the stored copy. The reference taken from it is valid only until the entry is removed.
  book.AddOrder(orderId, std::move(state));
  PingRouteOrder *stored = book.FindOrder(orderId);
  if (!stored) {
    BugOutLog(1, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder error - cannot find entry we just inserted");
    return false;
  }
  NewOrderRequest &req = stored->request;
  const std::string first = stored->destinationsLeft.front();
  stored->destinationsLeft.pop_front();
  const std::string resolved = m_routes.ResolveDestination(first, req.GetSymbol(), option, basket, child, 0, 0);
  BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder first route is %s (%s)", first.c_str(),
            resolved.c_str());
  req.SetRoute(resolved.substr(0, 11));
  if (!stored->maxShow.empty()) {
    // The maximum show quantity applies only on electronic routes. On others the field is cleared,
    // since the same request is used again for each destination and would keep the earlier value.
    if (IsElectronicRoute(resolved)) {
      req.SetOrderTextField8(stored->maxShow.substr(0, 7));
      BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder using MaxShow");
    } else {
      req.SetOrderTextField8("");
      BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder not using MaxShow");
    }
  }
  req.SetQuantity(stored->remainingQuantity);
  const bool exchange = IsExchangeRoute(resolved);
  req.SetNoRouteAway(exchange ? 1 : 0);
  BugOutLog(4, kOrderCommandsSource, __LINE__,
            exchange ? "CBarDoc::NewPingOrder: Setting NoRouteAway" : "CBarDoc::NewPingOrder: Not setting NoRouteAway");
  // With a single destination the first child is also the last. A chain that rests turns this
  // child into a DAY order that may be routed on, so the remainder stays working instead of being
  // cancelled.
  if (stored->destinationsLeft.empty()) {
    BugOutLog(4, kOrderCommandsSource, __LINE__,
              "CBarDoc::NewPingOrder: Only one route in ping route, sending order.%s",
              stored->rest ? " Resting on this exchange (TIF=DAY, NoRouteAway=false)" : "");
    if (stored->rest) {
      req.SetNoRouteAway(0);
      req.SetTimeInForce(GetTifEntryName("DAY"));
    }
    // The copy has to be made before the entry is removed, because the request is part of the
    // stored state and goes with it.
    NewOrderRequest last = req;
    book.RemoveOrder(orderId);
    return SendPingChild(last, resolved);
  }
  BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::NewPingOrder: Sending first order");
  // The send gets a copy, because it takes the request by changeable reference and the stored one
  // is needed unchanged for the next destination.
  NewOrderRequest copy = req;
  return SendPingChild(copy, resolved);
}

// Moves a chain on when something happens to one of its children. For 1000 shares over A, B and C,
// a report of 300 from A leaves 700; when the out for A arrives, 700 go to B, and what B leaves
// goes to C. The method first settles the remaining quantity, then decides whether the child is
// finished, then sends the next child or removes the chain.
void OrderCommands::UpdatePingRouteOrder(DotOrder &order, const PingOrderEvent &event) {
  const std::string key = order.GetOrderKey();
  BugOutLog(4, kOrderCommandsSource, __LINE__,
            "CBarDoc::UpdatePingRouteOrder called- me: %s, is replacing: %i, is related: %i, related: %s, replaced "
            "by: %s, replaces: %s",
            key.c_str(), order.GetReplacedOrder() ? 1 : 0, order.HasRelatedOrderKey() ? 1 : 0,
            order.GetRelatedOrderKey().c_str(),
            order.GetReplacingOrder() ? order.GetReplacingOrder()->GetOrderKey().c_str() : "",
            order.GetReplacedOrder() ? order.GetReplacedOrder()->GetOrderKey().c_str() : "");
  const std::string id = order.GetExtraItemG();
  PingRouteBook &book = m_commands.books.PingRoutes();
  // The group id is noted even if it belongs to a chain this book does not hold, so that it counts
  // as in use.
  if (!book.IsOrderIdInUse(id)) {
    book.AddOrderId(id);
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder %s added to Ping Route order IDs",
              id.c_str());
  }
  PingRouteOrder *state = book.FindOrder(id);
  if (!state) {
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder: Group ID not found in map");
    return;
  }
  // A child that was replaced no longer matches the stored chain. The remaining quantity is set to
  // 0 before the box opens, so an event handled while the box is up finds nothing left to send.
  const bool replace = order.GetReplacedOrder() != nullptr;
  if (replace) {
    state->remainingQuantity = 0;
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder: Got cancel replace, setting lvs to 0");
    BugOutLog(1, kOrderCommandsSource, __LINE__, "ErrBox Title[%s]message:%s", "PING ROUTE ERROR",
              "A cancel replace was received on an outstanding ping route order.");
    m_notices.MessageBox("A cancel replace was received on an outstanding ping route order.  The ping route order will "
                         "be halted.",
                         "PING ROUTE ERROR", plat::kMbOk | plat::kMbIconError);
    // The box ran the message loop and the entry may have been removed in the meantime, so the
    // state is fetched again.
    state = book.FindOrder(id);
    if (!state)
      return;
  } else if (order.GetOrderData()->itemS != m_identity.GetStationId()) {
    // Another station's child of the same group: not ours to move on.
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder: This is not my order %s", key.c_str());
    return;
  } else if (event.hasReport) {
    // Must happen before the decision below, which removes the chain once nothing remains. The
    // count is kept for the chain as a whole, not for the single child.
    state->remainingQuantity -= event.reportExecuted;
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder: Got report, %d more down, %d to go",
              event.reportExecuted, state->remainingQuantity);
  } else if (event.hasAdmin && event.adminBusted) {
    state->remainingQuantity = 0;
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder: Got bust, setting lvs to 0");
  }
  const bool rejected = order.GetFlagC();
  BugOutLog(4, kOrderCommandsSource, __LINE__,
            "CBarDoc::UpdatePingRouteOrder Status: IsRejected %i, RptLeaves %i, Admin urout %i, lvs %i, busted %i",
            rejected ? 1 : 0, event.hasReport ? event.reportLeaves : -1,
            event.hasAdmin ? (event.adminOut ? 1 : 0) : 999, event.hasAdmin ? event.adminRemaining : -1,
            event.hasAdmin ? (event.adminBusted ? 1 : 0) : 999);
  // A child is finished after a replace, a rejection, a report that leaves nothing open, a bust,
  // or an out with nothing remaining. A partial fill alone does not move the chain. A rejected
  // child counts only on an event without an admin part, so an out for the same child does not
  // send a second successor.
  const bool moveOn = replace || (rejected && !event.hasAdmin) || (event.hasReport && order.GetLeavesQuantity() <= 0) ||
                      (event.hasAdmin && event.adminBusted) ||
                      (event.hasAdmin && event.adminOut && event.adminRemaining <= 0 && !rejected);
  if (!moveOn)
    return;
  if (state->isChild)
    BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder %s is a child order", id.c_str());
  // Replace and bust set the quantity to 0 and therefore end here. So does a full fill, and a
  // chain whose last destination has already been used.
  if (state->remainingQuantity <= 0 || state->destinationsLeft.empty()) {
    BugOutLog(4, kOrderCommandsSource, __LINE__,
              "CBarDoc::UpdatePingRouteOrder: No more quantity to send on order, removing Ping Route order from map");
    book.RemoveOrder(id);
    return;
  }
  NewOrderRequest &req = state->request;
  const bool option = req.HasFlag(kReqPut) || req.HasFlag(kReqCall);
  const bool basket = req.Fields().basketId[0] != 0;
  const std::string next = state->destinationsLeft.front();
  // Taken off the list before the send, so an answer to the new child finds the following
  // destination at the front and none is tried twice.
  state->destinationsLeft.pop_front();
  const std::string resolved = m_routes.ResolveDestination(next, req.GetSymbol(), option, basket, state->isChild, 0, 0);
  BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder: Preparing to send next order to %s (%s)",
            next.c_str(), resolved.c_str());
  req.SetRoute(resolved.substr(0, 11));
  const bool exchange = IsExchangeRoute(resolved);
  req.SetNoRouteAway(exchange ? 1 : 0);
  BugOutLog(4, kOrderCommandsSource, __LINE__,
            exchange ? "CBarDoc::UpdatePingRouteOrder: Setting NoRouteAway"
                     : "CBarDoc::UpdatePingRouteOrder: Not setting NoRouteAway");
  if (!state->maxShow.empty()) {
    const bool electronic = IsElectronicRoute(resolved);
    req.SetOrderTextField8(electronic ? state->maxShow.substr(0, 7) : std::string());
    BugOutLog(4, kOrderCommandsSource, __LINE__,
              electronic ? "CBarDoc::UpdatePingRouteOrder using MaxShow"
                         : "CBarDoc::UpdatePingRouteOrder not using MaxShow");
  }
  // The next child asks for what the whole chain still lacks, not for the leaves of the child that
  // just ended.
  req.SetQuantity(state->remainingQuantity);
  if (state->destinationsLeft.empty()) {
    BugOutLog(4, kOrderCommandsSource, __LINE__,
              "CBarDoc::UpdatePingRouteOrder: No more routes, removing Ping Route order from map.%s",
              state->rest ? " Resting on this exchange (TIF=DAY, NoRouteAway=false)" : "");
    // The last destination follows the same rule as in NewPingOrder: a resting chain leaves a DAY
    // order there, any other ends with one more IOC.
    if (state->rest) {
      req.SetNoRouteAway(0);
      req.SetTimeInForce(GetTifEntryName("DAY"));
    }
    // Copied before the removal, which destroys the stored request, and removed before the send,
    // so later events on this child no longer find a chain to move on.
    NewOrderRequest last = req;
    book.RemoveOrder(id);
    SendPingChild(last, resolved);
    return;
  }
  BugOutLog(4, kOrderCommandsSource, __LINE__, "CBarDoc::UpdatePingRouteOrder: Sending next order");
  NewOrderRequest copy = req;
  SendPingChild(copy, resolved);
}

// --- blotter commands

void OrderCommands::OnCancelOrder() {
  if (m_ports.blotter && m_ports.blotter->GetSelection().selectedRows > 0)
    m_ports.blotter->CancelSelectedOrders();
}

// Tells whether the cancel command is enabled. With duplicate cancels allowed, rows that can no
// longer be cancelled are accepted too, in line with CancelOrderOutcome, which then falls back to
// the full quantity.
bool OrderCommands::OnUpdateCancelOrder() {
  if (!m_ports.blotter)
    return false;
  const BlotterSelection s = m_ports.blotter->GetSelection();
  return s.isActiveView && s.selectedRows > 0 && (s.canCancel || m_settings.allowDuplicateCancels);
}

void OrderCommands::OnChangeQuantity() {
  // The selection is tested before the server, so with no row selected nothing is reported about
  // the connection.
  if (!m_ports.blotter || m_ports.blotter->GetSelection().selectedRows == 0 ||
      RefuseWithoutCreditServer(kChangeRefused))
    return;
  m_ports.blotter->ChangeQuantityOnSelectedOrders();
}

bool OrderCommands::OnUpdateChangeQuantity() {
  if (!m_ports.blotter)
    return false;
  const BlotterSelection s = m_ports.blotter->GetSelection();
  // Every selected row must be open, and child orders and spread rows rule the command out.
  // Changing the price only asks for open rows.
  return s.isActiveView && s.selectedRows > 0 && s.allOpen && !s.childSelected && !s.spreadRowSelected;
}

void OrderCommands::OnChangePrice() {
  if (!m_ports.blotter || m_ports.blotter->GetSelection().selectedRows == 0 ||
      RefuseWithoutCreditServer(kChangeRefused))
    return;
  m_ports.blotter->ChangePriceOnSelectedOrders();
}

bool OrderCommands::OnUpdateChangePrice() {
  if (!m_ports.blotter)
    return false;
  const BlotterSelection s = m_ports.blotter->GetSelection();
  return s.isActiveView && s.selectedRows > 0 && s.allOpen;
}

void OrderCommands::OnChangeOrderDetails() {
  if (m_ports.blotter && m_ports.blotter->GetSelection().selectedRows > 0)
    m_ports.blotter->ChangeOrderDetailsOnSelectedOrders();
}

void OrderCommands::OnCopyOrderToPnc() {
  if (m_ports.blotter && m_ports.blotter->GetSelection().selectedRows > 0)
    m_ports.blotter->CopySelectedOrderToPnc();
}

bool OrderCommands::OnUpdateCopyOrderToPnc() {
  if (!m_ports.blotter)
    return false;
  const BlotterSelection s = m_ports.blotter->GetSelection();
  // A selected cross rules out copying; the number of selected rows does not matter as long as
  // there is one.
  return s.isActiveView && s.selectedRows > 0 && !s.crossSelected;
}

void OrderCommands::OnCrossParentOrders() {
  if (m_ports.blotter && m_ports.blotter->GetSelection().selectedRows > 0)
    m_ports.blotter->CrossSelectedParentOrders();
}

bool OrderCommands::OnUpdateCrossParentOrders() {
  if (!m_ports.blotter)
    return false;
  const BlotterSelection s = m_ports.blotter->GetSelection();
  // A cross has two sides, so exactly two rows must be selected and the blotter must consider them
  // fit to be crossed.
  return s.isActiveView && s.selectedRows == 2 && s.crossableParents;
}

namespace {

// One row per menu or button command. A row either moves the price by a signed number of cents or
// names a quote action; in the second case cents is 0 and is not read. secondSet chooses which
// confirmation setting applies and whether OnUpdatePriceStep checks the selection.
struct PriceStep {
  int command;
  int cents;   // 0: hit the bid / join the offer
  int special; // 1 hit the bid, 2 join the offer
  bool secondSet;
};

// Holds the same ten actions twice, once for each set: plus and minus 1, 2, 5 and 10 cents, and
// the two quote actions. A command number must appear once only, because the search stops at the
// first match.
constexpr PriceStep kPriceSteps[] = {
    {20343, 1, 0, false},  {20337, 2, 0, false},  {20344, 5, 0, false},   {20338, 10, 0, false}, {20339, -1, 0, false},
    {20340, -2, 0, false}, {20341, -5, 0, false}, {20342, -10, 0, false}, {20443, 0, 1, false},  {20444, 0, 2, false},
    {20510, 1, 0, true},   {20511, 2, 0, true},   {20512, 5, 0, true},    {20513, 10, 0, true},  {20509, -1, 0, true},
    {20508, -2, 0, true},  {20507, -5, 0, true},  {20506, -10, 0, true},  {20505, 0, 1, true},   {20514, 0, 2, true},
};

// A null result means the number is not a price step, which the callers pass on as false. The
// pointer leads into the constant table and stays valid.
const PriceStep *FindPriceStep(int command) {
  for (const PriceStep &step : kPriceSteps)
    if (step.command == command)
      return &step;
  return nullptr;
}

} // namespace

// Built from the same table the handlers search, so a command registered from this list is also
// recognised by OnPriceStep.
std::vector<int> OrderCommands::PriceStepCommands() {
  std::vector<int> commands;
  for (const PriceStep &step : kPriceSteps)
    commands.push_back(step.command);
  return commands;
}

// The result says whether the command belongs to this table, not whether a price was changed. With
// no row selected the command is still answered with true, so that nobody else takes it up.
bool OrderCommands::OnPriceStep(int command) {
  const PriceStep *step = FindPriceStep(command);
  if (!step)
    return false;
  if (!m_ports.blotter || m_ports.blotter->GetSelection().selectedRows == 0)
    return true;
  // The two sets do the same work under different confirmation settings. Command 20338 steps 10
  // cents and follows confirmOrderTransmit; 20513 also steps 10 cents but follows
  // confirmOrderChangeTB.
  const bool confirm = step->secondSet ? m_settings.confirmOrderChangeTB : m_settings.confirmOrderTransmit;
  if (step->special == 1)
    m_ports.blotter->HitTheBid(confirm);
  else if (step->special == 2)
    m_ports.blotter->JoinTheOffer(confirm);
  else
    m_ports.blotter->StepPriceOnSelectedOrders(step->cents, confirm);
  return true;
}

bool OrderCommands::OnUpdatePriceStep(int command) {
  const PriceStep *step = FindPriceStep(command);
  if (!step || !m_ports.blotter)
    return false;
  // The first set and the two quote commands have no rule of their own.
  if (!step->secondSet)
    return true;
  // From here on the rule applies to the second set only; the first set has already returned true
  // without looking at the selection.
  const BlotterSelection s = m_ports.blotter->GetSelection();
  if (!s.isActiveView || s.selectedRows == 0)
    return false;
  // Either every selected row is an open plain limit order on a stock or option, or the selection
  // is a single spread row. Spread rows mixed with others do not meet the second case.
  return (s.allOpen && s.allPlainLimit && s.allStockOrOption) || (s.selectedRows == 1 && s.spreadRowSelected);
}

} // namespace qel
