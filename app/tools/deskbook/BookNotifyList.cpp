/*
 * Holds the rows of customer requests waiting at the desk and sends the desk's answers to them.
 * AddItem turns a request into a row; the later calls take row ids, find the order by the names in
 * the row's cells, and send through m_station or m_orders. Accepting and rejecting gather the
 * selection first, so that both sides of a cross are answered together. Answering does not remove
 * a row: that takes RemoveItem. A row keeps a pointer to its request, so the request has to live
 * as long as the row.
 */
#include "app/tools/deskbook/BookNotifyList.h"

#include <fmt/printf.h>

#include <algorithm>
#include <limits>
#include <map>

#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kBookNotifySource = "BookNotifyList.cpp";
constexpr int32_t kBookNotifyAvgPx = 6;
constexpr int32_t kBookNotifyExecTransType = 20;
constexpr int32_t kBookNotifyLastMkt = 30;
constexpr double kBookNotifyMaxMarkup = 0.05;
constexpr size_t kBookNotifyExtraKept = 255;
constexpr const char *kBookNotifyErrorCaption = "QEL";
constexpr const char *kBookNotifyDovFixCaption = "DovFIX Error";
constexpr const char *kBookNotifyAckFormatText = "Cannot create order ack from DovFIX.";

std::string BookNotifyMsgType(const dov::CDovFix &message) { return message.GetFieldText(dov::tag::kMsgType); }

std::string BookNotifyMonth(int32_t month) {
  static const char *const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // A month outside 1 to 12 gives an empty text instead of reading past the table.
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

// An option on IBM for month 1 of 2025 at 50, not a put, reads "IBM JAN25 50.00 CALL"; anything
// else is its symbol alone.
std::string BookNotifyInstrument(const BookNotifyOrderTexts &texts) {
  if (!texts.option)
    return texts.symbol;
  return fmt::sprintf("%s %s%02ld %.02f %s", texts.symbol, BookNotifyMonth(texts.expiryMonth),
                      static_cast<long>(texts.expiryYear % 100), texts.strike, texts.put ? "PUT" : "CALL");
}

bool BookNotifyHasStatus(const std::string &status, const char *word) { return status.find(word) != std::string::npos; }

} // namespace

// Gives the mark-up as a number, or -2 when the text is unreadable or out of range. The code that
// uses a mark-up tests for zero or more, so a refused one counts as none.
double ReadBookMarkup(const std::string &text) {
  const dov::NumberOr<double> markup = dov::ReadPrice(text, "mark-up");
  if (!markup) {
    BugOutLog(4, kBookNotifySource, __LINE__, "BookNotify mark-up %s\n", markup.error().Describe().c_str());
    return -2;
  }
  // Both ends are allowed: 0 and 0.05 pass, 0.06 is refused.
  if (*markup < 0 || *markup > kBookNotifyMaxMarkup) {
    BugOutLog(4, kBookNotifySource, __LINE__, "BookNotify mark-up \"%s\" refused: outside 0.00 - 0.05\n", text.c_str());
    return -2;
  }
  return *markup;
}

// ---- rows

