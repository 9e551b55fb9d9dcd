#pragma once
// The crosses as the windows reach them: draw an id, send a whole cross,
// list and find crosses. The document's crosses module answers it; windows
// never see the collection itself.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/CrossIds.h"
#include "app/tools/crosses/CrossSend.h"

namespace qel {

// A cross as a window lists it.
struct CrossListing {
  std::string key{};
  std::string branch{};
  std::string station{};
  std::string group{};
};

class WholeCrossSender {
public:
  virtual ~WholeCrossSender() = default;
  virtual CrossSendOutcome SendWholeCross(const WholeCross &cross) = 0;
};

class CrossFinder {
public:
  virtual ~CrossFinder() = default;
  // Every cross of the day, in key order.
  virtual std::vector<CrossListing> ListCrosses() = 0;
  virtual std::optional<CrossListing> FindCross(const std::string &station, const std::string &group) = 0;
};

class CrossView : public CrossIdSource, public WholeCrossSender, public CrossFinder {};

// The document's selected cross: the blotter sets it before it runs a
// command on a cross, the change of a cross's customer opens on it.
class CrossSelection {
public:
  virtual ~CrossSelection() = default;
  // Empty: none.
  virtual void SelectCross(const std::string &key) = 0;
  virtual std::string SelectedCrossKey() = 0;
};

} // namespace qel
