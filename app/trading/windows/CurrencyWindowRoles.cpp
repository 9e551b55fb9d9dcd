/*
 * Finds a symbol's security, adding it when it is absent, and signs a window up for its changes.
 */
#include "app/trading/windows/CurrencyWindowRoles.h"

#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"

namespace qel {

bool ListenToCurrencySecurity(QuoteSources &quotes, const std::string &symbol, const std::string &requester, int kind,
                              plat::WindowId window) {
  Securities *securities = quotes.GetSecurities();
  // An empty symbol stops here, so no nameless security is ever added.
  Security *security =
      securities && !symbol.empty() ? securities->FindOrAdd(symbol, requester.c_str(), kind, false) : nullptr;
  if (!security)
    return false;
  if (window)
    security->Advise(window, 0);
  return true;
}

} // namespace qel
