// The dialect form: "Allocation" elements (joined by their Append parts),
// their deletes and the change of customer; the split of a complete
// allocation's executions over its accounts.
#include <algorithm>
#include <limits>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/Allocations.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

constexpr const char *kTypeXSource = "Allocations";

// A missing attribute and an empty one look the same here. Where the difference matters, callers
// ask GetAttribute themselves.
std::string AttributeText(const dov::XmlElement &element, const char *name) {
  const std::string *value = element.GetAttribute(name);
  return value ? *value : std::string();
}

// The first letter decides, so "Yes" counts as well as "Y"; StepOut and Net below need exactly
// "Y".
bool AttributeIsYes(const dov::XmlElement &element, const char *name) {
  const std::string *value = element.GetAttribute(name);
  return value && !value->empty() && (*value)[0] == 'Y';
}

// Part and total of an Append attribute "%dOF%d"; none when it does not
// read as two numbers (the element then counts as one part).
bool ReadAppend(const std::string &text, int32_t &part, int32_t &total) {
  // "2OF3" gives part 2 of 3. On false neither output is touched, so the caller's defaults stand;
  // the range of both numbers is left to the caller.
  const size_t of = text.find("OF");
  if (text.empty() || of == std::string::npos)
    return false;
  const dov::NumberOr<int32_t> p = dov::ReadInt32(text.substr(0, of), "Append part");
  const dov::NumberOr<int32_t> t = dov::ReadInt32(text.substr(of + 2), "Append total");
  if (!p || !t)
    return false;
  part = *p;
  total = *t;
  return true;
}

// The element is logged up to 511 characters, which bounds the entry for a long message.
void LogRefusedElement(const dov::NumberError &error, std::string_view text) {
  BugOutLog(2, kTypeXSource, __LINE__, "CAllocations::ParseTypeXAllocation() %s; element not applied: %s",
            error.Describe().c_str(), std::string(text.substr(0, 511)).c_str());
}

// The accounts of the element in order; false (logged) when a number in
// one of them does not read or is out of its range.
bool ReadAccounts(const dov::XmlElement &element, std::string_view text,
                  std::vector<std::unique_ptr<TypeXAllocationAccount>> &accounts) {
  // Accounts gather in the caller's own list, so one bad number refuses the whole element before
  // anything is stored. A child without Acct is skipped, and an absent number leaves the field at
  // its default.
  const size_t count = element.CountChildren("AllocAcct");
  for (size_t i = 0; i < count; ++i) {
    const dov::XmlElement *child = element.FindNthChild("AllocAcct", i);
    if (!child || AttributeText(*child, "Acct").empty())
      continue;
    auto account = std::make_unique<TypeXAllocationAccount>();
    account->Acct = AttributeText(*child, "Acct");
    if (const std::string *ratio = child->GetAttribute("Ratio")) {
      // A percentage, or a share of the total: never more than 100, so that
      // no split can pass an order's executions.
      const dov::NumberOr<double> value = dov::ReadNonNegativePrice(*ratio, "Ratio");
      if (!value || *value > 100) {
        // A ratio above 100 did read as a number, so there is no reader error to pass on and one
        // is made for the log.
        LogRefusedElement(value ? dov::NumberError{"Ratio", *ratio, dov::NumberFault::kOutOfRange} : value.error(),
                          text);
        return false;
      }
      account->Ratio = *value;
    }
    if (const std::string *qty = child->GetAttribute("Qty")) {
      const dov::NumberOr<int32_t> value = dov::ReadQuantity32(*qty, "Qty");
      if (!value) {
        LogRefusedElement(value.error(), text);
        return false;
      }
      account->Qty = *value;
    }
    if (const std::string *comm = child->GetAttribute("Comm")) {
      const dov::NumberOr<double> value = dov::ReadMoney(*comm, "Comm");
      if (!value) {
        LogRefusedElement(value.error(), text);
        return false;
      }
      account->Comm = *value;
    }
    account->CommType = AttributeText(*child, "CommType");
    account->Rep = AttributeText(*child, "Rep");
    account->StepOut = AttributeText(*child, "StepOut") == "Y";
    account->Net = AttributeText(*child, "Net") == "Y";
    account->Trailer = AttributeText(*child, "Trailer");
    account->VsPrch = AttributeText(*child, "VsPrch");
    account->Extra = AttributeText(*child, "Extra");
    accounts.push_back(std::move(account));
  }
  return true;
}

