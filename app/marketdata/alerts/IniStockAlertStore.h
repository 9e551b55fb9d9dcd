#pragma once
// Section "StockAlerts" of the program's settings file, read whole: a
// section cut at a fixed size would lose the alerts past the cut and load
// the one it cuts through with a number it never held.
#include <string>

#include "app/marketdata/alerts/StockAlertManager.h"

namespace qel {

class IniStockAlertStore final : public StockAlertStore {
public:
  static constexpr const char *kSection = "StockAlerts";

  std::string ReadSection() override;
  bool WriteLine(const std::string &symbol, const std::string &line) override;
  bool ClearSection() override;
};

} // namespace qel
