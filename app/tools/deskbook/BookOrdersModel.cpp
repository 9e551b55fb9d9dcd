/*
 * Turns order-dialect messages from the router into changes of the book's order records.
 * OnBookData picks the DOVFIX elements out of the received text, and ParseDovFix reads and checks
 * each one before Apply may touch a record. Apply finds or makes the order, sets its links to
 * other orders and calls ApplyEffect, which changes quantities, executions and requests by message
 * type and status. Afterwards Apply brings rows, ladder and window up to date. Book records are
 * made on first use, one for each DotOrder, and the links between them are plain pointers into
 * that store.
 */
#include "app/tools/deskbook/BookOrdersModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

#include <fmt/format.h>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/tools/deskbook/BookOrdersDisplay.h"
#include "app/tools/deskbook/QelBookController.h"
#include "libdov/dialect/AdminFix.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/DateLetters.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kBookModelSource = "BookOrdersModel.cpp";
// The key of the customer order a desk principal order was sent for.
constexpr int kBookCustomerOrderTag = 11034;
// Tag 10002: the request cancels; its pending cancel is limited to what is
// open.
constexpr uint32_t kBookRequestCancel = 0x1;
constexpr uint32_t kBookRequestLimitToOpen = 0x2;

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts keep characters above 127 from reaching tolower as negative values, which it does not
// accept.
bool BookSameText(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// 9:35:12 becomes 93512, the form the order keeps its time number in.
int32_t BookHeaderTime(const dov::RouterMessageHeader &header) {
  return header.hour * 10000 + header.minute * 100 + header.second;
}

std::string BookHeaderTimeText(const dov::RouterMessageHeader &header) {
  return fmt::format("{:02}:{:02}:{:02}", header.hour, header.minute, header.second);
}

int32_t BookOpenQuantity(DotOrder &order) { return static_cast<int32_t>(order.GetLeavesQuantity()); }

// Everything open is cancelled: cancelled becomes quantity less executed.
void BookClose(DotOrder &order) {
  // 500 ordered and 200 executed gives 300 cancelled; more executed than ordered gives 0 instead
  // of a negative figure.
  order.SetCancelledQuantity(std::max(0, order.GetQuantity() - order.GetExecutedQuantity()));
}

void BookCloseRejected(BookOrder &record) {
  record.rejected = true;
  BookClose(record.Order());
}

// A fill of q at p into the executed quantity and its average price.
void BookAddFill(DotOrder &order, int32_t q, double p) {
  // The average is weighted by shares: 100 at 10 and then 300 at 12 give (1000 + 3600) / 400 =
  // 11.5. A total of zero would divide by zero, so the average is then 0.
  const double executed = order.GetExecutedQuantity();
  const double total = executed + q;
  order.SetAveragePrice(total == 0 ? 0 : (order.GetAveragePrice() * executed + q * p) / total);
  order.SetExecutedQuantity(static_cast<int32_t>(total));
}

// A trade cancel or correction of q (negative for a bust) at p.
void BookAdjustExecutions(DotOrder &order, int32_t q, double p) {
  const int32_t executed = order.GetExecutedQuantity();
  // Taking 100 at 10 off 300 with an average of 11 leaves (3300 - 1000) / 200 = 11.5. An
  // adjustment as large as the executed quantity, or larger, clears both figures, which also keeps
  // the divisor from being zero. The absolute values are taken in 64 bits because the smallest
  // 32-bit number has no positive counterpart.
  if (std::abs(int64_t{q}) < std::abs(int64_t{executed})) {
    const double value = order.GetAveragePrice() * executed;
    order.SetAveragePrice((q * p + value) / (q + executed));
    order.SetExecutedQuantity(executed + q);
  } else {
    order.SetExecutedQuantity(0);
    order.SetAveragePrice(0);
  }
}

// A cancelled quantity of q (0: all that is open) and the pending cancel it
// answers.
void BookApplyCancelled(DotOrder &order, int32_t q) {
  if (q > 0) {
    order.SetCancelledQuantity(order.GetCancelledQuantity() + q);
    // A pending cancel of 300 answered by 100 leaves 200 pending; an answer for as much or more
    // clears it.
    const int32_t pending = order.GetPendingCancelQuantity();
    order.SetPendingCancelQuantity(pending > q ? pending - q : 0);
  } else {
    // The open quantity is read before the cancelled figure is stored, so it is still what was
    // open before this cancel. With nothing left open no cancel can be pending.
    order.SetCancelledQuantity(order.GetCancelledQuantity() + std::max(0, BookOpenQuantity(order)));
    order.SetPendingCancelQuantity(0);
  }
}

} // namespace

// One order-dialect message with the numbers read from it.
struct BookOrdersModel::Message {
  // A view into the received text, not a copy: the message may not outlive the call that handed
  // the text in.
  std::string_view text;
  const dov::RouterMessageHeader *header = nullptr;
  dov::CZovevFIX fix{dov::CZovevFIX::kOrder};
  std::string key = {};
  std::string msgType = {};
  char execType = 0;
  int32_t orderQty = 0;      // 38
  int32_t lastQty = 0;       // 32, negative for a bust
  double lastPx = 0;         // 31
  int32_t outQty = 0;        // 10068
  uint32_t requestFlags = 0; // 10002
  uint32_t reportFlags = 0;  // 10043
  bool hasRisklessPrice = false;
  double risklessPrice = 0; // 7502

