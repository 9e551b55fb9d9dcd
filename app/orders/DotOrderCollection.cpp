/*
 * Builds, stores and looks up order objects for the user-interface thread. The makers turn a
 * message, a copied record or a bare key into a record and hand it to AddOrder, which takes
 * ownership, constructs the order in block storage and files it by record address, by order key
 * and, for good-till orders, by branch and sequence. Look-ups go through those indexes; the two
 * matching searches then weigh the orders sharing a key by side, price and other filters. Nothing
 * is unfiled before destruction, so the hash tables need no deletion handling and entry numbers
 * can be kept between calls.
 */
#include "app/orders/DotOrderCollection.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderHost.h"
#include "libdov/dialect/DialectCodes.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/QelAssert.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kSource = "DotOrderCollection";
constexpr double kNoDistance = 99999.99;

// The order-type words of a price text; a text that is empty counts as no
// type and no prices.
dov::OrderPriceType PriceTypeOf(const std::string &text, int *result = nullptr) {
  // The status goes out only when asked for: FindGtcOrderForReport compares price types only when
  // both of its parses give 0, while the other callers use the type whatever the status.
  dov::OrderPriceType type;
  int status = dov::ParseOrderTypeWords(type, text.c_str());
  if (result)
    *result = status;
  return type;
}

// The order's own price type, parsed again only when its price text changed.
dov::OrderPriceType OwnPriceTypeOf(DotOrderImpl &order) {
  const std::string &text = order.GetOrderData()->priceText;
  if (text.empty())
    return {};
  DotOrderImpl::ParsedPriceType &kept = order.KeptPriceType();
  // The kept parse is checked against the text itself, not a change notice, so a record whose
  // price text is edited in place is parsed afresh at the next match.
  if (!kept.kept || kept.text != text) {
    const dov::OrderPriceType parsed = PriceTypeOf(text);
    kept = {.text = text, .flags = parsed.flags, .limit = parsed.limit, .stop = parsed.stop, .kept = true};
  }
  dov::OrderPriceType type;
  type.flags = kept.flags;
  type.limit = kept.limit;
  type.stop = kept.stop;
  return type;
}

// How far a message's price may stray from an order's and still match.
double Tolerance(double x) {
  // The fraction is relative and the limits are exclusive: 3.01 gets 5 percent, 3.00 gets 10 and
  // 0.10 gets 50. Zero and negative prices fall through to 50 percent as well.
  if (x > 3)
    return 0.05;
  if (x > 0.1)
    return 0.1;
  return 0.5;
}

bool Within(double given, double own, double tolerance) {
  // The band lies around the order's own price, though callers size it from the message's: given
  // 2.00 and own 1.90 at 10 percent tests 1.71 to 2.09 and passes. An own price of 0 accepts only
  // 0. A negative own price needs a negative tolerance, or the two bounds cross and nothing
  // passes.
  return (1 - tolerance) * own <= given && given <= (1 + tolerance) * own;
}

// An empty text counts as character 0, so it equals only another empty text. The second text must
// not be null; callers test it first.
bool FirstCharactersEqual(const std::string &a, const char *b) { return (a.empty() ? 0 : a[0]) == b[0]; }

} // namespace

int32_t NewYorkTradeDate() {
  plat::SystemTime date;
  if (!plat::FileTimeToSystemTime(dov::GetNewYorkTimeAsFileTime(), date))
    return 0;
  // 5 March 2024 gives 20240305 - 20000000 = 240305.
  return date.wYear * 10000 + date.wMonth * 100 + date.wDay - 20000000;
}

// The date is read once and passed to each order made later, so a collection kept past midnight
// goes on with its starting date. The constructing thread becomes the one CheckThread compares
// against.
DotOrderCollectionImpl::DotOrderCollectionImpl(OrderHost &host)
    : m_host(host), m_tradeDate(NewYorkTradeDate()), m_owner(std::this_thread::get_id()) {}

DotOrderCollectionImpl::~DotOrderCollectionImpl() {
  BugOutLog(2, kSource, __LINE__,
            "DotOrderCollectionImpl::~DotOrderCollectionImpl() Number of total orders '%ld', GTC orders %ld",
            static_cast<long>(m_orders.size()), static_cast<long>(m_gtcIndex.size()));
  // The blocks are raw bytes and free their memory without running order destructors, so the
  // orders are ended here. Members are destroyed after this body, which means the records are
  // still alive while the orders go.
  for (DotOrderImpl *order : m_orders)
    std::destroy_at(order);
}

