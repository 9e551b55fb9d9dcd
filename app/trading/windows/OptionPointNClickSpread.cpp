// The option chain window's embedded spread ticket: made hidden with the
// window, fed the window's underlying and account, filled from the chain's
// spread commands, the openers' multileg symbols and combined orders, and
// stepped along the chain's series.
#include <memory>
#include <string>
#include <vector>

#include "app/trading/options/OptionSeriesIndex.h"
#include "app/trading/windows/OptionOrder.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

constexpr const char *kOptionPointNClickSpreadSource = "app\\trading\\windows\\OptionPointNClickSpread";

} // namespace

void COptionPointNClick::CreateSpreadTicket() {
  if (!m_spreadViews || m_spreadOrder)
    return;
  auto ticket = std::make_unique<COptionSpreadOrder>(Services(), *m_spreadViews);
  if (!ticket->Create(GetSafeHwnd())) {
    BugOutLog(1, kOptionPointNClickSpreadSource, __LINE__,
              "COptionPointNClick::OnInitDialog() the spread ticket could not be created");
    return;
  }
  ticket->SetChain(this);
  m_spreadOrder = std::move(ticket);
}

void COptionPointNClick::DropSpreadTicket() {
  if (!m_spreadOrder)
    return;
  m_spreadOrder->SetChain(nullptr);
  m_spreadOrder.reset();
}

bool COptionPointNClick::MayTradeOptions() const {
  if (m_orders && m_orders->station.OptionTradingBlocked())
    return false;
  return !m_spreadViews || m_spreadViews->TicketStation().MayTradeOptions();
}

bool COptionPointNClick::SetUnderlying(const std::string &symbol) {
  if (!HasSurface() || m_symbolListDropped)
    return false;
  // A window locked to its series lets it go for the new underlying.
  if (Checked(kLockToSeries)) {
    Surface().SetCheck(kLockToSeries, 0);
    OnLockToSeries();
  }
  Surface().SetText(kSymbol, symbol);
  OnSymbolEntered();
  return true;
}

void COptionPointNClick::SetAccount(const std::string &account) {
  if (!HasSurface() || account.empty())
    return;
  SelectAccount(account);
  if (m_spreadOrder)
    m_spreadOrder->SetAccount(account);
}

void COptionPointNClick::TakeAccount(const std::string &account) {
  // The ticket's own choice: shown here, not handed back.
  m_account = account;
  m_accountChosen = true;
  if (HasSurface())
    Surface().SetText(kAccount, account);
}

void COptionPointNClick::AddSpreadLeg(bool option, char side) {
  if (!m_spreadOrder)
    return;
  const std::string &symbol = option ? m_optionSymbol : m_subscribed;
  if (symbol.empty())
    return;
  m_spreadOrder->AddLeg(symbol, side, 0, "", "");
  ShowSpreadTicket();
}

void COptionPointNClick::OnSpread() {
  if (m_subscribed.empty() || !m_spreadOrder || !MayTradeOptions())
    return;
  m_spreadOrder->SetUnderlying(m_subscribed);
  ShowSpreadTicket();
}

void COptionPointNClick::AddMultilegToSpread(const std::vector<SpreadTicketMultilegLeg> &legs) {
  if (!m_spreadOrder)
    return;
  m_spreadOrder->LoadMultileg(legs);
  OnSpread();
}

void COptionPointNClick::AddLegsToSpread(const std::vector<SpreadTicketOrder> &legs) {
  if (!m_spreadOrder)
    return;
  m_spreadOrder->LoadOrders(legs);
  OnSpread();
}

void COptionPointNClick::ShowSpreadTicket() {
  if (!m_spreadOrder || !m_spreadOrder->HasSurface() || !HasSurface())
    return;
  plat::WindowRegistry &windows = Services().windows();
  const plat::WindowId ticket = m_spreadOrder->GetSafeHwnd();
  plat::WindowPlacement own;
  plat::WindowPlacement placed;
  plat::ControlSurface &ticketSurface = m_spreadOrder->Surface();
  // A hidden ticket comes up over the chain's own ticket and exchange panes,
  // at the window's left edge, keeping its size.
  if (!windows.IsVisible(ticket) && Surface().GetPlacement(own) && ticketSurface.GetPlacement(placed)) {
    const plat::Size client = Surface().GetClientSize();
    const int covered = client.cy - Surface().GetControlRect(kHitBid).top;
    const int width = placed.normal.Width();
    const int height = placed.normal.Height();
    const int top = own.normal.bottom - covered;
    placed.normal = {own.normal.left, top, own.normal.left + width, top + height};
    ticketSurface.SetPlacement(placed);
  }
  m_spreadOrder->ShowWindow(plat::kSwShowNormal);
  windows.BringToTop(ticket);
}

std::string COptionPointNClick::StepSeriesExpiry(const std::string &series, int direction, std::string &notes) {
  BuildSeriesIndex();
  return StepOptionSeriesExpiry(m_seriesIndex, m_view.ExpiryClasses(), series, direction, notes);
}

std::string COptionPointNClick::StepSeriesStrike(const std::string &series, int direction) {
  BuildSeriesIndex();
  return StepOptionSeriesStrike(m_seriesIndex, series, direction);
}

// The ticket steps until the answer stops changing: the end of the chain
// answers the text it was given.
std::string COptionPointNClick::GetNextStrikeSymbol(const std::string &display, int direction) {
  const std::string stepped = StepSeriesStrike(display, direction);
  return stepped.empty() ? display : stepped;
}

std::string COptionPointNClick::GetNextExpirationSymbol(const std::string &display, int direction, std::string &note) {
  const std::string stepped = StepSeriesExpiry(display, direction, note);
  return stepped.empty() ? display : stepped;
}

} // namespace qel
