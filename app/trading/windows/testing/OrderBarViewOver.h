#pragma once
// The order entry's view of the main window's bar over a test's bar: the
// route box is the bar's, the posted clears are counted, and the questions
// open over the parent set (none unless a test sets one).
#include <string>

#include "app/ui/context/OrderBarSwitch.h"
#include "app/ui/windows/OrderBar.h"

namespace qel {

class OrderBarViewOver final : public OrderBarView {
public:
  explicit OrderBarViewOver(COrderBar &bar) : m_bar(bar) {}
  void AddRoute(const std::string &route) override { m_bar.AddRoute(route); }
  void RemoveRoutesBeginningWith(const std::string &prefix) override { m_bar.RemoveRoutesBeginningWith(prefix); }
  void PostClear() override { ++clears; }
  plat::WindowId ParentWindow() const override { return parent; }

  int clears = 0;
  plat::WindowId parent = 0;

private:
  COrderBar &m_bar;
};

} // namespace qel
