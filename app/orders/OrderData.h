#pragma once
// The record behind every order object of the station's collection and of the
// desk book. One builder makes it from a router message (or copies another
// record) when the collection adds an order; after that only the order object
// reads and changes it.
//
// Fixed-width texts keep their width as behaviour: every writer cuts to the
// width given beside the field (characters, without a terminator). The
// record owns its fills, router-message references and allocation list.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "app/orders/OrderFills.h"
#include "app/orders/RareText.h"

namespace qel {

class SlaveOrder;
class MasterOrder;
class OrderHost;
class Arb;
class AllocationLink;
class CCustomerShare;
} // namespace qel

namespace dov {
struct ZovevOrder;
struct ZovevReport;
class CDovFix;
struct RouterMessageHeader;
} // namespace dov

namespace qel {

// Widths of the record's fixed texts.
namespace order_width {
inline constexpr size_t kCurrency = 3;
inline constexpr size_t kListingLetters = 2;
inline constexpr size_t kDestinationFirm = 4;
inline constexpr size_t kBranch = 7;
inline constexpr size_t kTimeText = 8;
inline constexpr size_t kSideWord = 23;
inline constexpr size_t kSymbol = 19;
inline constexpr size_t kTimeInForce = 3;
inline constexpr size_t kAccount = 20;
inline constexpr size_t kTrader = 9;
inline constexpr size_t kMarketMakerId = 4;
inline constexpr size_t kRoutingCode = 7;
inline constexpr size_t kBoothCode = 7;
inline constexpr size_t kThirdIdentityPart = 3;
inline constexpr size_t kItemG = 5;
inline constexpr size_t kTargetLocation = 15;
inline constexpr size_t kPriceText = 32;
} // namespace order_width

// Markers of values not known yet.
inline constexpr double kLimitPriceNotComputed = -0.01;
inline constexpr double kNoMuValue = -1.0;
inline constexpr int32_t kNoOffset = -1;

class OrderData {
public:
  // Every field at its initial value.
  OrderData();
  // The desk book's copy: the blotter's marks, the list id, CMTA, capacity
  // and tag-5358 texts, the first price text and the allocation are not
  // taken; the fills and router-message references are copied.
  OrderData(const OrderData &source);
  OrderData &operator=(const OrderData &) = delete;
  ~OrderData();

  // Field by field. The links (document, parent, child, pair) compare as the
  // objects they point to, and so do the owned fill list and allocation: two
  // records are equal only while neither holds fills or an allocation, which
  // is what the builders make.
  bool operator==(const OrderData &) const = default;

  // The next order's creation number (from 1): the pool that owns every
  // order record of the process counts the orders made over them.
  static uint64_t NextCreationNumber();
  // A trading day makes records by the ten thousand and keeps them until
  // its collection ends: they come from blocks of a pool that stays with the
  // process, which costs far less than the general heap at this size.
  static void *operator new(std::size_t size);
  static void operator delete(void *record, std::size_t size) noexcept;
  // Records the pool holds, in use or free: it keeps the day's peak.
  static size_t PooledRecords();

  // A record from an order's key alone (the caller stores branch, sequence,
  // date and time in force), with the attributes of the order message text
  // when one is given.
  static std::unique_ptr<OrderData> FromNewOrder(const char *messageText);
  // The station's orders: from the text order record of an order message,
  // with the attributes of the message text when one is given. An option
  // record without an expiry day gets the day the document finds for it.
  static std::unique_ptr<OrderData> FromZovevOrder(dov::ZovevOrder &record, const char *messageText,
                                                   OrderHost *host = nullptr);
  // The same with the attributes of the message's parse as it came (no
  // prices or order type written back), the parse every reader of the
  // message shares; the record is the one the text's own parse gives.
  static std::unique_ptr<OrderData> FromZovevOrder(dov::ZovevOrder &record, const dov::CDovFix &message,
                                                   OrderHost *host = nullptr);
  // The desk book's orders: straight from the message and the received
  // message's header (none allowed).
  static std::unique_ptr<OrderData> FromDovFix(dov::CDovFix &message, const dov::RouterMessageHeader *header);

  // The instrument's key in the securities collection; for options looked up
  // on first request (and tried again while not found). Empty for others.
  const std::string &GetSecurityKey();
  // The currency code; when empty, the customer-extra item "O", else the
  // currency of the order's security. Empty without a document.
  const std::string &GetCurrency();
  // The security text: the symbol; for an option the symbol, a blank and the
  // option description (blanks as '_' in key form); for a currency pair the
  // pair as the securities collection names it.
  std::string GetSecurityText(bool keyForm) const;

