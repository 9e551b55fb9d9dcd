#pragma once
// The question a trader of the QVR branch answers before an order leaves:
// where the order's information came from and when, or that the order is
// discretionary. The asker gives every text; the dialog gives back the
// chosen source and the picked time as New York time of day.
#include <string>
#include <vector>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class QVRDialog : public plat::CDialogModel {
public:
  enum : int { kIdd = 484, kTimeLabel = 4841, kTime = 4842, kSourceLabel = 4843, kSource = 4844, kCheck = 4845 };

  explicit QVRDialog(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  std::string GetInfoTime() const { return m_strTime; }
  std::string GetInfoSource() const { return m_strSource; }

  std::string m_strTitle;
  std::string m_strTimeLabel;
  std::string m_strTime;
  std::string m_strSourceLabel;
  std::string m_strSource;
  std::string m_strCheckText;
  uint8_t m_bShowCheck = 1;
  uint8_t m_bChecked = 0;
  std::vector<std::string> m_Choices;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnCheck();
};

} // namespace qel
