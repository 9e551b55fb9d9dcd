#pragma once
// What the scale order ticket reads of the station beyond the order bar's
// view: its settings, routes, the symbol's quote, the share and money limits
// of the whole series, the series' credit check and the text-order send.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/OrderCommands.h"
#include "app/ui/context/OrderEntryView.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class BatchCreditChecker;
class SpreadLocalCredit;
class UserNotices;

struct ScaleOrderSettings {
  bool confirmEachOrder = false;            // "ConfirmOrderTransmit" of section "Basket"
  bool tabByDefault = true;                 // "TabByDefault" of section "Rir"
  bool showExtraCustomerField = true;       // "ShowExtraCustomerField" of section "Input"
  std::string extraCustomerLabel = "Extra"; // "5LetterExtraCustDescription" of section "Input"
};

// The symbol's quote as the ticket shows and prices it.
struct ScaleOrderQuote {
  std::string line{}; // the security's quote-line text
  int tickState = -1; // 0 up, 1 down, 2 unchanged
  double netChange = 0;
  double last = 0;
  double roundedMidBuy = 0; // the midpoint rounded to the increment for a buyer
  double roundedMidSell = 0;
  double previousClose = 0;
};

class ScaleOrderDesk {
public:
  virtual ~ScaleOrderDesk() = default;
  virtual ScaleOrderSettings Settings() = 0;
  virtual std::vector<std::string> AccountChoices() = 0;
  // The stock routes' names in key order.
  virtual std::vector<std::string> RouteNames() = 0;
  // Finds or adds the symbol's security; none without one.
  virtual std::optional<ScaleOrderQuote> FindQuote(const std::string &symbol) = 0;
  // The symbol's security posts the window its change message (listen), or
  // stops doing so.
  virtual void ListenToQuote(const std::string &symbol, plat::WindowId window, bool listen) = 0;
  // The limits of the whole series; a refusal has shown its own box.
  virtual bool CheckShareLimit(int32_t total, bool &overridden, const std::string &side, const std::string &symbol,
                               const std::string &priceText, const std::string &route, const std::string &text) = 0;
  virtual bool CheckDollarLimits(double money, const std::string &side, int32_t total, const std::string &symbol,
                                 const std::string &priceText, const std::string &text) = 0;
};

class ScaleOrderOutlet {
public:
  virtual ~ScaleOrderOutlet() = default;
  virtual BatchCreditChecker *CreditServer() = 0;
  virtual SpreadLocalCredit &LocalCredit() = 0;
  virtual UserNotices &Notices() = 0;
  virtual std::string Station() = 0;
};

class ScaleOrderView : public virtual ScaleOrderDesk, public virtual ScaleOrderOutlet {
public:
  // The order bar's view, as its roles: accounts, branch, routes and live
  // prices.
  virtual const OrderEntryRoles &Entry() = 0;
};

} // namespace qel