void AppendOrderOnce(std::vector<DotOrder *> &orders, DotOrder *order) {
  if (std::find(orders.begin(), orders.end(), order) == orders.end())
    orders.push_back(order);
}

} // namespace

// All numbers are read and checked before the store is changed. Returns true only when the
// allocation is complete and its fills are booked; a part that leaves others outstanding is kept,
// yet returns false.
bool CAllocations::ParseTypeXAllocation(const dov::XmlElement &element, std::string_view text,
                                        const dov::RouterMessageHeader &key) {
  const std::string allocId = AttributeText(element, "AllocID");
  if (allocId.empty())
    return false;
  // A change of customer shares the element's name but stores no allocation, so it leaves before
  // the parts are looked at.
  if (AttributeIsYes(element, "ChgCust"))
    return ParseChangeCustomer(element, text, key);

  // These defaults describe an element without a readable Append: part 0, meaning unnumbered, of a
  // total of 1.
  int32_t part = 0;
  int32_t total = 1;
  const bool split = ReadAppend(AttributeText(element, "Append"), part, total);
  // The total comes from the message, so it is bounded before ExpectParts receives it.
  if (split && (total < 1 || total > kMaxParts)) {
    BugOutLog(2, kTypeXSource, __LINE__, "CAllocations::ParseTypeXAllocation() '%s' of %d parts refused",
              allocId.c_str(), total);
    return false;
  }
  if (split && (part < 1 || part > total)) {
    BugOutLog(2, kTypeXSource, __LINE__, "CAllocations::ParseTypeXAllocation() part %d of %d of '%s' ignored", part,
              total, allocId.c_str());
    return false;
  }
  int32_t totalQuantity = 0;
  if (const std::string *qty = element.GetAttribute("TotQty")) {
    // Written through the price formatter: the whole number before any point.
    const dov::NumberOr<int32_t> value = dov::ReadQuantity32(*qty, "TotQty", dov::ReadMode::kPrefix);
    if (!value) {
      LogRefusedElement(value.error(), text);
      return false;
    }
    totalQuantity = *value;
  }
  std::vector<std::unique_ptr<TypeXAllocationAccount>> accounts;
  if (!ReadAccounts(element, text, accounts))
    return false;

  const std::string symbol = AttributeText(element, "Symbol");
  const std::string trader = AttributeText(element, "Tr");
  TypeXAllocation *allocation = nullptr;
  // Symbol and trader belong to the key: the same AllocID with another symbol is a separate
  // allocation.
  for (auto [at, end] = m_typeXAllocations.equal_range(allocId); at != end; ++at) {
    if (at->second->Symbol == symbol && at->second->Tr == trader) {
      allocation = at->second.get();
      break;
    }
  }
  // Runs for repeats too, so an id seen in any accepted element cannot be handed out again by this
  // station's counter.
  PullTypeXCounter(allocId);
  // MarkPart comes last because it changes the allocation: it records the part and tells whether
  // it was there before. If "2OF3" arrives twice, the second one stops here and its accounts are
  // not added again. An unnumbered element has part 0 and never joins an existing allocation.
  if (allocation) {
    // A part of another split, a repeat, or a message for a complete one.
    if (!allocation->IsIncomplete() || part < 1 || part > allocation->GetPartCount() || allocation->MarkPart(part))
      return false;
  } else {
    // Whichever part arrives first supplies type, branch, previous customer and total quantity;
    // later parts add accounts and orders.
    auto made = std::make_unique<TypeXAllocation>();
    made->AllocID = allocId;
    made->AllocType = AttributeText(element, "AllocType");
    made->Br = AttributeText(element, "Br");
    made->Tr = trader;
    made->Symbol = symbol;
    made->PrevCust = AttributeText(element, "PrevCust");
    made->TotQty = totalQuantity;
    if (total > 1)
      made->ExpectParts(total);
    made->MarkPart(part);
    allocation = made.get();
    m_typeXAllocations.emplace(allocId, std::move(made));
  }
  // Arrival order is kept, and ComputeFills deals out the executions in that order.
  for (std::unique_ptr<TypeXAllocationAccount> &account : accounts)
    allocation->m_accounts.push_back(std::move(account));

  // Without an order collection, or with a name it does not know, the allocation is still kept,
  // just without that order.
  if (DotOrderCollection *orders = m_host.orders.GetOrders()) {
    const size_t count = element.CountChildren("Order");
    for (size_t i = 0; i < count; ++i) {
      const dov::XmlElement *child = element.FindNthChild("Order", i);
      const std::string name = child ? AttributeText(*child, "Name") : std::string();
      if (name.empty())
        continue;
      // An order's name is its order key.
      if (DotOrder *order = orders->FindOrderByKey(name.c_str()))
        AttachTypeXOrder(*allocation, *order, text, key);
    }
  }
  // The split waits for the last part, since the targets depend on all the accounts and orders.
  if (allocation->IsIncomplete())
    return false;
  ComputeFills(*allocation, text);
  return true;
}