const DotOrderCollectionImpl::OrderKeyIndex::Entry *
DotOrderCollectionImpl::OrderKeyIndex::Find(std::string_view key) const {
  if (m_slots.empty())
    return nullptr;
  const uint32_t hash = HashOf(key);
  const size_t mask = m_slots.size() - 1;
  // The probe ends because Add keeps at least half the slots free. The returned pointer leads into
  // m_entries and may dangle after the next Add; Locate's number does not.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot &slot = m_slots[i];
    if (slot.entry == 0)
      return nullptr;
    if (slot.hash == hash && m_entries[slot.entry - 1].key == key)
      return &m_entries[slot.entry - 1];
  }
}

void DotOrderCollectionImpl::OrderKeyIndex::Add(std::string_view key, DotOrderImpl *order) {
  if (const Entry *found = Find(key)) {
    Entry &entry = const_cast<Entry &>(*found);
    // The second order under a key opens a list in m_more, and later ones join it. The first stays
    // in the entry, so visits run in filing order.
    if (entry.more == 0) {
      m_more.emplace_back();
      entry.more = static_cast<uint32_t>(m_more.size());
    }
    m_more[entry.more - 1].push_back(order);
    return;
  }
  // Growing comes before the slot is chosen, since the mask changes with the size. With 64 slots,
  // the 32nd key still fits (64 > 64 is false) and the 33rd doubles the table to 128.
  if ((m_entries.size() + 1) * 2 > m_slots.size())
    Grow();
  m_entries.push_back(Entry{std::string(key), order, 0});
  const uint32_t hash = HashOf(key);
  const size_t mask = m_slots.size() - 1;
  size_t i = hash & mask;
  while (m_slots[i].entry != 0)
    i = (i + 1) & mask;
  m_slots[i] = Slot{hash, static_cast<uint32_t>(m_entries.size())};
}

void DotOrderCollectionImpl::OrderKeyIndex::Grow() {
  std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
  // After the swap the old slots are in the local vector and the member is the empty, larger
  // table. Only slots are placed again, by their stored hash; entries do not move, so numbers from
  // Locate stay good.
  old.swap(m_slots);
  const size_t mask = m_slots.size() - 1;
  for (const Slot &slot : old) {
    if (slot.entry == 0)
      continue;
    size_t i = slot.hash & mask;
    while (m_slots[i].entry != 0)
      i = (i + 1) & mask;
    m_slots[i] = slot;
  }
}

DotOrderImpl *DotOrderCollectionImpl::RecordIndex::Find(const OrderData *record) const {
  if (m_slots.empty() || !record)
    return nullptr;
  const size_t mask = m_slots.size() - 1;
  for (size_t i = HashOf(record) & mask;; i = (i + 1) & mask) {
    const Slot &slot = m_slots[i];
    if (slot.record == record)
      return slot.order;
    if (!slot.record)
      return nullptr;
  }
}

void DotOrderCollectionImpl::RecordIndex::Add(const OrderData *record, DotOrderImpl *order) {
  // No check for a record already present is made here; AddOrder looks it up first. The table must
  // grow before probing, because an empty one has no slot to probe.
  if ((m_count + 1) * 2 > m_slots.size())
    Grow();
  const size_t mask = m_slots.size() - 1;
  size_t i = HashOf(record) & mask;
  while (m_slots[i].record)
    i = (i + 1) & mask;
  m_slots[i] = Slot{record, order};
  ++m_count;
}

void DotOrderCollectionImpl::RecordIndex::Grow() {
  std::vector<Slot> old(std::max<size_t>(64, m_slots.size() * 2));
  old.swap(m_slots);
  const size_t mask = m_slots.size() - 1;
  for (const Slot &slot : old) {
    if (!slot.record)
      continue;
    size_t i = HashOf(slot.record) & mask;
    while (m_slots[i].record)
      i = (i + 1) & mask;
    m_slots[i] = slot;
  }
}

