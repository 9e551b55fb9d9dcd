#pragma once
// The fixed-field text records of an ORDER, REPORT and ADMIN message. Most of
// the station's order handling works on them; the dialect's kinds load from
// and save into them, and the order text renderer writes them for traders.
// Texts are cut to the widths in the comments (characters, without a
// terminator) wherever the record is filled; a cleared record is all empty.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "libdov/dialect/DovFix.h"

namespace dov {

class OrderTextBuffer;

// ZovevOrder::flags
enum ZovevOrderFlags : uint32_t {
  kOrdPossDupe = 1u << 0,
  kOrdCxl = 1u << 1,
  kOrdBal = 1u << 2,
  kOrdAon = 1u << 3,
  kOrdDnr = 1u << 4,
  kOrdDni = 1u << 5,
  kOrdCash = 1u << 6,
  kOrdNd = 1u << 7,
  kOrdTts = 1u << 8,
  kOrdOpen = 1u << 9,
  kOrdClose = 1u << 10,
  kOrdFirm = 1u << 11,
  kOrdCust = 1u << 12,
  kOrdNmem = 1u << 13,
  kOrdPrin = 1u << 14,
  kOrdCvrd = 1u << 15,
  kOrdUncvrd = 1u << 16,
  kOrdBd = 1u << 17,
  kOrdAdmin = 1u << 18,
  kOrdReportStatus = 1u << 19,
  kOrdConfirmOrderRcvd = 1u << 20,
  kOrdConfirmOut = 1u << 21,
  kOrdCheckPrice = 1u << 22,
  kOrdTag10009Bit0 = 1u << 23,
  kOrdPut = 1u << 24,
  kOrdCall = 1u << 25,
  kOrdFuture = 1u << 26,
  kOrdProduct2 = 1u << 27,
  kOrdNh = 1u << 28,
  kOrdCxlMkt = 1u << 29,
};

// ZovevOrder::changeFlags
enum ZovevChangeFlags : uint32_t {
  kChgCxl = 1u << 0,
  kChgOr = 1u << 1,
  kChgSw = 1u << 2,
  kChgAon = 1u << 3,
  kChgDnr = 1u << 4,
  kChgDni = 1u << 5,
  kChgCash = 1u << 6,
  kChgNd = 1u << 7,
  kChgTts = 1u << 8,
  kChgOpen = 1u << 9,
  kChgClose = 1u << 10,
  kChgFirm = 1u << 11,
  kChgCust = 1u << 12,
  kChgNmem = 1u << 13,
  kChgPrin = 1u << 14,
  kChgCvrd = 1u << 15,
  kChgUncvrd = 1u << 16,
  kChgBd = 1u << 17,
  kChgPut = 1u << 18,
  kChgCall = 1u << 19,
  kChgFuture = 1u << 20,
  kChgTag10012Bit3 = 1u << 21,
  kChgNh = 1u << 22,
};

struct ZovevOrder {
  std::string destination; // 7
  std::string branch;      // 7
  int32_t sequence = 0;
  int32_t date = 0;     // YYMMDD or YYYYMMDD
  int32_t time = 0;     // HHMMSS
  std::string exchange; // 3
  std::string routing;  // 7
  std::string routing2; // 7
  std::string booth;    // 7
  uint32_t flags = 0;
  std::string side; // 23
  int32_t quantity = 0;
  std::string symbol; // 19
  int8_t maturityDay = 0;
  int32_t maturityMonth = 0;
  int32_t maturityYear = 0;
  double strike = 0;
  OrderPriceType priceType;
  std::string priceText; // 31
  int32_t sellerDays = 0;
  std::string tif; // 3
  char capacity = 0;
  int32_t leaves = 0;
  std::string leavesNote; // 7
  double cancelPrice = 0;
  double cancelStopPrice = 0;

  uint32_t changeFlags = 0;
  std::string changedSide; // 23
  int32_t changedQuantity = 0;
  std::string changedSymbol; // 19
  int8_t changedMaturityDay = 0;
  int32_t changedMaturityMonth = 0;
  int32_t changedMaturityYear = 0;
  double changedStrike = 0;
  OrderPriceType changedPriceType;
  std::string changedText; // 31
  int32_t changedSellerDays = 0;
  std::string changedTif; // 3
  char changedCapacity = 0;
  int32_t changedLeaves = 0;
  std::string changedRouting; // 31

  std::string replacedBranch; // 7
  int32_t replacedSequence = 0;
  int32_t replacedDate = 0; // YYYYMMDD (YYMMDD from the dialect)
  int32_t tag10028 = 0;
  std::string account;            // 19
  std::string giveUp;             // 7
  std::string targetLocation;     // 23
  std::string customerExtra;      // empty when absent
  uint8_t symbology = 0;          // 0 follow the program-wide setting, 2 show the maturity day
  std::string onBehalfOfCompId;   // 20
  std::string onBehalfOfSubId;    // 9
  std::string onBehalfOfLocation; // 4
  int32_t cmta = 0;
  std::string marketMaker;   // 9
  std::string marketMakerId; // 4 (tag 9307)
  uint8_t flag3 = 0;

