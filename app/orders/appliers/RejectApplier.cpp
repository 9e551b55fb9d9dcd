// Rejects of the router (text and dialect) and the customer-change line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/foundation/RouteTables.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberReaders.h"

namespace qel {
namespace {

// The terms of a rejected order (or of the order its cancel or replace
// named), as the order collection matches them.
OrderMatchQuery RejectQuery(const dov::ZovevOrder &record, const std::string &branch, int32_t sequence, int32_t date,
                            const std::string &priceText, char instrument) {
  // The query borrows its text: the pointers lead into record, branch and priceText, so those
  // strings must outlive it and stay unchanged while it is searched with. AppendReject therefore
  // keeps its price text in a local declared ahead of every query.
  OrderMatchQuery q;
  q.branch = branch.c_str();
  q.sequence = sequence;
  q.date = date;
  q.symbol = record.symbol.c_str();
  q.side = record.side.c_str();
  q.quantity = record.quantity;
  q.priceText = priceText.c_str();
  q.timeInForce = record.tif.c_str();
  q.instrumentLetter = instrument;
  q.strike = record.strike;
  // An empty target location becomes a null route, the same value AppendReject sets itself when it
  // searches again without the route.
  q.route = record.targetLocation.empty() ? nullptr : record.targetLocation.c_str();
  return q;
}

const char *const kRejectApplierSource = "app\\document\\RejectApplier";

// skip counts from the start of the marker to the start of the reason and need not equal the
// marker's length: "REJ-TOO LATE TO CANCEL" skips 4, so the reason reads "TOO LATE TO CANCEL".
// With orderText set, the quoted order is looked for on the line after the reason. Long markers
// must stand before the plain "REJ-" and "REJ - ", which would otherwise match first.
struct RejectMarker {
  std::string_view marker;
  size_t skip;
  bool orderText;
};

// The first marker found decides the reason and whether an order is quoted.
constexpr RejectMarker kRejectMarkers[] = {
    {"REJ-From ", 12, true},
    {"REJ-\n", 5, false},
    {"REJ-TOO LATE TO CANCEL", 4, true},
    {"REJ - COMMUNICATION LINE IS DOWN", 6, false},
    {"REJ-", 4, true},
    {"REJ - ", 6, true},
    {"REJECT-ORDER TIMED OUT", 7, true},
};

// Cuts at the first line end, at max characters or at the end of the text, whichever comes first.
// With no line end, find_first_of gives npos, the largest value, so the minimum settles on one of
// the other two. From position 4, "REJ-BAD\r\nB" gives "BAD".
std::string_view LineFrom(std::string_view text, size_t at, size_t max) {
  if (at >= text.size())
    return {};
  std::string_view rest = text.substr(at);
  const size_t end = rest.find_first_of("\r\n");
  return rest.substr(0, std::min({end, max, rest.size()}));
}

// An empty text passes, so a caller that needs at least one character must ask for it separately.
// The cast matters because the ctype functions are undefined for negative char values.
bool AllOf(std::string_view text, int (*test)(int)) {
  for (char c : text) {
    if (!test(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

// A bounded reader of blank-separated words: a word longer than its room
// stops the reading instead of being cut or written past.
class WordReader {
public:
  // Only a view is kept, so the text read from must outlive the reader.
  explicit WordReader(std::string_view text) : m_text(text) {}
  // False means either that the text has run out or that the next word exceeds max; TooLong()
  // tells the two apart. In both cases word keeps its old content. After a long word the position
  // stays at its start, so the words behind it are never taken for it.
  bool Next(std::string &word, size_t max) {
    while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
      ++m_at;
    if (m_at >= m_text.size())
      return false;
    size_t end = m_at;
    while (end < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[end])))
      ++end;
    if (end - m_at > max) {
      m_tooLong = true;
      return false;
    }
    word.assign(m_text.substr(m_at, end - m_at));
    m_at = end;
    return true;
  }
  bool TooLong() const { return m_tooLong; }

private:
  std::string_view m_text;
  size_t m_at = 0;
  bool m_tooLong = false;
};

} // namespace

// Returns 0 when a quoted order was found and parsed into record, and 1 otherwise. The notice and
// the popup go out either way, so a result of 1 only means that record holds no order to apply.
int OrderAppliers::ParseRejectText(std::string_view text, const dov::RouterMessageHeader &header,
                                   dov::ZovevOrder &record) {
  std::string reason;
  size_t orderAt = std::string_view::npos;
  bool found = false;
  // Table order decides, not position in the text: an early entry that matches late in the message
  // beats a later entry that matches at its start.
  for (const RejectMarker &m : kRejectMarkers) {
    const size_t at = text.find(m.marker);
    if (at == std::string_view::npos)
      continue;
    reason = std::string(LineFrom(text, at + m.skip, 127));
    if (m.orderText) {
      // Without a line feed behind the reason there is no quoted order, orderAt stays npos and the
      // result stays 1.
      const size_t end = text.find('\n', at + m.skip);
      if (end != std::string_view::npos)
        orderAt = end + 1;
    }
    found = true;
    break;
  }
  if (!found && text.find("BY TRIM BECAUSE OF THE 5 MINUTE RULE") != std::string_view::npos) {
    const size_t at = text.find("REJECT-");
    if (at != std::string_view::npos)
      reason = std::string(LineFrom(text, at + 8, 127));
    found = true;
  }
  int result = 1;
  if (orderAt != std::string_view::npos) {
    std::string_view order = text.substr(orderAt);
    size_t start = 0;
    // Up to ten leading characters that are no letters are passed over so that the parser starts
    // on the order's first letter. The limit keeps the search from wandering into the body of a
    // text that has no order there.
    while (start < order.size() && start < 10 && !std::isalpha(static_cast<unsigned char>(order[start])))
      ++start;
    order = order.substr(start);
    // The caller's record is replaced as soon as a quote is tried, even if parsing then fails.
    // When there is no quote it stays as passed in, and its account, symbol and quantity still
    // feed the notice and the popup below.
    record = dov::ZovevOrder();
    if (dov::ParseZovevOrder(order, record) == 0) {
      result = 0;
      record.targetLocation = header.sender_name == "X25" ? "CMS" : header.sender_name.substr(0, 15);
      // Date and time are packed into decimal digits, with the header filling in only what the
      // quote left at 0. 14 December 2026 becomes 26 * 10000 + 12 * 100 + 14 = 261214, and 9:05:07
      // becomes 90507.
      if (record.date == 0)
        record.date = header.year % 100 * 10000 + header.month * 100 + header.day;
      if (record.time == 0)
        record.time = header.hour * 10000 + header.minute * 100 + header.second;
    }
  }
  // When no marker gave a reason, the text from its first "REJ" on is used, up to 127 characters
  // with line breaks included, so the notice is never left without words.
  if (reason.empty()) {
    const size_t at = text.find("REJ");
    reason = at == std::string_view::npos ? "Reject Message" : std::string(text.substr(at, 127));
  }
  std::string account = record.onBehalfOfCompId;
  // A warning quotes no order but names one by branch and sequence. That order is looked up under
  // the current trade date, only to learn whose account the notice belongs to; neither the order
  // nor the result changes.
  if (result != 0) {
    const size_t at = text.find("REJ-WARNING ");
    if (at != std::string_view::npos) {
      WordReader words(text.substr(at + 12));
      std::string branch, sequence;
      if (words.Next(branch, 15) && words.Next(sequence, 15) && branch.size() < 5 && AllOf(branch, std::isalnum) &&
          !sequence.empty() && AllOf(sequence, std::isdigit)) {
        // Digits alone do not prove a usable number, since fifteen of them can exceed 32 bits. A
        // failed read skips the look-up and leaves the account as it was.
        const dov::NumberOr<int32_t> number = dov::ReadSequenceNumber(sequence, "REJ-WARNING sequence");
        if (DotOrder *named =
                number ? m_links.m_orders.FindOrderByDateKey(m_links.m_orders.GetTradeDate(), branch.c_str(), *number)
                       : nullptr)
          account = named->GetAccount();
      }
    }
  }
  PostNotice(
      {.header = &header, .message = std::string(text), .noticeText = reason, .order = &record, .account = account});
  m_links.m_hooks.outlets.ShowRejectPopup(std::string(text), account, dov::SystemTimeRecordToFileTime(&header),
                                          record.symbol, record.quantity, false);
  return result;
}

// Null comes back for an ignored order, for a plain cancel request, even one whose order was
// found, and when no order could be found or made. Callers therefore can't read null as "nothing
// happened".
DotOrder *OrderAppliers::AppendReject(dov::ZovevOrder &record, std::string_view text, TraceHandle &trace,
                                      const dov::RouterMessageHeader *header, std::string_view sourceText) {
  // 1.
  if (IsIgnoredOrder(record.branch, record.onBehalfOfCompId, record.symbol, false)) {
    Discard(trace);
    return nullptr;
  }
  // 2.
  const char instrument =
      InstrumentLetter((record.flags & dov::kOrdPut) != 0, (record.flags & dov::kOrdCall) != 0, record.symbol);
  // Every query below points into this string, so it must not change once the first query is
  // built.
  std::string priceText = record.priceText;
  if (priceText.empty())
    dov::FormatPriceTypeText(record.priceType, priceText);
  const bool cancelRequest = (record.flags & dov::kOrdCxl) != 0;
  const bool replaceRequest = (record.changeFlags & dov::kChgCxl) != 0;
  // 3. A refused cancel or replace gives back what it asked for.
  if (cancelRequest || replaceRequest) {
    // The replaced branch, sequence and date name the order that was to be cancelled or replaced.
    // The record's own key, used in step 5, names the request itself.
    OrderMatchQuery q =
        RejectQuery(record, record.replacedBranch, record.replacedSequence, record.replacedDate, priceText, instrument);
    DotOrder *named = m_links.m_orders.FindMatchingOrder(q);
    if (!named) {
      q.route = nullptr;
      named = m_links.m_orders.FindMatchingOrder(q);
    }
    // Only a cancel may match without its quantity. The route was already dropped by the try
    // before, so this is the widest of the three searches.
    if (!named && cancelRequest) {
      q.quantity = 0;
      named = m_links.m_orders.FindMatchingOrder(q);
    }
    // The pending quantity is reduced only if it covers the refused one, so the subtraction can't
    // take it below zero: 500 pending less 200 refused leaves 300, while 100 pending stays 100.
    if (named && named->GetPendingCancelQuantity() >= record.quantity) {
      named->SetPendingCancelQuantity(named->GetPendingCancelQuantity() - record.quantity);
      m_links.m_hooks.followers.NotifyOrderUpdate(*named, nullptr, nullptr);
      m_links.m_hooks.followers.AddOrderToBlotter(*named);
    }
    // A refused cancel leaves its order working, so nothing may die here and the call ends. named
    // can still be null at this point and is passed on as it is. A replace goes on, because the
    // new order it carried has been rejected too.
    if (cancelRequest && !replaceRequest) {
      Attach(named, trace);
      m_links.m_hooks.conditional.OnConditionalReject(named);
      return nullptr;
    }
  }
  // 4.
  const bool invalidCancelData = text.find("REJ - INV CANCEL DATA") != std::string_view::npos;
  const bool noMatchOnTerms =
      IsNyseOrAmexRoute(record.targetLocation) && text.find("NO MATCH ON TERMS") != std::string_view::npos;
  // 5. The rejected order.
  OrderMatchQuery q = RejectQuery(record, record.branch, record.sequence, record.date, priceText, instrument);
  // The first search uses every term; each later one starts again from q and loosens its own term,
  // so the price is back in force when the quantity is dropped. Only the route, cleared in q
  // itself, stays out of all of them. The strictest search must come first, or a looser one could
  // pick a different order.
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  q.route = nullptr;
  if (!order)
    order = m_links.m_orders.FindMatchingOrder(q);
  if (!order) {
    OrderMatchQuery r = q;
    r.priceText = nullptr;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    OrderMatchQuery r = q;
    r.quantity = 0;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order) {
    OrderMatchQuery r = q;
    r.instrumentLetter = 0;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  if (!order && IsCurrencySymbol(record.symbol)) {
    OrderMatchQuery r = q;
    r.symbol = nullptr;
    r.instrumentLetter = 0;
    order = m_links.m_orders.FindMatchingOrder(r);
  }
  // 6.
  if (order) {
    Attach(order, trace);
  } else {
    // A "GT" order may have been entered on an earlier day, so a search under the record's date
    // can miss it. The terms are copied into a report, with the limit price as its last price, to
    // use the look-up that fills go through.
    if (record.tif.find("GT") != std::string::npos) {
      dov::ZovevReport report;
      report.branch = record.branch;
      report.sequence = record.sequence;
      report.side = record.side;
      report.symbol = record.symbol;
      report.lastPrice = record.priceType.limit;
      if ((order = m_links.m_orders.FindGtcOrderForReport(report, 0)) != nullptr)
        Attach(order, trace);
    }
    if (!order) {
      order = AppendToOrders(record, text, trace, 'O', header, sourceText, nullptr, nullptr);
      if (!order) {
        // The rejection is remembered by key, such as "261214-AB-7", since there is no order to
        // mark. A replace goes into its own set, and only for the two texts tested in step 4;
        // other refused replaces leave no key.
        const std::string key =
            std::to_string(record.date) + "-" + record.branch + "-" + std::to_string(record.sequence);
        if (!replaceRequest)
          m_tables.m_rejectedKeys.insert(key);
        else if (invalidCancelData || noMatchOnTerms)
          m_tables.m_rejectedReplaceKeys.insert(key);
        m_links.m_hooks.conditional.OnConditionalReject(nullptr);
        return nullptr;
      }
      order->SetFlagC(true);
      order->SetAuxStamp(header ? dov::SystemTimeRecordToFileTime(header) : 0);
    }
  }
  // 7. Is the order dead?
  if (order->GetDeliverTo().empty())
    order->SetDeliverTo(record.destination.c_str());
  // Executed shares stay executed and only the rest is cancelled: 1000 ordered with 300 done gives
  // 700 cancelled.
  auto die = [&] {
    order->SetFlagC(true);
    order->SetCancelledQuantity(order->GetQuantity() - order->GetExecutedQuantity());
  };
  // The first reject of an order not yet marked as reported kills it whatever the request was, and
  // sets the mark. Once marked, a plain order still dies, but a replace dies only with a source
  // text or one of the two step 4 texts; otherwise the order stays as it is.
  if (!order->IsFromReport()) {
    die();
    order->SetFromReport(true);
  } else if (!replaceRequest) {
    die();
  } else if (!sourceText.empty() || invalidCancelData || noMatchOnTerms) {
    die();
  }
  // 8.
  if (order->GetLeavesQuantity() <= 0)
    ForgetClosedOrder(*order);
  m_links.m_hooks.followers.UpdatePositionWindows(*order);
  m_links.m_hooks.followers.NotifyOrderUpdate(*order, nullptr, nullptr);
  m_links.m_hooks.followers.AddOrderToBlotter(*order);
  if (m_links.m_groupHooks.streamingQuotes)
    m_links.m_groupHooks.streamingQuotes->OnOrderUpdate(*order);
  // 9.
  m_links.m_hooks.conditional.OnConditionalReject(order);
  return order;
}

// Everything is read and checked before the first change, so a refused line leaves all orders as
// they were. Group texts branch off to ApplyGroupCustomerChange; otherwise one order is changed,
// together with the children of its parent.
void OrderAppliers::OnCustomerChangeLine(std::string_view text, const dov::RouterMessageHeader &header) {
  (void)header;
  // Words are counted from "CC_", wherever it stands, so the word beginning there is field 0 and
  // the branch is field 1.
  const size_t at = text.find("CC_");
  if (at == std::string_view::npos)
    return;
  WordReader words(text.substr(at));
  // name, branch, sequence, order text, trade date, new account, two unused,
  // commission kind, commission value, unused, open/close.
  std::string fields[12];
  static constexpr size_t kWidths[12] = {31, 7, 15, 63, 15, 20, 31, 31, 15, 31, 31, 15};
  int count = 0;
  while (count < 12 && words.Next(fields[count], kWidths[count]))
    ++count;
  // A long word must refuse the line: the fields go by position, and reading on would put a wrong
  // value into every later one.
  if (words.TooLong()) {
    BugOutLog(1, kRejectApplierSource, __LINE__, "CBarDoc::OnCustomerChangeLine() word too long in '%.*s'",
              static_cast<int>(text.size()), text.data());
    AddNotice("Customer change not applied (word too long): " + std::string(text));
    return;
  }
  // Six words reach just as far as the new account; with fewer there is nothing to set.
  if (count < 6)
    return;
  const std::string &branch = fields[1];
  // The numbers of the line are read as they always were (their leading
  // digits, an empty field as 0) but one that is no number or does not fit
  // refuses the whole change.
  auto number = [&](const std::string &field, const char *name) -> dov::NumberOr<int32_t> {
    if (field.empty())
      return dov::NumberOr<int32_t>(0, 0);
    return dov::ReadInt32(field, name, dov::ReadMode::kPrefix);
  };
  const dov::NumberOr<int32_t> sequenceRead = number(fields[2], "customer change sequence");
  const dov::NumberOr<int32_t> dateRead = number(fields[4], "customer change date");
  const bool hasAmount = count > 9;
  // A missing or empty amount reads as a good 0, so it does not count as an error. hasAmount keeps
  // that 0 from being written to the order when the line had no such field.
  const dov::NumberOr<double> amountRead = hasAmount && !fields[9].empty()
                                               ? dov::ReadMoney(fields[9], "commission", dov::ReadMode::kPrefix)
                                               : dov::NumberOr<double>(0, 0);
  // The values are dereferenced right after this loop, which is allowed only because any failed
  // read has returned by then. The first error in the order sequence, date, amount is the one
  // reported.
  for (const dov::NumberError *error :
       {sequenceRead ? nullptr : &sequenceRead.error(), dateRead ? nullptr : &dateRead.error(),
        amountRead ? nullptr : &amountRead.error()}) {
    if (error) {
      BugOutLog(1, kRejectApplierSource, __LINE__, "CBarDoc::OnCustomerChangeLine() %s", error->Describe().c_str());
      AddNotice("Customer change not applied (" + error->Describe() + "): " + std::string(text));
      return;
    }
  }
  const int32_t sequence = *sequenceRead;
  std::string orderText = fields[3];
  const int32_t date = *dateRead;
  const std::string &account = fields[5];
  // This test must run before underscores turn into blanks, because the group change splits its
  // text at them.
  for (const char *group : {"Basket_", "List_", "Spread_", "Pair_", "Cross_"}) {
    if (orderText.find(group) != std::string::npos) {
      ApplyGroupCustomerChange(branch, date, orderText, account);
      return;
    }
  }
  // Blanks separate the fields of the line, so a symbol carries an underscore in their place:
  // "XYZ_A" is searched for as "XYZ A".
  for (char &c : orderText) {
    if (c == '_')
      c = ' ';
  }
  OrderMatchQuery q;
  q.branch = branch.c_str();
  q.sequence = sequence;
  q.date = date;
  q.symbol = orderText.c_str();
  DotOrder *order = m_links.m_orders.FindMatchingOrder(q);
  // A child order that is no option is not changed by its own line; the change reaches it through
  // its parent below.
  if (!order || (order->GetSlaveOrder() && !order->IsOption()))
    return;
  order->SetAccount(account.c_str());
  if (!FindKtwCustomer(account)) {
    if (CustomerRecord *customer = FindOrAddKtwCustomer(account))
      FillCustomer(*customer, order->GetCapacityLetter(), order->GetDeliverTo());
  }
  if (m_links.m_store) {
    TraceHandle trace = m_links.m_store->TraceRouterMessage(text, 'L', &header);
    Attach(order, trace);
  }
  const double amount = *amountRead;
  // Zero stands for "not given". An unknown word also leaves it at 0, and apply then keeps the
  // commission type the order already has.
  char commissionType = 0;
  if (count > 8) {
    const std::string &kind = fields[8];
    if (kind == "TOTAL")
      commissionType = '0';
    else if (kind == "PERSHARE")
      commissionType = '1';
    else if (kind == "TABLE")
      commissionType = '2';
  }
  char openClose = 0;
  if (count > 11) {
    if (fields[11] == "OPEN")
      openClose = 'O';
    else if (fields[11] == "CLOSE")
      openClose = 'C';
  }
  auto apply = [&](DotOrder &target) {
    target.SetAccount(account.c_str());
    if (hasAmount) {
      target.SetCommissionAmount(amount);
      target.SetNumberText(fields[9]);
    }
    if (commissionType != 0)
      target.SetCommissionType(commissionType);
    if (openClose != 0)
      target.SetOpenClose(openClose);
  };
  apply(*order);
  std::vector<DotOrder *> changed{order};
  if (MasterOrder *parent = order->GetMasterOrder(); parent && m_links.m_family) {
    for (DotOrder *child : m_links.m_family->GetChildren(*parent)) {
      // The parent's list may hold the order already changed; skipping it keeps it from being
      // reported twice in the last loop.
      if (child && child != order) {
        apply(*child);
        changed.push_back(child);
      }
    }
  }
  // A leg of a spread takes the spread with it, once: the first leg changed
  // moves the spread, the others find the account already on a leg.
  const std::string &groupItem = order->GetExtraItemG();
  if (!groupItem.empty() && groupItem[0] == 'B' && m_links.m_groups.spreads) {
    SpreadGroup *spread = m_links.m_groups.spreads->FindSpread(groupItem, "");
    if (spread && !spread->IsClosed() && !spread->AnyLegHasAccount(account))
      spread->SetAccount(account);
  }
  // Followers are told only after all orders and the spread carry the new account, so no window is
  // refreshed from a half-changed family.
  for (DotOrder *target : changed) {
    m_links.m_hooks.followers.UpdatePositionWindows(*target);
    m_links.m_hooks.followers.NotifyOrderUpdate(*target, nullptr, nullptr);
    m_links.m_hooks.followers.AddOrderToBlotter(*target);
  }
}

namespace {

// A group id shorter than four characters is a list number: a number as
// written (negative for a basket), or "N" and a letter (lists 1 to 26), or
// "NA" and a digit (lists 27 to 36). 0: not a list number.
// Basket ids are handed out from "AA" and list ids from "NA": a short id of
// capital letters that is no list code and sorts below "NA" names a basket by
// its own text.
bool IsBasketId(const std::string &id) {
  // The comparison is by text: "AB" sorts below "NA" and passes, "ZZ" does not. An empty id is
  // refused first, because all_of would accept it.
  return !id.empty() && id < "NA" &&
         std::all_of(id.begin(), id.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; });
}

// "-12" gives -12, "NC" gives 1 + 2 = 3 and "NA7" gives 27 + 7 = 34. "NA" alone has two characters
// and is list 1. A number that can't be read gives 0, the same as no list number.
int32_t ReadListNumber(const std::string &id) {
  if (id.empty())
    return 0;
  if (id[0] == '-' || std::isdigit(static_cast<unsigned char>(id[0]))) {
    const dov::NumberOr<int32_t> value = dov::ReadInt32(id, "list number");
    return value ? *value : 0;
  }
  if (id.size() == 3 && id[0] == 'N' && id[1] == 'A' && std::isdigit(static_cast<unsigned char>(id[2])))
    return 27 + (id[2] - '0');
  if (id.size() == 2 && id[0] == 'N' && std::isupper(static_cast<unsigned char>(id[1])))
    return 1 + (id[1] - 'A');
  return 0;
}

} // namespace

// The shape of the group id picks the kind of group; the leading word is split off but not
// consulted.
void OrderAppliers::ApplyGroupCustomerChange(const std::string &branch, int32_t date, const std::string &orderText,
                                             const std::string &account) {
  std::string parts[3];
  size_t from = 0;
  // The third part takes all that remains, underscores included: "Basket_AB_x_y" splits into
  // "Basket", "AB" and "x_y". When the text ends early, from passes its size and the remaining
  // parts stay empty.
  for (int i = 0; i < 3 && from <= orderText.size(); ++i) {
    const size_t end = i == 2 ? orderText.size() : std::min(orderText.find('_', from), orderText.size());
    parts[i] = orderText.substr(from, end - from);
    from = end + 1;
  }
  const std::string &groupId = parts[1];
  const std::string &secondId = parts[2];
  bool found = false;
  if (groupId.size() < 4) {
    // The sign sorts the short ids: -12 means basket 12, a positive number a list, and 0 falls
    // through to the test for a lettered basket id. The date is widened for the baskets, so 261214
    // becomes 20261214.
    const int32_t number = ReadListNumber(groupId);
    // Two-digit years are this century's.
    const int32_t tradeDate = date < 1000000 ? 20000000 + date : date;
    if (number < 0 && m_links.m_groups.baskets)
      found = m_links.m_groups.baskets->SetBasketAccount(branch, tradeDate, -number, secondId, account);
    else if (number > 0 && m_links.m_groups.lists)
      found = m_links.m_groups.lists->SetListAccount(branch, number, secondId, account);
    else if (number == 0 && IsBasketId(groupId) && m_links.m_groups.baskets)
      found = m_links.m_groups.baskets->SetBasketAccountById(branch, tradeDate, groupId, secondId, account);
  } else if (groupId[0] == 'B' && m_links.m_groups.spreads) {
    SpreadGroup *spread = m_links.m_groups.spreads->FindSpread(groupId, secondId);
    if (spread && !spread->IsClosed()) {
      spread->SetAccount(account);
      found = true;
    }
  } else if (groupId[0] == 'A' && m_links.m_groups.pairs) {
    found = m_links.m_groups.pairs->SetPairAccount(groupId, secondId, account);
  } else if (groupId[0] == 'C' && m_links.m_groups.crosses) {
    found = m_links.m_groups.crosses->SetCrossAccount(groupId, secondId, account);
  }
  BugOutLog(2, kRejectApplierSource, __LINE__, "CBarDoc::OnCustomerChangeLine() group change '%s' to '%s'%s",
            orderText.c_str(), account.c_str(), found ? "" : ": no such group");
  if (found && m_links.m_groups.redraw)
    m_links.m_groups.redraw();
}

} // namespace qel
