/*
 * Connects blotter group rows to the shared securities, registering the view's window as a price
 * listener and reading figures on request. Advise may add a security, while Unadvise and
 * GetFigures work only with one that Find returns. Unadvise passes the same pair of window and row
 * key that Advise registered.
 */
#include "app/blotter/SecuritiesGroupQuotes.h"

#include <limits>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kSecuritiesQuotesSource = "SecuritiesGroupQuotes";

// Listener parameters are signed; a row key past them is refused.
bool FitsParameter(uint64_t rowKey) {
  // The bound itself, 9223372036854775807, passes; one more is logged and refused. The int64_t
  // casts in Advise and Unadvise rely on this to keep the key's value.
  if (rowKey <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return true;
  BugOutLog(2, kSecuritiesQuotesSource, __LINE__, "SecuritiesGroupQuotes row key %llu is past a listener parameter",
            static_cast<unsigned long long>(rowKey));
  return false;
}

} // namespace

bool SecuritiesGroupQuotes::Advise(const std::string &securityKey, const char *requester, uint64_t rowKey) {
  if (securityKey.empty() || !FitsParameter(rowKey))
    return false;
  // Both refusals come before this call, so an empty key or an oversized row key never adds a
  // security.
  Security *security = m_securities.FindOrAdd(securityKey, requester, 0, false);
  if (!security)
    return false;
  security->Advise(m_window, static_cast<int64_t>(rowKey));
  return true;
}

void SecuritiesGroupQuotes::Unadvise(const std::string &securityKey, const char *, uint64_t rowKey) {
  if (securityKey.empty() || !FitsParameter(rowKey))
    return;
  if (Security *security = m_securities.Find(securityKey, 0))
    security->Unadvise(m_window, static_cast<int64_t>(rowKey));
}

std::optional<GroupSecurityFigures> SecuritiesGroupQuotes::GetFigures(const std::string &securityKey) {
  if (securityKey.empty())
    return std::nullopt;
  // An empty result means there is no security, which differs from a security whose prices are not
  // yet set.
  Security *security = m_securities.Find(securityKey, 0);
  if (!security)
    return std::nullopt;
  GroupSecurityFigures figures;
  figures.last = security->GetLast();
  figures.ask = security->GetAsk();
  figures.bid = security->GetBid();
  figures.mark = security->GetMarkPrice();
  figures.currency = security->GetCurrency();
  return figures;
}

olvSecurityKeyKind SecuritiesGroupQuotes::GetKeyKind(const std::string &securityKey) {
  switch (Securities::KindOfSymbol(securityKey)) {
  case kKindStock:
    return olvSecurityKeyKind::kStock;
  case kKindOption:
    // A symbol classed as an option is still checked against the index symbols, and an index is
    // reported as kOther.
    return IsIndexSymbol(securityKey) ? olvSecurityKeyKind::kOther : olvSecurityKeyKind::kOption;
  default:
    return olvSecurityKeyKind::kOther;
  }
}

const CurrencyHost *SecuritiesGroupQuotes::GetCurrencies() { return m_securities.GetStockContext().currencies; }

} // namespace qel
