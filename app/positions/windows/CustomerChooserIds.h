#pragma once

namespace qel {

// The customer chooser's dialog and its controls, which the P/L chooser and
// the risk analysis' chooser both show.
struct CustomerChooserIds {
  enum : int {
    kIdd = 324,
    kSelectBox = 3974,
    kAvailableLabel = 3975,
    kSelectedLabel = 3976,
    kFilterLabel = 3977,
    kTab = 3120,
    kAccounts = 2899,
    kGroups = 3171,
    kSelected = 2898,
    kAddAll = 2897,
    kAdd = 2895,
    kRemove = 2894,
    kRemoveAll = 2896,
    kPin = 1768,
    kFilter = 3686,
  };
};

} // namespace qel
