#pragma once
// Window geometry in pixels, with Windows' conventions: a rectangle's right
// and bottom are one past its last pixel, a placement carries the normal
// (restored) rectangle of a window and its show state.
#include <cstdint>
#include <ostream>

namespace plat {

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect &) const = default;
};

struct Size {
  int cx = 0;
  int cy = 0;
  bool operator==(const Size &) const = default;
};

// Show commands of a placement.
enum : int {
  kSwHide = 0,
  kSwShowNormal = 1,
  kSwShowMinimized = 2,
  kSwShowMaximized = 3,
  kSwShow = 5,
};

struct WindowPlacement {
  Rect normal; // the outer frame rectangle when restored, in screen coordinates
  int show_cmd = kSwShowNormal;
  bool operator==(const WindowPlacement &) const = default;
};

inline void PrintTo(const Rect &r, std::ostream *os) {
  *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
inline void PrintTo(const WindowPlacement &p, std::ostream *os) {
  PrintTo(p.normal, os);
  *os << " show " << p.show_cmd;
}

// System metrics the windows size themselves with. One table of Windows'
// values at 96 dots per inch serves every platform, so a window computed
// from them has the same size everywhere.
enum : int {
  kSmCxScreen = 0,
  kSmCyScreen = 1,
  kSmCyCaption = 4,
  kSmCxBorder = 5,
  kSmCyBorder = 6,
  kSmCxDlgFrame = 7,
  kSmCyDlgFrame = 8,
  kSmCxIcon = 11,
  kSmCyIcon = 12,
  kSmCxSizeFrame = 32,
  kSmCySizeFrame = 33,
};
// 0 for an index outside the table.
int GetSystemMetrics(int index);

// Colours are Windows COLORREF values: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (static_cast<uint32_t>(b) << 16); }
constexpr ColorRef kDefaultColor = 0xFFFFFFFFu;

} // namespace plat
