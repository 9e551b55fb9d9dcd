#pragma once
// Tests: the basket windows' links with nothing left by the analysis window
// (no template to change, no account), no ticket to reload and the modifiers
// dialog cancelled.
#include <functional>
#include <string>
#include <vector>

#include "app/tools/windows/BasketWindowLinks.h"

namespace qel {

class NoBasketWindowLinks final : public BasketWindowLinks {
public:
  const std::string &TemplateToModify() const override { return m_none; }
  void ClearTemplateToModify() override {}
  std::string TakeIndexPositionAccount() override { return {}; }
  void SetTicketReload(std::function<bool()>) override {}
  bool RunPLModifiers(std::vector<FillAdjustment> &, const Basket *) override { return false; }

private:
  std::string m_none;
};

} // namespace qel
