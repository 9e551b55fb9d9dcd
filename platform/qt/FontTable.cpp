/*
 * Turns a font named by its Windows face into a QFont: FindFontFace looks up the row, and
 * TableFont lays its families, hint and smallest size over a base font.
 */
#include "platform/qt/FontTable.h"

#include <strings.h>

#include <array>

namespace plat {

namespace {

// Built on first use and kept until the program ends, so row pointers handed out stay valid.
const std::array<FontFace, 6> &Table() {
  static const std::array<FontFace, 6> table = {{
      {"MS Sans Serif", {"Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans"}, QFont::SansSerif, 0},
      {"MS Shell Dlg", {"Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans"}, QFont::SansSerif, 0},
      // A raster face for tiny labels: below 6 pixels nothing is readable.
      {"Small Fonts", {"DejaVu Sans Condensed", "Liberation Sans Narrow", "DejaVu Sans"}, QFont::SansSerif, 6},
      {"Fixedsys", {"Fixedsys Excelsior", "DejaVu Sans Mono", "Liberation Mono"}, QFont::Monospace, 0},
      {"Arial", {"Arial", "Liberation Sans", "DejaVu Sans"}, QFont::Helvetica, 0},
      {"Courier New", {"Courier New", "Liberation Mono", "DejaVu Sans Mono"}, QFont::Courier, 0},
  }};
  return table;
}

} // namespace

const FontFace *FindFontFace(const std::string &face) {
  for (const FontFace &row : Table())
    if (strcasecmp(row.face, face.c_str()) == 0)
      return &row;
  return nullptr;
}

QFont TableFont(const FontSpec &spec, const QFont &base) {
  QFont font = base;
  int min_pixels = 0;
  if (!spec.face.empty()) {
    if (const FontFace *row = FindFontFace(spec.face)) {
      font.setFamilies(row->families);
      font.setStyleHint(row->hint);
      min_pixels = row->min_pixels;
    } else {
      font.setFamilies({QString::fromStdString(spec.face)});
    }
  }
  // A height of 0 or less keeps the base size, and the row's minimum then does not apply. For
  // Small Fonts, height 4 becomes max(4, 6) = 6.
  if (spec.height > 0)
    font.setPixelSize(std::max(spec.height, min_pixels));
  // Set even when false, so a bold or italic base does not carry over.
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  return font;
}

} // namespace plat
