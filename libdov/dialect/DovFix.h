#pragma once
// The firm's tag=value order dialect. Every order, cancel, change, execution
// report, admin event and reject that the station exchanges with the order
// router is one CDovFix (or one of its kinds: CZovevFIX, CReportFIX,
// CAdminFIX, CRejectFIX).
//
// Two text forms travel:
// - the element form, exchanged with the router:
//     <DOVFIX 11="a15-ABC-12" 35="D" 38="100" 11000="T-ACC"/>
//   attribute names are tag numbers, values sit between double quotes and
//   nothing is escaped, ClOrdID (11) comes first and the customer-extra text
//   (11000) last;
// - the raw form, tag=value fields each ended by byte 0x01, used inside the
//   program to build a message in one pass; it carries no tag 11.
//
// Parsed values sit in one compact buffer per message; the first 64 slots of
// the process-wide tag table are found by array index, long header texts of
// tags 8, 49, 50, 56, 57 and 58 are interned once per process, and times of
// today in tags 52 and 60 are packed into milliseconds.
//
// Messages, the process-wide tables and the static buffers of GetField are
// used on the user-interface thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "libdov/text/NumberReaders.h"

#include "libdov/dialect/Tags.h"

namespace dov {

struct ZovevOrder;
struct OrderTextOptions;

namespace dialect {
// A field a reader refused, with the kind of value it was meant to be
// ("quantity", "price", "maturity day"), so a caller can say what it went
// without.
struct FieldRefusal {
  const char *kind = "";
  NumberError error;
};
} // namespace dialect

// Placeholder for a limit or stop price that the order type requires but
// that is not known yet.
inline constexpr double kPlaceholderPrice = 0.000001;

enum OrderPriceFlags : int32_t {
  kPriceMkt = 0x01,
  kPriceClo = 0x02,
  kPriceOb = 0x04,
  kPriceWow = 0x08,
  kPriceBas = 0x10,
  kPriceCab = 0x20,
  kPriceSpread = 0x40,
  kPriceExcz = 0x80,
  kPriceTypeBits = 0xFF,
};

// The price type an order, report and admin message keeps beside its fields.
// Bits above 7 of flags are kept untouched by every operation here.
struct OrderPriceType {
  int32_t flags = 0;
  double limit = 0;
  double stop = 0;

  // Order form: replaces the type bits. False (nothing changes) for a
  // character outside the OrdType table.
  bool SetFromFixOrdType(char ord_type);
  // Report and admin form: sets the listed bits and keeps the others.
  void AddFixOrdType(char ord_type);
  // The OrdType of the type bits and prices; 0 when nothing is set.
  char GetFixOrdType() const;

  bool operator==(const OrderPriceType &) const = default;
};

// Slot number to owned encoded value, for values stored after parsing.
class CTagValueMap {
public:
  CTagValueMap() = default;
  CTagValueMap(const CTagValueMap &) = delete;
  CTagValueMap &operator=(const CTagValueMap &) = delete;
  virtual ~CTagValueMap() = default;

  const std::string *Find(int32_t key) const;
  // Calls f(key, value) for each value, in key order.
  template <typename F> void ForEach(F f) const {
    const Item *items = begin();
    for (size_t i = 0; i < m_size; ++i)
      f(items[i].first, items[i].second);
  }
  void Set(int32_t key, std::string value);
  bool Erase(int32_t key);
  bool empty() const { return m_size == 0; }

private:
  using Item = std::pair<int32_t, std::string>;
  // A parsed router message gets two or three late values (its order type,
  // prices and the made-up TransactTime): they sit in the map itself, so a
  // message costs no heap block for them; more move to the heap.
  static constexpr size_t kInline = 4;

  Item *begin() { return m_heap.empty() ? m_inline : m_heap.data(); }
  const Item *begin() const { return m_heap.empty() ? m_inline : m_heap.data(); }
  Item *LowerBound(int32_t key);
  const Item *LowerBound(int32_t key) const { return const_cast<CTagValueMap *>(this)->LowerBound(key); }

