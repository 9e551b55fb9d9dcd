/*
 * Ties a parent order to the child orders worked for it and keeps the sums, cancels and strategies
 * that depend on both. Free functions read a child's name, number and strategy key from the
 * order's extra text, and MasterOrder uses them to match an order to a child or file a new one. An
 * order update enters at SlaveOrder::OnOrderUpdate, which clears the child's cached figures before
 * the parent clears its own and tells the strategy filed under the child's key. Quantities are
 * summed in 64 bits and clamped to 32. Sending, cancelling and repricing go through m_manager, and
 * without one nothing is sent.
 */
#include "app/orders/MasterOrder.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderHost.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kMasterOrderSource = "MasterOrder";
// A character's position is its digit value, for reading and writing alike; reordering the
// alphabet would change the meaning of keys already written into orders.
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kParentNameWidth = 23;
constexpr size_t kStrategyKeyWidth = 3;

// The value of the blank-separated token "<name>-<value>" at the start of the
// text or after a blank; nullopt when there is none.
std::optional<std::string_view> TokenValue(std::string_view text, std::string_view name) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ')
      ++at;
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view token = text.substr(at, end - at);
    // The dash must follow the name directly, so "SIX-1" is no match for "SI". A bare "SI-" does
    // match and yields an empty value.
    if (token.size() > name.size() && token.starts_with(name) && token[name.size()] == '-')
      return token.substr(name.size() + 1);
    at = end;
  }
  return std::nullopt;
}

// The "Y-" item may open the text or follow a blank; nothing else counts.
std::optional<std::string_view> ChildItemValue(std::string_view extra) {
  size_t at = std::string_view::npos;
  if (extra.starts_with("Y-"))
    at = 2;
  else if (const size_t found = extra.find(" Y-"); found != std::string_view::npos)
    at = found + 3;
  if (at == std::string_view::npos)
    return std::nullopt;
  std::string_view value = extra.substr(at);
  if (const size_t blank = value.find(' '); blank != std::string_view::npos)
    value = value.substr(0, blank);
  return value;
}

// Sums are built in 64 bits and pass through here, so an overflow ends at the 32-bit limit instead
// of wrapping round.
int32_t ClampQuantity(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Seconds of the day of an HHMMSS number.
int32_t SecondsOfDay(int32_t hhmmss) { return (hhmmss / 10000) * 3600 + (hhmmss / 100 % 100) * 60 + hhmmss % 100; }

int32_t NewYorkSecondsNow() {
  plat::SystemTime now;
  // A failed clock reads as 0, the same as midnight; the caller's 20-second window normally
  // rejects it.
  if (!dov::GetNewYorkSystemTime(now))
    return 0;
  return now.wHour * 3600 + now.wMinute * 60 + now.wSecond;
}

} // namespace

// --- free functions

bool IsMasterQueueOrder(DotOrder &order) {
  // The route is the record's destination: read in place, not copied (every
  // order update asks).
  if (const OrderData *record = order.GetOrderData())
    return record->targetLocation.ends_with("MASTER");
  return order.GetRoute().ends_with("MASTER");
}

// Applies the same test as ChildItemValue: the item must open the text or follow a blank, so
// "XY-1" does not make an order a child.
bool IsSlaveOrder(DotOrder &order) {
  const std::string &extra = order.GetCustomerExtra();
  return extra.starts_with("Y-") || extra.find(" Y-") != std::string::npos;
}

bool IsClosedOrder(DotOrder &order) {
  if (const OrderData *record = order.GetOrderData(); record && record->ended)
    return true;
  // The quantity must be positive because an order of quantity 0 has no leaves either and would
  // otherwise count as closed.
  return order.GetQuantity() > 0 && order.GetLeavesQuantity() <= 0;
}

// Name "ABC", symbol "IBM" and side "BUY" give "ABC~IBM~B". Only the first 78 characters of the
// name and the first letter of the side count, and an empty side leaves the key ending in "~".
std::string MakeMasterOrderKey(std::string_view name, std::string_view symbol, std::string_view side) {
  std::string key(name.substr(0, 78));
  key += '~';
  key += symbol;
  key += '~';
  if (!side.empty())
    key += side[0];
  return key;
}

std::string MakeMasterOrderKeyFromOrder(DotOrder &order) {
  return MakeMasterOrderKey(order.GetOrderKey(), order.GetSymbol(), order.GetSide());
}

std::optional<std::string> ReadChildNameItem(std::string_view extra) {
  const std::optional<std::string_view> value = ChildItemValue(extra);
  if (!value)
    return std::nullopt;
  return std::string(value->substr(0, kChildNameWidth));
}

// Cuts at the first dot and then to 23 characters, so "Y-ABC.12" belongs to parent "ABC". An order
// without the item gives nullopt, while a bare "Y-" gives an empty name.
std::optional<std::string> GetMasterNameOfSlave(std::string_view extra) {
  std::optional<std::string_view> value = ChildItemValue(extra);
  if (!value)
    return std::nullopt;
  std::string_view name = *value;
  if (const size_t dot = name.find('.'); dot != std::string_view::npos)
    name = name.substr(0, dot);
  return std::string(name.substr(0, kParentNameWidth));
}

