#include "tools/window-gallery/PriceAlertPages.h"

#include <memory>
#include <string>

#include "app/marketdata/windows/PriceAlertViews.h"
#include "app/marketdata/windows/StockAlertNotify.h"

namespace qel::gallery {

namespace {

class PriceAlertPageStation final : public PriceAlertWindowsStation {
public:
  StockAlertManager *PriceAlertManager() override { return nullptr; }
  bool EditPriceAlert(const std::string &, plat::WindowId) override { return false; }
};

PriceAlertPageStation &PriceAlertPageView() {
  static PriceAlertPageStation station;
  return station;
}

plat::CDialogModel *MakePriceAlertNotifyPage(plat::WindowServices &services) {
  auto *window = new CStockAlertNotify(services, PriceAlertPageView(), std::make_shared<StockAlertNotifyOpen>());
  window->SetAutoDelete(true);
  if (!window->Create(0))
    return nullptr;
  window->AddAlertRow("IBM", "Last Price '187.45' Greater Than '187.00'.  (breakout)");
  window->AddAlertRow("MSFT", "Bid Price '402.10' Less Than '405.00'.  Bid Size '300' Greater Than '200'. ");
  return window;
}

} // namespace

std::vector<Entry> PriceAlertEntries() {
  return {{"price-alert-notification", CStockAlertNotify::kIdd, "CStockAlertNotify", &MakePriceAlertNotifyPage}};
}

} // namespace qel::gallery