  // Kept sorted by key, in m_inline until it is full, then all in m_heap.
  Item m_inline[kInline];
  std::vector<Item> m_heap;
  size_t m_size = 0;
};

// The tags of a message in field order; a router message's fields fit in
// the message itself.
class TagOrderList {
public:
  TagOrderList() = default;
  TagOrderList(const TagOrderList &) = delete;
  TagOrderList &operator=(const TagOrderList &) = delete;

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  int32_t operator[](size_t i) const { return m_data[i]; }
  const int32_t *begin() const { return m_data; }
  const int32_t *end() const { return m_data + m_size; }
  int32_t *begin() { return m_data; }
  int32_t *end() { return m_data + m_size; }
  void clear() { m_size = 0; }
  void reserve(size_t n) {
    if (n > m_capacity)
      Grow(n);
  }
  void push_back(int32_t tag) {
    if (m_size == m_capacity)
      Grow(m_capacity * 2);
    m_data[m_size++] = tag;
  }
  void push_front(int32_t tag);
  // For a writer that fills the list in place and keeps its count itself:
  // the list as it stands with room for at least n tags, and the count when
  // it is done (at most the room).
  int32_t *Room(size_t n) {
    reserve(n);
    return m_data;
  }
  size_t capacity() const { return m_capacity; }
  void SetSize(size_t n) { m_size = n; }

private:
  static constexpr size_t kInline = 40;
  void Grow(size_t capacity);

  int32_t *m_data = m_inline;
  size_t m_size = 0;
  size_t m_capacity = kInline;
  std::unique_ptr<int32_t[]> m_heap;
  int32_t m_inline[kInline];
};

class CDovFix {
public:
  CDovFix();
  virtual ~CDovFix();
  CDovFix(const CDovFix &) = delete;
  CDovFix &operator=(const CDovFix &) = delete;

  // Reads the element form (raw false) or the raw form (raw true), replacing
  // the compact values and the field order. Returns the number of values
  // stored; 0 when the element form is broken (the message is then left
  // without a field order). A NUL byte ends the text.
  virtual int Parse(std::string_view text, bool raw);
  // Takes what another message's Parse read, as though this message had
  // parsed the same text with CDovFix::Parse (the kinds' own steps after it
  // are ParseFrom's); returns what that Parse returned. A router message is
  // read once and each step of its intake takes its copy. Refused (0, and a
  // log line) unless parsed is as its Parse left it and this message is new:
  // nothing parsed, stored or built in it yet.
  int CopyParse(const CDovFix &parsed);
  // CopyParse, then what the kind's Parse does after reading the text.
  virtual int ParseFrom(const CDovFix &parsed) { return CopyParse(parsed); }
  // Writes the element or raw form in field order; returns the output
  // length. The element form is refused (empty output, 0) when CanFormat is
  // false; either form is refused when a value would change the message the
  // router reads (see IsWireSafe). A message without a field order leaves
  // the output untouched.
  virtual int Format(std::string &out, bool raw);

  // True when the element form may be written: MsgType begins with 'R' or
  // 'S', or the ClOrdID has the form date code, '-', branch of at least two
  // characters not beginning with a blank, '-', a digit or exactly "!SEQ!".
  bool CanFormat() const;

  // A field of a message written without its container.
  struct FieldValue {
    int tag = 0;
    std::string_view value;
  };
  // Writes the element form of a raw text this message built in raw-buffer
  // mode (the buffer taken), with `after` stored after the parse and the
  // tags of `removed` then removed, byte for byte as Parse, StoreField,
  // RemoveField and Format would write it, without filling the container.
  // The ClOrdID and customer-extra text are this message's, as the build
  // left them. `fields` gets the message's fields in their order (a removed
  // one as tag -1; the values point into raw and after). 0 when the
  // container's way must write it: a text not of the form SetField builds, a
  // ClOrdID or customer-extra tag among the fields, a time the parse would
  // write back otherwise, a value the element form refuses, or a message
  // CanFormat refuses (out is then unspecified).
  int FormatRawAsElement(std::string_view raw, std::span<const FieldValue> after, std::span<const int> removed,
                         std::string &out, std::vector<FieldValue> &fields) const;
  // The same of the fields a build in field-list mode (BeginFieldList) kept,
  // which are the fields the raw text of the same SetField calls holds: the
  // bytes are those FormatRawAsElement writes of that text, without writing
  // and reading the text. Leaves field-list mode; `fields` point into this
  // message's values, valid until it builds again. 0 as FormatRawAsElement,
  // and when the message is not in field-list mode.
  int FormatListAsElement(std::span<const FieldValue> after, std::span<const int> removed, std::string &out,
                          std::vector<FieldValue> &fields);