bool BookNotifyList::AddItem(BookOrderView *order, const BookRequest *request, BookOrderView *replaced,
                             const std::string &replacedText, const std::string &timeText) {
  if (!order || !request)
    return false;
  dov::CZovevFIX message;
  if (message.ParseOrder(request->text, false) <= 0) {
    BugOutLog(4, kBookNotifySource, __LINE__, "CBookNotify::AddItem parse failed for '%s'\n", request->text.c_str());
    return false;
  }
  // The row's texts come from the order, while the request message supplies the type, the names
  // and the requested quantity.
  const BookNotifyOrderTexts texts = m_orders.TextsOf(*order);
  const std::string msgType = BookNotifyMsgType(message);
  // The order's own quantity is the fallback for each case below that finds no better figure.
  std::string quantityText = std::to_string(order->Quantity());
  std::string status;
  // Reads the quantity only for the types that need it, so a new order without a readable one logs
  // nothing here.
  auto requestQuantity = [&]() -> std::optional<int32_t> {
    const dov::NumberOr<int32_t> quantity =
        dov::ReadQuantity32(message.GetFieldText(dov::tag::kOrderQty), "request OrderQty");
    if (!quantity) {
      BugOutLog(4, kBookNotifySource, __LINE__, "CBookNotify::AddItem %s\n", quantity.error().Describe().c_str());
      return std::nullopt;
    }
    return *quantity;
  };
  if (msgType == "D") {
    status = "Pending New";
  } else if (msgType == "E") {
    status = "Pending New List Item";
  } else if (msgType == "F") {
    status = "Pending Cancel";
    // A quantity the request does not carry readably leaves the order's.
    if (const std::optional<int32_t> quantity = requestQuantity())
      quantityText = std::to_string(*quantity);
  } else if (msgType == "G" && replaced && !replacedText.empty()) {
    // The trailing space is for the words added below. A "G" without a replaced order or its text
    // does not get here and keeps an empty status, for which MenuFor offers no menu.
    status = "Pending Change ";
    const std::string oldPrice = m_orders.TextsOf(*replaced).priceText;
    // Turns the quantity asked for the whole chain into what the new order still has to do. With
    // 300 requested and a replaced order of 500, 200 of it executed and a chain quantity of 500,
    // it is 300 + 500 - 200 - 500 = 100. The sum is made in 64 bits so that it can be
    // range-checked before it is narrowed.
    std::optional<int64_t> newQuantity;
    if (const std::optional<int32_t> quantity = requestQuantity())
      newQuantity = static_cast<int64_t>(*quantity) + replaced->Quantity() - replaced->ExecutedQuantity() -
                    replaced->ChainQuantity();
    if (newQuantity &&
        (*newQuantity < std::numeric_limits<int32_t>::min() || *newQuantity > std::numeric_limits<int32_t>::max())) {
      BugOutLog(4, kBookNotifySource, __LINE__, "CBookNotify::AddItem new quantity %lld refused: out of range\n",
                static_cast<long long>(*newQuantity));
      newQuantity.reset();
    }
    // Prices are compared as shown, not as numbers. A price change takes the status text even when
    // the quantity changes too; the quantity then shows in its own cell.
    if (oldPrice != texts.priceText) {
      status += "Price  from " + oldPrice + " to " + texts.priceText;
    } else if (newQuantity) {
      status += "Quantity from " + dov::FormatInteger(replaced->ChainQuantity(), true) + " to " +
                dov::FormatInteger(static_cast<int32_t>(*newQuantity), true);
    } else {
      // Still a change (the menu trims by the word), without figures.
      status += "Quantity";
    }
    if (newQuantity)
      quantityText = std::to_string(*newQuantity);
  }

  const std::string clOrdId = message.GetFieldText(dov::tag::kClOrdID);
  // Refuses a request whose name was listed before. RemoveItem leaves the name in the set, so a
  // request that arrives again after its answer does not come back as a row. The name is entered
  // after the parse, so a message that failed to parse does not use it up.
  if (!m_listedNames.insert(clOrdId).second)
    return false;
  std::string name = clOrdId;
  const std::string orderName = order->Name();
  // A new order is listed under its order's name when that differs from the message's, so
  // RemoveItem has to be given the order's name.
  if (msgType == "D" && clOrdId != orderName)
    name = orderName;

  BookNotifyRow row;
  // Ids count up and do not follow positions, so an id the window still holds cannot slip to a
  // neighbouring row when one is erased.
  row.id = m_nextId++;
  row.request = request;
  row.cells[kBookNotifyRequestName] = name;
  row.cells[kBookNotifyTime] = timeText;
  row.cells[kBookNotifyStatus] = status;
  row.cells[kBookNotifyInstr] = texts.sideDisplay;
  row.cells[kBookNotifyQuantity] = quantityText;
  row.cells[kBookNotifySymbol] = texts.symbolText;
  row.cells[kBookNotifyPrice] = texts.priceText;
  row.cells[kBookNotifyAccount] = texts.account;
  row.cells[kBookNotifyRoute] = request->sender;
  row.agencyOnly = texts.optionCurrencyOrMultileg;
  // A cancel or change has a name of its own and points here to the order it is about; for other
  // types both names are the same. Reject and AnswerYouAreOut look the order up by this cell.
  row.cells[kBookNotifyOrderName] =
      msgType == "F" || msgType == "G" ? std::string(message.GetFieldText(dov::tag::kOrigClOrdID)) : name;
  m_rows.push_back(std::move(row));
  return true;
}

bool BookNotifyList::RemoveItem(const std::string &requestName) {
  for (auto row = m_rows.begin(); row != m_rows.end(); ++row)
    if (row->cells[kBookNotifyRequestName] == requestName) {
      // The iterator is no longer valid after the erase, so the search ends here with the first
      // match.
      m_rows.erase(row);
      return true;
    }
  return false;
}

// The pointer reaches into m_rows; keep the id, not the pointer, across anything that adds or
// removes rows.
const BookNotifyRow *BookNotifyList::FindRow(uint32_t id) const {
  for (const BookNotifyRow &row : m_rows)
    if (row.id == id)
      return &row;
  return nullptr;
}

// Tries the request's own name first, so a change finds its new order when the book has one under
// that name. A request with no order of its own falls back to the order it is about.
BookOrderView *BookNotifyList::OrderOfRow(const BookNotifyRow &row) {
  if (BookOrderView *order = m_orders.FindOrder(row.cells[kBookNotifyRequestName]))
    return order;
  return m_orders.FindOrder(row.cells[kBookNotifyOrderName]);
}

// ---- gathering the selection

struct BookNotifyList::Gathered {
  // The cross key for a side of a cross, otherwise the request's name.
  std::string key = {};
  BookOrderView *first = nullptr;
  BookOrderView *second = nullptr;
};

// What a selection comes to: one entry for a single request or for a cross, with the means to get
// from an entry back to its rows.
struct BookNotifyList::Gathering {
  std::vector<Gathered> entries;
  // An order's name (or the request name of a row without one) to its row.
  std::map<std::string, uint32_t> rowOfName;
  // The order of the last selected row that still exists, null when that row has no order.
  // AcceptSelected loads its street step from it.
  BookOrderView *last = nullptr;
  bool any = false;

