/*
 * Prepares the header's normal and bold fonts from the settings and picks a caption's look from
 * its column's layout record.
 */
#include "app/ui/controls/CustomDrawHeaderCtrl.h"

#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/ControlSettings.h"

namespace qel {

CCustomDrawHeaderCtrl::CCustomDrawHeaderCtrl() {
  m_normalFont.face = ReadSetting(kHeaderTypeFaceRow);
  const int tenths = ReadSetting(kHeaderPointSizeRow);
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