// Works as the text form does: a plain order joins alone, while a child brings its parent and all
// siblings with it. The order named gets the message reference in either case.
void CAllocations::AttachTypeXOrder(TypeXAllocation &allocation, DotOrder &order, std::string_view text,
                                    const dov::RouterMessageHeader &key) {
  AddRef(order, text, 'X', key);
  DotOrder *parent = ParentOrder(order);
  if (!parent) {
    order.SetTypeXAllocation(allocation);
    AppendOrderOnce(allocation.m_orders, &order);
    m_host.orders.AddOrderToBlotter(order);
    return;
  }
  // A sibling named earlier, perhaps in another part, has already brought the whole family in.
  if (parent->GetTypeXAllocationId() == allocation.AllocID)
    return;
  parent->SetTypeXAllocation(allocation);
  const AllocationHost::BlotterRow row = m_host.orders.GetBlotterRow(*parent);
  for (const std::unique_ptr<SlaveOrder> &slave : order.GetSlaveOrder()->GetMaster()->GetSlaves()) {
    DotOrder *child = slave ? slave->GetOrder() : nullptr;
    if (!child)
      continue;
    child->SetTypeXAllocation(allocation);
    AppendOrderOnce(allocation.m_orders, child);
    if (row == AllocationHost::BlotterRow::kExpanded)
      m_host.orders.AddOrderToBlotter(*child);
  }
  // A collapsed row shows just the parent, so that is what gets refreshed; under an expanded row
  // the children were sent in the loop.
  if (row == AllocationHost::BlotterRow::kCollapsed)
    m_host.orders.AddOrderToBlotter(*parent);
}

// Gives each account a target and deals each order's executed quantity out towards it. With type
// P, ratios 60 and 40, and orders executed for 100 and 50, the targets are 90 and 60. The first
// order gives 60 and 40, the second 30 and 20. An account never gets more than its target, and an
// order never gives more than it executed.
void CAllocations::ComputeFills(TypeXAllocation &allocation, std::string_view text) {
  const size_t n = allocation.m_accounts.size();
  // The cursor is taken modulo n below, so n must not be zero.
  if (n == 0)
    return;
  const bool percentage = !allocation.AllocType.empty() && allocation.AllocType[0] == 'P';
  std::vector<int64_t> target(n);
  std::vector<int64_t> allocated(n, 0);
  std::vector<double> rate(n);
  int64_t executedTotal = 0;
  if (percentage) {
    for (DotOrder *order : allocation.m_orders)
      executedTotal += order->GetExecutedQuantity();
  }
  for (size_t i = 0; i < n; ++i) {
    const TypeXAllocationAccount &account = *allocation.m_accounts[i];
    // A percentage of 25 becomes 0.25, while other types carry the rate directly.
    rate[i] = percentage ? 0.01 * account.Ratio : account.Ratio;
    // The cast drops the fraction: half of 101 gives a target of 50. Other types use the account's
    // own Qty, whatever was executed.
    target[i] = percentage ? static_cast<int64_t>(static_cast<double>(executedTotal) * rate[i]) : account.Qty;
  }

  std::set<std::string> touched;
  // Lives across orders, so the next order does not simply start again at the first account.
  size_t cursor = 0;
  for (DotOrder *order : allocation.m_orders) {
    const int64_t executed = order->GetExecutedQuantity();
    if (executed < 1)
      continue;
    int64_t remaining = executed;
    bool extra = false;
    // One pass visits every account once from the cursor, or stops right
    // after the visit that leaves nothing to give.
    auto pass = [&](int which) {
      for (size_t visit = 0; visit < n; ++visit) {
        const size_t i = cursor;
        cursor = (cursor + 1) % n;
        TypeXAllocationAccount &account = *allocation.m_accounts[i];
        // Marked on the visit, so an account that ends up with nothing is refreshed as well.
        touched.insert(account.Acct);
        const int64_t room = target[i] - allocated[i];
        const double exact = static_cast<double>(executed) * rate[i];
        // The 0.05 makes up for ratios written slightly short: 39.97 counts as 40, while 39.9
        // gives 39 and leaves its fraction to the second pass.
        const int64_t rounded = static_cast<int64_t>(exact + 0.05);
        int64_t amount = 0;
        // The first pass gives rounded shares, the second one unit to accounts whose fraction was
        // dropped. With 100 executed, rates of 0.3333 and targets 34, 33 and 33, the first pass
        // gives 33 each and the second gives the last unit to the first account. Once extra is
        // set, the second pass fills all the room left.
        if (which == 0)
          amount = std::min(room, rounded);
        else if (extra)
          amount = room;
        else if (exact - static_cast<double>(rounded) > 0.05)
          amount = std::min<int64_t>(room, 1);
        amount = std::min(amount, remaining);
        if (amount <= 0)
          continue;
        remaining -= amount;
        allocated[i] += amount;
        BookFill(allocation, account, *order, amount, rate[i], touched, text);
        if (remaining == 0)
          break;
      }
    };
    pass(0);
    pass(1);
    // The rates did not use up the order, so the passes run again and fill up the targets. One
    // account with rate 0.5 and target 80 gets 50 of an order of 100, then 30 more; the last 20
    // stay unallocated because no target has room.
    if (remaining > 0) {
      extra = true;
      pass(0);
      pass(1);
    }
    // One more step moves the start on for the next order. In the case of three accounts above,
    // the cursor stands at 1 and goes to 2.
    cursor = (cursor + 1) % n;
  }
  RefreshTouched(allocation, touched);
}