  bool Is(const char *type) const { return msgType == type; }
  std::string Sender() const { return header ? header->queue_name : std::string(); }
  // The numbers a book message may carry, through the range-checked
  // readers; the first refusal's description, empty when all read.
  std::string ReadNumbers();
  // The order the message describes, read as the order router's own
  // messages are: a price that is no price refuses it (a reject still
  // answers its request whatever its fields say), and so does a request
  // for no shares. The refusal's description, empty when it reads.
  std::string ReadOrder() const;
};

std::string BookOrdersModel::Message::ReadOrder() const {
  const std::string_view type = fix.GetFieldText(dov::tag::kMsgType);
  const char *status = fix.GetField(dov::tag::kExecType);
  // The order status stands in when the execution type is missing or empty, the same choice Apply
  // makes for its status letter.
  if (!status || !*status)
    status = fix.GetFieldText(dov::tag::kOrdStatus);
  if (type == "3" || type == "9" || (type == "8" && *status == '8'))
    return {};
  // Relies on orderQty, so ReadNumbers has to run before this.
  if ((type == "D" || type == "E" || type == "G") && orderQty <= 0)
    return fmt::format("request for {} shares", orderQty);
  // Reading the order record rewrites the price tags: a copy is read.
  dov::CZovevFIX copy{dov::CZovevFIX::kOrder};
  if (copy.ParseOrder(text, false) == 0)
    return "message does not read";
  dov::ZovevOrder record;
  if (const std::optional<dov::dialect::FieldRefusal> refused = copy.ReadZovevOrder(record))
    return std::string(refused->kind) + " " + refused->error.Describe();
  return {};
}

std::string BookOrdersModel::Message::ReadNumbers() {
  using dov::tag::kLastPx;
  if (const auto q = fix.ReadQuantityField(dov::tag::kOrderQty); q)
    orderQty = *q;
  else
    return q.error().Describe();
  // Read as a signed number, unlike the order quantity, because a bust carries its shares as a
  // negative figure. A missing or empty field leaves 0.
  if (const char *last = fix.GetField(dov::tag::kLastShares); last && *last) {
    const auto q = dov::ReadInt32(last, "LastShares 32");
    if (!q)
      return q.error().Describe();
    lastQty = *q;
  }
  if (const auto p = fix.ReadPriceField(kLastPx); p)
    lastPx = *p;
  else
    return p.error().Describe();
  if (const auto q = fix.ReadQuantityField(dov::tag::kOutQty); q)
    outQty = *q;
  else
    return q.error().Describe();
  // Both flag words are optional and stay 0 when absent, so the bit tests later on find nothing
  // set.
  for (auto [tag, flags] : {std::pair{dov::tag::kCancelBits, &requestFlags}, {dov::tag::kStatusBits, &reportFlags}}) {
    const char *bits = fix.GetField(tag);
    if (!bits || !*bits)
      continue;
    const auto value = dov::ReadUInt32(bits, tag == dov::tag::kCancelBits ? "tag 10002" : "tag 10043");
    if (!value)
      return value.error().Describe();
    *flags = *value;
  }
  // The separate flag tells a missing price from a price of 0; a New report overwrites the order's
  // own value only when the field was there.
  if (fix.HasField(dov::tag::kRisklessPrice) && *fix.GetFieldText(dov::tag::kRisklessPrice)) {
    const auto p = fix.ReadPriceField(dov::tag::kRisklessPrice);
    if (!p)
      return p.error().Describe();
    hasRisklessPrice = true;
    risklessPrice = *p;
  }
  return {};
}

BookOrdersModel::BookOrdersModel(DotOrderCollection &bookOrders, QelBookController &controller, BookModelHost &host)
    : m_bookOrders(bookOrders), m_controller(controller), m_host(host) {}

BookOrdersModel::~BookOrdersModel() = default;

namespace {

// The elements that follow one another from offset on, each as it was
// received (its fields in their own order), up to the first text that is no
// element (a closing tag ends the list).
std::vector<std::string_view> BookElementsFrom(std::string_view text, size_t offset) {
  // The results are views into text and stay valid only as long as it does.
  std::vector<std::string_view> out;
  while (offset < text.size()) {
    const size_t open = text.find('<', offset);
    if (open == std::string_view::npos || text.compare(open, 2, "</") == 0)
      break;
    // Parse measures from the element's start, so end is added to open below. An end of zero would
    // leave the offset where it is and repeat the loop for good, hence the check.
    size_t end = 0;
    if (!dov::XmlElement::Parse(text.substr(open), &end) || end == 0)
      break;
    out.push_back(text.substr(open, end));
    offset = open + end;
  }
  return out;
}

// The offset just after the opening tag of the first element named name
// (the name followed by a blank, '>' or '/'), npos for none.
size_t BookAfterOpeningTag(std::string_view text, std::string_view name, size_t from = 0) {
  // A start of npos finds nothing and gives npos again, so calls can be nested without a check in
  // between. With the name Legs, "<Legs>" and "<Legs a='1'>" match, while "<LegsB>" and a plain
  // word Legs inside a value do not.
  for (size_t at = text.find(name, from); at != std::string_view::npos; at = text.find(name, at + 1)) {
    const size_t after = at + name.size();
    if (at == 0 || text[at - 1] != '<' || after >= text.size())
      continue;
    const char next = text[after];
    if (next != ' ' && next != '>' && next != '/' && next != '\t' && next != '\r' && next != '\n')
      continue;
    const size_t close = text.find('>', after);
    return close == std::string_view::npos ? close : close + 1;
  }
  return std::string_view::npos;
}

} // namespace

