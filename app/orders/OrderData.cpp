/*
 * Builds the record of an order from a text order record, an order message or a report, and looks
 * after its memory, copies, keys and test output. The builders lay sources over each other in a
 * fixed order: customer-extra items and message tags first, then the text order record, whose
 * option step may replace the instrument, and the order key last, since it is made from the
 * finished branch, sequence and date. Security key and currency are looked up through the host on
 * first demand and kept. Records live in a shared pool guarded by a mutex, which also hands out
 * creation numbers.
 */
#include "app/orders/OrderData.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#endif
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/AllocationLink.h"
#include "app/orders/OrderHost.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/ReportFix.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/session/RouterClient.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kOrderDataSecuritySource = "QEL";

using dov::dialect::LeadingDouble;
using dov::dialect::LeadingLong;

int32_t LeadingInt32(const char *text) { return static_cast<int32_t>(LeadingLong(text)); }

// The customer-extra items of a text order record, split once for the many
// keys a builder asks: each answer is GetCustomerExtraValue's for the key.
class ExtraItems {
public:
  // Splits at blanks and then at the first dash, so "T-SUB" gives key T with value SUB and "OD--4"
  // gives the value "-4". Words without a dash, or starting with one, are passed over and take no
  // slot. Keys and values are views into the record's text, so the record must outlive this object
  // and its text must not change meanwhile.
  explicit ExtraItems(const dov::ZovevOrder &record) : m_record(record) {
    std::string_view text = record.customerExtra;
    while (!text.empty()) {
      const size_t blank = text.find(' ');
      const std::string_view item = text.substr(0, blank);
      text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
      const size_t dash = item.find('-');
      if (dash == std::string_view::npos || dash == 0)
        continue;
      // A 25th keyed item does not fit. The split is then given up, and each question goes to the
      // slower look-up instead of being answered from a partial list.
      if (m_count == m_items.size()) {
        m_overflow = true;
        return;
      }
      m_items[m_count++] = Item{item.substr(0, dash), item.substr(dash + 1)};
    }
  }

  // Keys are short words without a blank or a dash.
  std::string operator()(std::string_view key) const {
    if (m_overflow)
      return dov::GetCustomerExtraValue(std::string(key).c_str(), m_record);
    // Searched from the front, so the first of two items with the same key wins. A value longer
    // than 31 characters is cut to match the slower look-up.
    for (size_t i = 0; i < m_count; ++i) {
      if (m_items[i].key == key)
        return std::string(m_items[i].value.substr(0, kValueLimit));
    }
    return {};
  }

private:
  static constexpr size_t kValueLimit = 31;
  struct Item {
    std::string_view key;
    std::string_view value;
  };
  const dov::ZovevOrder &m_record;
  std::array<Item, 24> m_items;
  size_t m_count = 0;
  bool m_overflow = false;
};

// The blank is part of the test: "EUR CURRENCY" passes, a symbol that is just "CURRENCY" does not.
bool IsCurrencySymbol(const std::string &symbol) { return symbol.find(" CURRENCY") != std::string::npos; }

std::string TimeText(long time) {
  // Every order carries one; a time of day needs no formatter.
  if (time >= 0 && time <= 999999) {
    // 93005 splits into 9, 30 and 5. Part i goes to positions 3i and 3i+1 of the template, which
    // leaves the colons at 2 and 5 alone and gives "09:30:05". The upper limit of 999999 keeps
    // each part to two digits.
    const long parts[] = {time / 10000, time / 100 % 100, time % 100};
    std::string text = "00:00:00";
    for (int i = 0; i < 3; ++i) {
      text[static_cast<size_t>(i) * 3] = static_cast<char>('0' + parts[i] / 10);
      text[static_cast<size_t>(i) * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
    }
    return text;
  }
  char text[48];
  // Reached for negative values and for more than six digits, where a part can be wider than two
  // characters: 1234567 reads "123:45:67".
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", time / 10000, time / 100 % 100, time % 100);
  return text;
}

void SetOrderDate(OrderData &d, long yymmdd) {
  // 20190117 gives year 2019, month 1 and day 17; 190117 gives year 19. The year is kept in the
  // form it came in.
  d.orderYear = static_cast<int16_t>(yymmdd / 10000);
  d.orderMonth = static_cast<int16_t>(yymmdd % 10000 / 100);
  d.orderDay = static_cast<int16_t>(yymmdd % 100);
}

// Month m stands at 3m of the month table; a month outside the table has no
// letters of its own, so it shows as no month.
std::string SeriesMonthLetters(int month) {
  // Month 13 would otherwise read from position 39, behind the entries for 0 to 12.
  if (month < 0 || month > 12)
    month = 0;
  return std::string(MonthCodeTable + 3 * month, 3);
}

// The strike as the series text shows it: the price text without trailing
// zeros after the point, so 1.5 reads 1.5 and 25 reads 25.
std::string StrikeText(double strike) {
  char buffer[15];
  dov::FormatPriceText(strike, buffer, sizeof buffer);
  std::string text = buffer;
  // Only a text with a point is trimmed. Without this test a strike of 150 would lose its zero and
  // read 15.
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0')
      text.pop_back();
  }
  return text;
}

std::string SeriesText(int day, int month, int year, double strike) {
  return FormatDayMonthYearCode(SeriesMonthLetters(month), day, year) + " " + StrikeText(strike);
}

const char *CapacityTextOf528(const std::string &value) {
  // The whole value must match, and an unknown code gives an empty text.
  static constexpr std::pair<const char *, const char *> kWords[] = {
      {"R", "Riskless Principal"},     {"I", "Individual"}, {"P", "Principal"},
      {"W", "Agent for Other Member"}, {"A", "Agency"},     {"G", "Proprietary"}};
  for (const auto &[code, word] : kWords) {
    if (value == code)
      return word;
  }
  return "";
}