  // The fills list is made by the first fill.
  int AddFill(std::unique_ptr<OrderFill> fill);
  // Adds the fill and runs the duplicate rule on it: true when the fill is
  // new and must be applied, false for a repeat of a known execution.
  bool RecordFill(std::unique_ptr<OrderFill> fill);

  // None keeps the present list; the same allocation id keeps its entries.
  void AttachAllocation(const AllocationLink *allocation);
  // Only while an allocation is attached.
  void AddAllocationEntry(const std::string &account, int32_t quantity, double amount, const CCustomerShare *reference,
                          const std::string &text1, const std::string &text2, const std::string &text3);
  void DetachAllocation();

  // The order key (FormatOrderKey below) kept with the record, so that rows
  // and look-ups take it instead of making it again. Whoever changes the
  // date, branch or sequence makes it again: the builders and the order's
  // setters do.
  void RemakeOrderKey();
  // The kept key while the date, branch and sequence are the ones it was
  // made of; null before the first RemakeOrderKey and after a change of one
  // of them that did not make it again (the caller formats the key then).
  const std::string *KeptOrderKey() const;

  // Copies at most width characters of text (null gives empty).
  static void SetFixedText(std::string &field, const char *text, size_t width);
  static void SetFixedText(std::string &field, const std::string &text, size_t width);
  static void SetFixedText(RareText &field, const char *text, size_t width);
  static void SetFixedText(RareText &field, const std::string &text, size_t width);