// True only when a single order message was applied and its order has a row on display. The legs
// of a spread or cross are applied too, but the answer for them is false.
bool BookOrdersModel::OnBookData(std::string_view text, const dov::RouterMessageHeader *header) {
  if (text.empty() || !header || header->type != 'X')
    return false;
  size_t end = 0;
  const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text, &end);
  if (!element)
    return false;
  const std::string &name = element->GetName();
  if (name == "DOVFIX") {
    const size_t open = text.find('<');
    // Blanks before the element are cut off, so the order parser gets the text from its first '<'
    // to the element's end.
    return open < end ? ParseDovFix(text.substr(open, end - open), header) : false;
  }
  if (name == "BookUpdate") {
    if (!element->HasChild("DOVFIX"))
      return false;
    // The first DOVFIX element is the one applied; its received text is passed on because the
    // parsed element does not carry the fields' own order.
    for (std::string_view child : BookElementsFrom(text, BookAfterOpeningTag(text, "BookUpdate"))) {
      if (child.starts_with("<DOVFIX"))
        return ParseDovFix(child, header);
    }
    return false;
  }
  if (name == "Spread" || name == "Cross") {
    const std::string *kind = element->GetAttribute("MTy");
    const dov::XmlElement *legs = element->FindNthChild("Legs", 0);
    if (kind && kind->starts_with("N") && legs && legs->HasChild("DOVFIX")) {
      const size_t from = BookAfterOpeningTag(text, "Legs", BookAfterOpeningTag(text, name));
      // A tag closed in itself, "<Legs/>", has '/' two characters before the offset. It holds no
      // legs, and what follows it would be elements beside it, not inside it.
      if (from != std::string_view::npos && from >= 2 && text[from - 2] != '/') {
        // Each leg is handled on its own, so a refused leg does not keep the others from being
        // applied.
        for (std::string_view leg : BookElementsFrom(text, from))
          ParseDovFix(leg, header);
      }
    }
  }
  return false;
}

bool BookOrdersModel::ParseDovFix(std::string_view text, const dov::RouterMessageHeader *header) {
  // A handler of a router message never takes the station down: whatever
  // one message throws loses that message only.
  try {
    Message message{.text = text, .header = header};
    if (message.fix.ParseOrder(text, false) == 0) {
      BugOutLog(4, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix parse failed for '%.*s'\n",
                static_cast<int>(text.size()), text.data());
      return false;
    }
    // Both checks come before Apply, so a message refused here has changed no order. The numbers
    // go first because the order check looks at the quantity they fill in.
    std::string refused = message.ReadNumbers();
    if (refused.empty())
      refused = message.ReadOrder();
    if (!refused.empty()) {
      BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix %s; dropped '%.*s'", refused.c_str(),
                static_cast<int>(text.size()), text.data());
      return false;
    }
    return Apply(message);
  } catch (const std::exception &error) {
    BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix dropped '%.*s': %s",
              static_cast<int>(text.size()), text.data(), error.what());
    return false;
  }
}

// Built on the first call and kept. The trade date is cut to its last six digits before the
// century is added, so 20270315 and 270315 both give 20270315.
const std::string &BookOrdersModel::TodayPrefix() {
  if (m_todayPrefix.empty())
    m_todayPrefix = EncodeDateCode(20000000 + m_bookOrders.GetTradeDate() % 1000000) + "-";
  return m_todayPrefix;
}

std::string BookOrdersModel::TodayKey(const std::string &key) {
  const std::string &prefix = TodayPrefix();
  // A key no longer than the prefix has nothing behind the date code and is returned as it is,
  // like one that already carries today's code. In other keys the first characters, as many as the
  // prefix has, are swapped for it.
  if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) == 0)
    return key;
  return prefix + key.substr(prefix.size());
}

BookOrder *BookOrdersModel::FindTodayOrder(const std::string &key) {
  if (key.empty())
    return nullptr;
  // The key is tried as given before today's form of it, so an order kept under its own earlier
  // date code is still found.
  if (BookOrder *order = FindOrder(key))
    return order;
  const std::string today = TodayKey(key);
  return today == key ? nullptr : FindOrder(today);
}