const char *SettlementTextOf63(const std::string &value) {
  static constexpr const char *kWords[] = {
      "", "Cash", "T+1", "T+2", "T+3", "T+4", "Future", "WhenAndIfIssued", "SellersOption", "T+5"};
  // The list has ten entries, one for each digit, so a single digit is a valid index: "3" gives
  // "T+2" and "0" gives the empty text. Anything longer than one character is refused before the
  // index is formed.
  if (value.size() != 1 || !std::isdigit(static_cast<unsigned char>(value[0])))
    return "";
  return kWords[value[0] - '0'];
}

// A message's values looked up one by one, as the message's readers find
// them; dov::CDovFix::FieldTable answers the same from one walk.
struct FieldLookUps {
  // Held by reference, so the message must live as long as this object.
  const dov::CDovFix &message;
  const char *Text(int tag) const { return message.GetFieldText(tag); }
};

// What every builder that reads an order message takes of it beyond the text
// order record, sender sub-id and tag 10072 excepted.
template <typename Fields> void ReadMessageTags(OrderData &d, const Fields &message) {
  // An absent tag has to come back as an empty text, not as null, because the first character is
  // read without a check. The tests below leave a field at its earlier value when its tag is
  // absent or empty.
  auto text = [&](int tag) { return std::string(message.Text(tag)); };
  auto has = [&](int tag) { return *message.Text(tag) != '\0'; };
  if (has(dov::tag::kOrdType))
    d.ordTypeText = text(dov::tag::kOrdType);
  if (has(dov::tag::kExecInst))
    d.execInstText = text(dov::tag::kExecInst);
  if (has(dov::tag::kText))
    d.messageText = text(dov::tag::kText);
  if (has(dov::tag::kPegDifference))
    d.pegDifference = LeadingInt32(message.Text(dov::tag::kPegDifference));
  if (has(dov::tag::kDiscretionOffset))
    d.discretionOffset = LeadingInt32(message.Text(dov::tag::kDiscretionOffset));
  if (has(dov::tag::kMaxFloor))
    d.maxFloor = LeadingInt32(message.Text(dov::tag::kMaxFloor));
  // Takes the first character of whatever is there, while the settlement text further down needs a
  // value of exactly one digit. "3" gives '3' and "T+2"; "10" gives '1' and an empty text.
  if (has(dov::tag::kSettlmntTyp))
    d.settlementCode = message.Text(dov::tag::kSettlmntTyp)[0];
  if (has(dov::tag::kListID))
    d.listId = text(dov::tag::kListID);
  if (has(dov::tag::kCmta))
    d.cmtaText = text(dov::tag::kCmta);
  if (has(dov::tag::kTag5358Text))
    d.tag5358Text = text(dov::tag::kTag5358Text);

  // A capacity tag that is present decides alone: an unknown code leaves the text empty, and the
  // customer-or-firm tag is not asked.
  if (has(dov::tag::kOrderCapacity))
    d.capacityText = CapacityTextOf528(text(dov::tag::kOrderCapacity));
  else if (text(dov::tag::kCustomerOrFirm) == "1")
    d.capacityText = "Firm";
  else if (text(dov::tag::kCustomerOrFirm) == "0")
    d.capacityText = "Customer";
  d.settlementText = SettlementTextOf63(text(dov::tag::kSettlmntTyp));
  if (has(dov::tag::kCurrency))
    OrderData::SetFixedText(d.currency, text(dov::tag::kCurrency), order_width::kCurrency);
}

// The attributes of the order message text that the text order record does
// not carry.
void ReadMessageAttributes(OrderData &d, const char *messageText) {
  d.fromMessage = true;
  dov::CZovevFIX message(0);
  // A text that does not parse leaves whatever fields were read before the
  // fault, which is as much as the message tells.
  message.Parse(messageText, false);
  // The order type is written back as the order kind writes it (its first
  // character); the prices are not read here, so they are not written back.
  const char ordType = message.GetFieldText(dov::tag::kOrdType)[0];
  // Must run before the tags are read, because ordTypeText is taken from the message as it stands
  // after this write. Without an order type there is nothing to write back.
  if (ordType)
    message.SetOrdTypeFromFix(ordType);
  ReadMessageTags(d, FieldLookUps{message});
  d.senderSubId = message.GetFieldText(dov::tag::kSenderSubID);
  const char *tag10072 = message.GetFieldText(dov::tag::kTag10072);
  // A tag that is present but reads 0 counts as not set.
  d.tag10072Set = *tag10072 && LeadingLong(tag10072) != 0;
}

// The same attributes from the message's parse as it came (nothing written
// back into it), which the caller made once for every reader of the
// message. What the text's own parse wrote back before it was read, a known
// order type as its one character, is taken as the record's order type
// text here, so the two give the same record.
void ReadMessageAttributes(OrderData &d, const dov::CDovFix &message) {
  d.fromMessage = true;
  const dov::CDovFix::FieldTable fields(message);
  ReadMessageTags(d, fields);
  const char ordType = fields.Text(dov::tag::kOrdType)[0];
  // Runs after ReadMessageTags and replaces the full text it stored. An order type that is not
  // recognised keeps that full text.
  if (dov::OrderPriceType known; ordType && known.SetFromFixOrdType(ordType))
    d.ordTypeText.assign(1, ordType);
  d.senderSubId = fields.Text(dov::tag::kSenderSubID);
  const char *tag10072 = fields.Text(dov::tag::kTag10072);
  d.tag10072Set = *tag10072 && LeadingLong(tag10072) != 0;
}

// Sets the instrument in rising order of precedence: 'S' to begin with, '$' for a currency symbol,
// 'B' when an AI item exists. For a put or call the option step later replaces any of these, so
// this has to run before ReadOrderRecord.
void ReadCustomerExtraItems(OrderData &d, const dov::ZovevOrder &r) {
  const ExtraItems item(r);
  const std::string z = item("Z");
  // The letters of the Z item are independent marks in any order: "Z-NC" sets zItemC and zItemN.
  d.zItemC = z.find('C') != std::string::npos;
  d.zItemN = z.find('N') != std::string::npos;
  d.zItemY = z.find('Y') != std::string::npos;
  d.zItemZ = z.find('Z') != std::string::npos;
  d.impItem = !item("I").empty() || !item("M").empty() || !item("P").empty();
  d.instrument = 'S';
  if (IsCurrencySymbol(r.symbol))
    d.instrument = '$';
  if (!item("AI").empty())
    d.instrument = 'B';
  d.itemCG = item("CG");
  const std::string mu = item("MU");
  if (!mu.empty())
    d.muValue = LeadingDouble(mu.c_str());
}

