/*
 * Builds a small dialog around an editable list and records how each edit ends. The constructor
 * sets up columns, rows and two message handlers: one supplies the drop-down choices, the other
 * adds a line to m_ends. OnInitDialog then attaches the list to the surface and, if asked, opens
 * two cell editors, which needs the view that attaching provides.
 */
#include "tools/window-gallery/ListKitPages.h"

#include <QAbstractItemView>

#include "platform/qt/QtSurface.h"

namespace qel::gallery {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &EmbedCtrlsListPage::Template() {
  // The lambda runs once, at the first call, and later pages reuse the same template.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Routes";
    t.cx = 260;
    t.cy = 120;
    // The list spans 7 to 253 of a width of 260, leaving equal margins, and the button's middle is
    // 105 + 25 = 130, the centre.
    t.controls = {
        Ctl(kList, ControlKind::kListView, "", 7, 7, 246, 86),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 105, 99, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

EmbedCtrlsListPage::EmbedCtrlsListPage(plat::WindowServices &services, bool open_editors)
    : CDialogModel(services, Template()), m_list(*this, kList, 10), m_openEditors(open_editors) {
  m_list.InsertColumn(kRouteColumn, "Route", plat::kHdfLeft, 90);
  m_list.InsertColumn(kPriceColumn, "Price", plat::kHdfLeft, 80);
  m_list.InsertColumn(kExchangeColumn, "Exchange", plat::kHdfLeft, 90);
  m_list.InsertColumn(kNoteColumn, "Note", plat::kHdfLeft, 110);
  m_list.SetReadOnlyColumn(kRouteColumn);
  m_list.SetComboColumn(kExchangeColumn);
  // There is no minus sign in the set, so it describes unsigned decimals only.
  m_list.m_strValidChars = "0123456789.";
  const char *const rows[][4] = {
      {"SMART", "25.10", "NSDQ", "open"},
      {"DMA", "25.05", "ARCA", "at the touch"},
      {"ALGO", "24.98", "BATS", "VWAP"},
      {"DESK", "25.00", "EDGX", ""},
  };
  // Inserting the item sets column 0, so the inner loop starts at column 1.
  for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
    m_list.InsertItem(i, rows[i][0]);
    for (int j = 1; j < 4; ++j)
      m_list.SetItemText(i, j, rows[i][j]);
  }
  // The column number arrives in w and the vector to fill in l. For columns other than the
  // exchange the vector is left as it came.
  OnMessage(plat::kMsgFillInPlaceList, [](plat::WParam w, plat::LParam l) {
    auto &choices = *reinterpret_cast<std::vector<std::string> *>(l);
    if (static_cast<int>(w) == kExchangeColumn)
      choices = {"ARCA", "BATS", "EDGX", "NSDQ"};
    return plat::LResult{0};
  });
  OnMessage(plat::kMsgInPlaceEditEnd, [this](plat::WParam, plat::LParam l) {
    // The text is copied into m_ends, so nothing is kept of the message's struct. Changing the DMA
    // price to 25.10 records "1,1=25.10".
    const auto &info = *reinterpret_cast<const plat::LvDispInfo *>(l);
    m_ends.push_back(std::to_string(info.item) + "," + std::to_string(info.column) + "=" + info.text);
    return plat::LResult{0};
  });
}

bool EmbedCtrlsListPage::OnInitDialog() {
  Surface().AttachList(kList, &m_list);
  if (!m_openEditors)
    return true;
  // On a surface that is not Qt the cast gives null; the page then opens without editors and still
  // succeeds.
  auto *surface = dynamic_cast<plat::QtSurface *>(&Surface());
  auto *view = surface ? qobject_cast<QAbstractItemView *>(surface->Widget(kList)) : nullptr;
  if (view && view->model()) {
    // These are the DMA row's price and the ALGO row's exchange.
    view->openPersistentEditor(view->model()->index(1, kPriceColumn));
    view->openPersistentEditor(view->model()->index(2, kExchangeColumn));
  }
  return true;
}

} // namespace qel::gallery
