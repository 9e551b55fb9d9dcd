#pragma once
// The one-of-a-kind windows the document's commands show, as the commands
// reach them through the window port: the window areas that own them answer.
#include <optional>
#include <string>

#include "app/tools/ListKey.h"

namespace qel {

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

} // namespace qel
