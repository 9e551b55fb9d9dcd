#pragma once
// Qt drawings of the small buttons' pictures (platform/ui/controls/ButtonPictures.h).
class QPainter;

namespace plat {

// Paints the picture (16 x 16) with its top-left corner at (x, y); false for
// a resource that is none of them.
bool PaintButtonPicture(QPainter &painter, int resource, int x, int y);

} // namespace plat