void DotOrderCollectionImpl::CheckThread() const {
  // Reported through the trace; the call goes on as it always has.
  QEL_ASSERT(std::this_thread::get_id() == m_owner && "order collections belong to the user-interface thread", {});
}

// --- Adding

DotOrder *DotOrderCollectionImpl::AddOrder(std::unique_ptr<OrderData> record) {
  CheckThread();
  if (!record)
    return nullptr;
  if (DotOrderImpl *held = m_byRecord.Find(record.get())) {
    // Already ours: taking it again would free it twice.
    BugOutLog(1, kSource, __LINE__, "DotOrderCollectionImpl::AddOrder() record of %s is held already",
              held->GetOrderKey().c_str());
    (void)record.release();
    return held;
  }
  // The plain pointer is taken before the move empties the owner. It stays good when m_records
  // grows, because only the owning pointers are moved, not the records.
  OrderData *data = record.get();
  data->host = &m_host;
  m_records.push_back(std::move(record));
  // Orders 0 to 63 fill the first block. Order 64 gets place 0 and a new block, and order 65 takes
  // place 1 in it, so the last block is the one being filled.
  const size_t place = m_orders.size() % kOrdersPerBlock;
  if (place == 0)
    m_orderBlocks.push_back(std::make_unique_for_overwrite<OrderBlock>());
  // Room first, so that a made order is always listed (and ended).
  if (m_orders.size() == m_orders.capacity())
    m_orders.reserve(std::max<size_t>(kOrdersPerBlock, m_orders.capacity() * 2));
  DotOrderImpl *order =
      std::construct_at(reinterpret_cast<DotOrderImpl *>(m_orderBlocks.back()->bytes + place * sizeof(DotOrderImpl)),
                        data, &m_host, m_tradeDate);
  m_orders.push_back(order);
  m_byRecord.Add(data, order);
  // The index copies the key as it stands now and nothing files the order again later, so branch,
  // sequence and date must be final before the record is added.
  m_keyIndex.Add(order->GetOrderKey(), order);

  // Any time in force containing GT is filed, and this is the only index FindGtcOrderForReport
  // searches, so the field must be set before the record gets here.
  if (data->timeInForce.find("GT") != std::string::npos) {
    const std::string key = order->GetBranchSequenceKey();
    auto [first, last] = m_gtcIndex.equal_range(key);
    bool filed = false;
    for (auto it = first; it != last && !filed; ++it)
      filed = it->second->GetOrderData() == data;
    if (!filed)
      m_gtcIndex.emplace(key, order);
  }

  // Told last, when the order is already in every index that applies, so a host that looks it up
  // during the call finds it.
  if (!data->account.empty())
    m_host.MoveOrderExposure(order, std::string(), false);
  return order;
}

DotOrder *DotOrderCollectionImpl::AddOrderCopy(const OrderData &record) {
  // The copy has its own address, so adding the same record twice this way makes two orders under
  // one key rather than returning the first.
  return AddOrder(std::make_unique<OrderData>(record));
}

DotOrder *DotOrderCollectionImpl::AddOrderFromReport(const dov::ZovevReport &report, const char *messageText) {
  return AddOrder(OnDataReport(report, messageText, &m_host));
}

DotOrder *DotOrderCollectionImpl::AddOrderFromDovFix(dov::CDovFix &message, const dov::RouterMessageHeader *header) {
  return AddOrder(OrderData::FromDovFix(message, header));
}

DotOrder *DotOrderCollectionImpl::AddOrderFromZovevOrder(dov::ZovevOrder &record, const dov::CDovFix *message) {
  if (!message)
    return AddOrder(OrderData::FromZovevOrder(record, static_cast<const char *>(nullptr), &m_host));
  // With a message, its parse goes along with the record; the typed null in the other branch
  // selects the overload that takes text.
  return AddOrder(OrderData::FromZovevOrder(record, *message, &m_host));
}

