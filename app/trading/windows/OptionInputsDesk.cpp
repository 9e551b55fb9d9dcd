#include "app/trading/windows/OptionInputsDesk.h"

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/SettingsTable.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// The stock rates line the document reads at its start.
constexpr TextSettingRow kOptionInputsStockRatesRow = TextRow("OptionPointNClick", "StockRates");

} // namespace

void OptionInputsDesk::SaveStockRates(const std::string &value) {
  m_settings.stockRates = value;
  if (!WriteSetting(kOptionInputsStockRatesRow, value))
    BugOutLog(1, "QEL", __LINE__, "CShortSaleStockRateDlg::OnApply() the stock rates could not be written");
}

} // namespace qel