  // Stores through StoreField, or appends to the build buffer in raw-buffer
  // mode (where an empty value, a value holding byte 0x01 or a full buffer
  // is refused).
  bool SetField(int tag, const char *text);
  // A build refuses an empty value at once: most of a record's texts are
  // empty.
  bool SetField(int tag, const std::string &text) {
    if (text.empty() && InRawBufferMode())
      return false;
    return SetField(tag, text.c_str());
  }

  // The value text or null. Tags 11 and 11000 come back in static buffers
  // (at most 63 and 255 characters) and packed times in a ring of 16 static
  // buffers: copy what you keep before the next such call.
  const char *GetField(int tag) const;
  // GetField with null read as the empty text.
  const char *GetFieldText(int tag) const;
  bool HasField(int tag) const;
  // The leading decimal integer or number of a tag; 0 when absent.
  long GetFieldInt(int tag) const;
  // A quantity or leaves field through the range-checked readers: absent or
  // empty is 0; a sign, a value past 32 bits or no number is refused, and the
  // error names the tag.
  NumberOr<int32_t> ReadQuantityField(int tag) const;
  // A maturity day (absent or empty is 0, no day): 0 to 31, else refused.
  NumberOr<int32_t> ReadMaturityDayField(int tag) const;
  // A price field through the range-checked price reader: absent or empty is
  // 0; a sign is allowed (a debit spread is priced below zero), "12.5.3",
  // letters, an exponent or trailing junk are refused, and the error names
  // the tag.
  NumberOr<double> ReadPriceField(int tag) const;
  // The same for a strike, which is never below zero.
  NumberOr<double> ReadNonNegativePriceField(int tag) const;
  double GetFieldDouble(int tag) const;

  // Stores a value after parsing: tag 11 and 11000 replace their texts
  // (empty clears them); other tags need a non-empty text and a tag of 1 to
  // 32767. A tag already listed keeps its place and its old value is
  // dropped.
  bool StoreField(int tag, const char *text);
  // Tags 11 and 11000 clear their texts. Other tags: the first listed entry
  // is marked removed (unless keep_place) and the value dropped; false when
  // the tag is not listed.
  bool RemoveField(int tag, bool keep_place = false);

  // Raw-buffer mode: SetField appends "tag=value\x01" to a build buffer of
  // the given capacity until EndRawBuffer parses it in the raw form.
  bool BeginRawBuffer(size_t size);
  bool InRawBufferMode() const { return m_rawCapacity != 0; }
  // Leaves raw-buffer mode; returns the built text (empty when none).
  std::string TakeRawBuffer();
  // Field-list mode, a raw-buffer mode whose SetField keeps each field's tag
  // and value instead of appending "tag=value\x01" (FormatListAsElement
  // writes them): it refuses what raw-buffer mode refuses, at the same
  // capacity counted in the raw text's bytes.
  bool BeginFieldList(size_t size);

  const std::string &GetClOrdID() const { return m_clOrdId; }
  const std::string &GetCustomerExtra() const { return m_customerExtra; }
  // The customer-extra text cut at 255 characters, in the tag-11000 buffer.
  const char *GetCustomerExtraText() const;

  // The tags in field order, removed entries included as -1.
  const std::vector<int32_t> &GetTagOrder() const;
  bool HasTagOrder() const {
    MakeStamp();
    return m_hasTagOrder;
  }

  // The trading day's three-character date code (New York date of the first
  // message of the run).
  static const std::string &TodayDateCode();
  // "YYYYMMDD-" of that date; times of tags 52 and 60 of this date are packed.
  static const std::string &StartDatePrefix();

