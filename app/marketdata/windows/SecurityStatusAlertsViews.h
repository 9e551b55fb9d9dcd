#pragma once
// What the security status alerts window reads of the station, answered by
// the quote watches' window area (MarketAlertsStation): the securities it
// follows and the security-status colours with their dialog.
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Geometry.h"

namespace qel {

class Securities;

class SecurityStatusAlertsStation {
public:
  virtual ~SecurityStatusAlertsStation() = default;
  // Null without a stock feed.
  virtual Securities *StatusSecurities() = 0;
  // The list's colours ("SecurityStatusAlerts" "BackColor", "TextColor").
  virtual plat::ColorRef StatusBackColor() = 0;
  virtual plat::ColorRef StatusTextColor() = 0;
  // The security-status colour dialog, modal over the owner.
  virtual void EditStatusColors(plat::WindowId owner) = 0;
};

} // namespace qel