bool BookOrdersModel::Apply(Message &m) {
  dov::CZovevFIX &fix = m.fix;
  m.msgType = fix.GetFieldText(dov::tag::kMsgType);
  // 2. Book orders of an earlier day are kept under today's date code.
  m.key = TodayKey(fix.GetClOrdID());
  // The changed key is written back into the message because a new order is made from these fields
  // further down and should get the same key.
  if (m.key != fix.GetClOrdID())
    fix.StoreField(dov::tag::kClOrdID, m.key.c_str());
  const std::string origKey = fix.GetFieldText(dov::tag::kOrigClOrdID);
  const std::string customerKey = fix.GetFieldText(kBookCustomerOrderTag);

  // 3.
  BookOrder *order = m.key.empty() ? nullptr : FindOrder(m.key);
  BookOrder *orig = FindTodayOrder(origKey);
  BookOrder *customer = FindTodayOrder(customerKey);
  if (m.Is("8")) {
    const char *exec = fix.GetField(dov::tag::kExecType);
    if (!exec || !*exec)
      exec = fix.GetFieldText(dov::tag::kOrdStatus);
    m.execType = *exec;
  }
  const bool report = m.Is("8");
  const char exec = m.execType;

  // 4.
  const bool standIn = order == nullptr;
  // standIn was set just above, before an order is made here. It therefore means that the book had
  // no order under this key when the message arrived, and it stays true for an order made now.
  if (!order) {
    // Requests for a new order and reports of status 0, 1, 2, 8 or E may create one, so a report
    // whose request was not seen still gets its order. A cancel request, type F, does not.
    const bool creating = m.Is("D") || m.Is("E") || m.Is("G") ||
                          (report && std::string_view("0128E").find(exec) != std::string_view::npos && exec != 0);
    if (creating && !m.key.empty()) {
      DotOrder *made = m_bookOrders.AddOrderFromDovFix(fix, m.header);
      if (!made) {
        BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix could not make order '%s'", m.key.c_str());
        return false;
      }
      order = &RecordOf(*made);
      // The record takes its name from the order's own key. When that differs from the message's
      // key, the name map is what lets later messages find the same record.
      if (order->Name() != m.key) {
        order->SetName(m.key);
        m_byName[m.key] = order;
      }
      order->arrivalTime = m.header ? dov::SystemTimeRecordToFileTime(m.header) : 0;
    } else {
      // What creates no order acts on the order it names instead; if the book has neither, the
      // message is dropped.
      order = orig;
    }
    if (!order)
      return false;
  }
  DotOrder &dot = order->Order();

  // 5.
  if (orig && orig != order) {
    // A change request links the two orders as pending only. The lasting replacement link waits
    // for a report: status E sets it at once, status 5 only where E did not come first and this
    // order is the pending one.
    if (m.Is("G")) {
      order->originalOfChange = orig;
      orig->pendingReplacement = order;
    } else if (report && exec == 'E') {
      orig->replacement = order;
    } else if (report && exec == '5' && !orig->replacement && orig->pendingReplacement == order) {
      orig->replacement = order;
    }
    if (report && (exec == 'E' || (exec == '5' && !order->replacedOrder && order->originalOfChange == orig))) {
      // This link is what the chain totals follow. The parent is taken over with it, so the
      // replacing order still works the same customer order.
      order->replacedOrder = orig;
      order->parent = orig->parent;
    }
  }

  // 6.
  if (m.header) {
    if (const std::optional<RouterMessageRef> entry = m_host.TraceBookMessage(m.text, *m.header))
      dot.AddAttachedEntry(&*entry);
  }

  // 7.
  const bool priorDayGtc =
      dot.GetTimeInForce().starts_with("GTC") && dot.GetDateNumber() % 1000000 < m_host.StationDate() % 1000000;

  // 8.
  int32_t kind = 0;
  // The capacity field decides when it holds A, P or R. Otherwise the older field is asked, which
  // knows only A and P here, and other values leave 0, not set.
  const std::string capacity = fix.GetFieldText(dov::tag::kOrderCapacity);
  if (capacity == "A")
    kind = kBookAgency;
  else if (capacity == "P")
    kind = kBookPrincipal;
  else if (capacity == "R")
    kind = kBookRiskless;
  else if (const std::string older = fix.GetFieldText(dov::tag::kRule80A); older == "A")
    kind = kBookAgency;
  else if (older == "P")
    kind = kBookPrincipal;
  // A capacity already known for the original order outranks the message's, so a change cannot
  // turn an agency order into a principal one.
  if (orig && orig->Order().GetCapacity() != 0)
    kind = orig->Order().GetCapacity();

  // 9.
  if (customer && customer != order && (m.Is("D") || m.Is("E") || m.Is("G") || exec == '0' || exec == 'E')) {
    // Linked both ways, so either order leads to the other.
    order->customerOrder = customer;
    customer->principalOrder = order;
  }

  // 10.
  bool show = true;
  // The capacity stored on the order counts before the one just read, which may still be unsaved
  // at this point.
  const int32_t orderKind = dot.GetCapacity() != 0 ? dot.GetCapacity() : kind;
  if ((orderKind == kBookPrincipal || orderKind == kBookRiskless) &&
      BookSameText(dot.GetBranch(), m_host.StationBranch()) &&
      !FindTokenValue("X", dot.GetCustomerExtra().c_str()).empty()) {
    // Such an order is the desk's own, sent from this branch for another order. It goes to the
    // controller as a link, and clearing show keeps it off the request list and skips its row and
    // ladder updates.
    m_controller.LinkPrincipalOrder(m_host.ViewOf(dot));
    show = false;
  }

  // 11.
  const Effect effect{
      .order = *order, .orig = orig, .kind = kind, .priorDayGtc = priorDayGtc, .show = show, .standIn = standIn};
  // A refused message ends here, before rows, ladder and window are touched.
  if (!ApplyEffect(m, effect))
    return false;

  // 12.
  const bool request = m.Is("D") || m.Is("E");
  // New order and change-type E requests are left out because they wait on the request list until
  // answered.
  if (!request && show) {
    m_controller.RememberOrder(m_host.ViewOf(dot));
    UpdateOrderRow(*order);
    // A message may also have changed the orders linked to this one: a Replaced report, for
    // example, cancels shares on the replaced order, whose row would otherwise show old figures.
    for (BookOrder *linked : {order->replacement, order->replacedOrder, order->parent, order->originalOfChange}) {
      if (linked)
        UpdateOrderRow(*linked);
    }
    LadderOf(*order).ApplyOrder(*order);
  }

  // 13.
  if (m_display) {
    m_display->RedrawOrders();
    if (m_display->HasRequests())
      m_display->ShowNormally();
    m_display->RefreshLadder(dot.GetSymbol());
  }
  m_crossPairs.RegisterBookCrossLeg(*order);
  return !request && m_display && m_display->HasOrderRow(*order);
}