  // --- ClOrdID (day code, '-', branch, '-', sequence or "!SEQ!")
  void SetBranch(const char *branch);
  void SetSequence(long sequence); // also writes the sequence tag
  // Branch part (2 to 7 characters, not beginning with a blank) or "".
  std::string GetClOrdIDBranch() const;
  std::string GetOrigClOrdIDBranch() const;
  long GetClOrdIDSequence() const;
  long GetOrigClOrdIDSequence() const;

  // --- Typed setters. A zero value writes nothing (first group) or removes
  // the tag (the others); removals never touch the build buffer.
  void SetSettlmntTyp(char c) { SetCharField(tag::kSettlmntTyp, c, false); }
  void SetCustomerOrFirm(char c) { SetCharField(tag::kCustomerOrFirm, c, false); }
  void SetTag10003(char c) { SetCharField(tag::kCapacityWord, c, false); }
  void SetCoveredOrUncovered(char c) { SetCharField(tag::kCoveredOrUncovered, c, false); }
  void SetPutOrCall(char c) { SetCharField(tag::kPutOrCall, c, false); }
  void SetTag10011(char c) { SetCharField(tag::kChangedSettlmntTyp, c, false); }
  void SetOrdStatus(char c) { SetCharField(tag::kOrdStatus, c, false); }
  void SetExecType(char c) { SetCharField(tag::kExecType, c, false); }
  void SetSide(char c) { SetCharField(tag::kSide, c, true); }
  void SetRule80A(char c) { SetCharField(tag::kRule80A, c, true); }

  void SetTag10005(long n) { SetIntField(tag::kOrderStatusBits, n); }
  void SetOrderQty(long n) { SetIntField(tag::kOrderQty, n); }
  void SetMaturityDay(long n) { SetIntField(tag::kMaturityDay, n); }
  void SetSellerDays(long n) { SetIntField(tag::kSellerDays, n); }
  void SetLeavesQty(long n) { SetIntField(tag::kLeavesQty, n); }
  void SetTag10009(long n) { SetIntField(tag::kChangeBits, n); }
  void SetTag10004(long n) { SetIntField(tag::kChangedOptionBits, n); }
  void SetTag10012(long n) { SetIntField(tag::kChangedContractBits, n); }
  void SetTag10014(long n) { SetIntField(tag::kChangedOrderQty, n); }
  void SetTag10071(long n) { SetIntField(tag::kChangedMaturityDay, n); }
  void SetTag10022(long n) { SetIntField(tag::kChangedSellerDays, n); }
  void SetTag10025(long n) { SetIntField(tag::kChangedLeavesQty, n); }
  void SetTag10028(long n) { SetIntField(tag::kOrderNumber, n); }
  void SetTag10029(long n) { SetIntField(tag::kCmta, n); }
  void SetTag9730(long n) { SetIntField(tag::kReportNumber, n); }
  void SetTag10041(long n) { SetIntField(tag::kFillCount, n); }
  void SetLastShares(long n) { SetIntField(tag::kLastShares, n); }
  void SetTag10043(long n) { SetIntField(tag::kStatusBits, n); }
  void SetTag10068(long n) { SetIntField(tag::kOutQty, n); }

  void SetStrikePrice(double x) { SetPriceOrRemove(tag::kStrikePrice, x); }
  void SetTag10007(double x) { SetPriceOrRemove(tag::kCancelPrice, x); }
  void SetTag10008(double x) { SetPriceOrRemove(tag::kCancelStopPrice, x); }
  void SetTag10017(double x) { SetPriceOrRemove(tag::kChangedStrikePrice, x); }
  void SetTag10019(double x) { SetPriceOrRemove(tag::kChangedPrice, x); }
  void SetTag10020(double x) { SetPriceOrRemove(tag::kChangedStopPx, x); }

  // "%d", removed when 0.
  void SetIntField(int tag, long n);
  // Sets or clears one bit of a numeric tag (a result of 0 removes it).
  void SetFlagBit(int tag, int bit, bool on);
  // Fixed point with that many decimals; never removes.
  void SetDoubleField(int tag, double x, int decimals);
  // MaturityMonthYear 200 as "%06d" when n > 0.
  void SetMaturityMonthYear(long n);
  // Symbol 55 and SymbolSfx 65: "IBM A" is root IBM, suffix A; texts with a
  // '-', without a blank, or with " CURRENCY" after the blank stay whole.
  void SetSymbol(const char *text);
  // Replaces the customer-extra text; items whose key is in the
  // customer-extra key table also write their tag.
  void SetCustomerExtra(const char *text);
  // Applies an OrdType to the price type; when accepted writes tag 40.
  void SetOrdTypeFromFix(char ord_type);

