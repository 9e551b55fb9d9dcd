#pragma once
// The option windows' area: the views the option chain windows read, built
// from the roles of the document's modules at connect. It holds the option
// chain windows' station (the chain from the option quote records, the
// subscriptions, the row colours and the customers) with the station's open
// chain windows, the document's openers' reach of those windows, and the
// follower that hands this station's option sweep orders to them, and the
// windows' positions and delta-neutral trade, their sweeps, launches,
// analytics and tools; it hands the open set the master orders, the saved
// quote watches and the spread ticket's roles other areas offer. It keeps
// the option order ticket's view and the one-series ladders with their
// view and the option analytics' input dialogs' station, and refreshes
// chains and ladders on the P/L windows' fills.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class COptionPositions;
class CustomerPLFrameLinks;
class OptionChainLaunchesStation;
class OptionChainPositionsStation;
class OptionChainStation;
class OptionChainSweepsStation;
class OptionChainToolsStation;
class OptionDeltaNeutralStation;
class OptionChainWindowsStation;
class OptionHitBidFollowerSlot;
class OptionInputsDesk;
class OptionLadderStation;
class OptionOrderTicketDesk;
class OptionSweepFollower;

class OptionWindowArea final : public WindowArea {
public:
  OptionWindowArea();
  ~OptionWindowArea() override;

  const char *Name() const override { return "Options"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The sweeps and the P/L refresh stop reaching the windows, the
  // one-series ladders (which read the chains' feed and the ticket's view)
  // close, then the option order tickets, then the open chain windows while
  // their station is there.
  void Close() override;

private:
  void ConnectChainParts(WindowAreaContext &context, COptionPositions *store);
  void ConnectTickets(WindowAreaContext &context);

  AreaWindows *m_windows = nullptr;
  OptionHitBidFollowerSlot *m_sweepSlot = nullptr;
  CustomerPLFrameLinks *m_plLinks = nullptr;
  // The parts the chain windows read: freed after the station.
  std::unique_ptr<OptionChainPositionsStation> m_positions;
  std::unique_ptr<OptionDeltaNeutralStation> m_deltaNeutral;
  std::unique_ptr<OptionInputsDesk> m_inputs;
  std::unique_ptr<OptionChainSweepsStation> m_sweeps;
  std::unique_ptr<OptionChainLaunchesStation> m_launches;
  std::unique_ptr<OptionChainToolsStation> m_tools;
  std::unique_ptr<OptionChainStation> m_chains;
  // The ticket's view outlives the ladders, which read it.
  std::unique_ptr<OptionOrderTicketDesk> m_orderTicket;
  std::unique_ptr<OptionLadderStation> m_ladders;
  // Read the chains' station and set: freed before it.
  std::unique_ptr<OptionChainWindowsStation> m_openers;
  std::unique_ptr<OptionSweepFollower> m_sweepFollower;
};

// The option windows' kinds: the point-and-click windows, full and lite, and
// the option order tickets.
void RegisterOptionWindows(WindowKinds &kinds);

} // namespace qel