  // The rows to answer, entry by entry (a cross's second side after its
  // first).
  std::vector<uint32_t> Rows() const {
    std::vector<uint32_t> rows;
    auto add = [&](const std::string &name) {
      const auto found = rowOfName.find(name);
      if (found != rowOfName.end())
        rows.push_back(found->second);
    };
    for (const Gathered &entry : entries) {
      // An entry without an order has the request's name as key, which is also the name rowOfName
      // holds for such a row.
      if (!entry.first) {
        add(entry.key);
        continue;
      }
      add(entry.first->Name());
      if (entry.second)
        add(entry.second->Name());
    }
    return rows;
  }
};

// Works in two passes. The first makes entries from the selected rows, merging two sides of a
// cross by their shared key. The second goes through all rows to map names to rows and to add a
// cross's other side that is listed but not selected. Selecting side A of a cross whose side B is
// also listed therefore gives one entry, answered A and then B.
BookNotifyList::Gathering BookNotifyList::Gather(const std::vector<uint32_t> &selected) {
  Gathering gathering;
  std::map<std::string, size_t> entryOfKey;
  for (const uint32_t id : selected) {
    const BookNotifyRow *row = FindRow(id);
    if (!row)
      continue;
    gathering.any = true;
    const std::string &requestName = row->cells[kBookNotifyRequestName];
    BookOrderView *order = m_orders.FindOrder(requestName);
    gathering.last = order;
    std::string key = requestName;
    if (order) {
      const BookNotifyOrderTexts texts = m_orders.TextsOf(*order);
      if (texts.crossSide)
        key = texts.crossKey;
    }
    const auto known = entryOfKey.find(key);
    if (known == entryOfKey.end()) {
      // The size is taken before the entry is appended, so it is the index the new entry will
      // have.
      entryOfKey.emplace(key, gathering.entries.size());
      gathering.entries.push_back({key, order, nullptr});
    } else if (order && known->second < gathering.entries.size()) {
      Gathered &entry = gathering.entries[known->second];
      // Fills the first side, then the second; the same order met again changes nothing, and a
      // third order under the key is passed over.
      if (!entry.first)
        entry.first = order;
      else if (entry.first != order && !entry.second)
        entry.second = order;
    }
  }
  for (const BookNotifyRow &row : m_rows) {
    const std::string &requestName = row.cells[kBookNotifyRequestName];
    BookOrderView *order = m_orders.FindOrder(requestName);
    // The first row of a name stays in the map, so of two rows for one order the one listed
    // earlier is answered.
    gathering.rowOfName.emplace(order ? order->Name() : requestName, row.id);
    if (!order)
      continue;
    const BookNotifyOrderTexts texts = m_orders.TextsOf(*order);
    if (!texts.crossSide)
      continue;
    const auto known = entryOfKey.find(texts.crossKey);
    if (known == entryOfKey.end())
      continue;
    Gathered &entry = gathering.entries[known->second];
    // A second side found in the selection is kept; this only fills a gap.
    if (entry.first && entry.first != order && !entry.second)
      entry.second = order;
  }
  return gathering;
}

// ---- accepting

BookNotifyAcceptance BookNotifyList::AcceptSelected(const std::vector<uint32_t> &selected, int32_t capacity,
                                                    bool realtime, double markup) {
  // Claims the gathered rows in turn, then works out what the order bar or cross window should do
  // next. The result as first built stands for nothing accepted and no step, and is returned as
  // such when no selected id has a row.
  BookNotifyAcceptance acceptance;
  const Gathering gathering = Gather(selected);
  if (!gathering.any)
    return acceptance;
  std::string acceptedText;
  for (const uint32_t id : gathering.Rows()) {
    const BookNotifyRow *row = FindRow(id);
    // A row that has gone by the time its turn comes is skipped, not counted as a failure.
    if (!row)
      continue;
    std::string text;
    const BookClaimResult result = AcceptRequest(*row, capacity, realtime, markup, text);
    if (result == BookClaimResult::kFailed) {
      // Whatever the trader sees next must match what the customer got:
      // stop here rather than claim the rest behind a failed one.
      acceptance.failed = true;
      break;
    }
    if (!text.empty()) {
      // A later acceptance overwrites the text, so the message type tested below is that of the
      // last one accepted.
      acceptedText = text;
      ++acceptance.accepted;
    }
  }
  BookOrderView *last = gathering.last;
  if (!last || acceptedText.empty())
    return acceptance;
  // A capacity 3 order with a mark-up is not loaded for the street; one whose mark-up is negative
  // goes on to the steps below.
  if (last->Capacity() == 3 && last->Markup() >= 0) {
    acceptance.step = BookNotifyStreetStep::kResetOrderBar;
    return acceptance;
  }
  dov::CZovevFIX message;
  if (message.ParseOrder(acceptedText, false) <= 0)
    return acceptance;
  const std::string msgType = BookNotifyMsgType(message);
  // A cancel stops here, as there is nothing to work on the street for it.
  if (msgType != "D" && msgType != "E" && msgType != "G")
    return acceptance;
  const BookNotifyOrderTexts texts = m_orders.TextsOf(*last);
  acceptance.order = last;
  // The cross is tested first, so a cross in an option opens the cross window and not the
  // option's. The partner may be null.
  if (texts.crossSide) {
    acceptance.step = BookNotifyStreetStep::kOpenCross;
    acceptance.partner = m_orders.CrossPartner(*last);
  } else if (texts.option) {
    acceptance.step = BookNotifyStreetStep::kLoadOption;
  } else if (last->IsStock()) {
    acceptance.step = BookNotifyStreetStep::kLoadStock;
  } else {
    // Taken back so that the result does not name an order without a step for it.
    acceptance.order = nullptr;
  }
  return acceptance;
}