bool BookOrdersModel::ApplyEffect(Message &m, const Effect &e) {
  BookOrder &order = e.order;
  DotOrder &dot = order.Order();
  const char exec = m.execType;
  const auto logFailure = [&](const char *what) {
    BugOutLog(4, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix %s parse failed for '%.*s'\n", what,
              static_cast<int>(m.text.size()), m.text.data());
  };
  // The admin record of a cancel, bust or correction.
  dov::CAdminFIX admin;
  // Adds the admin record's status bits to those already read. It has to run before adminQuantity
  // and adminRecord, which choose the quantity by the bust bit.
  const auto parseAdmin = [&]() {
    if (admin.Parse(m.text, false) == 0) {
      logFailure("admin");
      return false;
    }
    m.reportFlags |= static_cast<uint32_t>(admin.GetFieldInt(dov::tag::kStatusBits));
    return true;
  };
  // A bust gives its shares in the last quantity, as a negative number; a cancel gives them in the
  // order quantity.
  const auto adminQuantity = [&]() { return (m.reportFlags & dov::tag::kStatusBust) ? m.lastQty : m.orderQty; };
  const auto adminRecord = [&]() {
    return BookExecution{.quantity = adminQuantity(),
                         .price = m.lastPx,
                         .executionId = m.fix.GetFieldText(dov::tag::kExecID),
                         .notFill = true};
  };
  const auto fillRecord = [&]() {
    return BookExecution{
        .quantity = m.lastQty, .price = m.lastPx, .executionId = m.fix.GetFieldText(dov::tag::kExecID)};
  };
  const auto storeRequest = [&](BookOrder &target) {
    return m_controller.StoreRequest(m_host.ViewOf(target.Order()), std::string(m.text), m.key, m.Sender());
  };

  if (m.Is("3") || m.Is("9")) {
    if (!parseAdmin())
      return false;
    if ((m.reportFlags & dov::tag::kStatusCancelReject) && e.orig) {
      // The cancel or change was turned down, so nothing is pending on the original any more.
      e.orig->Order().SetPendingCancelQuantity(0);
      // A replacement that is still open loses its ground and is closed as rejected. Without one,
      // the request's own order is closed, but only if the reject answers a replace, response code
      // 2, and the book knew that order beforehand.
      if (order.replacement && BookOpenQuantity(order.replacement->Order()) > 0)
        BookCloseRejected(*order.replacement);
      else if (std::string_view(m.fix.GetFieldText(dov::tag::kCxlRejResponseTo)) == "2" && !e.standIn)
        BookCloseRejected(order);
    } else if (!e.standIn) {
      // A stand-in is the order the request names: the reject of the
      // request leaves it as it is.
      BookCloseRejected(order);
    }
    RemoveRequestFromNotify(m.key);
    return true;
  }

  if (m.Is("8")) {
    switch (exec) {
    case '0':
    case '6':
    case 'E': {
      if (e.kind != 0 && e.kind != dot.GetCapacity())
        dot.SetCapacity(e.kind);
      // New and Pending Replace accept the order and stamp the time. Status 6, a pending cancel,
      // accepts nothing and just notes which request is waiting.
      if (exec == '0' || exec == 'E') {
        order.accepted = true;
        order.acknowledgeTime = m.header ? dov::SystemTimeRecordToFileTime(m.header) : 0;
        if (const char *claimed = m.fix.GetField(dov::tag::kTag5358Text); claimed && *claimed)
          order.claimedBy = claimed;
        if (m.hasRisklessPrice)
          order.risklessPrice = m.risklessPrice;
        const std::string reference = FindTokenValue("R", dot.GetCustomerExtra().c_str());
        if (!reference.empty()) {
          const int32_t date = dot.GetDateYyyymmdd();
          // The reference carries no date, so the parent is looked up under the date of this
          // order: 20270315 splits into 2027, 3 and 15 for the date letters. An order is kept from
          // becoming its own child.
          const std::string parentKey =
              dov::EncodeDateLetters(date / 10000, date / 100 % 100, date % 100) + "-" + reference;
          if (BookOrder *parent = FindOrder(parentKey); parent && parent != &order)
            parent->AddChild(order);
        }
        // The acknowledging report's time replaces the order's own, number and text together so
        // that the two agree.
        if (m.header && BookHeaderTime(*m.header) != dot.GetTimeNumber()) {
          dot.SetTimeNumber(BookHeaderTime(*m.header));
          dot.SetTimeText(BookHeaderTimeText(*m.header).c_str());
        }
      } else {
        order.pendingRequestKey = m.key;
      }
      RemoveRequestFromNotify(m.key);
      // For a GTC order of an earlier day the New report does the work of the request as well: it
      // sets the route, restores the pending cancel on the original and stores a request unless
      // one is there already.
      if (e.priorDayGtc && exec == '0') {
        if (const char *route = m.fix.GetField(dov::tag::kTargetLocationID); route && *route)
          dot.SetRoute(route);
        if ((m.fix.IsCancel() || m.fix.IsReplace()) && e.orig)
          AddPendingCancel(*e.orig, m);
        if (!m_controller.FindRequest(&m_host.ViewOf(dot)))
          m_controller.StoreRequest(m_host.ViewOf(dot), std::string(m.text), m.key, dot.GetRoute());
      }
      return true;
    }
    case '1':
    case '2': {
      dov::CReportFIX fill;
      if (fill.Parse(m.text, false) == 0) {
        logFailure("report");
        return false;
      }
      // A negative quantity would take shares off through the fill path, past the checks a bust
      // has to pass.
      if (m.lastQty < 0) {
        BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix fill of %d refused for '%.*s'", m.lastQty,
                  static_cast<int>(m.text.size()), m.text.data());
        return false;
      }
      // Checked before the record is added; afterwards the fill would find its own id and count as
      // already booked.
      if (!FillFits(order, m, 0))
        return false;
      order.AddExecution(fillRecord());
      order.accepted = true;
      // A finished order has nothing left to cancel.
      if (m.reportFlags & dov::tag::kStatusDone)
        dot.SetPendingCancelQuantity(0);
      BookAddFill(dot, m.lastQty, m.lastPx);
      storeRequest(order);
      return true;
    }
    case '4':
    case 'H': {
      if (!parseAdmin())
        return false;
      // Comes before any change, so a refused bust leaves no record and no altered figures.
      if ((m.reportFlags & dov::tag::kStatusBust) && !BustFits(order, m))
        return false;
      order.AddExecution(adminRecord());
      const std::string_view status = m.fix.GetFieldText(dov::tag::kOrdStatus);
      const bool canceled =
          exec == '4' || status == "4" || status == "5" || (m.reportFlags & dov::tag::kStatusCancelled);
      if (canceled) {
        // The out quantity counts first, then the record's own. A negative bust quantity is raised
        // to 0, which BookApplyCancelled takes as everything open.
        const int32_t q = m.outQty != 0 ? m.outQty : std::max(0, adminQuantity());
        BookApplyCancelled(dot, q);
        // Cancelled and executed may not exceed the order: with 500 ordered, 200 executed and 400
        // cancelled, cancelled is cut to 300. The sum is made in 64 bits so that it cannot
        // overflow.
        if (int64_t{dot.GetCancelledQuantity()} + dot.GetExecutedQuantity() > dot.GetQuantity())
          dot.SetCancelledQuantity(std::max(0, dot.GetQuantity() - dot.GetExecutedQuantity()));
        RemoveRequestFromNotify(m.key);
      }
      // Done after the cancel part, which therefore works with the executed quantity from before
      // the bust.
      if (m.reportFlags & dov::tag::kStatusBust)
        BustExecution(order, m);
      return true;
    }
    case '5': {
      if (!parseAdmin())
        return false;
      // The report carries the new order's key, but the shares that go out belong to the order it
      // replaced. Without a replaced order it acts on the order itself.
      BookOrder &target = order.replacedOrder ? *order.replacedOrder : order;
      target.AddExecution(adminRecord());
      BookApplyCancelled(target.Order(), m.outQty);
      if (order.replacedOrder) {
        // The general trace step attached the message to the new order; here the replaced order
        // gets an entry of its own.
        if (m.header) {
          if (const std::optional<RouterMessageRef> entry = m_host.TraceBookMessage(m.text, *m.header))
            target.Order().AddAttachedEntry(&*entry);
        }
        order.accepted = true;
        order.acknowledgeTime = m.header ? dov::SystemTimeRecordToFileTime(m.header) : 0;
      }
      // The change is answered: another desk station that still lists it
      // must not answer it a second time.
      RemoveRequestFromNotify(m.key);
      return true;
    }
    case '8': {
      dov::CRejectFIX reject;
      // A reject that does not parse is logged and still applied, since the request would
      // otherwise stay on the list unanswered.
      if (reject.Parse(m.text, false) == 0)
        logFailure("reject");
      if ((m.fix.IsCancel() || m.fix.IsReplace()) && e.orig) {
        DotOrder &original = e.orig->Order();
        // The refused request gives back the shares it had set as pending. The comparison keeps
        // the figure from going below zero.
        if (original.GetPendingCancelQuantity() >= m.orderQty)
          original.SetPendingCancelQuantity(original.GetPendingCancelQuantity() - m.orderQty);
        // The reject of a request the book never saw answers the request,
        // not the order it names: that order stays as it is.
        if (e.standIn) {
          RemoveRequestFromNotify(m.key);
          return true;
        }
      }
      order.accepted = true;
      BookCloseRejected(order);
      RemoveRequestFromNotify(m.key);
      return true;
    }
    // Status D changes no figures; returning true still lets Apply refresh the rows.
    case 'D':
      return true;
    case 'G': {
      if (!parseAdmin())
        return false;
      dov::CReportFIX fill;
      if (fill.Parse(m.text, false) == 0) {
        logFailure("report");
        return false;
      }
      // The corrected execution comes in as a fill: it takes shares off no
      // more than a fill may.
      if (m.lastQty < 0) {
        BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix correction of %d refused for '%.*s'",
                  m.lastQty, static_cast<int>(m.text.size()), m.text.data());
        return false;
      }
      // A correction replaces the execution it names: that execution goes
      // out as a bust, the corrected one comes in as a fill.
      const BookExecution *named = FindLiveFill(order, m.fix.GetFieldText(dov::tag::kExecRefID));
      // The named execution's shares go out before the corrected ones come in, so they count as
      // open: with 50 open and an execution of 100 named, a correction of up to 150 fits.
      if (!FillFits(order, m, named ? named->quantity : 0))
        return false;
      // Adding a record may move the executions: the named one is found
      // again after it.
      order.AddExecution(adminRecord());
      if (BookExecution *corrected = FindLiveFill(order, m.fix.GetFieldText(dov::tag::kExecRefID))) {
        // With 300 executed at an average of 10, correcting 100 at 10 to 100 at 13 first leaves
        // 200 at 10. The fill added below then makes (2000 + 1300) / 300 = 11.
        BookAdjustExecutions(dot, -corrected->quantity, corrected->price);
        corrected->busted = true;
      } else {
        BugOutLog(2, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix correction of unknown execution '%s' on %s",
                  m.fix.GetFieldText(dov::tag::kExecRefID), m.key.c_str());
      }
      // Added after the search above, which starts from the newest record and could otherwise stop
      // at this one.
      order.AddExecution(fillRecord());
      order.accepted = true;
      if (m.reportFlags & dov::tag::kStatusDone)
        dot.SetPendingCancelQuantity(0);
      BookAddFill(dot, m.lastQty, m.lastPx);
      return true;
    }
    default:
      // An unknown status is logged but not refused, so the row and window updates still follow.
      BugOutLog(4, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix unsupported status '%c' for '%.*s'\n",
                exec ? exec : ' ', static_cast<int>(m.text.size()), m.text.data());
      return true;
    }
  }

  if (m.Is("D") || m.Is("E") || m.Is("F") || m.Is("G")) {
    const bool cancel = m.fix.IsCancel() || m.Is("F");
    const bool replace = m.fix.IsReplace();
    if ((cancel || replace) && e.orig) {
      AddPendingCancel(*e.orig, m);
      if (replace && e.orig != &order) {
        DotOrder &original = e.orig->Order();
        // The request states the quantity for the whole chain, while the order keeps what is left
        // to work. A change to 800, with 200 executed on the original and 100 on orders before it,
        // leaves 500. A result below 0 or too large for 32 bits is logged and the quantity stays
        // as it was.
        const int64_t quantity =
            int64_t{m.orderQty} + original.GetQuantity() - original.GetExecutedQuantity() - e.orig->TotalQuantity();
        if (quantity < 0 || quantity > INT32_MAX)
          BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix replace %s leaves %lld shares; kept %d",
                    m.key.c_str(), static_cast<long long>(quantity), dot.GetQuantity());
        else
          dot.SetQuantity(static_cast<int32_t>(quantity));
      }
    }
    // A cancel request has no order made for it, so its key is kept on the order it acts on.
    if (m.Is("F"))
      order.pendingRequestKey = m.key;
    else if (dot.GetCapacity() == 0 && e.kind != 0)
      dot.SetCapacity(e.kind);
    // Stored even when the order is not shown; the list gets an item only if the controller
    // returned a stored request and show is set.
    if (BookRequest *stored = storeRequest(order); stored && e.show)
      AddRequestToNotify(order, *stored, m.header, m.msgType.empty() ? 0 : m.msgType[0]);
  }
  return true;
}

