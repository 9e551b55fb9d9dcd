#pragma once
// What the pairs manager window asks of the station beyond its list: the
// detail window of a pair and the import and export of templates. The frame
// answers them.
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class ArbTemplate;

class PairDetailWindows {
public:
  virtual ~PairDetailWindows() = default;
  // Raises the visible "Pairs Detail - <description>" or opens a new
  // CArbitrageDetail for the pair of that key; false when none opened.
  virtual bool OpenPairDetail(const std::string &pairKey) = 0;
};

class PairImportExport {
public:
  virtual ~PairImportExport() = default;
  // owner: the manager's window, over which the boxes show.
  virtual void ImportPairs(plat::WindowId owner) = 0;
  // The templates selected in the manager's list, in list order (none: the
  // box that asks for a selection).
  virtual void ExportPairs(plat::WindowId owner, const std::vector<const ArbTemplate *> &selected) = 0;
};

} // namespace qel
