#pragma once
// What order lists and order-list groups ask of the station: currency rates
// for the money totals, the change message to the windows that follow a
// list, the settings file where the day's id series are kept, and the
// securities their items are quoted by. The document implements it; tests
// hand testing/FakeListStation.h. User-interface thread only.
#include <cstdint>
#include <string>

#include "app/orders/transmission/RouterOutbox.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class DotOrder;
class Securities;

// The change message of a list or a group (wParam -1, lParam the value the
// window registered with).
inline constexpr uint32_t kListChangeMessage = 0x8031;

class ListStation {
public:
  virtual ~ListStation() = default;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) = 0;
  // False when the window is gone.
  virtual bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) = 0;
  virtual std::string ReadSetting(const std::string &section, const std::string &key,
                                  const std::string &defaultValue) = 0;
  virtual void WriteSetting(const std::string &section, const std::string &key, const std::string &value) = 0;
  // Null while the document has none.
  virtual Securities *GetSecurities() = 0;
};

// What order-list groups ask of the document besides the station's
// services: its branch and trade date for the group requests, the one
// cancel of an order, and the order router.
class OrderListHost {
public:
  virtual ~OrderListHost() = default;
  virtual std::string GetBranch() = 0;
  // yymmdd.
  virtual int32_t GetTradeDate() = 0;
  // The document's cancel of the order's open balance, with its checks.
  virtual void CancelOrder(DotOrder &order) = 0;
  // A list's execute or cancel request through the router's door: 0 when
  // sent or queued.
  virtual int SendListRequest(const RouterListRequest &request) = 0;
};

} // namespace qel