// Returns 0 for "no number", which AddSlave takes as leave to choose one. "Y-ABC.12X" gives 12,
// because digits are read up to the first other character. The name is cut to kChildNameWidth
// first, so digits beyond that width are lost.
int32_t ReadChildNumberItem(std::string_view extra) {
  const std::optional<std::string> value = ReadChildNameItem(extra);
  if (!value)
    return 0;
  const size_t dot = value->find('.');
  if (dot == std::string::npos || dot + 1 >= value->size() ||
      !std::isdigit(static_cast<unsigned char>((*value)[dot + 1])))
    return 0;
  const std::string_view rest = std::string_view(*value).substr(dot + 1);
  size_t digits = 0;
  while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits])))
    ++digits;
  const dov::NumberOr<int32_t> number =
      dov::ReadInt32InRange(rest.substr(0, digits), "child number", 1, std::numeric_limits<int32_t>::max());
  return number ? *number : 0;
}

int32_t ReadStrategyKeyItem(std::string_view extra) {
  const std::optional<std::string_view> value = TokenValue(extra, "SI");
  if (!value)
    return 0;
  // The writer keeps 3 characters; a longer value or a character outside
  // the alphabet is no key of this station.
  if (value->size() > kStrategyKeyWidth) {
    BugOutLog(1, kMasterOrderSource, __LINE__, "GetStrategyKeyOfOrder() SI item '%s' is too long: ignored",
              std::string(*value).c_str());
    return 0;
  }
  int32_t key = 0;
  for (const char c : *value) {
    const size_t digit = kBase64.find(c);
    if (digit == std::string_view::npos) {
      BugOutLog(1, kMasterOrderSource, __LINE__, "GetStrategyKeyOfOrder() SI item '%s' is not base 64: ignored",
                std::string(*value).c_str());
      return 0;
    }
    // The most significant digit comes first: in "BA", B is 1 and A is 0, giving 1 * 64 + 0 = 64.
    // Three characters reach at most 262143, so the sum cannot overflow.
    key = key * 64 + static_cast<int32_t>(digit);
  }
  return key;
}

int32_t GetStrategyKeyOfOrder(DotOrder &order) { return ReadStrategyKeyItem(order.GetCustomerExtra()); }

// Returns the digits alone, without the "SI-" in front. Key 65 becomes "BB": 65 % 64 = 1 is put in
// first, then 65 / 64 = 1 goes before it. Key 0 is refused because the reader uses 0 for "no key".
std::optional<std::string> WriteStrategyKeyItem(int32_t key) {
  if (key < 1 || key > kMaxStrategyKey)
    return std::nullopt;
  std::string digits;
  for (int32_t rest = key; rest > 0; rest /= 64)
    digits.insert(digits.begin(), kBase64[static_cast<size_t>(rest % 64)]);
  return digits;
}

// --- MasterOrder

MasterOrder::MasterOrder(std::string name, std::string symbol, std::string side, OrderHost *host)
    : m_name(std::move(name)), m_symbol(std::move(symbol)), m_side(std::move(side)),
      m_key(MakeMasterOrderKey(m_name, m_symbol, m_side)), m_host(host) {}

// The key is built from the order's GetSymbol while m_symbol takes GetDisplaySymbol, so where the
// two differ the key cannot be rebuilt from the members.
MasterOrder::MasterOrder(DotOrder &order, OrderHost *host)
    : m_name(order.GetOrderKey()), m_symbol(order.GetDisplaySymbol()), m_side(order.GetSide()),
      m_key(MakeMasterOrderKeyFromOrder(order)), m_host(host), m_order(&order) {}

// Children go last first. Their orders are not touched: they may be gone
// already (ReleaseOrderLinks is the owner's, while they live).
MasterOrder::~MasterOrder() {
  while (!m_children.empty())
    m_children.pop_back();
}

// Must run while the orders are still alive, since it calls into them. A link is cleared only if
// it still points here, so an order that has since been tied to another parent or child keeps that
// tie.
void MasterOrder::ReleaseOrderLinks() {
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    if (DotOrder *order = child->GetOrder(); order && order->GetSlaveOrder() == child.get())
      order->SetSlaveOrder(nullptr);
  if (m_order && m_order->GetMasterOrder() == this)
    m_order->SetMasterOrder(nullptr);
}

std::string MasterOrder::GetPriceText() const { return m_order ? m_order->GetPriceText() : m_priceText; }

// Returns 0 whenever there is no limit to speak of: an empty text, words the parser rejects, or a
// market price.
double MasterOrder::GetLimitPrice() const {
  const std::string text = GetPriceText();
  if (text.empty())
    return 0;
  dov::OrderPriceType type;
  if (dov::ParseOrderTypeWords(type, text.c_str()) != 0)
    return 0;
  if (type.flags & dov::kPriceMkt)
    return 0;
  return type.limit;
}