  bool operator==(const ZovevOrder &) const = default;

  void ReplaceCustomerExtra(const std::string &text) { customerExtra = text; }
  // Appends the order's multi-line text (OrderText.h).
  void Format(OrderTextBuffer &buffer) const;
};

// Every field by name, for test failure messages.
void PrintTo(const ZovevOrder &record, std::ostream *out);

// ZovevReport::instrumentFlags
enum ZovevInstrumentFlags : uint32_t {
  kInstPut = 1u << 0,
  kInstCall = 1u << 1,
  kInstFuture = 1u << 2,
  kInstProduct2 = 1u << 3,
};

// ZovevReport::flags (bits 9 to 13 and 19 to 23 mirror tag 10043)
enum ZovevReportFlags : uint32_t {
  kRptPossDupe = 1u << 0,
  kRptAon = 1u << 4,
  kRptDnr = 1u << 5,
  kRptDni = 1u << 6,
  kRptCash = 1u << 7,
  kRptNextDay = 1u << 8,
  kRptDone = 1u << 12,
  kRptOpen = 1u << 14,
  kRptClose = 1u << 15,
  kRptCustomer = 1u << 16,
  kRptFirm = 1u << 17,
  kRptNh = 1u << 18,
  kRptNamesLater = 1u << 22,
};

struct ZovevContra {
  std::string code1; // 7
  int32_t number1 = 0;
  std::string code2; // 7
  int32_t number2 = 0;
};

struct ZovevReport {
  uint32_t instrumentFlags = 0;
  double strike = 0;
  int32_t maturityDay = 0;
  int32_t maturityMonth = 0;
  int32_t maturityYear = 0;
  std::string destination; // 7
  std::string branch;      // 7
  int32_t sequence = 0;
  int32_t date = 0; // YYMMDD
  int32_t time = 0; // HHMMSS
  uint32_t flags = 0;
  std::string side; // 23, execution form
  int32_t lastShares = 0;
  std::string symbol; // 19
  double lastPrice = 0;
  OrderPriceType priceType;
  std::string text10006; // 31
  std::string tif;       // 3
  int32_t leaves = 0;
  std::string routing2;  // 7 (tag 10001)
  std::string giveUp;    // 7
  std::string text10039; // 11
  std::string text10040; // 11
  std::string text10045; // 35
  int32_t number10041 = 0;
  ZovevContra contras[5];
  std::string targetLocation; // 15
  std::string exchange;       // 4
  std::string code9307;       // 4
  char letter9570 = 0;
  int32_t number9730 = 0;
  std::string text10038; // 9
  double price10046 = 0; // corrected price
  double price10047 = 0;
};

// ZovevAdmin::flags (bits 11, 15, 17 and 18 mirror tag 10043)
enum ZovevAdminFlags : uint32_t {
  kAdmAon = 1u << 0,
  kAdmDnr = 1u << 1,
  kAdmDni = 1u << 2,
  kAdmCash = 1u << 3,
  kAdmNd = 1u << 4,
  kAdmUrOut = 1u << 5,
  kAdmFills = 1u << 6,
  kAdmPut = 1u << 7,
  kAdmCall = 1u << 8,
  kAdmFuture = 1u << 9,
  kAdmProduct2 = 1u << 10,
  kAdmTltc = 1u << 12,
  kAdmPossDupe = 1u << 13,
  kAdmBusted = 1u << 14,
  kAdmNh = 1u << 16,
};

struct ZovevAdminContra {
  std::string code1; // 7
  int32_t number = 0;
  std::string code2; // 7
};

struct ZovevAdmin {
  std::string destination; // 7
  std::string branch;      // 7
  int32_t sequence = 0;
  int32_t date = 0; // YYMMDD
  int32_t time = 0; // HHMMSS
  std::string side; // 23
  int32_t quantity = 0;
  std::string symbol; // 19
  OrderPriceType priceType;
  uint32_t flags = 0;
  int8_t maturityDay = 0;
  int32_t maturityMonth = 0;
  int32_t maturityYear = 0;
  double strike = 0;
  std::string tif;           // 3
  double stoppedPrice = 0;   // tag 10070, "UR STPD"
  double correctedPrice = 0; // tag 10046
  double secondPrice = 0;    // tag 10047
  int32_t outQuantity = 0;   // tag 10068, "UR OUT"
  int32_t leaves = 0;
  int32_t number10069 = 0;
  int32_t number10041 = 0;
  ZovevAdminContra contras[5];
  std::string targetLocation; // 15
  std::string code9307;       // 4
  OrderPriceType onPriceType; // the "ON" price of a bust
  std::string text10006;      // 31
  std::string text10038;      // 9
  uint8_t symbology = 0;

  // Appends the admin's multi-line text (OrderText.h).
  void Format(OrderTextBuffer &buffer) const;
};

} // namespace dov
