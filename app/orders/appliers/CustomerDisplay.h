#pragma once
// What the customers' news changes on the screen: the main window follows
// the current security and shows the account control and the default
// account; the open windows take a new account, redraw their customer lists
// or read the trader's settings again. The document answers it over the
// frame and windows the program handed it; each does nothing without them.
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

class CustomerDisplay {
public:
  virtual ~CustomerDisplay() = default;
  // The main window, which listens to the current security (0: none).
  virtual plat::WindowId FrameWindow() const = 0;
  // Its quote line shows the symbol only when the user is entitled to it.
  virtual void ShowCurrentSecurity(const std::string &symbol, bool showQuote) = 0;
  // The account control shows only when the trader may pick an account.
  virtual void ShowAccountControl(bool show) = 0;
  // The order bar's default account.
  virtual void ShowDefaultAccount(const std::string &account) = 0;
  // The trading windows' account boxes take the account.
  virtual void NotifyAccountAdded(const std::string &account) = 0;
  virtual void NotifyCustomerListsChanged() = 0;
  // The report window reads the permission of an account the trader was
  // given ("ALL": every account's).
  virtual void ShowAccountReports(const std::string &account) = 0;
  // The trader's rights changed: the trading windows read their settings again.
  virtual void NotifyTradingSettingsChanged() = 0;
};

} // namespace qel