DotOrder *DotOrderCollectionImpl::AddNewOrder(const char *branch, int32_t sequence, int32_t date,
                                              const char *timeInForce, const char *messageText) {
  if (!branch)
    return nullptr;
  std::unique_ptr<OrderData> record = OrderData::FromNewOrder(messageText);
  OrderData::SetFixedText(record->branch, branch, order_width::kBranch);
  record->sequence = sequence;
  // Both date forms split alike: 240305 gives 24, 3 and 5, while 20240305 gives 2024, 3 and 5. The
  // key is remade only once branch, sequence and date are all in place.
  record->orderYear = static_cast<int16_t>(date / 10000);
  record->orderMonth = static_cast<int16_t>(date % 10000 / 100);
  record->orderDay = static_cast<int16_t>(date % 100);
  record->RemakeOrderKey();
  if (timeInForce)
    OrderData::SetFixedText(record->timeInForce, timeInForce, order_width::kTimeInForce);
  return AddOrder(std::move(record));
}

// --- Finding

DotOrder *DotOrderCollectionImpl::FindOrderByKey(const char *key) {
  CheckThread();
  if (!key)
    return nullptr;
  DotOrder *first = nullptr;
  m_keyIndex.ForEach(key, [&](DotOrderImpl *order) {
    first = order;
    // Returning false stops the visit, so the earliest filed order wins when several share the
    // key.
    return false;
  });
  return first;
}

DotOrder *DotOrderCollectionImpl::FindOrderByDateKey(int32_t date, const char *branch, int32_t sequence) {
  if (!branch)
    return nullptr;
  // The key the order was filed under, so an order without a sequence is
  // found again.
  CheckThread();
  dov::OrderKeyBuffer buffer;
  DotOrder *first = nullptr;
  m_keyIndex.ForEach(dov::FormatOrderKey(date, branch, sequence, buffer), [&](DotOrderImpl *order) {
    first = order;
    return false;
  });
  return first;
}

DotOrder *DotOrderCollectionImpl::FindOrder(const char *key) { return FindOrderByKey(key); }
// Exactly the same look-up as the plain one; neither falls back to a looser match.
DotOrder *DotOrderCollectionImpl::FindOrderByKeyStrict(const char *key) { return FindOrderByKey(key); }

DotOrder *DotOrderCollectionImpl::GetOrderAt(int32_t index) {
  CheckThread();
  if (index < 0 || static_cast<size_t>(index) >= m_orders.size())
    return nullptr;
  return m_orders[static_cast<size_t>(index)];
}

DotOrder *DotOrderCollectionImpl::GetOrder(int32_t index) { return GetOrderAt(index); }
int32_t DotOrderCollectionImpl::GetOrderCount() { return static_cast<int32_t>(m_orders.size()); }

int32_t DotOrderCollectionImpl::CountOrdersByKey(const char *branch, int32_t sequence, int32_t date,
                                                 const char *symbol) {
  CheckThread();
  // A sequence of 0 counts nothing here, although FindOrderByDateKey does look such keys up.
  if (!branch || sequence == 0 || date == 0)
    return 0;
  int32_t count = 0;
  dov::OrderKeyBuffer buffer;
  m_keyIndex.ForEach(dov::FormatOrderKey(date, branch, sequence, buffer), [&](DotOrderImpl *order) {
    const std::string &own = order->GetOrderData()->symbol;
    // Only the first character is compared, so a given IBM also counts an order in INTC.
    if (!symbol || !*symbol || FirstCharactersEqual(own, symbol))
      ++count;
    return true;
  });
  return count;
}

DotOrder *DotOrderCollectionImpl::FindOrderByData(const OrderData *record) {
  CheckThread();
  if (!record)
    return nullptr;
  return m_byRecord.Find(record);
}

DotOrder *DotOrderCollectionImpl::NotifyOrderChange(OrderData *record) {
  CheckThread();
  DotOrderImpl *order = m_byRecord.Find(record);
  if (!order) {
    BugOutLog(1, kSource, __LINE__, "DotOrderCollectionImpl::NotifyOrderChange() record not held by the collection");
    return nullptr;
  }
  plat::MessageLoop *loop = plat::GetLoop();
  // Without a message loop nothing is posted, yet the order is still returned, so a result does
  // not prove that listeners were told.
  if (!loop)
    return order;
  for (const OrderListener &listener : order->GetListeners()) {
    // A listener's own nonzero parameter replaces the order pointer, so the receiving window must
    // know which it registered for. Messages are handled after this returns; the pointer stays
    // good as long as the collection lives.
    plat::LParam lparam = listener.parameter ? listener.parameter : reinterpret_cast<plat::LParam>(order);
    loop->PostMessage(listener.window, kOrderChangeMessage, 0, lparam);
  }
  return order;
}

