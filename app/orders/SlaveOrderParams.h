#pragma once
// One child order's send: what the trading windows, the child tickets and
// the strategies ask of the parent-order manager. A missing text leaves the
// request's field as the parent order filled it and an empty one clears it;
// for the G text, free text, locate code and list id an empty text leaves the
// field alone too. A false mark leaves the parent's flag; the two settlement
// flags are always set or cleared from the block.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

struct SlaveOrderParams {
  int32_t quantity = 0;
  std::optional<std::string> priceText; // "MKT OPG" goes out as "MKT", time in force "OPG"
  std::string route;                    // decides the destination and a ping, spray or plain send
  bool allOrNone = false;
  std::optional<std::string> primaryExchange; // 3 characters
  std::optional<std::string> boothId;         // 7
  std::optional<std::string> routingCode;     // 7
  std::optional<std::string> boothMessage;    // 31
  std::optional<std::string> deliverTo;       // 3
  std::optional<std::string> extraPrefix;     // 7, at the head of the customer extra
  bool markA = false;
  bool notHeld = false;
  bool markC = false;
  std::optional<std::string> timeInForce;
  std::optional<std::string> maxShow;    // "M-", 7; "0" only on a ping-capable destination
  std::optional<std::string> discretion; // "I-", 15
  std::optional<std::string> peg;        // "P-", 15
  bool noRouteAway = false;
  std::string gText; // " G-" and the value after the order text
  bool intermarketSweep = false;
  bool cross = false;
  std::string crossId;    // a cross's group id, in the G item as a plain cross has it; 7
  std::string locateCode; // wins over the other locate rules
  std::string freeText;
  int32_t strategyKey = 0;                // written as the "SI" item
  std::string listId;                     // 19
  std::optional<std::string> minQuantity; // "MQ-", 7
  bool cashSettlement = false;
  bool nextDaySettlement = false;
  int32_t sellerDays = 0;
};

} // namespace qel
