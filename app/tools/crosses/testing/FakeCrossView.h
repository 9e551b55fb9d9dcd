#pragma once
// A cross view for the windows' tests: ids from a list, crosses from a
// list, and every whole cross a window sends recorded (its legs are run as
// the real sequence runs them, over a recording station).
#include <deque>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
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

  // Each element as the router's outbox writes it.
  bool SendNewCross(const RouterNewCross &cross) override {
    m_outbox.NewCross(cross);
    Record();
    return elementSent;
  }
  int SendCrossCancel(const RouterCrossCancel &cancel) override {
    const int sent = m_outbox.CrossCancel(cancel);
    Record();
    return sent;
  }
  void CancelSentLegs(const std::string &station, const std::string &group) override {
    cancelledGroups.push_back(station + "_" + group);
  }
  void ShowCrossError(const std::string &text) override { errors.push_back(text); }

private:
  struct Wire final : OrderRouterLink {
    std::vector<SentElement> sent{};
    int Transmit(const std::string &destination, char, const std::string &body) override {
      sent.push_back({destination, body});
      return RouterOutbox::kSent;
    }
    void RunTimerDuty() override {}
  };
  void Record() {
    elements.insert(elements.end(), m_wire.sent.begin(), m_wire.sent.end());
    m_wire.sent.clear();
  }
  Wire m_wire{};
  RouterOutbox m_outbox{&m_wire};
};

} // namespace qel
