#pragma once
// A cross view for the windows' tests: ids from a list, crosses from a
// list, and every whole cross a window sends recorded (its legs are run as
// the real sequence runs them, over a recording station).
#include <deque>
#include <string>
#include <vector>

#include "app/tools/crosses/CrossView.h"

namespace qel {

class FakeCrossView final : public CrossView, public CrossSendStation {
public:
  // Handed out in order; empty once used up.
  std::deque<std::string> ids{};
  std::vector<CrossListing> crosses{};
  bool elementSent = true; // what the router answers the element

  // What was sent: each element and cancel element with its destination,
  // and the groups whose sent legs were cancelled, and the errors shown.
  struct SentElement {
    std::string destination{};
    std::string element{};
  };
  std::vector<SentElement> elements{};
  std::vector<std::string> cancelledGroups{};
  std::vector<std::string> errors{};
  std::vector<CrossSendOutcome> outcomes{};

  std::string MakeCrossID() override {
    if (ids.empty())
      return {};
    std::string id = ids.front();
    ids.pop_front();
    return id;
  }
  CrossSendOutcome SendWholeCross(const WholeCross &cross) override {
    const CrossSendOutcome outcome = qel::SendWholeCross(cross, *this);
    outcomes.push_back(outcome);
    return outcome;
  }
  std::vector<CrossListing> ListCrosses() override { return crosses; }
  std::optional<CrossListing> FindCross(const std::string &station, const std::string &group) override {
    for (const CrossListing &cross : crosses)
      if (cross.station == station && cross.group == group)
        return cross;
    return std::nullopt;
  }

  bool SendCrossElement(const std::string &destination, const std::string &element) override {
    elements.push_back({destination, element});
    return elementSent || element.find("MTy=\"X\"") != std::string::npos;
  }
  void CancelSentLegs(const std::string &station, const std::string &group) override {
    cancelledGroups.push_back(station + "_" + group);
  }
  void ShowCrossError(const std::string &text) override { errors.push_back(text); }
};

} // namespace qel
