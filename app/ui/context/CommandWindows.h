#pragma once
// The one-of-a-kind windows the document's commands show, as the commands
// reach them through the window port: the window areas that own them answer.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/ListKey.h"

namespace qel {

class DotOrder;

// Whether a window the command asked for is up; false: there was none.
struct WindowShown {
  bool shown = false;
};

// The pair and the new customer chosen in CArbChangeCust; ok false:
// cancelled.
struct PairCustomerChoice {
  bool ok = false;
  std::string branch;
  std::string station;
  std::string pairId;
  std::string customer;
};

// The change-pair-account window (CArbChangeCust) and the move of the
// pair's orders that goes with it: each order, leg by leg, through the
// blotter's change of customer, the walk ending at the first it refuses.
class ArbChangeCustWindow {
public:
  virtual ~ArbChangeCustWindow() = default;
  virtual PairCustomerChoice RunArbChangeCust() = 0;
  virtual void ChangePairAccount(const PairCustomerChoice &choice) = 0;
};

// The one "Pairs Manager" window (CArbitrageManager): the visible one is
// shown, or a new one made over the desktop.
class PairsManagerWindow {
public:
  virtual ~PairsManagerWindow() = default;
  virtual WindowShown ShowPairsManager() = 0;
};

// The one "List Analysis" window (CLiztAnalysis): the visible one is shown,
// or a new one made over the desktop with no list named.
class LiztAnalysisWindow {
public:
  virtual ~LiztAnalysisWindow() = default;
  virtual WindowShown ShowLiztAnalysis() = 0;
};

// How CLiztManager closed: ok with openList when the user asked to open the
// list it made; current: the list chosen or saved there, which becomes the
// document's current list however the manager closed.
struct ListManagerChoice {
  bool ok = false;
  bool openList = false;
  std::optional<ListKey> current;
};

// The list manager (CLiztManager), modal.
class LiztManagerWindow {
public:
  virtual ~LiztManagerWindow() = default;
  virtual ListManagerChoice RunLiztManager() = 0;
};

// The spread the user chose in CCancelSpreadOrder; ok false: cancelled.
struct CancelSpreadChoice {
  bool ok = false;
  std::string branch;
  std::string station;
  std::string groupId;
};

// The cancel-spread window (CCancelSpreadOrder), a view of the window port
// while the trading dialogs have the day's spreads. It lists the open spreads the station may cancel, preselects the
// document's current one and insists on a choice before OK.
class CancelSpreadWindow {
public:
  virtual ~CancelSpreadWindow() = default;
  virtual CancelSpreadChoice RunCancelSpreadOrder() = 0;
};

// The list and the new customer chosen in CLiztChangeCust; ok false:
// cancelled.
struct ListCustomerChoice {
  bool ok = false;
  std::string branch;
  std::string station;
  std::string listId;
  std::string customer;
};

// The change-list-account window (CLiztChangeCust). It lists the station's
// lists (those of the user's branches, or all when the trader may trade any
// account) and the customers, and insists on a list before OK.
class LiztChangeCustWindow {
public:
  virtual ~LiztChangeCustWindow() = default;
  // current: the document's current list (none: nothing preselected).
  virtual ListCustomerChoice RunLiztChangeCust(const std::optional<ListKey> &current) = 0;
};

// What the fill ticket opens with. For one order every field is the order's;
// for several only the branch-and-sequence text, "<MULTIPLE>", and the
// orders.
struct StreetFillTicket {
  std::string branchSeq;           // "%s %d" of branch and sequence
  std::string side;                // execution form (BOT, SLD...); not stock: a blank and the kind's word
  std::string quantity;            // open: quantity less executed less cancelled
  std::string symbol;              // not stock: a blank and the option description
  std::string price;               // "CAB" as "0.01", "MKT" as "0"
  std::string commission;          // empty when the order carries no commission basis
  bool commissionPerShare = false; // basis '1'
  bool commissionTotal = false;    // basis '0'
  // Kept for the fill the ticket sends.
  std::string account;
  std::vector<DotOrder *> orders;
  bool operator==(const StreetFillTicket &) const = default;
};
void PrintTo(const StreetFillTicket &ticket, std::ostream *out);

// The ticket of several orders names none in its branch-and-sequence text.
inline constexpr const char *kStreetFillMultiple = "<MULTIPLE>";

// The ticket of one order, every field the order's.
StreetFillTicket PrefillStreetFill(DotOrder &order);

// The fill ticket (CFillOrderOnTheStreet), a view of the window port while
// the trading dialogs are there. It runs modally and sends the fill itself; the result is the button.
class StreetFillWindow {
public:
  virtual ~StreetFillWindow() = default;
  virtual DialogResult RunFillOrderOnTheStreet(const StreetFillTicket &ticket) = 0;
};

} // namespace qel