bool MasterOrder::IsPriceOutsideLimit(const std::string &priceText, const std::string &offsetItem) const {
  OrderHost *doc = m_host;
  // Answers true, meaning refuse, whenever the check cannot be made: here without a host, below
  // for a market child whose side is neither B nor S.
  if (!doc)
    return true;
  double price = 0;
  if (priceText.find("MKT") != std::string::npos) {
    const char side = m_side.empty() ? '\0' : m_side[0];
    if (side != 'B' && side != 'S')
      return true;
    // Without a securities collection or a security the price stays 0, which IsPriceBeyondLimit
    // counts as beyond the limit.
    Security *security = doc->GetSecurities() ? doc->GetSecurities()->FindOrAdd(m_symbol, nullptr, 0, false) : nullptr;
    // A buy child at market pays the offer, a sell child gets the bid.
    if (security)
      price = side == 'B' ? security->GetAsk() : security->GetBid();
  } else {
    // A price text that is no number weighs 0: beyond the limit.
    const dov::NumberOr<double> read = dov::ReadPrice(priceText, "child price", dov::ReadMode::kPrefix);
    price = read ? *read : 0;
  }
  return IsPriceBeyondLimit(price, offsetItem);
}

bool MasterOrder::IsPriceBeyondLimit(double price, const std::string &offsetItem) const {
  // Comes before the market and stop test, so a child without a price is beyond the limit even
  // when the parent itself is at market.
  if (price == 0)
    return true;
  const std::string text = GetPriceText();
  if (text.find("MKT") != std::string::npos || text.find("STP") != std::string::npos)
    return false;
  const double limit = GetLimitPrice();
  const char side = m_side.empty() ? '\0' : m_side[0];
  double widened = price;
  if (offsetItem.size() >= 3) {
    // "I-" then the offset in cents, up to a "Q".
    std::string cents = offsetItem.substr(2);
    const size_t q = cents.find('Q');
    if (q != std::string::npos && q > 0)
      cents.resize(q);
    const dov::NumberOr<double> read = dov::ReadPrice(cents, "I item offset", dov::ReadMode::kPrefix);
    const double offset = (read ? *read : 0) / 100;
    // The offset moves the price towards the limit, making the test stricter. A buy at 10.00 with
    // "I-25Q" is weighed as 10.25 and is beyond a limit of 10.20; a sell at 10.00 is weighed as
    // 9.75 and is beyond a limit of 9.80.
    widened = side == 'B' ? price + offset : side == 'S' ? price - offset : 0;
  }
  if (side == 'B')
    return limit < widened;
  if (side == 'S')
    return limit > widened;
  return false;
}

// --- children

SlaveOrder *MasterOrder::AddSlave(std::unique_ptr<SlaveOrder> child) {
  if (!child)
    return nullptr;
  InvalidateCachedQuantities();
  // The number the order's own text asks for; 0 leaves the choice to this method.
  int32_t wanted = child->GetOrder() ? ReadChildNumberItem(child->GetOrder()->GetCustomerExtra()) : 0;
  int32_t highest = 0;
  for (const std::unique_ptr<SlaveOrder> &filed : m_children) {
    if (filed.get() == child.get())
      return child.release(); // already ours: the list keeps it
    highest = std::max(highest, filed->GetNumber());
    // A number already in use is not given twice. With children 1 and 3 filed, an order asking for
    // 2 gets 2, while one asking for 3 gets highest + 1 = 4.
    if (wanted != 0 && filed->GetNumber() == wanted)
      wanted = 0;
  }
  SlaveOrder *added = child.get();
  m_children.push_back(std::move(child));
  // A child that arrives with a number keeps it; the wanted number applies to unnumbered children
  // only.
  if (added->GetNumber() == 0)
    added->SetNumber(wanted != 0 ? wanted : highest + 1);
  // Filed only after the number is set, because GetName contains it; earlier the child would be
  // filed under a name ending in ".?".
  m_childrenByName[added->GetName()] = added;
  if (m_manager)
    m_manager->RaiseStrategyKey(added->GetStrategyKey());
  return added;
}

SlaveOrder *MasterOrder::FindSlaveByName(const std::string &name) const {
  const auto found = m_childrenByName.find(name);
  return found == m_childrenByName.end() ? nullptr : found->second;
}

bool MasterOrder::HasSlave(const SlaveOrder &child) const {
  return std::any_of(m_children.begin(), m_children.end(),
                     [&](const std::unique_ptr<SlaveOrder> &filed) { return filed.get() == &child; });
}

// Finding can also bind: a child still without an order takes this one, by name first and
// otherwise by equal quantity. A named child that already holds a different order is passed over,
// so its order is not replaced.
SlaveOrder *MasterOrder::FindSlave(DotOrder &order) {
  if (const std::optional<std::string> name = ReadChildNameItem(order.GetCustomerExtra())) {
    if (SlaveOrder *child = FindSlaveByName(*name); child && (!child->GetOrder() || child->GetOrder() == &order)) {
      child->SetOrder(&order);
      return child;
    }
  }
  for (const std::unique_ptr<SlaveOrder> &child : m_children) {
    if (child->GetOrder() == &order)
      return child.get();
    if (!child->GetOrder() && child->GetQuantity() == order.GetQuantity()) {
      child->SetOrder(&order);
      return child.get();
    }
  }
  return nullptr;
}