void BookOrdersModel::AddPendingCancel(BookOrder &original, const Message &m) {
  DotOrder &dot = original.Order();
  int32_t add = m.orderQty;
  const int32_t open = BookOpenQuantity(dot);
  // With the limit bit set, a request for 500 on an order with 300 open adds 300; without it, the
  // full 500 is added. The sum stops at the 32-bit maximum.
  if ((m.requestFlags & kBookRequestLimitToOpen) && open < add)
    add = std::max(0, open);
  dot.SetPendingCancelQuantity(
      static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{dot.GetPendingCancelQuantity()} + add)));
}

BookExecution *BookOrdersModel::FindLiveFill(BookOrder &order, const std::string &executionId) {
  if (executionId.empty())
    return nullptr;
  // Searches from the newest fill back and lets the first match decide: if that one is busted the
  // answer is null, even if an older fill has the same id. The pointer is good only until another
  // execution is added.
  for (int32_t i = order.ExecutionCount() - 1; i >= 0; --i) {
    BookExecution *execution = order.Execution(i);
    if (!execution->notFill && execution->executionId == executionId)
      return execution->busted ? nullptr : execution;
  }
  return nullptr;
}

// Unlike FindLiveFill this also returns a busted fill, so a caller can tell an execution already
// taken back from one it has no record of.
BookExecution *BookOrdersModel::FindFill(BookOrder &order, const std::string &executionId) {
  if (executionId.empty())
    return nullptr;
  for (int32_t i = order.ExecutionCount() - 1; i >= 0; --i) {
    BookExecution *execution = order.Execution(i);
    if (!execution->notFill && execution->executionId == executionId)
      return execution;
  }
  return nullptr;
}

