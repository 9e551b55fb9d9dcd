#pragma once
// Trade reporting of a principal fill, built without the window: the
// per-account trade-report defaults kept in the settings file (ActConfig),
// the "Print to ACT" dialog's values with their checks, and the put-out
// element ("<ActPutOut .../>") the document files until the fill is
// confirmed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/pnc/ActConfig.h"

namespace qel {

class DotOrder;

// The customer order pasted into the window for a principal fill, as the
// trade report reads it.
struct StockPncPastedOrder {
  std::string key; // the order's key
  std::string account;
  std::string branch;
  int32_t sequence = 0;
  std::string sideText; // "BUY", "SL", "SSHRT"...
  bool buy = false;
  int32_t quantity = 0;
  int32_t executed = 0;
  int32_t cancelled = 0;
  std::string symbol;
  std::string priceText;
  // What the principal fill and the customer's fill report read besides.
  std::string timeInForce;
  std::string destination;
  std::string mmid; // the market maker the order carries (up to four characters)
  bool cashSettlement = false;
  bool nextDaySettlement = false;
  int32_t sellerDays = 0;
  int32_t Leaves() const { return quantity - executed - cancelled; }
  bool IsSell() const { return !sideText.empty() && sideText[0] == 'S'; }
};

// The facts an order of the day carries into a principal fill's report.
StockPncPastedOrder StockPncPastedOrderOf(DotOrder &order);

// The "Print to ACT" dialog's values, with their defaults.
struct PrintToActValues {
  int role = 0; // 0 "Executing Party (MM)", 1 "Contra Party (OE)"
  std::string side;
  int32_t quantity = 0;
  std::string symbol;
  std::string contra;
  double price = 0.0;
  int tradeThroughExempt = 0;
  std::string ourCapacity = "Principal";
  std::string contraCapacity = "None";
  std::string giveUp;
  std::string contraGiveUp;
  std::string clearingNumber;
  std::string contraClearingNumber;
  int clearingChoice = 0; // 0 "Neither", 1 "AGU", 2 "QSR"
  int clear = 0;
  int report = 0;
  double clearingPrice = 0.0;
  std::string l2, l3, l4; // the trade modifiers' list texts
  std::string branchSequence;
  std::string contraBranchSequence;
  std::string tradeTime; // HHMMSS
  int useSendTime = 1;
  std::string relatedMarketCenter;
};

// A box the dialog shows: its text and title.
struct PrintToActBox {
  std::string text;
  std::string title;
  bool operator==(const PrintToActBox &) const = default;
};

// The dialog's values for a pasted order: side, leaves quantity, symbol and
// price when something is left, else the defaults and the "No Leaves" box.
// Without the document the defaults stay and "Document not found" is shown.
struct PrintToActStart {
  PrintToActValues values;
  std::optional<PrintToActBox> box;
};
PrintToActStart MakePrintToActValues(const StockPncPastedOrder &order, bool documentReachable);

// Stored defaults into the dialog, and the dialog's choices as the record
// to save (valid 1).
void ApplyActConfig(const ActConfig &config, PrintToActValues &values);
ActConfig ActConfigFromDialog(const PrintToActValues &values);

// The six checks of the dialog's OK, in order: the first failure's text and
// the control to focus.
struct PrintToActRefusal {
  std::string text;
  int control = 0;
  bool operator==(const PrintToActRefusal &) const = default;
};
std::optional<PrintToActRefusal> CheckPrintToAct(const PrintToActValues &values);

// The list entries of the trade modifiers, the capacities and the related
// market centre, each list beginning with an empty entry where it has one.
const std::vector<std::string> &PrintToActModifiers(int level); // 2, 3 or 4
const std::vector<std::string> &PrintToActCapacities(bool contra);
const std::vector<std::string> &PrintToActMarketCentres();

// The trade-condition code of a trade modifier's first character; empty for
// any other character.
std::string TranslateStatusCode(char letter);

// What the put-out takes from outside the dialog.
struct StockPncPutOutFacts {
  std::string trader;
  std::string stationId;
  int year = 0, month = 0, day = 0; // now, in New York
  std::string orderBranch;
  int32_t orderSequence = 0;
  std::string orderSideText;
  bool orderBuy = false;
  bool crossShort = false;           // the cross pane's "Short" box
  std::string buyBranch, sellBranch; // the cross pane's branch edits
};

struct StockPncPutOut {
  std::string text;
  // Set when a value would break the element ('"', '<', '>', '&' or a byte
  // outside 1..126): the field's name, and no text.
  std::string refusedField;
};
// Writes the dialog's branch-sequence texts.
StockPncPutOut BuildActPutOut(PrintToActValues &values, const StockPncPutOutFacts &facts);

// Where the window files a put-out until the principal fill's report
// arrives; answered from the document's table of waiting trade reports.
class StockPncTradeReportDesk {
public:
  virtual ~StockPncTradeReportDesk() = default;
  // Replaces an earlier put-out of the same order.
  virtual void FilePutOut(const std::string &orderKey, const std::string &text) = 0;
};

} // namespace qel
