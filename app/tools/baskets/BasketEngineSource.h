#pragma once
// The document's basket engine (templates, the day's baskets, the current
// basket) for those who read it apart from the baskets' module: the
// blotter's rows and actions, the list commands, the order bar's basket
// chooser. Null before the "Baskets" step makes it and after its close.
namespace qel {

class DocumentBaskets;

class BasketEngineSource {
public:
  virtual ~BasketEngineSource() = default;
  virtual DocumentBaskets *Engine() = 0;
};

} // namespace qel