// Tests the price, then a repeated id, then the quantity, and changes nothing itself. The
// parameter replaced is the size of the execution a correction takes out, 0 for an ordinary fill.
// A busted id still counts as booked, while a fill without an id cannot be recognised as a repeat.
bool BookOrdersModel::FillFits(BookOrder &order, const Message &m, int32_t replaced) {
  const int text = static_cast<int>(m.text.size());
  if (m.lastPx < 0) {
    BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix fill at %g refused for '%.*s'", m.lastPx, text,
              m.text.data());
    return false;
  }
  // The router hands a report on again after a reconnect, and another desk's
  // copy may cross this desk's own: an execution id already booked is that
  // fill again.
  if (const std::string id = m.fix.GetFieldText(dov::tag::kExecID); FindFill(order, id)) {
    BugOutLog(2, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix execution '%s' of %s is already booked",
              id.c_str(), m.key.c_str());
    return false;
  }
  const int64_t open = int64_t{BookOpenQuantity(order.Order())} + replaced;
  if (m.lastQty > open) {
    // Too many shares is the one refusal shown to the user; the other two go to the log.
    m_controller.Station().ShowBookMessage(
        fmt::format("Fill of {} on {} refused: {} open.", m.lastQty, m.key, std::max<int64_t>(open, 0)));
    return false;
  }
  return true;
}

