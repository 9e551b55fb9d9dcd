/*
 * Links a price alert check to one notification window and answers what the alert windows ask
 * about alerts, securities and colours. The station hands itself to the slot when built and
 * withdraws when destroyed. m_open is shared with the notification window, and its window pointer
 * tells ShowOpenWindow and AddAlertRow whether there is a window to act on. OpenWindow does not
 * look for one already open, so ShowOpenWindow has to be tried first and OpenWindow called when it
 * returns false.
 */
#include "app/marketdata/windows/MarketAlertsStation.h"

#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/alerts/PriceAlertWindowsSlot.h"
#include "app/marketdata/windows/StockAlertDlg.h"
#include "app/ui/windows/ColorDialogs.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kMarketAlertsStationSource = "MarketAlertsStation.cpp";
// The system message beep of the check's new window.
constexpr uint32_t kMarketAlertsStationBeep = 1;

} // namespace

MarketAlertsStation::MarketAlertsStation(plat::WindowServices &services, AreaWindows &windows, QuoteSources &quotes,
                                         PriceAlertWindowsSlot *slot)
    : m_services(services), m_windows(windows), m_quotes(quotes), m_slot(slot) {
  if (m_slot)
    m_slot->SetPriceAlertNotification(this);
}

MarketAlertsStation::~MarketAlertsStation() {
  // The slot lets go first, so it never points to a station that is already gone.
  if (m_slot)
    m_slot->SetPriceAlertNotification(nullptr);
  // The window was built with a reference to this station, so it is told to close while the
  // station still exists.
  if (CStockAlertNotify *window = m_open->window)
    window->DestroyWindow();
}

bool MarketAlertsStation::ShowOpenWindow() {
  CStockAlertNotify *window = m_open->window;
  if (!window)
    return false;
  window->ShowNormal();
  return true;
}

void MarketAlertsStation::OpenWindow() {
  auto *window = new CStockAlertNotify(m_services, *this, m_open);
  // The window owns itself from here; when Create fails, that is taken back so the explicit delete
  // is the only one.
  window->SetAutoDelete(true);
  if (!window->Create(0)) {
    window->SetAutoDelete(false);
    delete window;
    BugOutLog(1, kMarketAlertsStationSource, __LINE__, "CStockAlertNotify could not be created");
    return;
  }
  window->ShowNormal();
}

void MarketAlertsStation::Beep() { m_services.sound().MessageBeep(kMarketAlertsStationBeep); }

void MarketAlertsStation::AddAlertRow(const std::string &symbol, const std::string &text) {
  if (CStockAlertNotify *window = m_open->window)
    window->AddAlertRow(symbol, text);
}

StockAlertManager *MarketAlertsStation::PriceAlertManager() { return m_slot ? m_slot->PriceAlerts() : nullptr; }

// True needs both an opened window and a result of kIdOk, so a cancelled definition gives false
// without a log entry.
bool MarketAlertsStation::EditPriceAlert(const std::string &symbol, plat::WindowId) {
  const auto result = m_windows.Open(kStockAlertKind, symbol);
  if (!result.opened)
    BugOutLog(2, kMarketAlertsStationSource, __LINE__, "CStockAlertNotify::OnDblclkList('%s') no price alert window",
              symbol.c_str());
  return result.opened && result.code == plat::kIdOk;
}

Securities *MarketAlertsStation::StatusSecurities() { return m_quotes.GetSecurities(); }

plat::ColorRef MarketAlertsStation::StatusBackColor() {
  // The pair starts from the initial colours and is loaded afresh on each call, so nothing is
  // cached here.
  StationColorPair colors = InitialSecurityStatusColors();
  LoadSecurityStatusColors(colors);
  return colors.back;
}

plat::ColorRef MarketAlertsStation::StatusTextColor() {
  StationColorPair colors = InitialSecurityStatusColors();
  LoadSecurityStatusColors(colors);
  return colors.text;
}

void MarketAlertsStation::EditStatusColors(plat::WindowId owner) {
  StationColorPair colors = InitialSecurityStatusColors();
  LoadSecurityStatusColors(colors);
  CSecurityStatusColorDlg dialog(m_services, colors);
  dialog.DoModal(owner);
}

} // namespace qel