// Does not return null: when no child fits, a new one is made with the strategy key from the
// order's text and AddSlave numbers it.
SlaveOrder *MasterOrder::FindOrAddSlave(DotOrder &order) {
  if (SlaveOrder *child = FindSlave(order))
    return child;
  const int32_t key = GetStrategyKeyOfOrder(order);
  if (m_manager)
    m_manager->RaiseStrategyKey(key);
  return AddSlave(std::make_unique<SlaveOrder>(order, this, key));
}

// Only the newest child can be taken back; for any other the call changes nothing and returns
// false. Its number becomes free again, as AddSlave counts from the highest number still filed.
bool MasterOrder::RemoveLastSlave(SlaveOrder &child) {
  if (m_children.empty() || m_children.back().get() != &child)
    return false;
  const auto named = m_childrenByName.find(child.GetName());
  // The name may by now lead to another child, so the entry is erased only if it is this one's.
  if (named != m_childrenByName.end() && named->second == &child)
    m_childrenByName.erase(named);
  if (DotOrder *order = child.GetOrder(); order && order->GetSlaveOrder() == &child)
    order->SetSlaveOrder(nullptr);
  // Destroys the child, so the reference passed in is dead from here on; everything that reads it
  // has to come earlier.
  m_children.pop_back();
  InvalidateCachedQuantities();
  return true;
}

void MasterOrder::OnSlaveUpdate(SlaveOrder &child) {
  // Invalidated before the strategy is told, so that sums it asks for during the call include this
  // update.
  InvalidateCachedQuantities();
  const auto found = m_strategies.find(child.GetStrategyKey());
  if (found != m_strategies.end() && found->second)
    found->second->OnOrderDataChange(child, child.GetStrategyKey());
}

// --- quantities

int32_t MasterOrder::GetTotalQuantity() {
  if (m_order)
    return m_order->GetQuantity();
  // Without an order of its own the parent is as large as its children, less what they cancelled:
  // a child of 500 with 200 executed and 100 cancelled has 200 left and counts as 400.
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    sum += int64_t{child->GetLeavesQuantity()} + child->GetExecutedQuantity();
  return ClampQuantity(sum);
}

int32_t MasterOrder::GetExecutedQuantity() {
  if (m_cached.executed != kNotComputed)
    return m_cached.executed;
  // Children's fills are the source while there are any; the parent's own order is consulted only
  // when the list is empty, so the same shares are not counted twice.
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    sum += child->GetExecutedQuantity();
  // A parent worked away from this station's children reports its own.
  if (sum < 1 && m_children.empty() && m_order)
    sum = m_order->GetExecutedQuantity();
  m_cached.executed = ClampQuantity(sum);
  return m_cached.executed;
}

int32_t MasterOrder::GetExecutedQuantityOnOpen() {
  if (m_cached.executedAtOpen != kNotComputed)
    return m_cached.executedAtOpen;
  int64_t sum = 0;
  // Takes children by time in force "OPN" alone; fills of other children do not enter this figure.
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    if (DotOrder *order = child->GetOrder(); order && order->GetTimeInForce() == "OPN")
      sum += child->GetExecutedQuantity();
  if (sum < 1 && m_children.empty() && m_order)
    sum = m_order->GetExecutedQuantity();
  m_cached.executedAtOpen = ClampQuantity(sum);
  return m_cached.executedAtOpen;
}

int32_t MasterOrder::GetCancelledQuantity() {
  // Only the order's own figure is cached. The pending-cancel figure below is worked out on each
  // call, because it moves with every fill: a total of 1000 with 600 executed and nothing open
  // reads as 400 cancelled.
  if (m_cached.cancelled == kNotComputed)
    m_cached.cancelled = m_order ? m_order->GetCancelledQuantity() : 0;
  // Once a cancel of everything left is pending and no child is open, the
  // rest reads as cancelled.
  if (m_cancelAllPending && GetOpenQuantityIntraday() == 0)
    return std::max(m_cached.cancelled, std::max(0, GetTotalQuantity() - GetExecutedQuantity()));
  return m_cached.cancelled;
}

int32_t MasterOrder::GetLeavesQuantity() {
  // Held at 0 from below, so a parent executed beyond its total shows nothing left rather than a
  // negative quantity.
  const int64_t leaves = int64_t{GetTotalQuantity()} - GetCancelledQuantity() - GetExecutedQuantity();
  return ClampQuantity(std::max<int64_t>(leaves, 0));
}

// Open here means not cancelled: executed shares are still included, and GetAvailableQuantity
// takes them off. A parent without an order has 0.
int32_t MasterOrder::GetMasterOpenQuantity() {
  return m_order ? ClampQuantity(int64_t{m_order->GetQuantity()} - m_order->GetCancelledQuantity()) : 0;
}

int32_t MasterOrder::GetOpenQuantityOnOpen() {
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    if (DotOrder *order = child->GetOrder(); order && order->GetTimeInForce() == "OPN")
      sum += child->GetLeavesQuantity();
  return ClampQuantity(sum);
}

int32_t MasterOrder::GetOpenQuantityOnClose() {
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    if (DotOrder *order = child->GetOrder(); order && order->GetPriceText() == "MKT CLO")
      sum += child->GetLeavesQuantity();
  return ClampQuantity(sum);
}

