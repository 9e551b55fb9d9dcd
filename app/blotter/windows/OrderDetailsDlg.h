#pragma once
// The order details window: every router message that concerns one order,
// one after the other, as the router sent or received it. One window per
// order object; asking again brings the open one forward. The window shows
// the messages that existed when it opened and follows no later change.
#include <cstdint>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/ui/context/WindowContext.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Geometry.h"

namespace qel {

class COrderDetails;

// One item of the window's list: the lines it shows, their colour, the
// extra spacing below each line, or a one-pixel separator.
struct DetailsLineGroup {
  std::vector<std::string> lines;
  plat::ColorRef color = 0;
  bool separator = false;
  int spacing = 0;
  bool operator==(const DetailsLineGroup &) const = default;
};

namespace orderdetails {

inline constexpr plat::ColorRef kBlue = plat::Rgb(0, 0, 255);
inline constexpr plat::ColorRef kGreen = plat::Rgb(0, 128, 0);
inline constexpr plat::ColorRef kBlack = plat::Rgb(0, 0, 0);
inline constexpr plat::ColorRef kOlive = plat::Rgb(128, 128, 0);
inline constexpr plat::ColorRef kSeparatorGrey = plat::Rgb(192, 192, 192);
inline constexpr int kMessageSpacing = 4;
inline constexpr int kMaxItemHeight = 255;

// "STOCK", "CALL", ... for an order's kind letter.
const char *KindWord(char letter);
// "branch seq:  m/d/yy side KIND qty symbol price tif".
std::string SummaryText(COrderDetails &order);
// How many lines of that height and spacing fit in one item (at least 1).
int LinesPerItem(int lineHeight, int spacing);
// The text cut into lines at each "\n" (kept with its line); a line of at
// least `limit` characters is cut at the first blank at or after its
// seventieth character, again for the rest; the lines gathered into items
// of `linesPerItem` lines.
std::vector<DetailsLineGroup> WrapMessage(const std::string &text, size_t limit, int linesPerItem, plat::ColorRef color,
                                          int spacing);
// A tag=value dialect message as a tag listing; empty when it does not parse.
std::vector<DetailsLineGroup> TagListing(const std::string &text, const std::string &destination, int lineHeight);
// Every message of the order, each followed by a separator.
std::vector<DetailsLineGroup> BuildLineGroups(COrderDetails &order, OrderMessagesView &messages, int lineHeight,
                                              bool tagListing);
// The clipboard text: every line, each ended by "\r\n" unless it ends with
// "\n"; a separator is one empty line.
std::string CopyText(const std::vector<DetailsLineGroup> &groups);
// The items painted one below the other in a list `width` pixels wide: a
// separator is one grey pixel, an item (line height + its spacing) × its
// lines high with its lines inside it, 4 pixels in from the sides and 1 from
// the top and bottom.
plat::DrawList PaintItems(const std::vector<DetailsLineGroup> &groups, int lineHeight, int width);
// The rectangle moved onto the screen when any part of it lies outside,
// keeping its size where it fits.
plat::Rect MoveOntoScreen(const plat::Rect &rect, const plat::Size &screen);

} // namespace orderdetails

class COrderDetailsDlg;

// The open details windows, in the order they were opened; the frame owns
// one list for the station. A window leaves it when it is destroyed.
class OrderDetailsWindows {
public:
  OrderDetailsWindows() = default;
  OrderDetailsWindows(const OrderDetailsWindows &) = delete;
  OrderDetailsWindows &operator=(const OrderDetailsWindows &) = delete;
  ~OrderDetailsWindows();

  const std::vector<COrderDetailsDlg *> &open() const { return m_open; }
  // Closes every open window.
  void CloseAll();

private:
  friend class COrderDetailsDlg;
  std::vector<COrderDetailsDlg *> m_open;
};

class COrderDetailsDlg : public CSizingDialog {
public:
  enum : int { kIdd = 418, kList = 2569, kCopy = 57634 };
  static constexpr int kMaxLinkedWindows = 10;
  static constexpr const char *kPlacementSection = "Printer";

  static const plat::DialogTemplate &Template();
  // Shows the order's window titled with its summary, opening one when the
  // order has none; null for a null order, a context without the message
  // store, or a window that could not be made.
  static COrderDetailsDlg *FormatSummary(COrderDetails *order, const WindowContext &context,
                                         OrderDetailsWindows &windows);

  COrderDetails *order() const { return m_order; }
  const std::vector<DetailsLineGroup> &groups() const { return m_groups; }
  int lineHeight() const { return m_lineHeight; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnClose() override { OnCancel(); }
  void OnSize(int type, int cx, int cy) override;
  // Ctrl+C copies.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  COrderDetailsDlg(COrderDetails *order, const WindowContext &context, OrderDetailsWindows &windows);
  ~COrderDetailsDlg() override;
  void OnCopy();
  void Paint();

  COrderDetails *m_order;
  WindowContext m_context;
  OrderDetailsWindows *m_windows;
  std::vector<DetailsLineGroup> m_groups;
  int m_lineHeight = 16;
};

} // namespace qel