// Records one amount on the order and on the customer's position. The order's fill comes first and
// stays even if no position can be had, which is logged.
void CAllocations::BookFill(TypeXAllocation &allocation, TypeXAllocationAccount &account, DotOrder &order,
                            int64_t amount, double ratio, std::set<std::string> &touched, std::string_view text) {
  // The amount never passes the order's executed quantity.
  const auto quantity = static_cast<int32_t>(amount);
  order.AddAllocationFill(account.Acct, quantity, ratio, account.Comm, account.Extra, account.Rep, account.CommType);
  // The account the order was entered for is refreshed along with the one receiving the fill.
  touched.insert(order.GetAccount());
  CustomerPositionCollection *positions = m_host.orders.GetPositions();
  CustomerPosition *position = positions ? positions->FindCustomer(account.Acct.c_str()) : nullptr;
  if (!position && positions)
    position = positions->GetOrAddIndividual(account.Acct);
  if (!position) {
    BugOutLog(1, kTypeXSource, __LINE__,
              "CAllocations::ParseTypeXAllocation: Add of customer %s failed.  Allocation not properly parsed %s",
              account.Acct.c_str(), std::string(text).c_str());
    return;
  }
  // Makes a separate fill for each call, because the position takes ownership of what it is given.
  auto fill = [&](DotOrder *filled) {
    auto made = std::make_unique<TypeXAllocationFill>();
    made->source = account.Acct;
    made->id = allocation.AllocID;
    made->quantity = static_cast<double>(quantity);
    made->openRatio = ratio;
    made->order = filled;
    position->AddAllocation(std::move(made));
  };
  fill(&order);
  // The position also gets the amount under the parent order, so a parent gathers a fill for each
  // amount its children give.
  if (DotOrder *parent = ParentOrder(order))
    fill(parent);
}

// Marks what the change made out of date: the items of the symbols involved, the positions and the
// P&L of each touched account. The P&L flag is set even for an account without a position; an
// empty account name is skipped there.
void CAllocations::RefreshTouched(const TypeXAllocation &allocation, const std::set<std::string> &touched) {
  CustomerPositionCollection *positions = m_host.orders.GetPositions();
  // The fills sit on the items of the orders' own symbols, which an option's
  // display symbol does not name.
  std::set<std::string> symbols{allocation.Symbol};
  for (DotOrder *order : allocation.m_orders)
    symbols.insert(order->GetSymbol());
  for (const std::string &account : touched) {
    if (CustomerPosition *position = positions ? positions->FindCustomer(account.c_str()) : nullptr) {
      for (const std::string &symbol : symbols) {
        if (CustomerPositionItem *item = position->FindItem(symbol))
          item->MarkTodayStale();
      }
      position->SetStale();
    }
    if (m_plRefresh && !account.empty())
      m_plRefresh->SetRefreshFlag(account, true);
  }
}

