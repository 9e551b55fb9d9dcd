#pragma once
// The option spread ticket's state without its window: the two leg lists as
// the window shows them (their cells are texts the trader may edit), the
// parties, the route, the price boxes and the figures the quote refresh keeps.
// The ticket window drives it; the refresh, the confirmation, validation and
// the sends read and write it.
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/WindowKind.h"

namespace qel {

// One row of the Buys or the Sells list.
struct SpreadTicketLeg {
  std::string quantity{};        // "Qty": the ratio (a stock leg's share quantity)
  std::string displaySymbol{};   // "Symbol": the quote symbol with blanks for "_"
  std::string openClose{};       // "O/C": "O", "C", empty, or "N/A" for a stock leg
  std::string contraOpenClose{}; // "Opp O/C"
  std::string mid{};             // "Mid"
  std::string quoteSymbol{};     // "Quote Symbol": the leg's key
  std::string shortMark{};       // "Short": "T" short, "X" short exempt
  bool operator==(const SpreadTicketLeg &) const = default;
};

// The working order a leg came from when the blotter combined orders.
struct SpreadCombinedOrder {
  std::string branch{};
  int32_t sequence = 0;
  char sideLetter = 0; // 'B' or 'S'
  bool operator==(const SpreadCombinedOrder &) const = default;
};

// A working order the blotter combines into a spread.
struct SpreadTicketOrder {
  std::string symbol{};
  std::string sideText{}; // the order's side words
  char openClose = 0;     // the order's open/close letter
  SpreadCombinedOrder order{};
};

// The combined orders a ticket is loaded from, with their underlying.
struct SpreadTicketLoad {
  std::string underlying;
  std::vector<SpreadTicketOrder> orders;
};
// The ticket's window kind: for an underlying (its text), or loaded from
// combined orders.
inline constexpr WindowKind<std::variant<std::string, SpreadTicketLoad>> kOptionSpreadOrderKind{"OptionSpreadOrder"};

// One leg order of a spread that is ticketed again.
struct SpreadTicketSpreadLeg {
  std::string symbol{};
  std::string sideText{};
  int32_t quantity = 0;
  char openClose = 0;
  std::string customerExtra{}; // its "SC" item names the party
};

// A spread that is ticketed again: its terms and its legs.
struct SpreadTicketSpread {
  int32_t quantity = 0;
  std::string branch{};
  std::string priceText{};
  std::string customer{};
  std::string contraCustomer{};
  std::string contraBranch{};
  std::string crossType{};
  std::string destination{};
  std::string timeInForce{};
  bool allOrNone = false;
  std::string underlying{};
  std::vector<SpreadTicketSpreadLeg> legs{};
};

// One leg of a multileg security.
struct SpreadTicketMultilegLeg {
  char side = '1';
  double ratio = 0;
  std::string symbol{};
  std::string underlying{}; // an option leg's underlying; a stock leg's own symbol
};

// Where validation leaves the focus after a refusal.
enum class SpreadTicketControl {
  None,
  Price,
  Multiplier,
  Branch,
  ContraBranch,
  Account,
  ContraAccount,
  LocateCode,
  HedgeQuantity,
  BuysList,
  SellsList,
};

struct SpreadTicketModel {
  std::vector<SpreadTicketLeg> buys{};
  std::vector<SpreadTicketLeg> sells{};

  std::string m_strTitle = "Option Spread Order";
  std::string m_strUnderlying{};
  std::string m_strBranch{};
  std::string m_strAccount{};
  std::string m_strContraBranch{};
  std::string m_strContraAccount{};
  bool m_bAccountChosen = false;
  bool m_bContraAccountChosen = false;
  std::string m_strAccountFirm{};
  char m_chAccountRule80a = ' ';
  double m_dMid = 0;
  double m_dMarket = 0;
  double m_dLow = 0;
  double m_dHigh = 0;
  std::string m_strMarket{};
  std::map<std::string, SpreadCombinedOrder> m_mapCombinedOrders{};
  bool m_bBuyListActive = true;

  // The boxes as typed.
  std::string route = "DEFAULT"; // the route box's text
  std::string limitPrice{};
  bool debit = false;
  bool credit = false;
  double multiplier = 0;
  std::string timeInForce = "DAY"; // the TIF box's text
  bool allOrNone = false;
  double maxShow = 0;
  bool cross = false;
  bool facilitation = false;
  double hedgeQuantity = 0; // "Stock Qty for Hedge"
  std::string branchBox{};
  std::string contraBranchBox{};
  std::string accountBox{};
  std::string contraAccountBox{};
  bool located = false;
  std::string locateCode{};
  std::string midpointText{};
  std::string caption = "Option Spread Order";

  size_t LegCount() const { return buys.size() + sells.size(); }
};

} // namespace qel