// Away and manual bookings carry the market maker only as a four-character
// word of their customer-extra text.
void TakeMarketMakerFromBooking(OrderData &d, const dov::ZovevOrder &r) {
  // A market maker named by the record itself is kept; the customer-extra text is only a fallback.
  if (!d.marketMakerId.empty())
    return;
  // The location must be exactly "AWY" or begin with "MAN"; for other locations the text is not
  // searched.
  if (r.targetLocation != "AWY" && r.targetLocation.compare(0, 3, "MAN") != 0)
    return;
  size_t start = 0;
  const std::string &text = d.customerExtra;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos)
      end = text.size();
    // Length is the only test, so the first word of four characters is taken, whatever it holds.
    // In "ACC.TR MMKR" the first word has six characters and "MMKR" is chosen.
    if (end - start == 4) {
      d.marketMakerId = text.substr(start, 4);
      return;
    }
    start = end + 1;
  }
}

// The instrument is settled before the description is made, because the description names put or
// call from it. If both flags are set, call wins as the later test. In openClose 'C' means that
// the open flag is missing, which has nothing to do with the 'C' of a call in instrument.
void ReadOptionFields(OrderData &d, int day, int month, int year, double strike, bool put, bool call, bool open) {
  d.maturityDay = static_cast<int16_t>(day);
  d.maturityMonth = static_cast<int16_t>(month);
  d.maturityYear = static_cast<int16_t>(year);
  d.strike = strike;
  d.seriesText = SeriesText(d.maturityDay, d.maturityMonth, d.maturityYear, strike);
  if (put)
    d.instrument = 'P';
  if (call)
    d.instrument = 'C';
  d.openClose = open ? 'O' : 'C';
  d.optionDescription = FormatOptionDescription(d.instrument, d.maturityMonth, d.strike, d.maturityYear, d.maturityDay);
}

void ReadOptionStep(OrderData &d, dov::ZovevOrder &r) {
  // The host may write a missing expiry day into the record, so it is asked before the fields are
  // copied; otherwise the series text and description would be formed without the day. Without a
  // host the record is used as it is.
  if (OrderHost *doc = d.host)
    doc->FillOptionExpiryDay(nullptr, &r, nullptr, nullptr);
  ReadOptionFields(d, r.maturityDay, r.maturityMonth, r.maturityYear, r.strike, (r.flags & dov::kOrdPut) != 0,
                   (r.flags & dov::kOrdCall) != 0, (r.flags & dov::kOrdOpen) != 0);
  // Needs marketMakerId and customerExtra already in place, so ReadOrderRecord sets both before it
  // starts the option step.
  TakeMarketMakerFromBooking(d, r);
}

// What the builders of order messages take from the text order record, after
// the message and customer-extra steps.
void ReadOrderRecord(OrderData &d, dov::ZovevOrder &r) {
  using namespace order_width;
  d.originLetter = 'X';
  d.sequence = r.sequence;
  const char exchange = static_cast<char>(std::toupper(static_cast<unsigned char>(r.exchange[0])));
  // Upper case is used only for the test: an exchange beginning with 'n' passes and keeps its own
  // letters. Any other exchange, or an empty one, is stored as "-", which FromOrder turns back
  // into no exchange.
  d.listingLetters = exchange == 'N' || exchange == 'A' ? r.exchange.substr(0, kListingLetters) : "-";
  OrderData::SetFixedText(d.thirdIdentityPart, r.onBehalfOfLocation, kThirdIdentityPart);
  OrderData::SetFixedText(d.boothCode, r.booth, kBoothCode);
  OrderData::SetFixedText(d.routingCode, r.routing, kRoutingCode);
  d.changedRoutingText = r.changedRouting;
  OrderData::SetFixedText(d.destinationFirm, r.destination, kDestinationFirm);
  OrderData::SetFixedText(d.branch, r.branch, kBranch);
  d.time = r.time;
  OrderData::SetFixedText(d.timeText, TimeText(r.time), kTimeText);
  SetOrderDate(d, r.date);
  OrderData::SetFixedText(d.sideWord, r.side, kSideWord);
  d.quantity = r.quantity;
  OrderData::SetFixedText(d.symbol, r.symbol, kSymbol);
  OrderData::SetFixedText(d.priceText, r.priceText, kPriceText);
  OrderData::SetFixedText(d.timeInForce, r.tif, kTimeInForce);
  d.capacityLetter = r.capacity;
  OrderData::SetFixedText(d.account, r.onBehalfOfCompId, kAccount);
  OrderData::SetFixedText(d.trader, r.onBehalfOfSubId, kTrader);
  OrderData::SetFixedText(d.marketMakerId, r.marketMakerId, kMarketMakerId);
  d.customerExtra = r.customerExtra;
  // These views point into r.customerExtra. They are read before the option step, which may change
  // that text; afterwards the items are split again for S.
  const ExtraItems item(r);
  d.itemT = item("T");
  d.itemC = item("C");
  OrderData::SetFixedText(d.itemG, item("G"), kItemG);
  d.itemR = item("R");
  d.itemU = item("U");
  d.itemD = item("D");
  if (r.flags & (dov::kOrdPut | dov::kOrdCall)) {
    ReadOptionStep(d, r);
    // The document may have rewritten the record's items.
    d.itemS = ExtraItems(r)("S");
  } else {
    d.itemS = item("S");
  }
  d.sellerDays = r.sellerDays;
  OrderData::SetFixedText(d.targetLocation, r.targetLocation, kTargetLocation);
  d.cashSettlement = (r.flags & dov::kOrdCash) != 0;
  d.nextDaySettlement = (r.flags & dov::kOrdNd) != 0;
  d.allOrNone = (r.flags & dov::kOrdAon) != 0;
  d.doNotReduce = (r.flags & dov::kOrdDnr) != 0;
  d.doNotIncrease = (r.flags & dov::kOrdDni) != 0;
  d.tryToScale = (r.flags & dov::kOrdTts) != 0;
  d.notHeld = (r.flags & dov::kOrdNh) != 0;
  d.flag3 = r.flag3 != 0;
  // Comes after branch, sequence and date have been stored, since the key is made from the fields
  // of d and not from r.
  d.RemakeOrderKey();
}

