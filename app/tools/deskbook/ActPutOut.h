#pragma once
// The trade-report put-out element ("<ActPutOut .../>") of a principal fill:
// what the trade report ticket holds, and the element the document sends to
// the order router when the principal cross order's report arrives.
#include <array>
#include <string>

namespace qel {

class BookOrderView;

struct ActPutOutRecord {
  std::string symbol;
  // The side word ("BUY", "SELL"...).
  std::string action;
  int quantity = 0;
  double price = 0;
  std::string relatedMarketCentre;
  // HHMMSS; empty for none.
  std::string tradeTime;
  bool report = false;
  std::string capacity;
  std::array<std::string, 3> tradeConditions;
  std::string contra;
  bool clear = false;
  // 0 none, 1 give-up, 2 QSR.
  int role = 0;
  double clearingPrice = 0;
  bool tradeThrough = false;
  bool partyRole = false;
  std::string giveUp;
  std::string clearingFirm;
  std::string contraCapacity;
  std::string contraGiveUp;
  std::string contraClearingFirm;
  // Written by the put-out: the order's branch and sequence.
  std::string branchSequence;
  std::string contraBranchSequence;
};

struct ActPutOutContext {
  std::string trader;
  std::string stationId;
  // Today in New York.
  int year = 0, month = 0, day = 0;
  // The text code of a trade-condition letter.
  std::string (*conditionCode)(char letter) = nullptr;
};

// The element, or an empty text when no record is given or when a value
// holds '"', '<', '>' or a control character (logged: such a value would
// break the element the router reads).
std::string FormatActPutOut(BookOrderView &order, ActPutOutRecord *record, const ActPutOutContext &context);

} // namespace qel
