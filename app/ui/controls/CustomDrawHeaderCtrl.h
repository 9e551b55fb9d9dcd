#pragma once
// The list views' header that shows which columns filter the rows: the
// caption of a column whose layout record has a filter text is drawn bold,
// blue on yellow.
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

class ColumnLayout;

struct CaptionLook {
  bool bold = false;
  plat::ColorRef text = plat::kDefaultColor;
  plat::ColorRef back = plat::kDefaultColor;
  bool operator==(const CaptionLook &) const = default;
};

class CCustomDrawHeaderCtrl {
public:
  enum : plat::ColorRef { kFilteredBack = 0x00FFFF, kFilteredText = 0xFF0000 };
  // Reads the fonts from section "Input" ("TypeFace", "PointSize").
  CCustomDrawHeaderCtrl();

  // The look of header item `index`: the normal font unless the layout's
  // record of that index has a filter text.
  CaptionLook ItemLook(int index) const;
  const plat::FontSpec &NormalFont() const { return m_normalFont; }
  const plat::FontSpec &BoldFont() const { return m_boldFont; }

  ColumnLayout *m_pLayout = nullptr; // not owned; set by the owning view

private:
  plat::FontSpec m_boldFont;
  plat::FontSpec m_normalFont;
};

} // namespace qel