// Asks which tags the message lists, not what value it returns, because a time can be returned
// that the text never carried.
bool ListsTag(const dov::CDovFix &message, int32_t tag) {
  const std::vector<int32_t> &order = message.GetTagOrder();
  return std::find(order.begin(), order.end(), tag) != order.end();
}

// Any order capacity other than A, P or R falls through to the older Rule 80A tag, where only A
// and P count. Capacity "G" with a Rule 80A of "P" gives 2, and 0 means that neither tag told.
int32_t CapacityCodeOf(const dov::CDovFix &message) {
  const std::string capacity = message.GetFieldText(dov::tag::kOrderCapacity);
  if (capacity == "A")
    return 1;
  if (capacity == "P")
    return 2;
  if (capacity == "R")
    return 3;
  const std::string rule80a = message.GetFieldText(dov::tag::kRule80A);
  if (rule80a == "A")
    return 1;
  if (rule80a == "P")
    return 2;
  return 0;
}

} // namespace

// --- The records' pool

namespace {

// Records freed to the pool are poisoned for the address sanitizer, so a
// use after the end of a record is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define QEL_RECORD_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QEL_RECORD_POOL_ASAN 1
#endif
#endif
#if defined(QEL_RECORD_POOL_ASAN)
void PoisonRecord(void *at, size_t size) { __asan_poison_memory_region(at, size); }
void UnpoisonRecord(void *at, size_t size) { __asan_unpoison_memory_region(at, size); }
#else
void PoisonRecord(void *, size_t) {}
void UnpoisonRecord(void *, size_t) {}
#endif

// Hands out memory for single records from blocks of 64. Free records form a linked list through
// their own first bytes, so the list needs no memory of its own. Blocks are not given back, so the
// pool stays at its largest size and a freed record is the next one reused. The public methods
// take the mutex; PushFree and Refill expect it to be held.
class RecordPool {
public:
  void *Take() {
    std::lock_guard lock(m_mutex);
    if (!m_free)
      Refill();
    FreeRecord *record = m_free;
    // Has to come before the link is read, as a free record is poisoned and reading it would be
    // reported.
    UnpoisonRecord(record, sizeof(OrderData));
    m_free = record->next;
    return record;
  }
  void Give(void *at) {
    std::lock_guard lock(m_mutex);
    PushFree(at);
  }
  // Counts the records of all blocks, in use or free: two blocks give 128.
  size_t Size() {
    std::lock_guard lock(m_mutex);
    return m_blocks.size() * kRecordsPerBlock;
  }
  // Numbers start at 1 and are not reused within a run, unlike the records' addresses.
  uint64_t NextCreationNumber() {
    std::lock_guard lock(m_mutex);
    return ++m_creationNumbers;
  }

private:
  struct FreeRecord {
    FreeRecord *next;
  };
  // A free record must have room for the link, and an array of bytes from plain new must be
  // aligned well enough for a record. If either changes, the build stops here.
  static_assert(sizeof(OrderData) >= sizeof(FreeRecord) && alignof(OrderData) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  static constexpr size_t kRecordsPerBlock = 64;

  void PushFree(void *at) {
    auto *record = static_cast<FreeRecord *>(at);
    record->next = m_free;
    m_free = record;
    // Last, because the link above is written into the same bytes.
    PoisonRecord(record, sizeof(OrderData));
  }
  void Refill() {
    m_blocks.push_back(std::make_unique_for_overwrite<std::byte[]>(kRecordsPerBlock * sizeof(OrderData)));
    std::byte *block = m_blocks.back().get();
    // Pushed from the last record to the first, so the first lies on top of the list and a new
    // block is handed out in rising address order.
    for (size_t i = kRecordsPerBlock; i-- > 0;)
      PushFree(block + i * sizeof(OrderData));
  }

  std::mutex m_mutex;
  uint64_t m_creationNumbers = 0;
  FreeRecord *m_free = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> m_blocks;
};

RecordPool &Pool() {
  // Made on first use and not deleted.
  static RecordPool *pool = new RecordPool; // records may end during the program's own end
  return *pool;
}

} // namespace

// --- The record

uint64_t OrderData::NextCreationNumber() { return Pool().NextCreationNumber(); }

void *OrderData::operator new(std::size_t size) {
  // A size other than the record's own, such as that of a derived type, goes to the global
  // allocator. The delete below makes the same comparison, so memory returns to where it came
  // from; the two tests must stay alike.
  if (size != sizeof(OrderData))
    return ::operator new(size);
  return Pool().Take();
}

void OrderData::operator delete(void *record, std::size_t size) noexcept {
  if (!record)
    return;
  if (size != sizeof(OrderData)) {
    ::operator delete(record);
    return;
  }
  Pool().Give(record);
}

size_t OrderData::PooledRecords() { return Pool().Size(); }

OrderData::OrderData() = default;

// Each member to be carried over must be listed here. Those left out, among them marked,
// shownInBlotter, listId, cmtaText, capacityText, tag5358Text, firstPriceText and allocation,
// start at their defaults in the copy. The fills are cloned so that the two records do not share a
// list, and the copy gets an empty list when the source had none. The links slaveOrder,
// masterOrder, host and arb are copied as pointers and lead to the same objects.
OrderData::OrderData(const OrderData &s)
    : securityKey(s.securityKey), currency(s.currency), brokerDealer(s.brokerDealer), covered(s.covered),
      uncovered(s.uncovered), firm(s.firm), customer(s.customer), nonMember(s.nonMember), principal(s.principal),
      cashSettlement(s.cashSettlement), nextDaySettlement(s.nextDaySettlement), flag3(s.flag3), allOrNone(s.allOrNone),
      doNotReduce(s.doNotReduce), doNotIncrease(s.doNotIncrease), tryToScale(s.tryToScale), notHeld(s.notHeld),
      answeredByRouter(s.answeredByRouter), ended(s.ended), stateFlagA(s.stateFlagA), linked(s.linked),
      zItemC(s.zItemC), zItemN(s.zItemN), zItemY(s.zItemY), zItemZ(s.zItemZ), cancelRequested(s.cancelRequested),
      priceChangeSent(s.priceChangeSent), fromMessage(s.fromMessage), impItem(s.impItem), tag10072Set(s.tag10072Set),
      slaveOrder(s.slaveOrder), masterOrder(s.masterOrder), host(s.host), arb(s.arb), capacityCode(s.capacityCode),
      maturityDay(s.maturityDay), maturityMonth(s.maturityMonth), maturityYear(s.maturityYear),
      orderMonth(s.orderMonth), orderDay(s.orderDay), orderYear(s.orderYear), sellerDays(s.sellerDays),
      strike(s.strike), stopPrice(s.stopPrice), averagePrice(s.averagePrice), limitPriceValue(s.limitPriceValue),
      muValue(s.muValue), capacityLetter(s.capacityLetter), openClose(s.openClose), originLetter(s.originLetter),
      settlementCode(s.settlementCode), instrument(s.instrument), listingLetters(s.listingLetters),
      destinationFirm(s.destinationFirm), branch(s.branch), timeText(s.timeText), sideWord(s.sideWord),
      symbol(s.symbol), timeInForce(s.timeInForce), account(s.account), trader(s.trader),
      marketMakerId(s.marketMakerId), routingCode(s.routingCode), boothCode(s.boothCode),
      thirdIdentityPart(s.thirdIdentityPart), itemG(s.itemG), targetLocation(s.targetLocation),
      seriesText(s.seriesText), optionDescription(s.optionDescription), itemT(s.itemT),
      changedRoutingText(s.changedRoutingText), itemC(s.itemC), itemR(s.itemR), allocationId(s.allocationId),
      itemS(s.itemS), stationOverride(s.stationOverride), commissionText(s.commissionText), itemU(s.itemU),
      itemD(s.itemD), itemCG(s.itemCG), settlementText(s.settlementText), customerExtra(s.customerExtra),
      ordTypeText(s.ordTypeText), execInstText(s.execInstText), messageText(s.messageText),
      cancelRequestId(s.cancelRequestId), priceText(s.priceText), senderSubId(s.senderSubId), sequence(s.sequence),
      time(s.time), quantity(s.quantity), executed(s.executed), cancelled(s.cancelled), pendingCancel(s.pendingCancel),
      cachedQuantityA(s.cachedQuantityA), cachedQuantityB(s.cachedQuantityB), pegDifference(s.pegDifference),
      discretionOffset(s.discretionOffset), maxFloor(s.maxFloor),
      fills(s.fills ? std::make_unique<OrderFillList>(*s.fills) : std::make_unique<OrderFillList>()),
      routerMessages(CopyRouterMessageRefs(s.routerMessages)), answerTime(s.answerTime),
      lastMessageTime(s.lastMessageTime), m_keptKey(s.m_keptKey) {}

OrderData::~OrderData() = default;

void OrderData::SetFixedText(std::string &field, const char *text, size_t width) {
  // Null counts as an empty text. At most width characters are looked at, so with width 4 "ABCDE"
  // becomes "ABCD", and a text that fills the width needs no terminator.
  const std::string_view cut = text ? std::string_view(text, strnlen(text, width)) : std::string_view("");
  // Mostly what the field holds already (an order's copy sets again what its
  // record gave, and its acknowledgement what the copy set): then nothing is
  // written. The text is only read before the field is written, so a text
  // inside the field itself is taken as it was.
  if (field != cut)
    field.assign(cut.data(), cut.size());
}

void OrderData::SetFixedText(std::string &field, const std::string &text, size_t width) {
  // A text within the width (nearly every one) is copied whole, without the
  // general replace a cut takes.
  if (text.size() <= width)
    field = text;
  else
    field.assign(text, 0, width);
}

void OrderData::SetFixedText(RareText &field, const char *text, size_t width) {
  field = text ? std::string_view(text, strnlen(text, width)) : std::string_view();
}

void OrderData::SetFixedText(RareText &field, const std::string &text, size_t width) {
  // The cut is made on a view, so a long text is not copied just to be shortened.
  field = std::string_view(text).substr(0, width);
}

// --- Lazily found values

std::string OrderData::GetSecurityText(bool keyForm) const {
  std::string text;
  // With instrument '$', "EUR/USD CURRENCY" has 16 characters and is cut to its first seven,
  // "EUR/USD". "EUR CURRENCY" has 12 and names one currency, so the other side has to be worked
  // out. A currency symbol of another length is used whole.
  if (instrument == '$') {
    text = symbol;
    if (symbol.size() == 16 && IsCurrencySymbol(symbol)) {
      text = symbol.substr(0, 7);
    } else if (symbol.size() == 12 && IsCurrencySymbol(symbol)) {
      OrderHost *doc = host;
      const std::string code = symbol.substr(0, 3);
      // The host decides which side USD stands on: a known pair gives "EUR/USD", anything else
      // "USD/" and the code. Without a host the second form is used.
      text = doc && doc->IsKnownFxPair(symbol) ? code + "/USD" : "USD/" + code;
    }
  } else if (instrument == 'C' || instrument == 'P') {
    text = symbol + " " + optionDescription;
  } else {
    // Returns before the key form is applied, so blanks in a plain symbol stay even when keyForm
    // is true.
    return symbol;
  }
  if (keyForm) {
    // "IBM CALL 17JAN19 25.5" becomes "IBM_CALL_17JAN19_25.5", the form under which the securities
    // collection knows the series.
    for (char &c : text) {
      if (c == ' ')
        c = '_';
    }
  }
  return text;
}

const std::string &OrderData::GetSecurityKey() {
  // Only puts and calls are looked up; other instruments get back whatever the field holds,
  // usually nothing. When host, collection or security is missing, the key stays empty and the
  // next call tries again.
  if (!securityKey.empty() || (instrument != 'C' && instrument != 'P'))
    return securityKey;
  OrderHost *doc = host;
  if (!doc || !doc->GetSecurities())
    return securityKey;
  Security *security = doc->GetSecurities()->FindOrAdd(GetSecurityText(true), kOrderDataSecuritySource, 0, false);
  if (!security)
    return securityKey;
  // Kept whole: the key is the series symbol the look-ups find the option
  // by, and a cut one would find another series or make a new one.
  securityKey = security->GetSecurityKeyText();
  // The security may know the expiry day where the messages did not. A day already on the order is
  // kept.
  if (maturityDay == 0)
    maturityDay = static_cast<int16_t>(security->GetExpiryDay());
  return securityKey;
}

const std::string &OrderData::GetCurrency() {
  // Sources in order: the kept value, the O item of the customer-extra text, then the security's
  // currency. Without a host the search ends before the O item is read. A currency still empty at
  // the end is searched for again on the next call.
  if (!currency.empty())
    return currency;
  OrderHost *doc = host;
  if (!doc)
    return currency;
  SetFixedText(currency, FindTokenValue("O", customerExtra.c_str()), order_width::kCurrency);
  if (!currency.empty() || !doc->GetSecurities())
    return currency;
  // A stock is looked up by its bare symbol; other instruments use the key form with '_' for
  // blanks.
  const std::string name = instrument == 'S' ? symbol : GetSecurityText(true);
  Security *security = doc->GetSecurities()->FindOrAdd(name, kOrderDataSecuritySource, 0, false);
  if (security)
    SetFixedText(currency, security->GetCurrency(), order_width::kCurrency);
  return currency;
}

// --- Fills and allocation

int OrderData::AddFill(std::unique_ptr<OrderFill> fill) {
  // The list can be missing on a record, so it is made on demand.
  if (!fills)
    fills = std::make_unique<OrderFillList>();
  return fills->Add(std::move(fill));
}

bool OrderData::RecordFill(std::unique_ptr<OrderFill> fill) {
  if (!fill)
    return false;
  // The reference is taken before ownership moves to the list and used afterwards, so the list
  // must keep the same object alive. Moving the pointer does not move the fill itself.
  OrderFill &added = *fill;
  AddFill(std::move(fill));
  // False tells the caller that the fill repeats another one. It has been handed to the list by
  // then, so false does not mean that nothing was added; only a null fill leaves the list
  // untouched.
  return !fills->IsDuplicate(added);
}

void OrderData::AttachAllocation(const AllocationLink *source) {
  if (!source)
    return;
  // Attaching the same allocation again keeps the entries gathered so far. Another id replaces the
  // list, and its entries go with it.
  if (allocation && allocation->GetAllocationId() == source->GetId())
    return;
  allocation = std::make_unique<OrderAllocationList>(source);
}

void OrderData::AddAllocationEntry(const std::string &entryAccount, int32_t entryQuantity, double amount,
                                   const CCustomerShare *reference, const std::string &text1, const std::string &text2,
                                   const std::string &text3) {
  // Entries need an attached allocation: without an earlier AttachAllocation the call does
  // nothing.
  if (!allocation)
    return;
  auto entry = std::make_unique<OrderAllocationEntry>();
  entry->account = entryAccount;
  entry->amount = amount;
  entry->reference = reference;
  entry->quantity = entryQuantity;
  entry->text1 = text1;
  entry->text2 = text2;
  entry->text3 = text3;
  allocation->Add(std::move(entry));
}

void OrderData::DetachAllocation() { allocation.reset(); }

void OrderData::RemakeOrderKey() {
  // Year 2019, month 1 and day 17 give 20190117, the reverse of SetOrderDate.
  const long date = static_cast<long>(orderYear) * 10000 + orderMonth * 100 + orderDay;
  dov::OrderKeyBuffer buffer;
  m_keptKey.text.assign(dov::FormatOrderKey(date, branch.c_str(), sequence, buffer));
  // The values behind the text are kept beside it. The text stands for branch, sequence and date
  // as they are at this call, and a later change to them does not alter it.
  m_keptKey.branch = branch;
  m_keptKey.sequence = sequence;
  m_keptKey.year = orderYear;
  m_keptKey.month = orderMonth;
  m_keptKey.day = orderDay;
}

// --- Builders

std::unique_ptr<OrderData> OrderData::FromNewOrder(const char *messageText) {
  auto d = std::make_unique<OrderData>();
  // Set here for a new order; the other builders leave the commission text alone. No order key is
  // made either, as there is no sequence or date yet.
  d->commissionText = "0.0";
  if (messageText)
    ReadMessageAttributes(*d, messageText);
  return d;
}

std::unique_ptr<OrderData> OrderData::FromZovevOrder(dov::ZovevOrder &record, const char *messageText,
                                                     OrderHost *host) {
  auto d = std::make_unique<OrderData>();
  d->host = host;
  // Has to precede ReadOrderRecord, which sets 'P' or 'C' for an option; run afterwards, it would
  // turn the instrument back to 'S'. The record is not const because the host may write the expiry
  // day into it.
  ReadCustomerExtraItems(*d, record);
  if (messageText)
    ReadMessageAttributes(*d, messageText);
  ReadOrderRecord(*d, record);
  return d;
}

std::unique_ptr<OrderData> OrderData::FromZovevOrder(dov::ZovevOrder &record, const dov::CDovFix &message,
                                                     OrderHost *host) {
  auto d = std::make_unique<OrderData>();
  d->host = host;
  ReadCustomerExtraItems(*d, record);
  // Reads the parse the caller already has and leaves it unchanged, so one parse can serve several
  // readers.
  ReadMessageAttributes(*d, message);
  ReadOrderRecord(*d, record);
  return d;
}

std::unique_ptr<OrderData> OrderData::FromDovFix(dov::CDovFix &message, const dov::RouterMessageHeader *header) {
  auto d = std::make_unique<OrderData>();
  dov::ZovevOrder r;
  message.ToZovevOrder(r);
  if (header) {
    // A message reads the moment it was made as its TransactTime when its text
    // carried none; the header then knows better when the order was sent.
    if (!ListsTag(message, 60)) {
      r.date = 0;
      r.time = 0;
    }
    // With a header the queue name replaces the location that the message gave.
    SetFixedText(r.targetLocation, header->queue_name, order_width::kTargetLocation);
    // Date and time are filled separately, each only when it is 0. A header of 17 January 2019,
    // 9:30:05 gives 20190117 and 93005, the forms SetOrderDate and TimeText take apart.
    if (r.date == 0)
      r.date = header->year * 10000 + header->month * 100 + header->day;
    if (r.time == 0)
      r.time = header->hour * 10000 + header->minute * 100 + header->second;
  }
  d->fromMessage = true;
  d->capacityCode = CapacityCodeOf(message);
  // This builder sets no host, so an option's missing expiry day is not looked up while the record
  // is read.
  ReadMessageTags(*d, FieldLookUps{message});
  ReadCustomerExtraItems(*d, r);
  ReadOrderRecord(*d, r);
  return d;
}

std::unique_ptr<OrderData> OnDataReport(const dov::ZovevReport &p, const char *messageText, OrderHost *host) {
  using namespace order_width;
  auto d = std::make_unique<OrderData>();
  // A report is itself an answer, so the order starts out as answered.
  d->answeredByRouter = true;
  if (messageText)
    ReadMessageAttributes(*d, messageText);
  d->originLetter = 'X';
  SetOrderDate(*d, p.date);
  d->sequence = p.sequence;
  OrderData::SetFixedText(d->destinationFirm, p.destination, kDestinationFirm);
  OrderData::SetFixedText(d->branch, p.branch, kBranch);
  d->time = p.time;
  OrderData::SetFixedText(d->timeText, TimeText(p.time), kTimeText);
  // Reports speak in execution form ("BOT"); the order keeps the order form.
  const std::string orderForm = GetSideWord(GetFixSideCode(p.side.c_str()), 1);
  // The word found for the side is used only when it begins with a letter; otherwise the report's
  // own side is kept, cut to the field's width.
  const bool isWord = !orderForm.empty() && std::isalpha(static_cast<unsigned char>(orderForm[0]));
  OrderData::SetFixedText(d->sideWord, isWord ? orderForm : p.side, kSideWord);
  // A report carries no order quantity, so it is rebuilt: 300 left and 200 just done give 500. The
  // sum is formed in 64 bits so that two large values do not overflow before it is stored.
  d->quantity = static_cast<int32_t>(static_cast<int64_t>(p.leaves) + p.lastShares);
  OrderData::SetFixedText(d->symbol, p.symbol, kSymbol);
  d->host = host;
  // Without a host the prices are not written in the plain form.
  OrderData::SetFixedText(d->priceText, dov::FormatPriceTypeSuffixes(p.priceType, host && host->UsesPlainPrices()),
                          kPriceText);
  OrderData::SetFixedText(d->timeInForce, p.tif, kTimeInForce);
  d->capacityLetter = ' ';
  OrderData::SetFixedText(d->targetLocation, p.targetLocation, kTargetLocation);
  d->cashSettlement = (p.flags & dov::kRptCash) != 0;
  d->nextDaySettlement = (p.flags & dov::kRptNextDay) != 0;
  d->allOrNone = (p.flags & dov::kRptAon) != 0;
  d->doNotReduce = (p.flags & dov::kRptDnr) != 0;
  d->doNotIncrease = (p.flags & dov::kRptDni) != 0;
  d->notHeld = (p.flags & dov::kRptNh) != 0;
  // Only the currency symbol is tested, as a report has no customer-extra items to read. A put or
  // call below replaces the letter.
  if (IsCurrencySymbol(d->symbol))
    d->instrument = '$';
  const bool put = (p.instrumentFlags & dov::kInstPut) != 0;
  const bool call = (p.instrumentFlags & dov::kInstCall) != 0;
  if (put || call) {
    ReadOptionFields(*d, static_cast<int8_t>(p.maturityDay), p.maturityMonth, p.maturityYear, p.strike, put, call,
                     (p.flags & dov::kRptOpen) != 0);
  }
  // The setters above have filled branch, sequence and date by now, which the key needs.
  d->RemakeOrderKey();
  return d;
}

// --- Keys

std::string FormatOrderKey(const OrderData &record) {
  // Makes the key from the fields as they are now and does not use the text kept by
  // RemakeOrderKey.
  const long date = static_cast<long>(record.orderYear) * 10000 + record.orderMonth * 100 + record.orderDay;
  return dov::FormatOrderKey(date, record.branch.c_str(), record.sequence);
}

std::string FormatBranchSequenceKey(const OrderData &record) {
  return dov::FormatBranchSequenceKey(record.branch, record.sequence);
}

// --- Test failure messages

namespace {

// Writes "name=value" pairs separated by commas: texts quoted, characters
// as themselves when printable, links as addresses.
class OrderDataWriter {
public:
  explicit OrderDataWriter(std::ostream &out) : m_out(out) {}

