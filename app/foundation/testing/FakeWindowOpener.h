#pragma once
// The window port as a module opens windows by kind, recording what it
// opened: a new stock order bar with its fill, any other kind with its text
// (empty for a kind whose request carries none). It offers no views.
#include <string>
#include <utility>
#include <vector>

#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/WindowOpener.h"

namespace qel {

class FakeWindowOpener : public WindowOpener {
public:
  using WindowOpener::Open;
  void OpenCall(const WindowCall &call) override {
    if (const StockOrderBarFill *fill = call.RequestOf(kStockOrderBarWindowKind))
      orderBars.push_back(*fill);
    else
      opened.emplace_back(std::string(call.Kind()), call.Text() ? *call.Text() : std::string());
    call.Mark(true);
  }

  std::vector<std::pair<std::string, std::string>> opened;
  std::vector<StockOrderBarFill> orderBars;
};

} // namespace qel