  // Halves of TransactTime 60 and MaturityMonthYear 200; the other half is
  // kept, an all-zero result removes the tag.
  void SetTransactDate(unsigned long yyyymmdd);
  void SetTransactTime(unsigned long hhmmss);
  void SetMaturityMonth(unsigned long month);
  void SetMaturityYear(unsigned long year);

  // Customer-extra items "key-value".
  std::string GetCustomerExtraItem(const char *key) const;
  void SetCustomerExtraItem(const char *key, const char *value);

  // --- Readers (an absent tag is the empty text or 0)
  long GetLeavesQty() const { return GetFieldInt(tag::kLeavesQty); }
  double GetCancelPrice() const { return GetFieldDouble(tag::kCancelPrice); }
  double GetCancelStopPrice() const { return GetFieldDouble(tag::kCancelStopPrice); }
  bool IsCancel() const;
  bool IsReplace() const;
  long GetTransactDate() const; // YYYYMMDD
  long GetTransactTime() const; // HHMMSS
  std::string GetFullSymbol() const;
  std::string GetExecID() const { return GetFieldText(tag::kExecID); }
  bool IsPut() const;
  bool IsCall() const;
  bool IsCanceled() const;
  double GetLastPx() const { return GetFieldDouble(tag::kLastPx); }
  long GetLastShares() const { return GetFieldInt(tag::kLastShares); }
  bool IsDone() const { return (GetFieldInt(tag::kStatusBits) & tag::kStatusDone) != 0; }
  bool IsCancelReject() const { return (GetFieldInt(tag::kStatusBits) & tag::kStatusCancelReject) != 0; }
  bool IsBust() const { return (GetFieldInt(tag::kStatusBits) & tag::kStatusBust) != 0; }
  long GetTag10068() const { return GetFieldInt(tag::kOutQty); }
  long GetFillQty() const;
  long GetMaturityMonth() const;
  // YYMMDD of the replaced order: the date letters of OrigClOrdID, else tag
  // 10027, else 0.
  long GetOrigOrderDate() const;

  // The order kind's synchronisation of tag 40, 44 and 99 with the price
  // type (the report and admin kinds have their own).
  char SyncOrdType();
  double SyncPrice();
  double SyncStopPrice();
  // Tag 10006, else the words of the synchronised price type.
  std::string GetPriceText();

  // The values a record reader takes, found by one walk over what the
  // message holds instead of a look-up per field (most of a record's fields
  // are absent from any one message). Each reader answers as the message's
  // own reader of the same name; a reader that changes the message walks it
  // again (Walk) before it reads on. Encoded values (interned texts, packed
  // times) and TransactTime, which a new message makes when first read, are
  // left to the message's look-up.
  class FieldTable {
  public:
    explicit FieldTable(const CDovFix &message) : m_message(message) { Walk(); }
    FieldTable(const FieldTable &) = delete;
    FieldTable &operator=(const FieldTable &) = delete;

    void Walk();
    // Walks again when the message's values may have moved since the last
    // walk (a store, removal or parse; a write-back of the same one-character
    // text moves nothing).
    void WalkIfChanged() {
      if (m_message.m_edits != m_walkedAt)
        Walk();
    }
    const char *Text(int tag) const {
      if (!m_slotOfTag || tag < 1 || tag > kLastTag || tag == tag::kTransactTime || tag == tag::kClOrdID ||
          tag == tag::kCustomerExtra)
        return m_message.GetFieldText(tag);
      const int32_t slot = m_slotOfTag[tag] - 1;
      if (slot < 0 || slot >= m_slots)
        return slot < 0 ? "" : m_message.GetFieldText(tag);
      const char *value = m_values[slot];
      if (!value)
        return "";
      return static_cast<unsigned char>(value[0]) > kLastMarker ? value : m_message.GetFieldText(tag);
    }
    bool Has(int tag) const { return *Text(tag) != '\0'; }
    long Int(int tag) const;
    NumberOr<int32_t> Quantity(int tag) const;
    NumberOr<int32_t> MaturityDay(int tag) const;
    NumberOr<double> Price(int tag) const;
    NumberOr<double> NonNegativePrice(int tag) const;

