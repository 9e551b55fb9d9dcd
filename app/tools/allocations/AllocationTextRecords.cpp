// The text records: order lines and customer shares attach to the
// allocation named by (id, trader, branch); a delete removes it.
#include <algorithm>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/AllocationText.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {
namespace {

constexpr const char *kTextRecordsSource = "Allocations";
// Parsing reads a copy of at most this many characters, while the references attached to orders
// are traced from the full text.
constexpr size_t kRecordCopy = 255;
constexpr size_t kIdLength = 15;
constexpr size_t kHeadWord = 7;
constexpr size_t kLineLength = 128;

// The lines after the record's second line; false when there is no such
// line end or fewer than two characters follow it.
bool SkipToRecordBody(std::string_view copy, std::string_view &body) {
  // The first line may hold anything, but the marker must open the second line; a marker further
  // along that line, or on the first, does not make a record. Body then starts at the third line,
  // the one with the id.
  const size_t firstEnd = copy.find('\n');
  if (firstEnd == std::string_view::npos || copy.substr(firstEnd + 1).substr(0, 12) != "LCL_MSG_ALOC")
    return false;
  const size_t recordEnd = copy.find('\n', firstEnd + 1);
  if (recordEnd == std::string_view::npos || copy.size() - recordEnd - 1 < 2)
    return false;
  body = copy.substr(recordEnd + 1);
  return true;
}

// An order date as YYMMDD: eight digits keep their last six, six stay.
bool ReadOrderDate(const std::string &text, int32_t &date) {
  if ((text.size() != 6 && text.size() != 8) ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const dov::NumberOr<int32_t> value = dov::ReadInt32(text, "order date");
  if (!value)
    return false;
  // 20261216 % 1000000 gives 261216, and 261216 stays as it is, so both spellings find the same
  // order. Eight digits fit an int32_t.
  date = *value % 1000000;
  return true;
}

// Keeps the order of arrival. A record delivered twice, or siblings reached through a second
// child, must not list an order twice.
void AppendOnce(std::vector<DotOrder *> &orders, DotOrder *order) {
  if (std::find(orders.begin(), orders.end(), order) == orders.end())
    orders.push_back(order);
}

} // namespace

// Attaches the message to the order's history, or nothing when the host gives no reference. The
// pointer handed over is valid only during the call, as ref ends with the if.
void CAllocations::AddRef(DotOrder &order, std::string_view text, char type, const dov::RouterMessageHeader &key) {
  if (const std::optional<RouterMessageRef> ref = m_host.orders.TraceRouterMessage(text, type, key))
    order.AddAttachedEntry(&*ref);
}

// Null for an order that is no child, and also for the master's own order, which is then handled
// as a plain order instead of as its own child.
DotOrder *CAllocations::ParentOrder(DotOrder &order) const {
  SlaveOrder *child = order.GetSlaveOrder();
  MasterOrder *parent = child ? child->GetMaster() : nullptr;
  DotOrder *parentOrder = parent ? parent->GetOrder() : nullptr;
  return parentOrder == &order ? nullptr : parentOrder;
}

// Finds the allocation by id, trader and branch, or makes it, so order lines and shares may arrive
// in either order. On success rest views the lines after the head; it points into copy, which the
// caller must keep alive while reading them. Null means the text is no usable record and nothing
// was stored.
CAllocation *CAllocations::ReadTextHead(std::string_view text, std::string &copy, std::string_view &rest) {
  if (text.find("LCL_MSG_ALOC") == std::string_view::npos)
    return nullptr;
  copy = std::string(text.substr(0, kRecordCopy));
  // Done before any view into copy is taken, since appending may move its characters.
  if (copy.empty() || copy.back() != '\n')
    copy += '\n';
  std::string_view body;
  if (!SkipToRecordBody(copy, body))
    return nullptr;
  const std::string id(alloc_text::Trim(alloc_text::NextLine(body).substr(0, kIdLength)));
  // A text id is a prefix and a number joined by a comma, as in "TRD01,17".
  if (id.find(',') == std::string::npos) {
    BugOutLog(4, kTextRecordsSource, __LINE__, "Bad Key on order alloc %s", id.c_str());
    return nullptr;
  }
  if (body.size() <= 1)
    return nullptr;
  // The head is branch, trader and method, each ended by one blank: "BR1 JSMITH P  3" gives BR1,
  // JSMITH and P, and the rest is not read. A leading blank gives an empty branch word.
  std::string_view head = alloc_text::NextLine(body);
  const std::string branch(alloc_text::Trim(alloc_text::NextWord(head, ' ', kHeadWord)));
  const std::string trader(alloc_text::Trim(alloc_text::NextWord(head, ' ', kHeadWord)));
  const std::string method(alloc_text::Trim(alloc_text::NextWord(head, ' ', kHeadWord)));
  // Comes before the lookup, so a record for an allocation already held moves the counter too.
  PullTextCounter(id, branch);
  rest = body;
  // One id may stand for several allocations, so trader and branch decide among them. An
  // allocation found here keeps its first method.
  for (auto [at, end] = m_allocations.equal_range(id); at != end; ++at) {
    if (at->second->m_trader == trader && at->second->m_branch == branch)
      return at->second.get();
  }
  auto made = std::make_unique<CAllocation>(method.empty() ? '\0' : method[0], id, trader, branch);
  // Taken before the move into the map; the allocation itself stays at its address there.
  CAllocation *allocation = made.get();
  m_allocations.emplace(id, std::move(made));
  return allocation;
}

// Returns true once the head is read, even when no line finds an order. A blank line ends the
// list.
bool CAllocations::ParseOrderLines(std::string_view text, const dov::RouterMessageHeader &key) {
  std::string copy;
  std::string_view rest;
  CAllocation *allocation = ReadTextHead(text, copy, rest);
  if (!allocation)
    return false;
  // The side of the record's first order decides between orders that share
  // their key.
  std::string side;
  while (!rest.empty()) {
    const std::string_view line = alloc_text::Trim(alloc_text::NextLine(rest).substr(0, kLineLength));
    if (line.empty())
      break;
    ApplyOrderLine(*allocation, line, side, text, key);
  }
  return true;
}

// Reads "branch sequence symbol date" and attaches the order it names. A line with a missing word
// or an unknown order is passed over, so the record's other lines still count.
void CAllocations::ApplyOrderLine(CAllocation &allocation, std::string_view line, std::string &side,
                                  std::string_view text, const dov::RouterMessageHeader &key) {
  std::string_view words = line;
  const std::string branch = alloc_text::NextWord(words, ' ', 7);
  const std::string sequenceText = alloc_text::NextWord(words, ' ', 7);
  std::string symbol = alloc_text::NextWord(words, ' ', 20);
  const std::string fourth = alloc_text::NextWord(words, ' ', 15);
  std::string dateText = fourth;
  // A fourth word starting with a letter belongs to the symbol: "BR1 13 IBM JAN 20261216" gives
  // the symbol "IBM JAN" and takes the date from what follows. Otherwise the fourth word is the
  // date.
  if (!fourth.empty() && ((fourth[0] >= 'A' && fourth[0] <= 'Z') || (fourth[0] >= 'a' && fourth[0] <= 'z'))) {
    symbol = (symbol + " " + fourth).substr(0, 20);
    dateText = std::string(alloc_text::Trim(words).substr(0, 15));
  }
  if (branch.empty() || sequenceText.empty() || symbol.empty() || dateText.empty())
    return;
  const dov::NumberOr<int32_t> sequence = dov::ReadSequenceNumber(sequenceText, "order sequence");
  int32_t date = 0;
  if (!sequence || !ReadOrderDate(dateText, date)) {
    BugOutLog(2, kTextRecordsSource, __LINE__, "CAllocations::ParseOrderLines() order line '%s' not read",
              std::string(line).c_str());
    return;
  }
  DotOrderCollection *orders = m_host.orders.GetOrders();
  if (!orders)
    return;
  // The count tells whether branch, sequence, date and symbol name more than one order; only then
  // does the side matter below.
  const int32_t count = orders->CountOrdersByKey(branch.c_str(), *sequence, date, symbol.c_str());
  OrderMatchQuery query;
  query.branch = branch.c_str();
  query.sequence = *sequence;
  query.date = date;
  query.symbol = symbol.c_str();
  DotOrder *order = orders->FindMatchingOrder(query);
  if (!order)
    return;
  // The first order found sets the side for the whole record. A later line is searched again by
  // the side's first letter only if its key is shared and the order found has another side; a
  // single match is taken whatever its side.
  if (side.empty()) {
    side = order->GetSide();
  } else if (count > 1 && order->GetSide() != side) {
    const std::string letter = side.substr(0, 1);
    query.side = letter.c_str();
    order = orders->FindMatchingOrder(query);
    if (!order)
      return;
  }
  AttachTextOrder(allocation, *order, text, key);
}

// A plain order joins alone. A child order brings in its parent and all the children of that
// parent, since they are allocated together.
void CAllocations::AttachTextOrder(CAllocation &allocation, DotOrder &order, std::string_view text,
                                   const dov::RouterMessageHeader &key) {
  // Comes before the branches, so the order the line names records the message even when its
  // parent is allocated already.
  AddRef(order, text, 'L', key);
  DotOrder *parent = ParentOrder(order);
  if (!parent) {
    order.SetAllocationId(allocation.m_id);
    order.SetNumberText("");
    // The allocation lists plain and child orders; a parent carries the id but is not added to
    // m_orders on the child path.
    AppendOnce(allocation.m_orders, &order);
    m_host.orders.AddOrderToBlotter(order);
    return;
  }
  // An earlier line for a sibling has already set the parent and its children, so there is nothing
  // left to do.
  if (parent->GetMatchText() == allocation.m_id)
    return;
  parent->SetAllocationId(allocation.m_id);
  parent->SetNumberText("");
  AddRef(*parent, text, 'L', key);
  const AllocationHost::BlotterRow row = m_host.orders.GetBlotterRow(*parent);
  // ParentOrder returned a parent, so neither the child link nor the master is null here.
  for (const std::unique_ptr<SlaveOrder> &slave : order.GetSlaveOrder()->GetMaster()->GetSlaves()) {
    DotOrder *child = slave ? slave->GetOrder() : nullptr;
    if (!child)
      continue;
    child->SetAllocationId(allocation.m_id);
    child->SetNumberText("");
    AppendOnce(allocation.m_orders, child);
    if (row == AllocationHost::BlotterRow::kExpanded)
      m_host.orders.AddOrderToBlotter(*child);
  }
  // The blotter gets what it shows: the children under an expanded parent, the parent itself when
  // collapsed, and neither for any other row state.
  if (row == AllocationHost::BlotterRow::kCollapsed)
    m_host.orders.AddOrderToBlotter(*parent);
}

// Adds the shares to those the allocation already has: a record with two shares and then one with
// a single share leave three. No order is touched, so the key is not needed.
bool CAllocations::ParseCustomerShares(std::string_view text, const dov::RouterMessageHeader &key) {
  (void)key;
  std::string copy;
  std::string_view rest;
  CAllocation *allocation = ReadTextHead(text, copy, rest);
  if (!allocation)
    return false;
  while (!rest.empty()) {
    const std::string_view line = alloc_text::Trim(alloc_text::NextLine(rest).substr(0, kLineLength));
    if (line.empty())
      break;
    allocation->AddShare(std::make_unique<CCustomerShare>(line));
  }
  return true;
}

// Reads the head itself because id, branch and trader share one line here, and because
// ReadTextHead would create an allocation it did not find. Returns true only when an allocation
// was removed.
bool CAllocations::ParseAllocationDelete(std::string_view text, const dov::RouterMessageHeader &key) {
  if (text.find("LCL_MSG_ALOC") == std::string_view::npos)
    return false;
  const std::string copy(text.substr(0, kRecordCopy));
  std::string_view body;
  if (!SkipToRecordBody(copy, body))
    return false;
  while (!body.empty() && body.front() == ' ')
    body.remove_prefix(1);
  // npos is the largest size_t, so min picks whichever end exists; with neither, the id is the
  // whole body.
  const size_t wordEnd = std::min(body.find(' '), body.find('\n'));
  const std::string id(body.substr(0, wordEnd));
  // Refused, not shortened: a cut id could name another allocation.
  if (id.size() > kMaxIdWord) {
    BugOutLog(2, kTextRecordsSource, __LINE__, "CAllocations::ParseAllocationDelete() id '%s' too long; not deleted",
              id.c_str());
    return false;
  }
  if (id.find(',') == std::string::npos) {
    BugOutLog(4, kTextRecordsSource, __LINE__, "Bad Key on order alloc %s", id.c_str());
    return false;
  }
  const std::string_view after = wordEnd == std::string_view::npos ? std::string_view() : body.substr(wordEnd);
  std::string branch;
  std::string trader;
  // At most a line feed follows the id, so the record gives neither branch nor trader.
  const bool idOnly = after.size() <= 1;
  if (!idOnly) {
    // Trim also takes the final line feed, so a fourth line is needed to leave one behind: " BR1
    // JSMITH\nBR1\n" becomes "BR1 JSMITH\nBR1" and yields BR1 and JSMITH. With "\nBR1\n" only
    // "BR1" is left, parties stays empty and the record is refused.
    const std::string_view trimmed = alloc_text::Trim(after);
    const size_t lineEnd = trimmed.find('\n');
    const std::string_view parties =
        lineEnd == std::string_view::npos ? std::string_view() : alloc_text::Trim(trimmed.substr(0, lineEnd));
    const size_t blank = parties.find(' ');
    if (blank != std::string_view::npos) {
      branch = std::string(alloc_text::Trim(parties.substr(0, blank)));
      std::string_view rest = parties.substr(blank + 1);
      while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
      trader = std::string(rest);
    }
    if (branch.empty() || trader.empty()) {
      BugOutLog(4, kTextRecordsSource, __LINE__, "Improperly formatted Allocation message %s",
                std::string(text).c_str());
      return false;
    }
  }

  // Only the allocation the record names exactly goes; an id alone must
  // name one allocation, as two stations may hand out the same id.
  auto [first, last] = m_allocations.equal_range(id);
  TextMap::iterator found = m_allocations.end();
  if (idOnly) {
    if (first != last && std::next(first) == last)
      found = first;
  } else {
    for (auto at = first; at != last; ++at) {
      if (at->second->m_trader == trader && at->second->m_branch == branch) {
        found = at;
        break;
      }
    }
  }
  if (found == m_allocations.end()) {
    // An id not held at all is passed over without a log entry.
    if (first != last)
      BugOutLog(2, kTextRecordsSource, __LINE__,
                "CAllocations::ParseAllocationDelete() no single allocation '%s' of '%s' '%s'; none deleted",
                id.c_str(), branch.c_str(), trader.c_str());
    return false;
  }

  // The allocation leaves the map but lives to the end of the method, as its order list is still
  // needed.
  const std::unique_ptr<CAllocation> allocation = std::move(found->second);
  m_allocations.erase(found);
  for (DotOrder *order : allocation->m_orders) {
    // The delete joins the history of each listed order, also of one that has since moved to
    // another allocation.
    AddRef(*order, text, 'L', key);
    // An order later allocated under another id is still in this list; clearing it would wipe the
    // newer allocation.
    if (order->GetMatchText() != id) {
      BugOutLog(4, kTextRecordsSource, __LINE__, "Wrong Allocation ID on branch:%s seq:%d", order->GetBranch().c_str(),
                order->GetSequence());
      continue;
    }
    order->SetAllocationId("");
    order->SetNumberText("");
    // The parent must lose the id as well: AttachTextOrder stops at a parent that still carries
    // it, and a later record with the same id would then attach no children.
    if (DotOrder *parent = ParentOrder(*order)) {
      parent->SetAllocationId("");
      parent->SetNumberText("");
      AddRef(*parent, text, 'L', key);
    }
    m_host.orders.AddOrderToBlotter(*order);
  }
  return true;
}

} // namespace qel