// Undoes what an allocation left on its orders and on its accounts' positions, then refreshes both
// sides. False when the id is empty or not held.
bool CAllocations::RemoveAllocation(const dov::XmlElement &element, std::string_view text,
                                    const dov::RouterMessageHeader &key) {
  const std::string allocId = AttributeText(element, "AllocID");
  const auto found = m_typeXAllocations.find(allocId);
  if (allocId.empty() || found == m_typeXAllocations.end())
    return false;
  // Taken out of the map first but kept alive here, as the orders, accounts and symbols are read
  // until the refresh at the end.
  const std::unique_ptr<TypeXAllocation> allocation = std::move(found->second);
  m_typeXAllocations.erase(found);
  std::set<std::string> touched;
  for (DotOrder *order : allocation->m_orders) {
    touched.insert(order->GetAccount());
    AddRef(*order, text, 'X', key);
    order->ClearTypeXAllocation();
  }
  // Fills are found per symbol item, so removal must look under the orders' symbols as well as the
  // allocation's own.
  std::set<std::string> symbols{allocation->Symbol};
  for (DotOrder *order : allocation->m_orders)
    symbols.insert(order->GetSymbol());
  CustomerPositionCollection *positions = m_host.orders.GetPositions();
  for (const std::unique_ptr<TypeXAllocationAccount> &account : allocation->m_accounts) {
    CustomerPosition *position =
        positions && !account->Acct.empty() ? positions->FindCustomer(account->Acct.c_str()) : nullptr;
    if (!position)
      continue;
    for (const std::string &symbol : symbols) {
      if (CustomerPositionItem *item = position->FindItem(symbol))
        item->RemoveAllocation(allocId);
    }
    touched.insert(account->Acct);
  }
  // Comes after the removal, so what is marked for refresh no longer holds the fills.
  RefreshTouched(*allocation, touched);
  return true;
}

// Moves the named orders to another account with its commission. Each AllocID is applied once, and
// a repeat returns false. An unreadable commission refuses the element before the id is recorded,
// whereas an element without an account uses its id up.
bool CAllocations::ParseChangeCustomer(const dov::XmlElement &element, std::string_view text,
                                       const dov::RouterMessageHeader &key) {
  const std::string allocId = AttributeText(element, "AllocID");
  if (allocId.empty() || m_changeCustomerIds.count(allocId))
    return false;
  const dov::XmlElement *account = element.FindNthChild("AllocAcct", 0);
  double commission = 0;
  const std::string commissionText = account ? AttributeText(*account, "Comm") : std::string();
  // Asks for the attribute itself, so an absent Comm means 0 while one that is present must read
  // as a number.
  if (account && account->GetAttribute("Comm")) {
    const dov::NumberOr<double> value = dov::ReadMoney(commissionText, "Comm");
    if (!value) {
      LogRefusedElement(value.error(), text);
      return false;
    }
    commission = *value;
  }
  m_changeCustomerIds.insert(allocId);
  PullTypeXCounter(allocId);
  const std::string acct = account ? AttributeText(*account, "Acct") : std::string();
  if (acct.empty())
    return false;
  const std::string commissionType = AttributeText(*account, "CommType");
  const std::string previous = AttributeText(element, "PrevCust");
  DotOrderCollection *orders = m_host.orders.GetOrders();
  // Without an order collection the count is 0, so the loop never reaches the null pointer.
  const size_t count = orders ? element.CountChildren("Order") : 0;
  for (size_t i = 0; i < count; ++i) {
    const dov::XmlElement *child = element.FindNthChild("Order", i);
    const std::string name = child ? AttributeText(*child, "Name") : std::string();
    DotOrder *order = name.empty() ? nullptr : orders->FindOrderByKey(name.c_str());
    if (!order)
      continue;
    order->SetAccount(acct.c_str());
    order->SetCommissionAmount(commission);
    // The order keeps the commission both as a number and as the text it was written in.
    order->SetNumberText(commissionText);
    // Any other type leaves the order's commission type as it was.
    if (commissionType == "Total")
      order->SetCommissionType('0');
    else if (commissionType == "CPS")
      order->SetCommissionType('1');
    else if (commissionType == "Table")
      order->SetCommissionType('2');
    AddRef(*order, text, 'X', key);
    // Told last, when the order already has its new account and commission. The previous account
    // comes from the element, as the order no longer holds it.
    if (!previous.empty())
      m_host.orders.OnOrderAccountChanged(*order, previous);
  }
  return true;
}

} // namespace qel
