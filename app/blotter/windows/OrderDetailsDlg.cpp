#include "app/blotter/windows/OrderDetailsDlg.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

#include "app/foundation/MessageBoxes.h"
#include "app/orders/OrderDetails.h"
#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace qel {
namespace orderdetails {

const char *KindWord(char letter) {
  switch (letter) {
  case 'B':
    return "BOND";
  case 'C':
    return "CALL";
  case 'F':
  case '$': // the order interface's letter for a currency pair
    return "FX";
  case 'M':
    return "SPREAD";
  case 'P':
    return "PUT";
  case 'X':
    return "CROSS";
  default:
    return "STOCK";
  }
}

std::string SummaryText(COrderDetails &order) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s %d:  %d/%d/%d %s %s %ld %s %s %s", order.GetBranch().c_str(),
                order.GetSequence(), order.GetMonth(), order.GetDay(), order.GetYear() % 100, order.GetSide().c_str(),
                KindWord(order.GetInstrumentLetter()), static_cast<long>(order.GetQuantity()),
                order.GetSymbol().c_str(), order.GetPriceText().c_str(), order.GetTimeInForce().c_str());
  return buffer;
}

int LinesPerItem(int lineHeight, int spacing) {
  const int step = lineHeight + spacing;
  if (step <= 0)
    return 1;
  return std::max(1, kMaxItemHeight / step);
}

namespace {

// The pieces of one line: cut at the first blank at or after the seventieth
// character while the rest is at least the limit long.
void CutLine(std::string line, size_t limit, std::vector<std::string> &out) {
  constexpr size_t kCutFrom = 69;
  while (line.size() >= limit) {
    const size_t blank = line.find(' ', kCutFrom);
    if (blank == std::string::npos)
      break;
    out.push_back(line.substr(0, blank));
    line.erase(0, blank);
  }
  out.push_back(std::move(line));
}

std::vector<DetailsLineGroup> GroupLines(const std::vector<std::string> &lines, int linesPerItem, plat::ColorRef color,
                                         int spacing) {
  std::vector<DetailsLineGroup> groups;
  const size_t per = static_cast<size_t>(std::max(1, linesPerItem));
  for (size_t i = 0; i < lines.size(); i += per) {
    DetailsLineGroup group;
    group.color = color;
    group.spacing = spacing;
    group.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(i),
                       lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), i + per)));
    groups.push_back(std::move(group));
  }
  return groups;
}

DetailsLineGroup Separator() {
  DetailsLineGroup group;
  group.separator = true;
  group.color = kSeparatorGrey;
  return group;
}

} // namespace

std::vector<DetailsLineGroup> WrapMessage(const std::string &text, size_t limit, int linesPerItem, plat::ColorRef color,
                                          int spacing) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const size_t stop = end == std::string::npos ? text.size() : end + 1;
    CutLine(text.substr(start, stop - start), limit, pieces);
    start = stop;
  }
  return GroupLines(pieces, linesPerItem, color, spacing);
}

std::vector<DetailsLineGroup> TagListing(const std::string &text, const std::string &destination, int lineHeight) {
  std::vector<DetailsLineGroup> groups;
  std::string body = text;
  const size_t crlf = text.find("\r\n");
  std::optional<std::string> head;
  if (crlf != std::string::npos && crlf + 2 < text.size()) {
    head = text.substr(0, crlf + 2);
    body = text.substr(crlf + 2);
  }
  dov::CDovFix fix;
  if (fix.Parse(body, true) <= 0)
    return groups;
  const int perItem = LinesPerItem(lineHeight, 0);
  if (head)
    groups.push_back(DetailsLineGroup{{*head}, kBlack, false, kMessageSpacing});

  std::vector<std::string> lines;
  char buffer[64];
  lines.push_back(std::string("   11 = ") + fix.GetFieldText(dov::tag::kClOrdID));
  for (int tag = 1; tag <= 32767; ++tag) {
    if (tag == dov::tag::kClOrdID || tag == dov::tag::kCustomerExtra || !fix.HasField(tag))
      continue;
    const char *value = fix.GetField(tag);
    if (!value || !*value)
      continue;
    std::snprintf(buffer, sizeof buffer, "%5i = ", tag);
    lines.push_back(buffer + std::string(value));
  }
  lines.push_back(std::string("11000 = ") + fix.GetFieldText(dov::tag::kCustomerExtra));
  const char *type = fix.GetFieldText(dov::tag::kMsgType);
  if (type[0] == 'D' || type[0] == 'E')
    lines.push_back("DEST = " + destination);
  for (auto &group : GroupLines(lines, perItem, kOlive, 0))
    groups.push_back(std::move(group));
  return groups;
}

