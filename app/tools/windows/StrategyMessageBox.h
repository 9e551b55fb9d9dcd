#pragma once
// The strategy alert box: a small modeless box over the desktop that tells
// the user of a problem with a parent order a strategy works, without
// stopping the program. It sizes itself to its text and stays on top; while
// it is open it is its strategy's open dialog, so the strategy holds still
// until the user closes it.
//
// The box holds its strategy by id and lets go of it when the strategy goes:
// closing then touches no strategy.
#include <cstdint>
#include <functional>
#include <string>

#include "app/foundation/WindowKind.h"

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class WindowKinds;

// What a strategy's message box shows: the text, the caption (empty
// keeps "QEL") and the strategy of the parent order concerned (0: none).
struct StrategyMessageBoxRequest {
  std::string text;
  std::string caption;
  int32_t strategyId = 0;
};

// The strategies' open-dialog marks, as the windows that hold a strategy
// still set and clear them.
class StrategyOpenDialogs {
public:
  virtual ~StrategyOpenDialogs() = default;
  // Makes the window the strategy's open dialog; false when there is no
  // such strategy.
  virtual bool SetOpenDialog(int32_t strategyId, uint64_t window) = 0;
  // Clears the mark when the strategy is there and the window is still its
  // open dialog.
  virtual void ClearOpenDialog(int32_t strategyId, uint64_t window) = 0;
};

class CStrategyMessageBox : public plat::CDialogModel {
public:
  enum : int { kIdd = 229, kText = 2265, kIcon = 252, kTextFontHeight = 14 };
  static constexpr const char *kCancelLine = "CStrategyMessageBox::OnCancel()";

  CStrategyMessageBox(plat::WindowServices &services, StrategyOpenDialogs &strategies,
                      StrategyMessageBoxRequest request);
  ~CStrategyMessageBox() override;
  static const plat::DialogTemplate &Template();

  // Found by kind: the strategy windows' area closes the boxes still up
  // while what they mark is there.
  std::string Kind() const override { return "StrategyMessageBox"; }
  int32_t StrategyId() const { return m_strategyId; }
  // The strategy is gone: the box closes without touching it.
  void OnStrategyGone(int32_t strategyId);
  // Called when the box is deleted.
  void SetOnGone(std::function<void()> gone) { m_onGone = std::move(gone); }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;

private:
  void Release();

  StrategyOpenDialogs &m_strategies;
  std::string m_Text;
  std::string m_Caption;
  int32_t m_strategyId = 0;
  std::function<void()> m_onGone;
};

inline constexpr WindowKind<StrategyMessageBoxRequest> kStrategyMessageBoxKind{"StrategyMessageBox"};

// Adds the message box kind; its notify hook closes the boxes of a strategy
// that is gone.
void RegisterStrategyMessageBoxWindows(WindowKinds &kinds);

} // namespace qel
