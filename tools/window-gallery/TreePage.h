#pragma once
// The tree list's gallery page: an order list's items under their lists,
// with child orders a third level down, sorted by quantity and a few rows
// selected.
#include <memory>

#include "platform/ui/kernel/WndModel.h"

namespace qel::gallery {

class CTreeCtrlExPage : public plat::CDialogModel {
public:
  enum : int { kIdd = 9142, kTree = 1252 };
  explicit CTreeCtrlExPage(plat::WindowServices &services);
  ~CTreeCtrlExPage() override;
  static const plat::DialogTemplate &Template();

protected:
  bool OnInitDialog() override;
  void OnDestroy() override;

private:
  struct Parts;
  std::unique_ptr<Parts> m_parts;
};

} // namespace qel::gallery