std::vector<DetailsLineGroup> BuildLineGroups(COrderDetails &order, OrderMessagesView &messages, int lineHeight,
                                              bool tagListing) {
  std::vector<DetailsLineGroup> groups;
  const int count = order.GetAttachedEntryCount();
  for (int i = 0; i < count; ++i) {
    const RouterMessageRef *entry = order.GetAttachedEntry(i);
    if (!entry)
      continue;
    std::string text;
    if (entry->number >= 0) {
      if (auto read = messages.ReadRouterMessage(entry->number))
        text = std::move(*read);
      else
        BugOutLog(2, "OrderDetailsDlg", __LINE__, "router message %d of %s %d could not be read", entry->number,
                  order.GetBranch().c_str(), order.GetSequence());
    }
    const bool allocation = text.find("<Allocation") != std::string::npos;
    const int spacing = allocation ? 0 : kMessageSpacing;
    const int perItem = LinesPerItem(lineHeight, spacing);
    std::vector<DetailsLineGroup> message;
    switch (entry->type) {
    case 'O':
      message = WrapMessage(text, 150, perItem, kBlue, spacing);
      break;
    case 'X':
      if (tagListing)
        message = TagListing(text, order.GetRoute(), lineHeight);
      if (message.empty())
        message = WrapMessage(text, allocation ? 150 : 75, perItem, kBlack, spacing);
      break;
    default:
      message = WrapMessage(text, 150, perItem, entry->gtc ? kGreen : kBlack, spacing);
      break;
    }
    for (auto &group : message)
      groups.push_back(std::move(group));
    groups.push_back(Separator());
  }
  return groups;
}

std::string CopyText(const std::vector<DetailsLineGroup> &groups) {
  std::string out;
  for (const auto &group : groups) {
    if (group.separator) {
      out += "\r\n";
      continue;
    }
    for (const auto &line : group.lines) {
      out += line;
      if (line.empty() || line.back() != '\n')
        out += "\r\n";
    }
  }
  return out;
}

plat::DrawList PaintItems(const std::vector<DetailsLineGroup> &groups, int lineHeight, int width) {
  plat::DrawList list;
  list.back_color = plat::Rgb(255, 255, 255);
  int key = 1;
  const auto add = [&](const plat::Rect &rect) -> plat::DrawItem & {
    plat::DrawItem &item = list.items.emplace_back();
    item.key = key++;
    item.rect = rect;
    return item;
  };
  // The list box's own look stays under a white ground.
  add({0, 0, width, 1 << 20}).fill = plat::Rgb(255, 255, 255);
  int top = 0;
  for (const DetailsLineGroup &group : groups) {
    if (group.separator) {
      add({0, top, width, top + 1}).fill = kSeparatorGrey;
      top += 1;
      continue;
    }
    const int step = lineHeight + group.spacing;
    int lineTop = top + 1;
    for (const std::string &line : group.lines) {
      plat::DrawItem &item = add({4, lineTop, width - 4, lineTop + lineHeight});
      item.text = line;
      while (!item.text.empty() && (item.text.back() == '\n' || item.text.back() == '\r'))
        item.text.pop_back();
      item.text_color = group.color;
      lineTop += step;
    }
    top += step * static_cast<int>(group.lines.size());
  }
  return list;
}

