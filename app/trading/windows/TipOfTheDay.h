#pragma once
// The tip of the day: a modeless window that shows one of the station's tips
// and steps through them, and whether it opens at start-up. Its settings
// live in section "Tip": "StartUp" (0 when tips show at start-up), "FilePos"
// (the tip shown next) and "TimeStampLong" (when the window last showed).
#include <string>
#include <vector>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CQelTipOfTheDay : public plat::CDialogModel {
public:
  enum : int { kIdd = 9313, kShowAtStartup = 100, kNextTip = 101, kTipText = 102 };

  // title: the window's caption; empty keeps "Tip of the Day".
  CQelTipOfTheDay(plat::WindowServices &services, std::string title);
  static const plat::DialogTemplate &Template();

  // The station's tips, in their order.
  static const std::vector<std::string> &Tips();
  // Whether the tips show at start-up ("Tip" / "StartUp" 0).
  static bool ShowsAtStartup();
  // The tip shown now (its index in Tips()).
  int CurrentTip() const { return m_current; }

protected:
  bool OnInitDialog() override;
  // Close stores the check box and destroys the window.
  void OnOK() override;
  void OnCancel() override;

private:
  void ShowTip(int index);
  void OnNextTip();

  std::string m_title;
  int m_current = 0;
};

} // namespace qel