    // Values of the slots past this many are looked up.
    static constexpr int32_t kSlots = 192;
    static constexpr int kLastTag = 32767;
    // The last byte that marks an encoded value.
    static constexpr unsigned char kLastMarker = 0x04;

  private:
    const CDovFix &m_message;
    // Null when the walk is not made (a test's look-ups).
    const int32_t *m_slotOfTag = nullptr;
    int32_t m_slots = 0;
    uint32_t m_walkedAt = 0;
    const char *m_values[kSlots];
  };

  // Fills a cleared record from the message's tags: 0, or 1 (logged) when an
  // order, leaves or changed quantity is signed or past 32 bits, or a price
  // or strike is no price.
  int ToZovevOrder(ZovevOrder &record);
  // The same without the log line: every field that reads is filled (a
  // refused one reads 0) and the first refusal, if any, comes back for the
  // caller to judge and log.
  std::optional<dialect::FieldRefusal> ReadZovevOrder(ZovevOrder &record);
  // The message as a multi-line order text.
  std::string ToOrderText();
  std::string ToOrderText(const OrderTextOptions &options);

  OrderPriceType &PriceType() { return m_priceType; }
  const OrderPriceType &PriceType() const { return m_priceType; }

  static size_t InternedTextCount();

protected:
  // After Price 44 or StopPx 99 was written as x, or removed for an x of 0:
  // a whole price's text reads back as x exactly, so the readers take x
  // instead of reading the text again. A store, removal or parse of the tag
  // forgets it; other tags and prices with decimals are not kept.
  void KeepWrittenPrice(int tag, double x);
  // The price the tag's text reads as, when kept.
  bool WrittenPrice(int tag, double &x) const;
  // The table's Price of the tag, or the kept price.
  NumberOr<double> PriceOf(const FieldTable &fields, int tag) const;
  // GetFieldDouble of the tag, or the kept price.
  double FieldDoubleOf(int tag) const;

  void SetCharField(int tag, char c, bool remove_on_zero);
  // SetField of the one-character text c where the parse left that text in
  // the tag's (low) slot, outside raw-buffer mode: the slot is marked as
  // stored after the parse, which its bytes already read as; false (nothing
  // done) otherwise.
  bool MarkStoreOverParse(int tag, char c);
  void SetPriceOrRemove(int tag, double x);
  // Removes outside raw-buffer mode only.
  void RemoveUnlessBuilding(int tag);
  // Ends raw-buffer mode by parsing what was built with the given parser.
  template <typename ParseFn> void FinishRawBuffer(ParseFn parse) {
    std::string built = TakeRawBuffer();
    if (!built.empty())
      parse(built);
  }

  OrderPriceType m_priceType;

private:
  // Parsed texts up to this size are kept inside the message itself: a
  // router message parses without a heap block for its values.
  static constexpr size_t kInlineStore = 640;
  // The constructor's TransactTime is made when first needed: its place at
  // the head of the field order (until a parse replaces the order) and its
  // value (readable until stored over or removed).
  static constexpr uint8_t kStampListed = 1;
  static constexpr uint8_t kStampValue = 2;

  const char *EncodedValue(int tag) const;
  int64_t PackedTransactMs() const;
  // Parse's reading of the text; returns the number of values stored.
  int ReadText(std::string_view text, bool raw);
  void ResetCompactStore();
  void SetSlotOffset(int32_t slot, int32_t offset);
  bool AddTagUnique(int32_t tag);
  void AppendTag(int32_t tag);
  // Gives the pending TransactTime its place and value.
  void MakeStamp() const {
    if (m_stamp)
      MakeStampNow();
  }
  void MakeStampNow() const;
  // Makes what is pending of it, covered or not.
  [[gnu::noinline]] void MakePendingStamp() const;
  // Room for a parsed text of that many bytes.
  char *CompactStore(size_t size);
  // The compact store's offset of a slot's value; -1 when it has none there.
  int32_t CompactOffset(int32_t slot) const;
  // Stores a value after the parsed text, as StoreField would store it
  // through the late values; false (nothing done) without the room, a
  // parsed text or when a late value of the slot exists.
  bool StoreAfterParse(int tag, std::string_view text);
  bool StoredOverParse(int32_t slot) const { return slot < 64 && ((m_storedOverParse >> slot) & 1) != 0; }
  // Before the compact store is dropped: the values stored after the parse,
  // and the parsed ones marked as stored, become late values.
  void KeepStoredValues();