plat::Rect MoveOntoScreen(const plat::Rect &rect, const plat::Size &screen) {
  plat::Rect r = rect;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if (r.right > screen.cx) {
    r.left = std::max(0, screen.cx - width);
    r.right = r.left + width;
  }
  if (r.bottom > screen.cy) {
    r.top = std::max(0, screen.cy - height);
    r.bottom = r.top + height;
  }
  if (r.left < 0) {
    r.right -= r.left;
    r.left = 0;
  }
  if (r.top < 0) {
    r.bottom -= r.top;
    r.top = 0;
  }
  return r;
}

} // namespace orderdetails

namespace {

const char *const kPlacementKeys[4] = {"WndLeft", "WndTop", "WndWidth", "WndHeight"};

// One saved edge; a key that is empty keeps the edge, one that holds no
// whole number is refused with a log line and keeps it too.
void ReadEdge(const char *key, int &edge) {
  const std::string text = dov::GetIniString(COrderDetailsDlg::kPlacementSection, key, "");
  if (text.empty())
    return;
  const auto value = dov::ReadInt32(text, key);
  if (!value) {
    BugOutLog(2, "OrderDetailsDlg", __LINE__, "%s", value.error().Describe().c_str());
    return;
  }
  edge = *value;
}

} // namespace

const plat::DialogTemplate &COrderDetailsDlg::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "";
    t.cx = 400;
    t.cy = 220;
    t.style = plat::kDsResizable;
    t.controls = {plat::Ctl(kList, plat::ControlKind::kListBox, "", 0, 0, 400, 220, plat::kCsVScroll)};
    return t;
  }();
  return tmpl;
}

OrderDetailsWindows::~OrderDetailsWindows() { CloseAll(); }

void OrderDetailsWindows::CloseAll() {
  while (!m_open.empty()) {
    COrderDetailsDlg *window = m_open.back();
    if (window->HasSurface())
      window->DestroyWindow(); // deletes it, and with it its entry
    else
      m_open.pop_back();
  }
}

COrderDetailsDlg::COrderDetailsDlg(COrderDetails *order, const WindowContext &context, OrderDetailsWindows &windows)
    : CSizingDialog(context.services, Template()), m_order(order), m_context(context), m_windows(&windows) {
  OnCommand(kCopy, [this] { OnCopy(); });
}