  // --- Fields, in record order. The texts most orders leave empty (option,
  // desk-book, allocation and customer-extra items) are RareTexts: a day's
  // hundred thousand records then carry one pointer each for them, not a
  // whole string.
  RareText securityKey;           // whole: the series symbol
  std::string currency;           // 3, tag 15
  bool marked = false;            // the blotter's mark
  bool brokerDealer = false;      // "BD", tag 10037
  bool covered = false;           // CoveredOrUncovered '0'
  bool uncovered = false;         // CoveredOrUncovered '1'
  bool firm = false;              // CustomerOrFirm '1'
  bool customer = false;          // CustomerOrFirm '0'
  bool nonMember = false;         // tag 10003 '0'
  bool principal = false;         // tag 10003 '1'
  bool cashSettlement = false;    // SettlmntTyp '1'
  bool nextDaySettlement = false; // SettlmntTyp '2'
  bool flag3 = false;             // tag 10031
  bool allOrNone = false;         // ExecInst 'G'
  bool doNotReduce = false;       // ExecInst 'F'
  bool doNotIncrease = false;     // ExecInst 'E'
  bool tryToScale = false;        // ExecInst '8'
  bool notHeld = false;           // ExecInst '1'
  bool shownInBlotter = false;
  bool answeredByRouter = false; // the hub applied a router answer; set from a report
  bool ended = false;            // a reject was applied
  bool stateFlagA = false;       // the order object's; the ping-route follower treats it as finished
  bool linked = false;           // linked to its parent or child order
  bool zItemC = false;           // customer-extra item "Z" holds 'C'
  bool zItemN = false;
  bool zItemY = false;
  bool zItemZ = false;
  bool cancelRequested = false;
  bool priceChangeSent = false;
  bool fromMessage = false; // the order message's attributes were read
  bool impItem = false;     // item "I", "M" or "P" present and not empty
  bool tag10072Set = false;
  SlaveOrder *slaveOrder = nullptr;   // child link, owned by the parent order
  MasterOrder *masterOrder = nullptr; // parent link (destination ending in "MASTER")
  // The document of the collection that files the record (not owned; null
  // for a record outside any document: no securities, no currency rule).
  OrderHost *host = nullptr;
  Arb *arb = nullptr;       // the pair whose leg this is
  int32_t capacityCode = 0; // 1 agency, 2 principal, 3 riskless principal, 0 other
  int16_t maturityDay = 0;
  int16_t maturityMonth = 0;
  int16_t maturityYear = 0; // as received, two or four digits
  int16_t orderMonth = 0;
  int16_t orderDay = 0;
  int16_t orderYear = 0; // as received: two digits from order messages
  int32_t sellerDays = 0;
  double strike = 0;
  double stopPrice = 0; // kept for the order object; no builder sets it
  double averagePrice = 0;
  double limitPriceValue = kLimitPriceNotComputed;
  double muValue = kNoMuValue;      // customer-extra item "MU"
  char capacityLetter = 'A';        // Rule80A 47
  char openClose = 0;               // options: 'O' or 'C'
  char originLetter = '?';          // '?' from a key alone, 'X' from a message or report
  char settlementCode = 0;          // first character of SettlmntTyp 63
  char instrument = 'S';            // 'S', '$', 'B', 'P', 'C'
  std::string listingLetters = "-"; // 2
  RareText destinationFirm;         // 4
  std::string branch;               // 7
  std::string timeText;             // 8, "HH:MM:SS"
  std::string sideWord;             // 23, order form
  std::string symbol;               // 19
  std::string timeInForce;          // 3
  std::string account;              // 20, tag 115
  std::string trader;               // 9, tag 116
  RareText marketMakerId;           // 4, tag 9307
  RareText routingCode;             // 7, tag 217
  RareText boothCode;               // 7, tag 5152
  RareText thirdIdentityPart;       // 3, tag 7468
  RareText itemG;                   // 5
  RareText targetLocation;          // 15, tag 143; the queue name in desk-book records
  RareText seriesText;              // options: expiry and strike
  RareText optionDescription;
  RareText itemT;              // the sub-account
  RareText changedRoutingText; // tag 10026
  RareText itemC;              // the client's order id
  RareText itemR;
  RareText allocationId;    // set by the allocations
  std::string itemS;        // the station id
  RareText stationOverride; // reported instead of itemS where orders are grouped by station
  RareText commissionText;
  RareText itemU;
  RareText itemD;
  RareText itemCG;
  RareText listId;          // tag 66
  RareText cmtaText;        // tag 10029
  std::string capacityText; // "Agency", "Principal" ...
  RareText tag5358Text;
  RareText settlementText;    // "Cash", "T+1" ...
  std::string customerExtra;  // tag 11000
  std::string ordTypeText;    // tag 40
  RareText execInstText;      // tag 18
  RareText messageText;       // tag 58
  RareText cancelRequestId;   // ClOrdID of the last cancel request the desk book applied
  std::string priceText;      // 32
  std::string firstPriceText; // 32
  RareText senderSubId;       // tag 50
  int32_t sequence = 0;
  int32_t time = 0; // HHMMSS
  int32_t quantity = 0;
  int32_t executed = 0;
  int32_t cancelled = 0;
  int32_t pendingCancel = 0;
  int32_t cachedQuantityA = 0; // recomputed by the order object on request
  int32_t cachedQuantityB = 0;
  int32_t pegDifference = kNoOffset;    // tag 211
  int32_t discretionOffset = kNoOffset; // tag 389
  int32_t maxFloor = kNoOffset;         // MaxFloor 111
  std::unique_ptr<OrderFillList> fills; // none until the first fill
  RouterMessageRefList routerMessages;
  std::unique_ptr<OrderAllocationList> allocation;
  int64_t answerTime = 0;      // file time of the router message whose order message was applied
  int64_t lastMessageTime = 0; // file time of the last router message applied

private:
  // The kept key and the fields it was made of. It follows from the fields,
  // so it takes no part in the record's equality.
  struct KeptKey {
    std::string text; // empty until made: no key is empty
    std::string branch;
    int32_t sequence = 0;
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    friend bool operator==(const KeptKey &, const KeptKey &) { return true; }
  };
  KeptKey m_keptKey;
};

inline const std::string *OrderData::KeptOrderKey() const {
  const KeptKey &kept = m_keptKey;
  if (kept.text.empty() || kept.sequence != sequence || kept.year != orderYear || kept.month != orderMonth ||
      kept.day != orderDay || kept.branch != branch)
    return nullptr;
  return &kept.text;
}

// Every field by name, for test failure messages.
void PrintTo(const OrderData &record, std::ostream *out);

// Builds a record from an execution report for an order the station does not
// hold yet; the hub applies the fill afterwards.
std::unique_ptr<OrderData> OnDataReport(const dov::ZovevReport &report, const char *messageText,
                                        OrderHost *host = nullptr);

// The order key: date code, '-', branch, '-', sequence ("!SEQ!" below 1).
// Filing and finding an order both use it, so an order without a sequence
// number is found under the key it was filed under.
std::string FormatOrderKey(const OrderData &record);
// Branch, '-', sequence: the key of the good-till index.
std::string FormatBranchSequenceKey(const OrderData &record);

} // namespace qel