// Sets the capacity and mark-up before the claim, because SendClaimMessage reads them back from
// the order to fill the answer. acceptedText stays empty unless the claim went out; a row without
// an order or a readable request gives kClaimedOnly with an empty text, so the caller neither
// counts it nor stops.
BookClaimResult BookNotifyList::AcceptRequest(const BookNotifyRow &row, int32_t capacity, bool realtime, double markup,
                                              std::string &acceptedText) {
  acceptedText.clear();
  BookOrderView *order = OrderOfRow(row);
  if (!order || !row.request)
    return BookClaimResult::kClaimedOnly;
  dov::CZovevFIX message;
  if (message.ParseOrder(row.request->text, false) <= 0) {
    BugOutLog(4, kBookNotifySource, __LINE__, "CBookNotify::AcceptRequest parse failed for '%s'\n",
              row.request->text.c_str());
    return BookClaimResult::kClaimedOnly;
  }
  const bool newOrder = BookNotifyMsgType(message) == "D";
  if (newOrder) {
    // The chosen capacity holds for a stock without a customer "R" extra; any other new order is
    // taken with 1, so 2 asked for an option becomes 1.
    const int32_t used = order->IsStock() && !order->HasCustomerExtraR() ? capacity : 1;
    m_orders.SetCapacity(*order, used);
    // A manual capacity 3 acceptance leaves the order's mark-up as it is.
    if (used == 3 && realtime)
      m_orders.SetMarkup(*order, markup);
  }
  const BookClaimResult claimed = SendClaimMessage(order, row.request);
  if (claimed == BookClaimResult::kFailed)
    return claimed;
  acceptedText = row.request->text;
  // Follows the claim so that a failed one leaves no put-out behind.
  StoreActPutOut(*order);
  if (newOrder)
    m_controller.SendPrincipalOrRisklessCrossNewOrder(*order, row.request->text);
  return claimed;
}

// Builds the one-line text of a claim in one of three shapes: a change of price, a reduction of
// quantity, or a new order or cancel. It ends with the trader; a request that cannot be parsed
// gives an empty line.
std::string BookNotifyList::ClaimLine(BookOrderView &order, const BookRequest &request) {
  dov::CZovevFIX message;
  if (message.ParseOrder(request.text, false) <= 0)
    return {};
  const std::string msgType = BookNotifyMsgType(message);
  BookOrderView *replaced = order.ReplacedOrder();
  const BookNotifyOrderTexts texts = m_orders.TextsOf(order);
  // The time is one number: 93015 gives hour 9 and minute 3015 / 100 = 30, printed as [09:30].
  const long hour = texts.timeHhmmss / 10000;
  const long minute = (texts.timeHhmmss % 10000) / 100;
  const std::string instrument = BookNotifyInstrument(texts);
  std::string line;
  if (msgType == "G" && replaced) {
    const BookNotifyOrderTexts old = m_orders.TextsOf(*replaced);
    // Undoes the sum in AddItem to get back to the chain's quantity: an order of 100 replacing one
    // of 500 with 200 executed and a chain of 500 gives 100 + 200 + 500 - 500 = 300. With 200
    // executed on the chain, 100 are left.
    const long long chain = static_cast<long long>(order.Quantity()) + replaced->ExecutedQuantity() +
                            replaced->ChainQuantity() - replaced->Quantity();
    const long long leaves = chain - order.ChainExecutedQuantity();
    // Price before quantity, as in the row's status, so the line and the row tell of the same
    // change.
    if (texts.priceText != old.priceText) {
      line = fmt::sprintf("[%02ld:%02ld] <CHANGE THE PRICE> %s %d %s %lld %s from ", hour, minute, replaced->Branch(),
                          replaced->Sequence(), texts.sideText, leaves, instrument);
      if (order.Price() > 0)
        line += old.priceText + " To " + texts.priceText;
    } else {
      // What the change takes off the chain: from 500 to 300 the line says 200 cancelled.
      const long long reduction = static_cast<long long>(replaced->ChainQuantity()) - order.ChainQuantity();
      line = fmt::sprintf("[%02ld:%02ld] %s %-4d CXL %s %-5lld  %s LVS %d %s ", hour, minute, order.Branch(),
                          replaced->Sequence(), texts.sideText, reduction, instrument, order.LeavesQuantity(),
                          texts.priceText);
    }
  } else {
    line = fmt::sprintf("[%02ld:%02ld] %s %-4d %s %s %-5ld  %s ", hour, minute, order.Branch(), order.Sequence(),
                        msgType == "F" ? "CXL" : "", texts.sideText, static_cast<long>(order.Quantity()), instrument);
    line += texts.priceText + " (" + order.Route() + ")";
  }
  return line + " " + m_station.Trader();
}

