#pragma once
// "Allocate ": the branch, side, kind of instrument and symbol of the
// executions to allocate. On OK the opener reads m_strBranch, m_strSymbol
// and m_chSide; an empty symbol keeps the dialog open.
#include <string>

#include "app/tools/windows/AllocateOrdersViews.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CChooseAllocate : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 122,
    kBranchLabel = 1178,
    kBranch = 1017,
    kBuy = 1032,
    kSell = 1033,
    kStock = 1283,
    kOption = 1284,
    kOther = 3539,
    kSymbol = 1024,
    kIncludeOpen = 1190,
  };
  static constexpr const char *kNoSymbolText = "Please enter a Symbol";

  // side: 'B', 'S' or a blank for neither.
  CChooseAllocate(plat::WindowServices &services, ChooseAllocateView &view, const std::string &branch, char side,
                  const std::string &symbol);
  static const plat::DialogTemplate &Template();

  std::string m_strBranch;
  std::string m_strSymbol;
  char m_chSide = 'B';

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnBuy();
  void OnSell();
  void OnStock();
  void OnOption();
  void OnOther();

  ChooseAllocateView &m_view;
};

} // namespace qel