  char *m_compact = nullptr; // m_inlineStore or m_heapStore; null before a parse
  std::unique_ptr<char[]> m_heapStore;
  size_t m_compactUsed = 0;
  // The compact store's size, and the end of what the parse left in it
  // (values stored since follow).
  size_t m_compactCapacity = 0;
  size_t m_parsedUsed = 0;
  // The low slots whose parsed value was stored over with the same text: they
  // count as stored after the parse.
  uint64_t m_storedOverParse = 0;
  int32_t m_lowOffsets[64];
  mutable std::vector<std::pair<int32_t, int32_t>> m_highOffsets; // sorted by slot
  mutable bool m_highMapCreated = false;
  mutable TagOrderList m_tagOrder;
  mutable std::vector<int32_t> m_tagOrderCopy; // what GetTagOrder hands out
  mutable bool m_hasTagOrder = false;
  mutable CTagValueMap m_lateValues;
  mutable uint8_t m_stamp = kStampListed | kStampValue;
  // What the last Parse returned, and whether nothing changed the message
  // since (CopyParse takes only such a message).
  int m_parseCount = 0;
  bool m_asParsed = false;
  // Counts the changes that may move a value (a FieldTable walks again
  // after one).
  mutable uint32_t m_edits = 0;
  // The kept prices of tags 44 and 99 (bit 0 and 1 of m_writtenPrices).
  uint8_t m_writtenPrices = 0;
  double m_writtenPrice[2] = {};
  std::string m_customerExtra;
  std::string m_clOrdId;
  std::string m_rawBuffer;
  size_t m_rawCapacity = 0;
  // Field-list mode: the fields' tags and their values' places in
  // m_rawBuffer, and the length the raw text of them would have.
  struct ListedField {
    int tag;
    uint32_t offset;
    uint32_t length;
  };
  std::vector<ListedField> m_listed;
  size_t m_rawLength = 0;
  bool m_listMode = false;
  // A value kept holds a byte the element form refuses.
  bool m_listUnsafe = false;
  // Field-list mode keeps each field as the element form writes it,
  // 'tag="value" ', in m_rawBuffer (its first m_listUsed bytes), so that a
  // list of distinct plain fields is written by copying those bytes. A tag
  // given again (or perhaps: the tags are told apart by a few bits each), or
  // one the element form writes apart or may refuse, takes the general way.
  size_t m_listUsed = 0;
  uint64_t m_listSeen[4] = {};
  bool m_listGeneral = false;
  // The element form of the list's fields by their kept bytes; -1 where the
  // general way must write it.
  int WriteListedAsElement(std::span<const FieldValue> after, std::span<const int> removed, std::string &out,
                           std::vector<FieldValue> &fields) const;
  char m_inlineStore[kInlineStore];
};

namespace dialect {
// A record flag bit and the value of tag 10043 that mirrors it.
struct FlagBit {
  long value;
  uint32_t flag;
};
// A record flag bit and its ExecInst 18 letter.
struct ExecInstLetter {
  char letter;
  uint32_t flag;
};
} // namespace dialect

// Kept as the base name of the report, admin and reject kinds; also holds
// what the report and admin kinds do alike in loading from and saving to
// their text records.
class CDovFixExt : public CDovFix {
public:
  // OrdType of the price type written to tag 40 when it differs (removed when
  // there is none).
  char SyncOrdType();

protected:
  static bool Has(uint32_t flags, uint32_t bit) { return (flags & bit) != 0; }
  static void SetBit(uint32_t &flags, uint32_t bit, bool on);

