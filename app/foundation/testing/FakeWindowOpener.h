#pragma once
// The window port as a module opens windows by kind, recording what it
// opened: a new stock order bar with its fill, any other kind with its
// argument (a typed kind with its text). It offers no views.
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
  // A typed kind is recorded with its text (empty for a kind that takes
  // none) and opens.
  void OpenCall(const WindowCall &call) override {
    opened.emplace_back(std::string(call.Kind()), call.Text() ? *call.Text() : std::string());
    call.Mark(true);
  }

  std::vector<std::pair<std::string, std::string>> opened;
  std::vector<StockOrderBarFill> orderBars;
};

} // namespace qel