// Differs from GetOpenQuantityOnClose in what it adds up: the child's figure is quantity less
// cancelled and still contains executed shares. A "MKT CLO" child of 500 with 200 executed adds
// 500 here and 300 there.
int32_t MasterOrder::GetOpenQuantityOnCloseBySlave() {
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    sum += child->GetOpenQuantityOnClose();
  return ClampQuantity(sum);
}

int32_t MasterOrder::GetOpenQuantityIntraday() {
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children) {
    DotOrder *order = child->GetOrder();
    // Opening and closing children are left out. A child without an order cannot be told apart
    // yet, so it counts with its full quantity.
    if (order && (order->GetTimeInForce() == "OPN" || order->GetPriceText() == "MKT CLO"))
      continue;
    sum += child->GetLeavesQuantity();
  }
  return ClampQuantity(sum);
}

int32_t MasterOrder::GetPendingCancelQuantity() {
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    sum += child->GetPendingCancelQuantity();
  return ClampQuantity(sum);
}

// Counts children that have no order attached yet, at the quantity they were made with.
int32_t MasterOrder::GetUnsentSlaveQuantity() {
  int64_t sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    if (!child->GetOrder())
      sum += child->GetQuantity();
  return ClampQuantity(sum);
}

// For an order of 1000 with 100 cancelled, 50 pending cancel, 300 executed and 200 open intraday
// this gives 900 - 50 - 300 - 200 = 350. Shares in "OPN" or "MKT CLO" children are deducted only
// once executed or pending cancel. The result may be negative.
int32_t MasterOrder::GetAvailableQuantity() {
  return ClampQuantity(int64_t{GetMasterOpenQuantity()} - GetPendingCancelQuantity() - GetExecutedQuantity() -
                       GetOpenQuantityIntraday());
}

double MasterOrder::GetExecutedValue() {
  double sum = 0;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    if (DotOrder *order = child->GetOrder())
      sum += order->GetExecutedValue();
  return sum;
}

// The parent's own order gives the time; failing that the first child's order does, and 0 means
// neither exists.
int64_t MasterOrder::GetOrderTimeStamp() {
  if (m_order)
    return m_order->GetEntryFileTime();
  if (!m_children.empty() && m_children.front()->GetOrder())
    return m_children.front()->GetOrder()->GetEntryFileTime();
  return 0;
}

int32_t MasterOrder::GetRecentCancelCount(int32_t hhmmss) const {
  if (!m_order)
    return 0;
  int32_t count = 0;
  const int32_t entries = m_order->GetFillCount();
  for (int32_t i = 0; i < entries; ++i) {
    const OrderFill *entry = m_order->GetFill(i);
    if (entry && entry->fromAdmin && (entry->flags & kFillOut) != 0 && entry->time > hhmmss)
      --count;
  }
  return count;
}

// --- cancels and prices

size_t MasterOrder::BuildListOfSlavesToCancel(int32_t quantity, double price, std::vector<SlaveOrder *> &out) {
  // The quantity is what the parent should be left with, executed shares included; 0 asks for
  // every open child. Results are appended to out, and the returned size includes whatever the
  // caller had in it already.
  int64_t open = 0;
  int64_t executed = 0;
  std::vector<SlaveOrder *> candidates;
  for (const std::unique_ptr<SlaveOrder> &child : m_children) {
    DotOrder *order = child->GetOrder();
    if (order)
      open += order->GetLeavesQuantity();
    executed += child->GetExecutedQuantity();
    // The order itself is asked first, because the child's GetLeavesQuantity may still answer from
    // its cache after the order has closed.
    if (order && IsClosedOrder(*order))
      continue;
    if (child->GetLeavesQuantity() > 0)
      candidates.push_back(child.get());
  }
  if (candidates.empty())
    return 0;
  if (quantity == 0) {
    out.insert(out.end(), candidates.begin(), candidates.end());
    return out.size();
  }
  // Nothing needs to go if executed and open shares already fit in the quantity. A negative
  // quantity skips this test and leaves the price alone to choose.
  if (quantity > 0 && executed + open <= quantity)
    return out.size();
  // With 200 executed, children of 300 and 200 open and a quantity of 500, the excess is 200.
  // Without a price the first child's 300 covers it and the loop stops, so whole children go and
  // more than the excess may be cancelled.
  int64_t excess = executed + open - quantity;
  const char side = m_side.empty() ? '\0' : m_side[0];
  for (SlaveOrder *child : candidates) {
    bool take = false;
    // With a price, excess is not reduced, so every candidate is looked at. Market children are
    // always taken.
    if (price != 0) {
      DotOrder *order = child->GetOrder();
      if (order && order->GetPriceText().find("MKT") != std::string::npos) {
        take = true;
      } else {
        const double limit = child->GetLimitPrice();
        // Takes the children more aggressive than the price: at 10.00 a buy limited to 10.05 goes
        // and one at 9.95 stays, and for sells it is the reverse.
        take = (side == 'B' && limit > price) || (side == 'S' && limit < price);
      }
    } else if (quantity > 0) {
      take = true;
      excess -= child->GetLeavesQuantity();
    }
    if (take) {
      out.push_back(child);
      DotOrder *order = child->GetOrder();
      BugOutLog(4, kMasterOrderSource, __LINE__,
                "MasterOrder[%s]::BuildListOfSlavesToCancel(%s)(%d, %3.2f)  LVS:%5ld  PRICE:%3.2f     CXL %5d",
                m_name.c_str(), order ? order->GetOrderKey().c_str() : "", quantity, price,
                order ? order->GetLeavesQuantity() : 0L, child->GetLimitPrice(), child->GetLeavesQuantity());
    }
    if (quantity > 0 && excess <= 0)
      break;
  }
  return out.size();
}