// Sends the claim line, then the answer to the branch and the book, and last cancels the related
// street orders. A failure stops the steps after it but takes nothing back, so kFailed can come
// after the claim line has gone.
BookClaimResult BookNotifyList::SendClaimMessage(BookOrderView *order, const BookRequest *request) {
  if (!order || !request)
    return BookClaimResult::kFailed;
  dov::CZovevFIX message;
  if (message.ParseOrder(request->text, false) <= 0) {
    BugOutLog(4, kBookNotifySource, __LINE__, "CBookNotify::SendClaimMessage parse failed for '%s'\n",
              request->text.c_str());
    return BookClaimResult::kFailed;
  }
  // Kept now because the message is rewritten below into an answer of type "8", while the later
  // steps still depend on the type the customer sent.
  const std::string msgType = BookNotifyMsgType(message);
  BookOrderView *replaced = order->ReplacedOrder();
  // A change is answered with the capacity and mark-up of the order it replaces, since
  // AcceptRequest sets them on new orders alone.
  BookOrderView &capacityOrder = replaced ? *replaced : *order;
  const int32_t capacity = capacityOrder.Capacity();
  // The same sum as in ClaimLine, made in 64 bits so that adding the quantities cannot overflow
  // 32.
  const long long chain = replaced ? static_cast<long long>(order->Quantity()) + replaced->ExecutedQuantity() +
                                         replaced->ChainQuantity() - replaced->Quantity()
                                   : static_cast<long long>(order->ChainQuantity());
  const long long leaves = chain - order->ChainExecutedQuantity();

  // The claim is one line of text to the router: the outbox refuses one
  // whose order's text holds a control character, which would break it there.
  const std::string line = ClaimLine(*order, *request);
  if (m_station.SendBookClaim({.destination = request->sender + ";HOME", .line = line}) != 1) {
    BugOutLog(4, kBookNotifySource, __LINE__, "CBookNotify::SendClaimMessage: Error sending the claim of '%s'",
              line.c_str());
    m_station.ShowError(kBookNotifyErrorCaption, "Error sending claim message");
    return BookClaimResult::kFailed;
  }
  const BookNotifyOrderTexts texts = m_orders.TextsOf(*order);
  // An order that did not come as DovFIX has no message to answer, so the claim line is all it
  // gets and its street orders are left alone.
  if (!texts.fromDovFix)
    return BookClaimResult::kClaimedOnly;

  // The answer is the customer's own message with fields replaced, so what is not set here goes
  // back as it came.
  message.SetField(dov::tag::kTargetLocationID, order->Route());
  message.SetField(dov::tag::kExecID, "0");
  message.SetField(kBookNotifyExecTransType, "0");
  message.SetField(kBookNotifyLastMkt, "N");
  message.SetField(dov::tag::kLastPx, "0");
  message.SetField(dov::tag::kLastShares, "0");
  message.SetField(dov::tag::kCumQty, std::to_string(order->ChainExecutedQuantity()));
  message.SetField(kBookNotifyAvgPx, dov::FormatPriceText(order->AveragePrice()));
  message.SetField(dov::tag::kSecurityExchange, "N");
  // Capacity 2 answers "P" in both fields, 3 answers "P" and "R", and anything else "A" in both.
  if (capacity == 2 || capacity == 3) {
    message.SetField(dov::tag::kRule80A, "P");
    message.SetField(dov::tag::kOrderCapacity, capacity == 2 ? "P" : "R");
    const double markup = capacityOrder.Markup();
    // Zero is a mark-up and is sent; a negative value means there is none.
    if (capacity == 3 && markup >= 0) {
      const std::string markupText = dov::FormatDoubleTrimmed(markup);
      message.SetField(dov::tag::kRisklessPrice, markupText);
      std::string extra = message.GetFieldText(dov::tag::kCustomerExtra);
      // The customer's text is cut before the mark-up item is added, so the item itself stays
      // whole. The field can therefore end up longer than the limit by the length of the item.
      if (extra.size() > kBookNotifyExtraKept)
        extra.resize(kBookNotifyExtraKept);
      // A text "ABC" with a mark-up text of "0.02" becomes "ABC MU-0.02"; an empty one becomes
      // "MU-0.02" without the space.
      extra += (extra.empty() ? "MU-" : " MU-") + markupText;
      message.SetField(dov::tag::kCustomerExtra, extra);
    }
  } else {
    message.SetField(dov::tag::kRule80A, "A");
    message.SetField(dov::tag::kOrderCapacity, "A");
  }
  message.SetField(dov::tag::kTransactTime, m_station.NowText());
  message.SetField(dov::tag::kMsgType, "8");
  // A cancel reports the whole chain as left and a change reports chain and leaves. For other
  // types neither field is set here.
  if (msgType == "F") {
    message.SetField(dov::tag::kOrdStatus, "6");
    message.SetField(dov::tag::kExecType, "6");
    message.SetField(dov::tag::kText, "Cancel Pending");
    message.SetField(dov::tag::kLeavesQty, std::to_string(chain));
  } else if (msgType == "G") {
    message.SetField(dov::tag::kOrdStatus, "E");
    message.SetField(dov::tag::kExecType, "E");
    message.SetField(dov::tag::kText, "Cancel/Replace Pending");
    message.SetField(dov::tag::kOrderQty, std::to_string(chain));
    message.SetField(dov::tag::kLeavesQty, std::to_string(leaves));
  } else {
    message.SetField(dov::tag::kOrdStatus, "0");
    message.SetField(dov::tag::kExecType, "0");
    message.SetField(dov::tag::kText, "New Order");
  }
  message.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  // The street cancels below wait for this, so street orders are not taken down for a customer who
  // got no answer.
  if (!SendBothWays(message, BookAnswerKind::kAcknowledgement, *order, request->sender,
                    "CBookNotify::SendClaimMessage"))
    return BookClaimResult::kFailed;

  // The street orders working for a cancelled or changed request go with
  // it when the book window says so; a forwarded order's are the book's.
  std::string groupName;
  if (!order->HasCustomerExtraR()) {
    if (msgType == "F" && m_orders.AutoCancelRelatedOnCancel())
      groupName = order->Name();
    else if (msgType == "G" && replaced && m_orders.AutoCancelRelatedOnChange())
      groupName = replaced->Name();
  }
  // The group hangs on the order that was working: the order itself for a cancel, the replaced one
  // for a change. A street order with a cancel already pending is passed over, so it is not
  // cancelled twice.
  if (!groupName.empty())
    for (BookOrderView *street : m_orders.OrderGroup(groupName))
      if (street && street->LeavesQuantity() >= 0 && street->PendingCancelQuantity() < 1)
        m_orders.CancelOrder(*street);
  return BookClaimResult::kAcknowledged;
}

