#pragma once
// The window port as a module opens windows by kind, recording what it
// opened: a new stock order bar with its fill, any other kind with its
// argument. It offers no views.
#include <any>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/WindowsByKind.h"

namespace qel {

class FakeWindowsByKind : public WindowsByKind {
public:
  bool OpenKind(const std::string &kind, const std::string &argument, std::any input) override {
    if (kind == kStockOrderBarWindowKind && input.type() == typeid(StockOrderBarFill))
      orderBars.push_back(std::any_cast<const StockOrderBarFill &>(input));
    else
      opened.emplace_back(kind, argument);
    return true;
  }
  void *FindView(std::type_index) override { return nullptr; }

  std::vector<std::pair<std::string, std::string>> opened;
  std::vector<StockOrderBarFill> orderBars;
};

} // namespace qel