int32_t MasterOrder::CancelListOfSlaves(const std::vector<SlaveOrder *> &children) {
  int64_t total = 0;
  int64_t asked = 0;
  const bool afterClose = dov::IsAfterMarketClose();
  for (SlaveOrder *child : children) {
    if (!child)
      continue;
    // Both figures are read before the cancel, since CancelOrder clears the child's cached
    // quantities.
    const int32_t open = child->GetLeavesQuantity();
    const int32_t pending = child->GetPendingCancelQuantity();
    // A child is skipped if its open shares are all pending cancel or a cancel has been requested
    // before, so repeated calls do not send a second one.
    if (open - pending <= 0 || child->GetCancelRequests() >= 1)
      continue;
    asked += open - pending;
    DotOrder *order = child->GetOrder();
    if (afterClose && order && order->GetRoute().ends_with("FIXNY") && order->GetTimeInForce() == "DAY") {
      // A day order on that route entered by the close is the exchange's
      // to end: a cancel now would only be refused.
      const int32_t hhmmss = order->GetTimeNumber();
      // An order without a time gets -1 and is cancelled as usual. 155959 gives hour 15 and is
      // left alone; 160001 gives 16 and is cancelled.
      const int32_t hour = hhmmss > 0 ? hhmmss / 10000 : -1;
      if (hour >= 0 && hour <= 15)
        continue;
    }
    int32_t added = 0;
    if (CancelOrder(*child) && open > 0)
      added = open;
    total += added;
    BugOutLog(4, kMasterOrderSource, __LINE__,
              "MasterOrder[%s]::CancelListOfSlaves(%s)  %12s %5ld %3.2f     CXL %5d    ", m_name.c_str(),
              order ? order->GetOrderKey().c_str() : "", child->GetName().c_str(),
              order ? order->GetLeavesQuantity() : 0L, child->GetLimitPrice(), added);
  }
  BugOutLog(4, kMasterOrderSource, __LINE__, "MasterOrder[%s]::CancelListOfSlaves(%d) Canceled a total of %d shares",
            m_name.c_str(), ClampQuantity(asked), ClampQuantity(total));
  return ClampQuantity(total);
}

bool MasterOrder::CancelOrder(SlaveOrder &child) {
  // Counted before anything can fail, so a refused attempt counts as a request too.
  child.CountCancelRequest();
  if (!HasSlave(child)) {
    BugOutLog(1, kMasterOrderSource, __LINE__, "MasterOrder[%s]::CancelOrder('%s') but this not MY slave ???",
              m_name.c_str(), child.GetName().c_str());
    child.ClearCachedQuantities();
    return false;
  }
  const bool sent = m_manager && m_manager->CancelSlave(child);
  // Cleared after the manager has acted, so the next reader takes pending and leaves from the
  // order again.
  child.ClearCachedQuantities();
  return sent;
}

// Goes straight to the manager, without the request count, pending check and after-close rule of
// CancelListOfSlaves. CancelSlave must not add or remove children of this parent meanwhile, as
// that would invalidate the loop.
void MasterOrder::CancelAllSlaves() {
  if (!m_manager)
    return;
  for (const std::unique_ptr<SlaveOrder> &child : m_children)
    if (child->GetLeavesQuantity() > 0)
      m_manager->CancelSlave(*child);
}

SlaveOrder *MasterOrder::ChangeSlavePrice(SlaveOrder &child, const std::string &text) {
  std::string upper = text;
  // The characters pass as unsigned char because toupper is undefined for negative values.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  // -1 stands for "not readable" and 0 for market. "mkt" in any case gives 0, as does a typed "0";
  // a text like ".50" is refused because it must begin with a digit.
  double price = -1;
  if (upper.starts_with("MKT")) {
    price = 0;
  } else if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
    const dov::NumberOr<double> read = dov::ReadPrice(text, "child price", dov::ReadMode::kPrefix);
    if (!read)
      return nullptr;
    price = *read;
  }
  if (price < 0 || !m_manager)
    return nullptr;
  return m_manager->ChangeOrderPrice(child, price);
}

SlaveOrder *MasterOrder::SendNewSlaveOrder(SlaveOrderParams &params) {
  if (!m_manager)
    return nullptr;
  // Written into the caller's own params: a child sent this way belongs to no strategy and has no
  // minimum quantity, whatever was set before.
  params.strategyKey = 0;
  params.minQuantity.reset();
  return m_manager->SendNewOrder(*this, params);
}

// --- strategies