// Sends to the customer's branch first and to the book second, and skips the book when the branch
// failed. When the book's send fails the branch already has its answer, so false does not mean
// that nothing went out.
bool BookNotifyList::SendBothWays(dov::CZovevFIX &message, BookAnswerKind kind, BookOrderView &order,
                                  const std::string &sender, const char *logHead) {
  const int branch = m_station.SendBookAnswer(
      {.kind = kind, .destination = QelBookController::BranchHomeDestination(&order), .message = message});
  // Tested before the general failure because a refused text needs a different message from a lost
  // connection.
  if (branch == kDeskBookRefused) {
    BugOutLog(4, kBookNotifySource, __LINE__, "%s: %s", logHead, kBookNotifyAckFormatText);
    m_station.ShowError(kBookNotifyDovFixCaption, kBookNotifyAckFormatText);
    return false;
  }
  if (branch != 1) {
    BugOutLog(4, kBookNotifySource, __LINE__,
              "%s: You are not hooked up to the server.  Error sending customer branch an order ack.", logHead);
    m_station.ShowError(kBookNotifyErrorCaption,
                        "You are not hooked up to the server. Error sending customer branch an order ack.");
    return false;
  }
  // The same message goes to the request's sender, marked as a book update.
  if (m_station.SendBookAnswer(
          {.kind = kind, .destination = sender + ";HOME", .message = message, .bookUpdate = true}) != 1) {
    BugOutLog(4, kBookNotifySource, __LINE__,
              "%s: You are not hooked up to the server.  Error sending book an order ack.", logHead);
    m_station.ShowError(kBookNotifyErrorCaption,
                        "You are not hooked up to the server. Error sending book an order ack.");
    return false;
  }
  return true;
}

void BookNotifyList::StoreActPutOut(BookOrderView &order) {
  // Capacity 2 is the one case with a put-out, as the record below names the desk as principal.
  if (order.Capacity() != 2)
    return;
  const BookNotifyOrderTexts texts = m_orders.TextsOf(order);
  ActPutOutRecord record;
  // The desk is on the other side of the customer: a side text that starts with "B" makes the desk
  // the seller, any other the buyer.
  record.action = texts.sideText.starts_with("B") ? "SLD" : "BOT";
  // What is still open: 500 ordered, 200 executed and 100 cancelled leave 200.
  record.quantity = order.Quantity() - order.ExecutedQuantity() - texts.cancelledQuantity;
  record.symbol = texts.displaySymbol;
  const dov::NumberOr<double> price = dov::ReadPrice(texts.priceText, "put-out price");
  // A market order's price text reads as no number: the fill completes it.
  record.price = price ? *price : 0;
  record.capacity = "Principal";
  record.contraCapacity = "None";
  const std::string element = FormatActPutOut(order, &record, m_station.PutOutContext());
  if (element.empty())
    return;
  m_orders.StorePutOut(order.Name(), element);
}

