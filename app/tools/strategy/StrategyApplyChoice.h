#pragma once
// What the strategy apply dialog closes with: the template chosen (or none)
// and the id of what the strategy is to follow, when the template tracks
// one. The document's apply commands read it; the dialog that fills it
// lives with the strategy windows.
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"

namespace qel {

class StrategyTemplate;

// The output of the apply dialog's kind.
struct StrategyApplyChoice {
  bool ok = false;
  StrategyTemplate *strategyTemplate = nullptr;
  // The id to track: a driver order's name, or an order list's or basket's
  // key (then tracksCollection); none when the template tracks nothing.
  std::optional<std::string> driver;
  // The id names an order list or basket, which the strategy finds by its
  // key when it starts, rather than a driver order.
  bool tracksCollection = false;
};

// The apply dialog: the driver orders' names in (none: every parent order
// may drive); the choice made (and code 1 when made) out.
inline constexpr WindowKind<std::optional<std::vector<std::string>>, StrategyApplyChoice> kStrategyTemplateApplyKind{
    "StrategyTemplateApply"};

} // namespace qel