  // After parsing: OrdType 40 written back as its first character (removed
  // when empty) and added to the price type.
  void AddParsedOrdType();
  // x with that many decimals; nothing for 0.
  void SetDoubleIfNotZero(int tag, double x, int decimals);
  // x with six decimals when it differs from what the tag holds.
  void SyncDoubleField(int tag, double x);

  // A non-empty branch into the ClOrdID and the branch tag.
  void SetRecordBranch(const std::string &branch);

  // What the report and admin loaders write alike, each group in the order
  // both write it (the order is the field order of the built message).
  // ReportId and ExecInst of the flags.
  void LoadRecordHead(const std::string &report_id, uint32_t flags, std::span<const dialect::ExecInstLetter> letters);
  // PutOrCall and SecurityType "OPT" of a put ('0') or call ('1').
  void LoadRecordOption(bool on, char put_or_call);
  // Maturity, DeliverToCompID and SecurityType "FUT" of a future.
  void LoadRecordPlace(long day, long month, long year, const std::string &destination, bool future);
  void LoadRecordPossDupe(bool on);
  // TransactTime (source, loader and kind name the log line of a bad date),
  // sequence, fill count, strike, symbol and time in force.
  void LoadRecordTail(const char *source, const char *loader, const char *kind, const std::string &branch,
                      long sequence, long date, long time, long fill_count, double strike, const std::string &symbol,
                      const std::string &tif);
  // The fill count, strike, symbol and time in force back.
  void SaveRecordTail(int32_t &fill_count, double &strike, std::string &symbol, std::string &tif) const;
  // MaturityDay 205, and MaturityMonthYear 200 when month and year make one
  // (a two-digit year is of this century).
  void SetRecordMaturity(long day, long month, long year);
  // Month and year of a six-digit MaturityMonthYear; both 0 otherwise.
  void GetRecordMaturity(int32_t &month, int32_t &year) const;
  // DeliverToCompID 128, else 439; seven characters.
  std::string GetRecordDestination() const;
  // TimeInForce 59 of a time-in-force word; nothing for an unknown word.
  void SetRecordTif(const std::string &word);
  // The time-in-force word of TimeInForce 59; empty when absent.
  std::string GetRecordTif() const;
  // ExecInst 18 of the flags' letters, in the table's order; and back.
  void SetExecInstFlags(uint32_t flags, std::span<const dialect::ExecInstLetter> letters);
  void GetExecInstFlags(uint32_t &flags, std::span<const dialect::ExecInstLetter> letters) const;
  // The status bits of the flags; and back.
  void SetTag10043Flags(uint32_t flags, std::span<const dialect::FlagBit> bits);
  void GetTag10043Flags(uint32_t &flags, std::span<const dialect::FlagBit> bits) const;
};

// Whether a value may be written into the element form as it is: no double
// quote, '<', '>' or control character (the raw form only refuses 0x01).
bool IsWireSafe(std::string_view value, bool raw);

// Shared helpers of the dialect's kinds.
namespace dialect {
// The leading decimal integer / number of a text (0 for null), as atol and
// atof read them; an integer past 32 bits reads as 0 (absent), never as the
// nearest bound. Counts and sequence numbers use ReadQuantityField.
long LeadingLong(const char *text);
double LeadingDouble(const char *text);
// The same of a text that need not end in a NUL; the plain decimal forms are
// read in place.
double LeadingDouble(std::string_view text);

// Keeps the first refusal among a record's reads.
template <typename T> void NoteRefusal(std::optional<FieldRefusal> &first, const char *kind, const NumberOr<T> &read) {
  if (!first && !read.ok())
    first = FieldRefusal{kind, read.error()};
}
// Copies at most max characters.
std::string Cut(std::string_view text, size_t max);
std::string CutC(const char *text, size_t max);
// The same into a record's member, in place (no string made and moved); an
// empty text leaves an empty member as it is (most of a record's texts are
// absent from any one message).
inline void AssignCut(std::string &member, std::string_view text, size_t max) {
  if (text.empty())
    member.clear();
  else
    member.assign(text.data(), std::min(text.size(), max));
}
inline void AssignCut(std::string &member, const char *text, size_t max) {
  if (!text || !*text)
    member.clear();
  else
    member.assign(text, strnlen(text, max));
}
} // namespace dialect

} // namespace dov