  template <class T> void operator()(const char *name, const T &value) {
    // A comma goes before every pair but the first, so the list does not end with one.
    m_out << (m_first ? "" : ", ") << name << '=';
    m_first = false;
    Write(value);
  }

private:
  void Write(const std::string &text) { m_out << '"' << text << '"'; }
  void Write(bool value) { m_out << (value ? "true" : "false"); }
  void Write(char letter) {
    // A character that does not print, such as a field that is still zero, is shown as its number
    // so that it cannot garble the message.
    if (std::isprint(static_cast<unsigned char>(letter)))
      m_out << '\'' << letter << '\'';
    else
      m_out << static_cast<int>(letter);
  }
  void Write(const void *link) {
    if (link)
      m_out << link;
    else
      m_out << "null";
  }
  void Write(const RouterMessageRefList &list) {
    m_out << '[';
    for (size_t i = 0; i < list.size(); ++i)
      m_out << (i ? " " : "") << list[i].number << '/' << (list[i].type ? list[i].type : '-');
    m_out << ']';
  }
  // The plus sign widens small integers to int, so an 8-bit value is written as a number and not
  // as a character. For bool and char the plain overloads above are chosen.
  template <class N>
  requires std::is_arithmetic_v<N>
  void Write(N number) { m_out << +number; }