// ---- the double click and the menu

std::optional<BookNotifyChoice> BookNotifyList::DoubleClickChoice(uint32_t id, const BookNotifySettings &settings) {
  // Works out the answers a double click stands for and sends nothing itself. No value means the
  // row cannot be accepted this way.
  const BookNotifyRow *row = FindRow(id);
  if (!row || !row->request)
    return std::nullopt;
  BookOrderView *order = OrderOfRow(*row);
  // The row alone is not enough: the controller must still have a request for the order.
  if (!order || !m_controller.FindRequest(order))
    return std::nullopt;
  dov::CZovevFIX message;
  if (message.ParseOrder(row->request->text, false) <= 0)
    return std::nullopt;
  const std::string msgType = BookNotifyMsgType(message);
  BookNotifyChoice choice;
  if (msgType == "D") {
    // The same test as in AcceptRequest, so a capacity is offered only where it would be used;
    // other new orders keep the default of BookNotifyChoice.
    if (order->IsStock() && !order->HasCustomerExtraR()) {
      // A default the file holds wrong must not become the order's
      // capacity: such an acceptance is an agency one.
      if (settings.defaultAccept >= 1 && settings.defaultAccept <= 3)
        choice.capacity = settings.defaultAccept;
      else
        BugOutLog(4, kBookNotifySource, __LINE__, "BookNotify DefaultAccept %d refused: not 1, 2 or 3; agency\n",
                  settings.defaultAccept);
      choice.realtime = settings.defaultRisklessToRealtimeFill;
      choice.askMarkup = choice.realtime;
    }
  } else if (msgType == "G") {
    // A change goes on under the capacity of the order it replaces.
    if (BookOrderView *replaced = order->ReplacedOrder())
      choice.capacity = replaced->Capacity();
  }
  return choice;
}

std::optional<BookNotifyMenu> BookNotifyList::MenuFor(uint32_t id, const BookNotifySettings &settings) {
  // Decides the menu from the row's status text, the words AddItem wrote, so a change of wording
  // there changes the menu here.
  const BookNotifyRow *row = FindRow(id);
  if (!row || row->cells[kBookNotifyStatus].empty())
    return std::nullopt;
  const std::string &status = row->cells[kBookNotifyStatus];
  BookNotifyMenu menu;
  const std::set<int> principalItems = {kBookAcceptPrincipal, kBookAcceptRisklessManual, kBookAcceptRisklessRealtime};
  // A new request can be accepted in any capacity but has nothing to cancel, so the change and
  // "you are out" items go.
  if (BookNotifyHasStatus(status, "New")) {
    menu.removed = {kBookAcceptChangeCancel, kBookYouAreOut};
  } else if (BookNotifyHasStatus(status, "Change") || BookNotifyHasStatus(status, "Cancel")) {
    // The capacity was settled with the first order, so a change or cancel loses the items that
    // choose one. "You are out" stays for a cancel alone.
    menu.removeRisklessSubmenu = true;
    menu.removed = principalItems;
    menu.removed.insert(kBookAcceptAgency);
    if (BookNotifyHasStatus(status, "Change"))
      menu.removed.insert(kBookYouAreOut);
  }
  // What cannot be crossed (an option, a currency, a multileg symbol) is
  // offered the agency acceptance only. Every status of a new request holds
  // "New", so this applies to new requests too.
  if (!menu.removeRisklessSubmenu && row->agencyOnly) {
    menu.removeRisklessSubmenu = true;
    menu.removed.insert(principalItems.begin(), principalItems.end());
  }
  if (!settings.enableRisklessRealtimeFill)
    menu.greyed = {kBookAcceptRisklessRealtime, kBookDefaultRisklessRealtime};
  if (settings.defaultAccept == 1) {
    menu.checked.insert(kBookDefaultAgency);
  } else if (settings.defaultAccept == 2) {
    menu.checked.insert(kBookDefaultPrincipal);
  } else if (settings.defaultAccept == 3) {
    // With realtime fills switched off, a realtime default is ticked as the manual one, because
    // the realtime item is greyed above.
    menu.checked.insert(settings.defaultRisklessToRealtimeFill && settings.enableRisklessRealtimeFill
                            ? kBookDefaultRisklessRealtime
                            : kBookDefaultRisklessManual);
  }
  return menu;
}

// ---- reject and "you are out"

bool BookNotifyList::Reject(const std::vector<uint32_t> &selected, const std::string &reason) {
  // Gathering pulls in the listed other side of a cross, so rejecting one side rejects both.
  const Gathering gathering = Gather(selected);
  for (const uint32_t id : gathering.Rows()) {
    const BookNotifyRow *row = FindRow(id);
    if (!row)
      continue;
    const std::string &orderName = row->cells[kBookNotifyOrderName];
    const std::string &requestName = row->cells[kBookNotifyRequestName];
    BookOrderView *order = m_orders.FindOrder(orderName);
    BookRequest *stored = order ? m_controller.FindRequest(order) : nullptr;
    if (!stored || stored->text.empty())
      continue;
    std::string text = stored->text;
    // A cancel or change is rejected with its own text when the controller has it under the
    // request's name; otherwise the text stored for the order serves.
    if (requestName != orderName)
      if (BookRequest *named = m_controller.FindRequestByName(requestName); named && !named->text.empty())
        text = named->text;
    // Only a book that was not reached ends the run, leaving the remaining rows unanswered; other
    // results go on to the next row.
    if (m_orders.RejectRequest(*order, m_station.ClaimerKey(), reason, text, order->Name()) == 2)
      return false;
  }
  return true;
}