SlaveOrder *MasterOrder::AskAndChangeSlavePrice(SlaveOrder &child, const PricePrompt &ask) {
  DotOrder *order = child.GetOrder();
  // Checked before the prompt, so no price is asked for an order with nothing left to reprice. An
  // empty answer afterwards leaves the child as it is.
  if (!order || !ask || order->GetQuantity() - order->GetCancelledQuantity() - order->GetExecutedQuantity() <= 0)
    return nullptr;
  const std::optional<std::string> text = ask(*order);
  if (!text || text->empty())
    return nullptr;
  return ChangeSlavePrice(child, *text);
}

bool MasterOrder::AddStrategy(ParentStrategy &strategy) {
  // Holds a plain pointer, not ownership, so a strategy must leave this map before it is
  // destroyed. If the key is taken, the earlier strategy stays and false tells the caller that the
  // new one is not filed.
  const auto [at, added] = m_strategies.emplace(strategy.GetKey(), &strategy);
  if (!added)
    BugOutLog(1, kMasterOrderSource, __LINE__,
              "MasterOrder::AddStrategy( %s ) Strategy with key of %d already in m_Strategies ( %s )",
              strategy.GetName().c_str(), strategy.GetKey(), at->second->GetName().c_str());
  return added;
}

ParentStrategy *MasterOrder::zget_pStrategy() const {
  if (m_strategies.empty())
    return nullptr;
  if (m_strategies.size() > 1)
    BugOutLog(1, kMasterOrderSource, __LINE__,
              "MasterOrder::zget_pStrategy() called, but %s has multiple Strategies !!!", m_name.c_str());
  // With several strategies the first in the container is returned, after the logged complaint.
  return m_strategies.begin()->second;
}

void MasterOrder::RemoveStrategy(bool cancelChildren) {
  if (m_strategies.empty())
    return;
  if (m_strategies.size() > 1)
    BugOutLog(1, kMasterOrderSource, __LINE__,
              "MasterOrder::RemoveStrategy() called, but %s has multiple Strategies !!!", m_name.c_str());
  DeleteStrategy(m_strategies.begin()->second, cancelChildren);
}

void MasterOrder::DeleteStrategy(ParentStrategy *strategy, bool cancelChildren) {
  // A strategy in the foreign state is left untouched, both the object and its entry here.
  if (!strategy || strategy->GetState() == ParentStrategy::kForeign)
    return;
  // Key and filing are noted first, because the strategy may not be read once Delete has returned.
  const int32_t key = strategy->GetKey();
  const auto filed = m_strategies.find(key);
  const bool filedHere = filed != m_strategies.end() && filed->second == strategy;
  strategy->Delete(cancelChildren);
  // The strategy is gone now; whatever its host did, it leaves this parent.
  if (filedHere)
    m_strategies.erase(key);
}

double MasterOrder::GetStrategyValue() const {
  const ParentStrategy *strategy = zget_pStrategy();
  return strategy ? strategy->GetProgressValue() : 0;
}

bool MasterOrder::IsReadyForStrategy() {
  // A strategy that is not done blocks another one; finished ones may remain filed.
  for (const auto &[key, strategy] : m_strategies)
    if (strategy->GetState() != ParentStrategy::kDone)
      return false;
  // A non-empty host means the strategy is run elsewhere. A parent without an order stops here
  // too, since its open quantity is 0.
  if (!m_strategyHost.empty() || GetAvailableQuantity() < 1)
    return false;
  if (m_order && (m_order->GetPriceText().find(" CLO") != std::string::npos || m_order->GetTimeInForce() == "OPG"))
    return false;
  return true;
}

bool MasterOrder::IsEverySlaveDone() const {
  // The empty check is needed because all_of is true for an empty list, and a parent without
  // children is not done.
  return !m_children.empty() && std::all_of(m_children.begin(), m_children.end(),
                                            [](const std::unique_ptr<SlaveOrder> &child) { return child->IsClosed(); });
}

void MasterOrder::SetStrategyHost(const std::string &host) {
  // This parent's own trader and branch are stored as empty, which IsReadyForStrategy reads as
  // "not elsewhere": trader "JS" and branch "NYC" turn "JS_NYC" into an empty host. The trader
  // comes from the order, so set the order first.
  m_strategyHost = host == GetTrader() + "_" + GetBranch() ? std::string() : host;
}

// --- texts

// The branch field of the name: date code, "-", branch, "-", sequence.
std::string MasterOrder::GetBranch() const {
  if (m_name.size() <= 4)
    return {};
  // The first four characters are skipped unread, so "0A1-NYC-17" gives "NYC". With no further
  // dash the whole rest is the branch.
  const std::string rest = m_name.substr(4);
  return rest.substr(0, rest.find('-'));
}

std::string MasterOrder::GetTrader() const { return m_order ? m_order->GetOnBehalfOfSubId() : std::string(); }
std::string MasterOrder::GetCustomer() const { return m_order ? m_order->GetAccount() : std::string(); }
std::string MasterOrder::GetTimeInForce() const { return m_order ? m_order->GetTimeInForce() : std::string(); }
std::string MasterOrder::GetFirstPriceText() const { return m_order ? m_order->GetFirstPriceText() : std::string(); }

// --- SlaveOrder

