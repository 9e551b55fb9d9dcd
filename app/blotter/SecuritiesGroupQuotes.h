#pragma once
// The quotes of the group rows from the station's securities: a row's
// security found or added under the row's requester name, the view's window
// registered with the row's key as the listener parameter (never its
// address), the figures read from the security as it stands.
#include <cstdint>
#include <optional>
#include <string>

#include "app/blotter/DeskRowPorts.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Securities;

class SecuritiesGroupQuotes final : public GroupRowQuotes {
public:
  // window: the blotter view's, which the price changes are posted to.
  SecuritiesGroupQuotes(Securities &securities, plat::WindowId window) : m_securities(securities), m_window(window) {}

  bool Advise(const std::string &securityKey, const char *requester, uint64_t rowKey) override;
  void Unadvise(const std::string &securityKey, const char *requester, uint64_t rowKey) override;
  std::optional<GroupSecurityFigures> GetFigures(const std::string &securityKey) override;
  // Stock keys; option keys (not an index); every other key (currency,
  // index, multileg).
  olvSecurityKeyKind GetKeyKind(const std::string &securityKey) override;
  // The securities' own.
  const CurrencyHost *GetCurrencies() override;

private:
  Securities &m_securities;
  plat::WindowId m_window;
};

} // namespace qel