COrderDetailsDlg::~COrderDetailsDlg() {
  auto &list = m_windows->m_open;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

COrderDetailsDlg *COrderDetailsDlg::FormatSummary(COrderDetails *order, const WindowContext &context,
                                                  OrderDetailsWindows &windows) {
  if (!order)
    return nullptr;
  if (!context.Find<OrderMessagesView>()) {
    BugOutLog(2, "OrderDetailsDlg", __LINE__, "no router-message store for the order details");
    return nullptr;
  }
  const std::string summary = orderdetails::SummaryText(*order);
  for (COrderDetailsDlg *open : windows.m_open) {
    if (open->m_order == order && open->HasSurface() && open->Surface().IsWindowVisible()) {
      open->Surface().ShowWindow(plat::kSwShowNormal);
      open->Surface().Invalidate();
      open->Surface().BringToTop();
      return open;
    }
  }

  // The previous open window that is not minimised, for cascading.
  std::optional<plat::Rect> cascadeFrom;
  for (auto it = windows.m_open.rbegin(); it != windows.m_open.rend(); ++it) {
    plat::WindowPlacement placement;
    if ((*it)->HasSurface() && (*it)->Surface().GetPlacement(placement) &&
        placement.show_cmd != plat::kSwShowMinimized) {
      cascadeFrom = (*it)->Surface().GetWindowRect();
      break;
    }
  }

  auto *dialog = new COrderDetailsDlg(order, context, windows);
  dialog->SetAutoDelete(true);
  windows.m_open.push_back(dialog);
  if (!dialog->Create(0))
    return nullptr; // the failed creation deleted it, and with it its entry

  const plat::Size screen{plat::GetSystemMetrics(plat::kSmCxScreen), plat::GetSystemMetrics(plat::kSmCyScreen)};
  plat::WindowPlacement placement;
  dialog->Surface().GetPlacement(placement);
  plat::Rect rect = placement.normal;
  ReadEdge(kPlacementKeys[0], rect.left);
  ReadEdge(kPlacementKeys[1], rect.top);
  ReadEdge(kPlacementKeys[2], rect.right);
  ReadEdge(kPlacementKeys[3], rect.bottom);
  if (rect.right <= rect.left || rect.bottom <= rect.top)
    rect = placement.normal; // edges that make no window are not a placement
  rect = orderdetails::MoveOntoScreen(rect, screen);

  if (cascadeFrom) {
    const int caption = plat::GetSystemMetrics(plat::kSmCyCaption);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    rect.left = cascadeFrom->left + caption;
    rect.top = cascadeFrom->top + caption;
    if (rect.left > screen.cx - caption || rect.top > screen.cy - caption) {
      rect.left = screen.cx / 2;
      rect.top = screen.cy / 2;
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
  }
  placement.normal = rect;
  placement.show_cmd = plat::kSwShowNormal;
  dialog->Surface().SetPlacement(placement);
  dialog->Surface().SetTitle(summary);
  dialog->Surface().ShowWindow(plat::kSwShowNormal);
  return dialog;
}

bool COrderDetailsDlg::OnInitDialog() {
  const bool result = InitSizing(0);
  SizingHeader().AddControl(kList, 0, 100, 0, 100);

  plat::FontSpec font;
  font.face = dov::GetIniString("Input", "TypeFace", "Arial");
  int tenths = 100;
  const std::string size = dov::GetIniString("Input", "PointSize", "100");
  if (const auto read = dov::ReadInt32InRange(size, "PointSize", 1, 10000))
    tenths = *read;
  else
    BugOutLog(2, "OrderDetailsDlg", __LINE__, "%s", read.error().Describe().c_str());
  font.height = tenths * 96 / 720;
  Surface().SetFont(kList, font);
  const int measured = Surface().MeasureText(kList, "X", 0).cy;
  if (measured > 0)
    m_lineHeight = measured;

  const bool tagListing = Services().keyboard().IsDown(plat::kVkShift);
  m_groups = orderdetails::BuildLineGroups(*m_order, *m_context.Find<OrderMessagesView>(), m_lineHeight, tagListing);
  Surface().ResetContent(kList);
  for (const auto &group : m_groups)
    Surface().AddString(kList, group.lines.empty() ? std::string() : group.lines.front());
  Paint();
  return result;
}

void COrderDetailsDlg::Paint() {
  if (!HasSurface() || !Surface().HasControl(kList))
    return;
  const plat::Rect rect = Surface().GetControlRect(kList);
  Surface().SetDrawList(kList, orderdetails::PaintItems(m_groups, m_lineHeight, rect.right - rect.left));
}

void COrderDetailsDlg::OnSize(int type, int cx, int cy) {
  CSizingDialog::OnSize(type, cx, cy);
  Paint();
}

bool COrderDetailsDlg::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == plat::kWmKeyDown && message.virtual_key == 'C' &&
      Services().keyboard().IsDown(plat::kVkControl)) {
    OnCopy();
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

void COrderDetailsDlg::OnCopy() {
  if (m_groups.empty()) {
    MessageBox("There are no order details to copy.", kProgramTitle, plat::kMbOk | plat::kMbIconError);
    return;
  }
  if (!Services().clipboard().SetText(orderdetails::CopyText(m_groups)))
    BugOutLog(2, "OrderDetailsDlg", __LINE__, "the order details could not be put on the clipboard");
}

void COrderDetailsDlg::OnCancel() {
  plat::WindowPlacement placement;
  if (HasSurface() && Surface().GetPlacement(placement) && placement.show_cmd == plat::kSwShowNormal) {
    dov::WriteIniInt(kPlacementSection, kPlacementKeys[0], placement.normal.left);
    dov::WriteIniInt(kPlacementSection, kPlacementKeys[1], placement.normal.top);
    dov::WriteIniInt(kPlacementSection, kPlacementKeys[2], placement.normal.right);
    dov::WriteIniInt(kPlacementSection, kPlacementKeys[3], placement.normal.bottom);
  }
  DestroyWindow();
}

} // namespace qel