SlaveOrder::SlaveOrder(DotOrder &order, MasterOrder *parent, int32_t strategyKey)
    : m_order(&order), m_parent(parent), m_quantity(order.GetQuantity()), m_strategyKey(strategyKey) {}

// Child 3 of "ABC" is "ABC.3", and "ABC.?" until it has a number. The parent's name map uses this
// text, so a number changed after filing would leave the old name in the map.
std::string SlaveOrder::GetName() const {
  const std::string parent = m_parent ? m_parent->GetName() : std::string();
  return m_number == 0 ? parent + ".?" : parent + "." + std::to_string(m_number);
}

void SlaveOrder::OnOrderUpdate(DotOrder &order) {
  // An order is adopted only if the child has none; from here on the one held is read, even if
  // another was passed in.
  if (!m_order)
    m_order = &order;
  // Set but not taken back here, so a child once seen closed stays closed through later updates.
  if (IsClosedOrder(*m_order))
    m_closed = true;
  if (DotOrder *replaced = m_order->GetReplacedOrder(); replaced && m_parent) {
    // Links both sides when the replaced order belongs to a child of the same parent. The search
    // may return this very child, which must not be recorded as replacing itself.
    if (SlaveOrder *old = m_parent->FindSlave(*replaced); old && old != this) {
      m_replaces = old;
      old->m_replacedBy = this;
    }
  }
  if (m_firstUpdateTime == 0 && m_sendTime != 0) {
    const int32_t now = NewYorkSecondsNow();
    // Only an update within 20 seconds of the send is taken as its answer. A later one leaves the
    // time at 0, and GetSecondsSinceSend then reports -9999.
    if (std::abs(now - m_sendTime) <= 20)
      m_firstUpdateTime = now;
  }
  // The child's cache goes first, because the parent's strategy may read this child's quantities
  // as soon as it is told.
  ClearCachedQuantities();
  if (m_parent)
    m_parent->OnSlaveUpdate(*this);
}

int32_t SlaveOrder::GetLeavesQuantity() {
  if (m_cached.leaves != -1)
    return m_cached.leaves;
  // Not cached, so the figure switches to the order's own as soon as one is attached. Once cached,
  // the value is returned without looking at the order, so each order change has to clear it.
  if (!m_order)
    return m_quantity;
  if (IsClosedOrder(*m_order))
    return 0;
  m_cached.leaves = ClampQuantity(std::max<long>(m_order->GetLeavesQuantity(), 0));
  return m_cached.leaves;
}

int32_t SlaveOrder::GetExecutedQuantity() {
  if (m_cached.executed != -1)
    return m_cached.executed;
  if (!m_order)
    return 0;
  m_cached.executed = m_order->GetExecutedQuantity();
  return m_cached.executed;
}

int32_t SlaveOrder::GetPendingCancelQuantity() {
  if (!m_order)
    return 0;
  if (m_cached.pendingCancel != -1)
    return m_cached.pendingCancel;
  const int64_t pending = std::max(m_order->GetPendingCancelQuantity(), 0);
  const int64_t leaves = std::max<long>(m_order->GetLeavesQuantity(), 0);
  // Limited to what is left: 500 pending with 300 open gives 300, since shares already gone cannot
  // be cancelled.
  m_cached.pendingCancel = ClampQuantity(std::min(pending, leaves));
  return m_cached.pendingCancel;
}

bool SlaveOrder::IsMarketOnClose() const { return m_order && m_order->GetPriceText() == "MKT CLO"; }

int32_t SlaveOrder::GetOpenQuantityOnClose() {
  if (!m_order || m_marketOnClose == 'N')
    return 0;
  // 0 means not yet determined. The price text is compared once an order is there, and the answer
  // is then remembered as 'Y' or 'N'.
  if (m_marketOnClose == 0)
    m_marketOnClose = IsMarketOnClose() ? 'Y' : 'N';
  if (m_marketOnClose == 'N' || IsClosedOrder(*m_order))
    return 0;
  return ClampQuantity(std::max<int64_t>(int64_t{m_order->GetQuantity()} - m_order->GetCancelledQuantity(), 0));
}

double SlaveOrder::GetLimitPrice() {
  // -0.01 marks a price not read yet. The comparison is exact, so the member has to start from
  // this same literal. A text that does not read is remembered as 0.
  if (m_limitPrice != -0.01)
    return m_limitPrice;
  if (!m_order)
    return 0;
  const dov::NumberOr<double> read = dov::ReadPrice(m_order->GetPriceText(), "child price", dov::ReadMode::kPrefix);
  m_limitPrice = read ? *read : 0;
  return m_limitPrice;
}

int32_t SlaveOrder::GetSecondsSinceSend() {
  if (m_sendTime == 0 || m_firstUpdateTime == 0 || !m_order || m_order->GetTimeNumber() == 0)
    return -9999;
  // The send moment is taken as the midpoint between sending and the first update. Sent at 36000
  // and updated at 36004 gives 36002, and an order time of 100005, second 36005, yields 3. A
  // result can be negative, hence -9999 for "unknown".
  return SecondsOfDay(m_order->GetTimeNumber()) - (m_sendTime + m_firstUpdateTime) / 2;
}

} // namespace qel
