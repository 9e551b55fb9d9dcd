#include "app/ui/controls/CustomDrawHeaderCtrl.h"

#include "app/ui/controls/ColumnLayout.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

namespace {
constexpr int kDefaultPointSize = 100; // tenths of a point
}

CCustomDrawHeaderCtrl::CCustomDrawHeaderCtrl() {
  m_normalFont.face = dov::GetIniString("Input", "TypeFace", "Arial");
  int tenths = dov::GetIniInt("Input", "PointSize", kDefaultPointSize);
  if (tenths <= 0 || tenths > 720) {
    BugOutLog(1, "QEL", __LINE__, "CCustomDrawHeaderCtrl::CCustomDrawHeaderCtrl: [Input] PointSize %d refused; %d used",
              tenths, kDefaultPointSize);
    tenths = kDefaultPointSize;
  }
  // Tenths of a point at 96 dots per inch, in pixels.
  m_normalFont.height = (tenths * 96 + 360) / 720;
  m_boldFont = m_normalFont;
  m_boldFont.bold = true;
}

CaptionLook CCustomDrawHeaderCtrl::ItemLook(int index) const {
  CaptionLook look;
  if (!m_pLayout)
    return look;
  const ColumnRecord *record = m_pLayout->GetColumn(index);
  if (record && !record->filter.empty()) {
    look.bold = true;
    look.back = kFilteredBack;
    look.text = kFilteredText;
  }
  return look;
}

} // namespace qel
