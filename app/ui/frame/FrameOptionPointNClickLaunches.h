#pragma once
// The option chain windows' launches, opened by kind through the frame's
// window registry: the time-and-sales window and the one-series ladder of a
// series, and the price-alert dialogs over the document's alert manager.
#include <string>

#include "app/trading/windows/OptionPointNClick.h"

namespace qel {

class FramePorts;

class FrameOptionPointNClickLaunches final : public OptionPointNClickLaunches {
public:
  explicit FrameOptionPointNClickLaunches(FramePorts &ports) : m_ports(ports) {}

  void OpenTimeAndSales(const std::string &optionSymbol) override;
  void OpenCross(const std::string &optionSymbol) override;
  void OpenOrderOnTheStreet(const std::string &series, const std::string &callPut) override;
  bool OpenLadder(const std::string &underlying, const std::string &optionBase,
                  const std::string &optionSymbol) override;
  void OpenPriceAlertsManager() override;
  void EditPriceAlert(const std::string &symbol) override;
  bool HasPriceAlert(const std::string &symbol) override;
  void DeletePriceAlerts(const std::string &symbol) override;

private:
  FramePorts &m_ports;
};

} // namespace qel