uint32_t DotOrderCollectionImpl::LocateMatchKey(const OrderMatchQuery &q) {
  MatchKey &kept = m_matchKey;
  // The date is compared as given, so the same day in its other form simply has the key formatted
  // again. The branch must not be null, which FindMatchingOrder checks.
  if (kept.made && kept.date == q.date && kept.sequence == q.sequence) {
    // The same branch text, to its end: a branch the kept one begins with,
    // or one that goes on past it, makes another key.
    const char *branch = q.branch;
    size_t i = 0;
    // A shorter branch stops the loop at its terminator, which never equals a kept branch
    // character, so nothing past its end is read. The branch text starts at position 4 of the key.
    while (i < kept.branchLength && branch[i] == kept.text[4 + i])
      ++i;
    if (i == kept.branchLength && branch[i] == '\0') {
      // A key not filed before may have been filed since.
      if (kept.located == 0)
        kept.located = m_keyIndex.Locate({kept.text.data(), kept.length});
      return kept.located;
    }
  }
  const std::string_view key = dov::FormatOrderKey(q.date, q.branch, q.sequence, kept.text);
  const size_t branchLength = std::strlen(q.branch);
  // A branch cut at the key's limit is not all in the key: it is never taken
  // as the same.
  kept.made = 4 + branchLength < key.size();
  kept.length = key.size();
  kept.branchLength = branchLength;
  kept.date = q.date;
  kept.sequence = q.sequence;
  kept.located = m_keyIndex.Locate(key);
  return kept.located;
}

DotOrder *DotOrderCollectionImpl::FindMatchingOrder(const OrderMatchQuery &q) {
  CheckThread();
  if (!q.branch)
    return nullptr;
  DotOrder *result = nullptr;
  double best = kNoDistance;
  const bool priced = q.priceText != nullptr;
  // The message's price type, read when a candidate first needs it: a
  // message mostly gives its order's own price text, whose type the order
  // keeps, so the text is parsed only when it differs.
  dov::OrderPriceType given;
  bool givenRead = false;
  constexpr int32_t kCompared =
      dov::kPriceMkt | dov::kPriceClo | dov::kPriceWow | dov::kPriceBas | dov::kPriceCab | dov::kPriceSpread;
  // An order is the answer only when it passes every filter the message
  // gives: a price within reach must not stand for an order whose time in
  // force, instrument or match text says it is another order, or the
  // message would be applied to that other order.
  m_keyIndex.ForEachAt(LocateMatchKey(q), [&](DotOrderImpl *order) {
    // In this visitor, returning true means go on to the next order, so each failed filter below
    // skips the candidate rather than accepting it.
    const OrderData &d = *order->GetOrderData();
    if (q.symbol && *q.symbol && d.symbol != q.symbol)
      return true;
    if (q.side && !FirstCharactersEqual(d.sideWord, q.side))
      return true;
    if (q.quantity != 0 && d.quantity != q.quantity)
      return true;
    if (q.strike != 0 && d.strike != q.strike)
      return true;
    // Unlike symbol and time in force, an empty route or match text does filter: it passes only
    // orders whose own field is empty.
    if (q.route && d.targetLocation != q.route)
      return true;
    // A text admin carries no time in force: like a symbol it filters only
    // when the message gives one.
    if (q.timeInForce && *q.timeInForce && !FirstCharactersEqual(d.timeInForce, q.timeInForce))
      return true;
    if (q.instrumentLetter != 0 && d.instrument != q.instrumentLetter)
      return true;
    if (q.matchText && d.allocationId != q.matchText)
      return true;
    if (priced) {
      const dov::OrderPriceType own = OwnPriceTypeOf(*order);
      if (!givenRead) {
        given = !d.priceText.empty() && d.priceText == q.priceText ? own : PriceTypeOf(q.priceText);
        givenRead = true;
      }
      double limit_tolerance = Tolerance(given.limit);
      // Flipping the sign puts the bounds in order for negative limits: given -2.00 and own -1.50
      // with -0.5 tests -2.25 to -0.75 and passes.
      if (given.limit < 0 && own.limit < 0)
        limit_tolerance = -limit_tolerance;
      if (!Within(given.limit, own.limit, limit_tolerance) || !Within(given.stop, own.stop, Tolerance(given.stop)))
        return true;
      if ((given.flags & kCompared) != (own.flags & kCompared))
        return true;
      // When neither side has a limit there is no distance to rank by, and the later order
      // replaces the earlier. Otherwise the nearer wins: for 2.00, an order at 1.95 is kept over a
      // later one at 2.10. Equal distances go to the later order.
      if (given.limit != 0 && own.limit != 0) {
        double difference = given.limit - own.limit;
        if (result && std::fabs(difference) > std::fabs(best))
          return true;
        best = difference;
      }
    }
    // The visit goes on through all orders under the key, so without a price the last one filed
    // that passes is the answer.
    result = order;
    return true;
  });
  return result;
}