bool BookOrdersModel::BustFits(BookOrder &order, const Message &m) {
  const std::string reference = m.fix.GetFieldText(dov::tag::kExecRefID);
  // An empty reference finds nothing and is refused as unknown.
  const BookExecution *fill = FindFill(order, reference);
  if (!fill) {
    BugOutLog(1, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix bust of unknown execution '%s' on %s refused",
              reference.c_str(), m.key.c_str());
    return false;
  }
  // A bust repeated by the router (a replay, a second desk's echo) must not
  // take the shares off twice.
  if (fill->busted) {
    BugOutLog(2, kBookModelSource, __LINE__, "CBookOrders::ParseDovFix execution '%s' of %s is already busted",
              reference.c_str(), m.key.c_str());
    return false;
  }
  // The bust's quantity is negative, so its size is compared. Part of a fill may be busted, but
  // not more than it holds.
  if (std::abs(int64_t{m.lastQty}) > fill->quantity) {
    BugOutLog(1, kBookModelSource, __LINE__,
              "CBookOrders::ParseDovFix bust of %d of execution '%s' of %d on %s refused", m.lastQty, reference.c_str(),
              fill->quantity, m.key.c_str());
    return false;
  }
  return true;
}

// Expects BustFits to have passed. The quantity is negative, so the adjustment takes shares off,
// and the busted mark makes BustFits refuse the same bust when it comes again.
void BookOrdersModel::BustExecution(BookOrder &order, const Message &m) {
  BookExecution *fill = FindFill(order, m.fix.GetFieldText(dov::tag::kExecRefID));
  // A report without a positive last price falls back on the stop price of the message.
  const double price = m.lastPx > 0 ? m.lastPx : m.fix.PriceType().stop;
  BookAdjustExecutions(order.Order(), m.lastQty, price);
  if (fill)
    fill->busted = true;
}

void BookOrdersModel::AddRequestToNotify(BookOrder &order, const BookRequest &request,
                                         const dov::RouterMessageHeader *header, char msgType) {
  if (!m_display)
    return;
  const std::string timeText = header ? BookHeaderTimeText(*header) : "0:0:0";
  // For a change request the original's stored request goes along, so the window can show the two
  // together; it stays null when there is none.
  const BookRequest *originalRequest = nullptr;
  if (msgType == 'G' && order.originalOfChange)
    originalRequest = m_controller.FindRequest(&m_host.ViewOf(order.originalOfChange->Order()));
  m_display->AddRequestItem(order, request, msgType == 'G' ? order.originalOfChange : nullptr, originalRequest,
                            timeText);
}

void BookOrdersModel::RemoveRequestFromNotify(const std::string &orderKey) {
  if (m_display)
    m_display->RemoveRequestItem(orderKey);
}

BookOrder *BookOrdersModel::FindOrder(const std::string &name) {
  // Names given by Apply come first, because such a record is not kept under its DotOrder's own
  // key. An order found only in the collection gets its book record here, so a lookup may add one.
  if (auto named = m_byName.find(name); named != m_byName.end())
    return named->second;
  DotOrder *order = m_bookOrders.FindOrder(name.c_str());
  return order ? &RecordOf(*order) : nullptr;
}

// One record for each DotOrder, looked up by the order's address. The record sits behind its own
// pointer, so it stays in place while the map grows, and the links and the name map depend on
// that.
BookOrder &BookOrdersModel::RecordOf(DotOrder &order) {
  std::unique_ptr<BookOrder> &record = m_records[&order];
  if (!record)
    record = std::make_unique<BookOrder>(order);
  return *record;
}

// Looks without creating, so null means the order has no book record yet.
BookOrder *BookOrdersModel::FindRecord(const DotOrder &order) const {
  auto it = m_records.find(&order);
  return it == m_records.end() ? nullptr : it->second.get();
}

int BookOrdersModel::UpdateOrderRow(BookOrder &order) { return m_display ? m_display->UpdateOrderRow(order) : -1; }

BookSymbolLadder *BookOrdersModel::FindLadder(const std::string &symbol) {
  auto it = m_ladders.find(symbol);
  return it == m_ladders.end() ? nullptr : it->second.get();
}

BookSymbolLadder &BookOrdersModel::LadderOf(BookOrder &order) {
  const std::string symbol = order.Order().GetSymbol();
  std::unique_ptr<BookSymbolLadder> &ladder = m_ladders[symbol];
  // The window is told just once for a symbol, when its ladder is made. Without a display the
  // ladder is made all the same.
  if (!ladder) {
    ladder = std::make_unique<BookSymbolLadder>(symbol, order.Order().GetSecurity());
    if (m_display)
      m_display->LadderAdded(*ladder);
  }
  return *ladder;
}

} // namespace qel
