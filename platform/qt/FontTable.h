#pragma once
// The fonts the station's windows name by their Windows faces, as Qt fonts:
// one table maps each face to the families that stand in for it on this
// system and a style hint for when none is installed. A face the table does
// not know is taken as a family name.
#include <QFont>
#include <QStringList>

#include <string>

#include "platform/ui/kernel/ControlSurface.h"

namespace plat {

struct FontFace {
  const char *face;     // as the windows name it
  QStringList families; // tried in order
  QFont::StyleHint hint;
  int min_pixels; // a raster face's smallest size; 0 for none
};

// The row of a face (compared without case); nullptr when the table has none.
const FontFace *FindFontFace(const std::string &face);
// The requested font over the base font: face through the table, pixel height,
// weight and slant.
QFont TableFont(const FontSpec &spec, const QFont &base);

} // namespace plat