  std::ostream &m_out;
  bool m_first = true;
};

} // namespace

// GoogleTest finds this function by its name and the record's namespace when it prints a record in
// a failed comparison. A field added to the record has to be added here to show up.
void PrintTo(const OrderData &record, std::ostream *out) {
  *out << '{';
  OrderDataWriter write(*out);
  write("securityKey", record.securityKey);
  write("currency", record.currency);
  write("marked", record.marked);
  write("brokerDealer", record.brokerDealer);
  write("covered", record.covered);
  write("uncovered", record.uncovered);
  write("firm", record.firm);
  write("customer", record.customer);
  write("nonMember", record.nonMember);
  write("principal", record.principal);
  write("cashSettlement", record.cashSettlement);
  write("nextDaySettlement", record.nextDaySettlement);
  write("flag3", record.flag3);
  write("allOrNone", record.allOrNone);
  write("doNotReduce", record.doNotReduce);
  write("doNotIncrease", record.doNotIncrease);
  write("tryToScale", record.tryToScale);
  write("notHeld", record.notHeld);
  write("shownInBlotter", record.shownInBlotter);
  write("answeredByRouter", record.answeredByRouter);
  write("ended", record.ended);
  write("stateFlagA", record.stateFlagA);
  write("linked", record.linked);
  write("zItemC", record.zItemC);
  write("zItemN", record.zItemN);
  write("zItemY", record.zItemY);
  write("zItemZ", record.zItemZ);
  write("cancelRequested", record.cancelRequested);
  write("priceChangeSent", record.priceChangeSent);
  write("fromMessage", record.fromMessage);
  write("impItem", record.impItem);
  write("tag10072Set", record.tag10072Set);
  // Links are shown as addresses and not followed, so printing one order does not run on into its
  // parent or host.
  write("slaveOrder", static_cast<const void *>(record.slaveOrder));
  write("masterOrder", static_cast<const void *>(record.masterOrder));
  write("host", static_cast<const void *>(record.host));
  write("arb", static_cast<const void *>(record.arb));
  write("capacityCode", record.capacityCode);
  write("maturityDay", record.maturityDay);
  write("maturityMonth", record.maturityMonth);
  write("maturityYear", record.maturityYear);
  write("orderMonth", record.orderMonth);
  write("orderDay", record.orderDay);
  write("orderYear", record.orderYear);
  write("sellerDays", record.sellerDays);
  write("strike", record.strike);
  write("stopPrice", record.stopPrice);
  write("averagePrice", record.averagePrice);
  write("limitPriceValue", record.limitPriceValue);
  write("muValue", record.muValue);
  write("capacityLetter", record.capacityLetter);
  write("openClose", record.openClose);
  write("originLetter", record.originLetter);
  write("settlementCode", record.settlementCode);
  write("instrument", record.instrument);
  write("listingLetters", record.listingLetters);
  write("destinationFirm", record.destinationFirm);
  write("branch", record.branch);
  write("timeText", record.timeText);
  write("sideWord", record.sideWord);
  write("symbol", record.symbol);
  write("timeInForce", record.timeInForce);
  write("account", record.account);
  write("trader", record.trader);
  write("marketMakerId", record.marketMakerId);
  write("routingCode", record.routingCode);
  write("boothCode", record.boothCode);
  write("thirdIdentityPart", record.thirdIdentityPart);
  write("itemG", record.itemG);
  write("targetLocation", record.targetLocation);
  write("seriesText", record.seriesText);
  write("optionDescription", record.optionDescription);
  write("itemT", record.itemT);
  write("changedRoutingText", record.changedRoutingText);
  write("itemC", record.itemC);
  write("itemR", record.itemR);
  write("allocationId", record.allocationId);
  write("itemS", record.itemS);
  write("stationOverride", record.stationOverride);
  write("commissionText", record.commissionText);
  write("itemU", record.itemU);
  write("itemD", record.itemD);
  write("itemCG", record.itemCG);
  write("listId", record.listId);
  write("cmtaText", record.cmtaText);
  write("capacityText", record.capacityText);
  write("tag5358Text", record.tag5358Text);
  write("settlementText", record.settlementText);
  write("customerExtra", record.customerExtra);
  write("ordTypeText", record.ordTypeText);
  write("execInstText", record.execInstText);
  write("messageText", record.messageText);
  write("cancelRequestId", record.cancelRequestId);
  write("priceText", record.priceText);
  write("firstPriceText", record.firstPriceText);
  write("senderSubId", record.senderSubId);
  write("sequence", record.sequence);
  write("time", record.time);
  write("quantity", record.quantity);
  write("executed", record.executed);
  write("cancelled", record.cancelled);
  write("pendingCancel", record.pendingCancel);
  write("cachedQuantityA", record.cachedQuantityA);
  write("cachedQuantityB", record.cachedQuantityB);
  write("pegDifference", record.pegDifference);
  write("discretionOffset", record.discretionOffset);
  write("maxFloor", record.maxFloor);
  // -1 tells a missing list from an empty one, which prints 0.
  write("fills", record.fills ? record.fills->GetCount() : -1);
  write("routerMessages", record.routerMessages);
  // Only the id is written, not the entries; "none" stands for no allocation attached.
  write("allocation", record.allocation ? record.allocation->GetAllocationId() : std::string("none"));
  write("answerTime", record.answerTime);
  write("lastMessageTime", record.lastMessageTime);
  *out << '}';
}

} // namespace qel
