// The ticket in RSP mode: the route box holds the names of the RSP
// provider's quotes ("NITERSP" once an answer came); Send with an empty
// route box asks for a quote, with a quote's name trades on it.
#include <string>

#include "app/trading/windows/StockPncTicketPane.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// The controls an RSP quote has no use for.
constexpr int kStockPncRspHeld[] = {
    StockPncTicketPane::kPrice,  StockPncTicketPane::kRoute, StockPncTicketPane::kTimeInForce,
    StockPncTicketPane::kCover,  StockPncTicketPane::kShort, StockPncTicketPane::kExempt,
    StockPncTicketPane::kMarket, StockPncTicketPane::kClose, StockPncTicketPane::kExtra,
};

} // namespace

void StockPncTicketPane::OnRSP() { SetRspMode(S().HasControl(kRsp) && Checked(kRsp)); }

void StockPncTicketPane::SetRspMode(bool on) {
  plat::ControlSurface &s = S();
  m_rspMode = on;
  if (s.HasControl(kRsp))
    s.SetCheck(kRsp, on ? 1 : 0);
  for (int id : kStockPncRspHeld)
    s.Enable(id, !on);
  if (on) {
    s.ResetContent(kRoute);
    s.SetText(kRoute, "");
    OnRouteChanged();
  } else {
    m_rspQuotes.clear();
    RebuildRouteList();
  }
  if (m_host.rspQuotesChanged)
    m_host.rspQuotesChanged();
}

void StockPncTicketPane::FollowSymbolForRsp(const std::string &symbol) {
  plat::ControlSurface &s = S();
  if (!s.HasControl(kRsp))
    return;
  const bool london = symbol.size() >= 2 && symbol.compare(symbol.size() - 2, 2, "-L") == 0;
  s.Enable(kRsp, london);
  if (!london && m_rspMode)
    SetRspMode(false);
}

void StockPncTicketPane::OnQuote(const dov::CDovFixExt &answer) {
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  const std::optional<StockPncRspSecurity> security = m_view ? m_view->RspSecurity(symbol) : std::nullopt;
  if (!security)
    return;
  StockPncTicketView *view = m_view;
  const bool applied = ApplyRspAnswer(
      answer, security->currency,
      [view](const std::string &from, const std::string &to) { return view->CurrencyRate(from, to); }, m_rspQuotes);
  if (!applied)
    return;
  plat::ControlSurface &s = S();
  bool listed = false;
  for (int i = 0; i < s.GetCount(kRoute) && !listed; ++i)
    listed = s.GetItemText(kRoute, i) == kRspQuoteName;
  if (!listed)
    s.AddString(kRoute, kRspQuoteName);
  if (m_host.rspQuotesChanged)
    m_host.rspQuotesChanged();
}

} // namespace qel
