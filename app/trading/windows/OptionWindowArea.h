#pragma once
// The option windows' area: the views the option chain windows read, built
// from the roles of the document's modules at connect. It holds the option
// chain windows' station (the chain from the option quote records, the
// subscriptions, the row colours and the customers) with the station's open
// chain windows, the document's openers' reach of those windows, and the
// follower that hands this station's option sweep orders to them, and the
// windows' positions and delta-neutral trade. The windows' parts the frame
// still answers (the order ticket, the sweeps, the launches, the tools) it
// hands the open set after connect.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class OptionChainPositionsStation;
class OptionChainStation;
class OptionDeltaNeutralStation;
class OptionChainWindowsStation;
class OptionHitBidFollowerSlot;
class OptionSweepFollower;

class OptionWindowArea final : public WindowArea {
public:
  OptionWindowArea();
  ~OptionWindowArea() override;

  const char *Name() const override { return "Options"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The sweeps stop reaching the windows, the one-series ladders (which read
  // the chains' feed) close, then the open chain windows close while their
  // station is there.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  OptionHitBidFollowerSlot *m_sweepSlot = nullptr;
  // The parts the chain windows read: freed after the station.
  std::unique_ptr<OptionChainPositionsStation> m_positions;
  std::unique_ptr<OptionDeltaNeutralStation> m_deltaNeutral;
  std::unique_ptr<OptionChainStation> m_chains;
  // Read the chains' station and set: freed before it.
  std::unique_ptr<OptionChainWindowsStation> m_openers;
  std::unique_ptr<OptionSweepFollower> m_sweepFollower;
};

} // namespace qel