// Takes the selected rows as they are, without gathering, so the other side of a cross is answered
// only when it is selected too. The first failed send ends the run.
bool BookNotifyList::YouAreOut(const std::vector<uint32_t> &selected) {
  for (const uint32_t id : selected) {
    const BookNotifyRow *row = FindRow(id);
    if (!row)
      continue;
    bool answered = false;
    if (!AnswerYouAreOut(*row, answered))
      return false;
  }
  return true;
}

// Answers a cancel request in two stages, "Cancel Pending" and then "Canceled", each to the branch
// and to the book. It returns true also when there is nothing to answer; answered tells the two
// apart and turns true after the last send.
bool BookNotifyList::AnswerYouAreOut(const BookNotifyRow &row, bool &answered) {
  answered = false;
  const std::string &orderName = row.cells[kBookNotifyOrderName];
  const std::string &requestName = row.cells[kBookNotifyRequestName];
  BookOrderView *order = m_orders.FindOrder(orderName);
  BookRequest *stored = order ? m_controller.FindRequest(order) : nullptr;
  if (!stored || stored->text.empty())
    return true;
  std::string text = stored->text;
  if (requestName != orderName)
    if (BookRequest *named = m_controller.FindRequestByName(requestName); named && !named->text.empty())
      text = named->text;
  auto parse = [&](dov::CZovevFIX &message) { return message.ParseOrder(text, false) > 0; };
  dov::CZovevFIX pending;
  // Any request other than a cancel is passed over without an error, since only a cancel can be
  // answered as out.
  if (!parse(pending) || BookNotifyMsgType(pending) != "F")
    return true;

  pending.SetField(dov::tag::kMsgType, "8");
  pending.SetField(dov::tag::kOrdStatus, "6");
  pending.SetField(dov::tag::kExecType, "6");
  pending.SetField(dov::tag::kText, "Cancel Pending");
  // At the pending stage the whole chain quantity still counts as left; the final answer sets it
  // to 0.
  pending.SetField(dov::tag::kLeavesQty, std::to_string(order->ChainQuantity()));
  // The final answer must not overtake or replace the pending one, so a failure here ends the
  // exchange.
  if (!SendBothWays(pending, BookAnswerKind::kCancelPending, *order, stored->sender, "CBookNotify::OnBookNotifyCancel"))
    return false;

  dov::CZovevFIX canceled;
  // Parsed afresh from the customer's text, so the fields set for the pending answer do not carry
  // over. The same text parsed above, so the result is not tested again.
  parse(canceled);
  canceled.SetField(dov::tag::kTargetLocationID, order->Route());
  canceled.SetField(dov::tag::kMsgType, "8");
  canceled.SetField(dov::tag::kOrdStatus, "4");
  canceled.SetField(dov::tag::kExecType, "4");
  canceled.SetField(dov::tag::kText, "Canceled");
  const std::string cancelName = order->CancelRequestName();
  const std::string name = order->Name();
  // When the order has a cancel pending, the answer carries the cancel's name with the order's
  // name as the original. Without both names the request's own two fields stay as they came.
  if (order->PendingCancelQuantity() > 0 && !cancelName.empty() && !name.empty()) {
    canceled.SetField(dov::tag::kClOrdID, cancelName);
    canceled.SetField(dov::tag::kOrigClOrdID, name);
  }
  canceled.SetField(dov::tag::kLeavesQty, "0");
  canceled.SetField(dov::tag::kStatusBits, "2");
  canceled.SetField(dov::tag::kTransactTime, m_station.NowText());
  canceled.SetField(dov::tag::kTag5358Text, m_station.ClaimerKey());
  const int branch = m_station.SendBookAnswer({.kind = BookAnswerKind::kCanceled,
                                               .destination = QelBookController::BranchHomeDestination(order),
                                               .message = canceled});
  if (branch == kDeskBookRefused) {
    m_station.ShowBookMessage("Cannot create text from DovFIX.  Cancel not sent.");
    return false;
  }
  if (branch != 1) {
    m_station.ShowBookMessage("Cannot send Cancel.");
    return false;
  }
  // The branch has its "Canceled" by now, so a failure from here on concerns the book alone.
  if (m_station.SendBookAnswer({.kind = BookAnswerKind::kCanceled,
                                .destination = stored->sender + ";HOME",
                                .message = canceled,
                                .bookUpdate = true}) != 1) {
    m_station.ShowBookMessage("Cannot send Cancel to BOOK.");
    return false;
  }
  answered = true;
  return true;
}

} // namespace qel
