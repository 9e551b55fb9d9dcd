#pragma once
// The window port as a module opens windows by kind, recording what it
// opened: a new stock order bar with its fill, any other kind with its
// argument. It offers no views.
#include <any>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/WindowOpener.h"

namespace qel {

class FakeWindowOpener : public WindowOpener {
public:
  WindowResult Open(const std::string &kind, const WindowRequest &request) override {
    if (kind == kStockOrderBarWindowKind && request.input.type() == typeid(StockOrderBarFill))
      orderBars.push_back(std::any_cast<const StockOrderBarFill &>(request.input));
    else
      opened.emplace_back(kind, request.argument);
    return {.opened = true};
  }

  std::vector<std::pair<std::string, std::string>> opened;
  std::vector<StockOrderBarFill> orderBars;
};

} // namespace qel