DotOrder *DotOrderCollectionImpl::FindGtcOrderForReport(const dov::ZovevReport &report, int32_t mode) {
  CheckThread();
  const bool any_state = mode == 1 && report.text10039 != "BUSTED";
  std::string side_word = report.side;
  if (!any_state) {
    side_word = dov::dialect::GetSideWord(dov::dialect::GetFixSideCode(report.side.c_str()), 1);
    if (side_word.empty() || !std::isalpha(static_cast<unsigned char>(side_word[0])))
      side_word = report.side.substr(0, 1);
  }
  // Two letters are kept apart: this one chooses the direction of the price test, while the
  // report's raw first character must equal that of the order's side word.
  const char side_letter = side_word.empty() ? 0 : side_word[0];
  const char report_side = report.side.empty() ? 0 : report.side[0];

  DotOrder *result = nullptr;
  double best = kNoDistance;
  bool partial = false;
  bool price_match = false;
  // This key has no date, so orders of different days can share it; the loop has to choose among
  // them.
  auto [first, last] = m_gtcIndex.equal_range(dov::FormatReportBranchSequenceKey(report));
  for (auto it = first; it != last; ++it) {
    DotOrderImpl *order = it->second;
    const OrderData &d = *order->GetOrderData();
    const long leaves = order->GetLeavesQuantity();
    if (leaves <= 0 && !any_state)
      continue;
    if (d.symbol != report.symbol || (d.sideWord.empty() ? 0 : d.sideWord[0]) != report_side)
      continue;
    const double own_price = dov::ParsePriceText(d.priceText.c_str());
    const bool typed = d.priceText.find("STP") != std::string::npos || d.priceText.find("MKT") != std::string::npos;
    // A buy at 50.00 can have traded at 49.90 but not at 50.10, and a sell the reverse. Stop and
    // market texts skip this test; without one, a side letter other than B or S rules the order
    // out.
    if (!typed && !(side_letter == 'B' && own_price >= report.lastPrice) &&
        !(side_letter == 'S' && report.lastPrice >= own_price))
      continue;
    const double distance = std::fabs(report.lastPrice - own_price);
    // Once an order is chosen, a farther one is still examined if the last price comparison failed
    // or a chosen order had too few shares left. With 100 left against 300 reported, for instance,
    // a later order with a matching price type can take over.
    if (!(distance < best) && (!result || (price_match && !partial)))
      continue;
    int report_status = 1;
    int own_status = 1;
    const dov::OrderPriceType reported = PriceTypeOf(report.text10006, &report_status);
    const dov::OrderPriceType own = PriceTypeOf(d.priceText, &own_status);
    if (report_status == 0 && own_status == 0) {
      constexpr int32_t kCompared = dov::kPriceMkt | dov::kPriceClo | dov::kPriceBas | dov::kPriceOb | dov::kPriceWow |
                                    dov::kPriceCab | dov::kPriceSpread;
      // A flat 5 percent applies here at all price levels, unlike Tolerance: an own limit of 20.00
      // accepts 19.00 to 21.00, and an own limit of 0 accepts only 0.
      price_match = reported.limit >= 0.95 * own.limit && reported.limit <= 1.05 * own.limit &&
                    reported.stop >= 0.95 * own.stop && reported.stop <= 1.05 * own.stop &&
                    (reported.flags & kCompared) == (own.flags & kCompared);
    }
    if (distance < best || price_match) {
      result = order;
      best = distance;
      if (leaves < report.lastShares)
        partial = true;
    }
  }
  return result;
}

} // namespace qel
