/*
 * Builds and runs the main window in Qt: menus, tool bars, tabs, stacked list pages, status panes,
 * the order-entry bar and the splash picture. FrameSurface finds widgets by control id and carries
 * out the model's calls, while FrameWindow turns close and resize events into messages for the
 * model. Menu items, tool buttons and shortcuts all go through Impl::Send, which drops a command
 * once the surface has let go of its model. CreateFrame has to come first, as the methods that add
 * to the window do nothing until then. At the end the order strip is taken down before the window
 * that holds its widgets.
 */
#include "platform/qt/QtFrameHost.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/qt/DrawListWidget.h"
#include "platform/qt/FontTable.h"
#include "platform/qt/ListSourceModel.h"
#include "platform/qt/QtSurface.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/Prompt.h"

namespace plat {

namespace {

// The lowest byte is red, then green, then blue: 0x0000FF becomes pure red and 0xFF0000 pure blue.
QColor ToFrameQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The status lights and pictures the panes show, drawn by the program.
QPixmap PaneIcon(int resource) {
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QColor color;
  // The six plain colour cases break out to the round light drawn after the switch; the other
  // cases return a picture of their own.
  switch (resource) {
  case 160:
    color = QColor(0, 170, 0);
    break;
  case 161:
    color = QColor(210, 0, 0);
    break;
  case 240:
    color = QColor(150, 150, 150);
    break;
  case 245:
    color = QColor(230, 200, 0);
    break;
  case 420:
    color = QColor(240, 130, 0);
    break;
  case 453:
    color = QColor(130, 0, 160);
    break;
  case 290: // the Excel link
    p.fillRect(1, 1, 12, 12, QColor(30, 110, 60));
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("X"));
    return pixmap;
  case 292: { // the filter funnel
    QPolygon funnel;
    funnel << QPoint(1, 1) << QPoint(13, 1) << QPoint(8, 7) << QPoint(8, 13) << QPoint(6, 13) << QPoint(6, 7);
    p.setBrush(QColor(60, 60, 60));
    p.drawPolygon(funnel);
    return pixmap;
  }
  default:
    return ResourcePixmap(resource, 14);
  }
  p.setBrush(color);
  p.setPen(color.darker());
  p.drawEllipse(1, 1, 12, 12);
  return pixmap;
}

// Tells of a widget's resizes.
class PageResizeFilter : public QObject {
public:
  PageResizeFilter(std::function<void()> onResize, QObject *parent)
      : QObject(parent), m_onResize(std::move(onResize)) {}
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Resize)
      m_onResize();
    // False lets the resize go on to the viewport; true would swallow it and the view would not
    // lay itself out.
    return false;
  }

private:
  std::function<void()> m_onResize;
};

} // namespace

class FrameSurface;

// The main window: the close box and resizing become the model's messages.
class FrameWindow : public QMainWindow {
public:
  explicit FrameWindow(FrameSurface &surface) : m_surface(surface) {}

protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  FrameSurface &m_surface;
};

class FrameSurface : public ControlSurface {
public:
  // An id listed in status_panes becomes a status bar label whatever its kind. Other controls are
  // built by kind: a drop list becomes a tab bar, a static text a label in the tab row, a list
  // view a page of the stack. The remaining kinds get no widget, so HasControl answers false for
  // them.
  FrameSurface(CWndModel &model, const DialogTemplate &tmpl, const std::vector<int> &status_panes) : m_model(&model) {
    m_window = new FrameWindow(*this);
    // The surface owns the window and deletes it in its destructor, so Qt must not delete it on
    // close.
    m_window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *central = new QWidget(m_window);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabRow = new QWidget(central);
    auto *row = new QHBoxLayout(m_tabRow);
    row->setContentsMargins(2, 0, 2, 0);
    m_stack = new QStackedWidget(central);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_tabRow);
    m_window->setCentralWidget(central);
    bool have_line = false;
    for (const ControlTemplate &c : tmpl.controls) {
      bool pane = std::find(status_panes.begin(), status_panes.end(), c.id) != status_panes.end();
      if (pane) {
        auto *label = new QLabel(m_window);
        label->setContentsMargins(4, 0, 4, 0);
        m_panes[c.id] = label;
        continue;
      }
      switch (c.kind) {
      case ControlKind::kDropList: {
        auto *tabs = new QTabBar(m_tabRow);
        tabs->setFocusPolicy(Qt::NoFocus);
        tabs->setExpanding(false);
        const int id = c.id;
        // A tab bar raises currentChanged for changes made by code as well as by the user. m_quiet
        // keeps the former from reaching the model as a selection, and m_model is null once the
        // window has been destroyed.
        QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this, id](int) {
          if (!m_quiet && m_model)
            m_model->Dispatch(kWmCommand, MakeWParam(id, kCbnSelChange), 0);
        });
        row->addWidget(tabs);
        m_widgets[c.id] = tabs;
        break;
      }
      case ControlKind::kStatic: {
        auto *label = new QLabel(QString::fromStdString(c.text), m_tabRow);
        m_texts[c.id] = c.text;
        label->setMinimumWidth(100);
        if (!have_line) {
          row->addWidget(label, 1);
          have_line = true;
        }
        m_widgets[c.id] = label;
        break;
      }
      case ControlKind::kListView: {
        auto *view = new QTableView(m_stack);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->setItemDelegate(new ListSourceDelegate(view));
        m_stack->addWidget(view);
        m_widgets[c.id] = view;
        break;
      }
      default:
        break;
      }
    }
    // The panes follow the order of status_panes, not that of the template, and the first one
    // takes the spare width. An id without a control in the template leaves a null entry, which
    // Find reports as no control.
    for (int id : status_panes)
      if (QLabel *label = m_panes[id])
        m_window->statusBar()->addWidget(label, id == status_panes.front() ? 1 : 0);
    m_window->resize(1100, 700);
  }

  ~FrameSurface() override {
    // Each view lets go of its model before m_lists destroys it. After DestroyWindow the map is
    // already empty and the loop does nothing.
    for (auto &[id, model] : m_lists)
      if (auto *view = qobject_cast<QTableView *>(m_widgets[id]))
        view->setModel(nullptr);
    m_lists.clear();
    delete m_window;
  }

  FrameWindow *window() const { return m_window; }
  CWndModel *model() const { return m_model; }
  void SetQuiet(bool quiet) { m_quiet = quiet; }

  // Looks among the tabs, labels and lists first, then among the status panes. The result is null
  // for an unknown id, so callers test it.
  QWidget *Find(int id) const {
    auto it = m_widgets.find(id);
    if (it != m_widgets.end())
      return it->second;
    auto pane = m_panes.find(id);
    return pane == m_panes.end() ? nullptr : pane->second;
  }

  // ControlSurface.
  bool HasControl(int id) const override { return Find(id) != nullptr; }
  bool CreateControl(const ControlTemplate &, const Rect &) override { return false; }
  // Reads the stored copy and not the label, because a label showing a pixmap has no text to give
  // back. Ids that are not labels yield an empty string.
  std::string GetText(int id) const override {
    auto text = m_texts.find(id);
    return text == m_texts.end() ? std::string() : text->second;
  }
  void SetText(int id, const std::string &text) override {
    if (qobject_cast<QLabel *>(Find(id))) {
      // A pane keeps its text for the light drawn beside it.
      m_texts[id] = text;
      DrawPane(id);
    }
  }
  void SetLimitText(int, int) override {}
  int GetCheck(int) const override { return kBstUnchecked; }
  void SetCheck(int, int) override {}
  bool IsEnabled(int id) const override { return Find(id) && Find(id)->isEnabled(); }
  void Enable(int id, bool enable) override {
    if (QWidget *w = Find(id))
      w->setEnabled(enable);
  }
  bool IsVisible(int id) const override {
    QWidget *w = Find(id);
    if (!w)
      return false;
    // A page of the stack counts as visible when it is the current one. For other widgets only
    // their own hidden flag counts, so the answer can be true while the main window itself is
    // hidden.
    if (m_stack->indexOf(w) >= 0)
      return m_stack->currentWidget() == w;
    return !w->isHidden();
  }
  void Show(int id, bool show) override {
    QWidget *w = Find(id);
    if (!w)
      return;
    if (m_stack->indexOf(w) >= 0) {
      // A page cannot be hidden on its own: it leaves the screen when another page is shown, so a
      // request to hide it changes nothing.
      if (show)
        m_stack->setCurrentWidget(w);
      return;
    }
    w->setVisible(show);
  }
  void SetFocus(int id) override {
    if (QWidget *w = Find(id))
      w->setFocus();
  }
  int GetFocus() const override {
    // Status panes are not searched; 0 means that none of the other controls has the focus.
    for (const auto &[id, w] : m_widgets)
      if (w->hasFocus())
        return id;
    return 0;
  }
  Rect GetControlRect(int id) const override {
    QWidget *w = Find(id);
    if (!w)
      return {};
    QRect r = w->geometry();
    // Right and bottom are left plus width and top plus height, since QRect's own right() and
    // bottom() are one less. The place is relative to the widget's parent, not to the main window.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  void MoveControl(int, const Rect &) override {}
  void SetFont(int id, const FontSpec &font) override {
    QWidget *w = Find(id);
    if (!w)
      return;
    w->setFont(TableFont(font, w->font()));
  }
  void SetTextColor(int id, ColorRef color) override {
    if (QWidget *w = Find(id)) {
      QPalette p = w->palette();
      p.setColor(QPalette::WindowText, ToFrameQColor(color));
      w->setPalette(p);
    }
  }
  void SetBackColor(ColorRef color) override {
    QPalette p = m_window->palette();
    p.setColor(QPalette::Window, ToFrameQColor(color));
    m_window->setPalette(p);
  }
  void SetImage(int id, int resource) override {
    if (!qobject_cast<QLabel *>(Find(id)))
      return;
    m_icons[id] = resource;
    DrawPane(id);
  }
  Size MeasureText(int id, const std::string &text, int width) const override {
    QWidget *w = Find(id);
    QFontMetrics metrics(w ? w->font() : QApplication::font());
    // The height of 10000 is just room for wrapped lines; the result is the space the text really
    // takes. For an unknown id the application's font is used.
    QRect r = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, QString::fromStdString(text));
    return {r.width(), r.height()};
  }
  void ResetContent(int id) override {
    if (auto *tabs = qobject_cast<QTabBar *>(Find(id))) {
      // Removing tabs moves the current index and raises currentChanged, which must not pass for a
      // pick by the user.
      m_quiet = true;
      while (tabs->count() > 0)
        tabs->removeTab(0);
      m_quiet = false;
    }
  }
  int AddString(int id, const std::string &text) override {
    if (auto *tabs = qobject_cast<QTabBar *>(Find(id))) {
      // The first tab added to an empty bar becomes current by itself, so adding needs the same
      // silence as clearing.
      m_quiet = true;
      int index = tabs->addTab(QString::fromStdString(text));
      m_quiet = false;
      return index;
    }
    return -1;
  }
  int GetCount(int id) const override {
    auto *tabs = qobject_cast<QTabBar *>(Find(id));
    return tabs ? tabs->count() : 0;
  }
  std::string GetItemText(int id, int index) const override {
    auto *tabs = qobject_cast<QTabBar *>(Find(id));
    return tabs ? tabs->tabText(index).toStdString() : std::string();
  }
  int GetCurSel(int id) const override {
    auto *tabs = qobject_cast<QTabBar *>(Find(id));
    // The result is -1 for an id that is no tab bar and also for a bar without tabs.
    return tabs ? tabs->currentIndex() : -1;
  }
  void SetCurSel(int id, int index) override {
    if (auto *tabs = qobject_cast<QTabBar *>(Find(id))) {
      m_quiet = true;
      tabs->setCurrentIndex(index);
      m_quiet = false;
    }
  }
  int SelectString(int, const std::string &) override { return -1; }
  void AttachList(int id, ListSource *source) override {
    auto *view = qobject_cast<QTableView *>(Find(id));
    if (!view)
      return;
    // A null source ends here: the attachment is updated, but no page is watched or reported.
    AttachListSource(*view, id, source, m_lists);
    if (!source)
      return;
    // The list follows its page (quote cells listen only there): told after
    // every scroll and every change of the view's height.
    QObject::disconnect(m_pageWatches[id]);
    m_pageWatches[id] =
        QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, view, [this, id] { ReportPage(id); });
    // One filter per view is enough for its whole life, because ReportPage looks the list up by id
    // each time it runs.
    if (!m_pageFilters.count(id)) {
      auto *filter = new PageResizeFilter([this, id] { ReportPage(id); }, view);
      view->viewport()->installEventFilter(filter);
      m_pageFilters[id] = filter;
    }
    // Tells the source of its first page at once, without waiting for a scroll or a resize.
    ReportPage(id);
  }
  // Can be reached by a signal or a resize after the lists were dropped, so both the view and its
  // list are looked up afresh and a missing one ends the call.
  void ReportPage(int id) {
    auto *view = qobject_cast<QTableView *>(Find(id));
    auto found = m_lists.find(id);
    if (!view || found == m_lists.end() || !found->second)
      return;
    // An empty list has no row at the top and rowAt gives -1, which is raised to 0.
    const int top = std::max(0, view->rowAt(0));
    const int height = view->verticalHeader()->defaultSectionSize();
    // Counts whole rows only: a viewport 410 high with rows of 20 gives 20, leaving out the half
    // row at the bottom.
    const int rows = height > 0 ? view->viewport()->height() / height : 0;
    found->second->source().OnPageShown(top, rows);
  }
  void SetDrawList(int id, const DrawList &list) override {
    if (auto *painter = DrawListWidget::For(Find(id), true))
      painter->SetList(list);
  }
  void UpdateDrawItems(int id, const std::vector<DrawItem> &changed) override {
    if (auto *painter = DrawListWidget::For(Find(id), true))
      painter->UpdateItems(changed);
  }
  Size GetClientSize() const override { return {m_window->width(), m_window->height()}; }
  std::string GetTitle() const override { return m_window->windowTitle().toStdString(); }
  void SetTitle(const std::string &title) override { m_window->setWindowTitle(QString::fromStdString(title)); }
  void SetIcon(int resource) override { m_window->setWindowIcon(QIcon(ResourcePixmap(resource, 32))); }
  bool GetPlacement(WindowPlacement &placement) const override {
    // A maximised or minimised window gives the rectangle it would return to, so that saving the
    // placement does not keep the full-screen size as the normal one.
    QRect r = m_window->isMaximized() || m_window->isMinimized() ? m_window->normalGeometry() : m_window->geometry();
    placement.normal = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    placement.show_cmd = m_window->isMaximized()   ? kSwShowMaximized
                         : m_window->isMinimized() ? kSwShowMinimized
                                                   : kSwShowNormal;
    return true;
  }
  bool SetPlacement(const WindowPlacement &placement) override {
    const Rect &r = placement.normal;
    // An empty rectangle is passed over and the window keeps its present one. The rectangle is set
    // before showing, so that a window shown maximised has a normal place to return to.
    if (r.Width() > 0 && r.Height() > 0)
      m_window->setGeometry(r.left, r.top, r.Width(), r.Height());
    ShowWindow(placement.show_cmd);
    return true;
  }
  void MoveWindow(const Rect &r) override { m_window->setGeometry(r.left, r.top, r.Width(), r.Height()); }
  void SetTopMost(bool top_most) override { m_window->setWindowFlag(Qt::WindowStaysOnTopHint, top_most); }
  void ShowWindow(int show_cmd) override {
    switch (show_cmd) {
    case kSwHide:
      m_window->hide();
      break;
    case kSwShowMaximized:
      m_window->showMaximized();
      break;
    case kSwShowMinimized:
      m_window->showMinimized();
      break;
    default:
      m_window->showNormal();
      break;
    }
  }
  bool IsWindowVisible() const override { return m_window->isVisible(); }
  void BringToTop() override {
    m_window->raise();
    m_window->activateWindow();
  }
  // The desktop's attention request: the taskbar entry of a minimised
  // window flashes until the user comes back to it.
  void FlashWindow() override { QApplication::alert(m_window, 0); }
  void Invalidate() override { m_window->update(); }
  void EndModal(int) override { DestroyWindow(); }
  // Runs once the window goes, before the model lets it go.
  void SetOnDestroy(std::function<void()> callback) { m_onDestroy = std::move(callback); }
  void DestroyWindow() override {
    // The steps below call out to other code, which may ask for the window to be destroyed again;
    // the flag makes such a nested or repeated call do nothing.
    if (m_destroying)
      return;
    m_destroying = true;
    m_window->hide();
    if (m_onDestroy)
      m_onDestroy();
    for (auto &[id, model] : m_lists)
      if (auto *view = qobject_cast<QTableView *>(m_widgets[id]))
        view->setModel(nullptr);
    m_lists.clear();
    // The member is cleared before DetachSurface runs, so an event or signal raised from here on
    // finds no model. The window object itself is only hidden and stays until the destructor.
    CWndModel *model = m_model;
    m_model = nullptr;
    if (model)
      model->DetachSurface();
  }
  BaseUnits GetBaseUnits() const override { return kDefaultBaseUnits; }

  void AddTabRowWidget(QWidget *w) { static_cast<QHBoxLayout *>(m_tabRow->layout())->addWidget(w); }
  QWidget *TabRow() const { return m_tabRow; }

private:
  void DrawPane(int id) {
    auto *label = qobject_cast<QLabel *>(Find(id));
    if (!label)
      return;
    auto icon = m_icons.find(id);
    QString text = QString::fromStdString(m_texts[id]);
    // Without a picture the label shows plain text. Once one has been set for the id, each later
    // change of text draws light and text anew as a single pixmap.
    if (icon == m_icons.end()) {
      label->setText(text);
      return;
    }
    // The light and the text side by side in one label.
    QPixmap light = PaneIcon(icon->second);
    QFontMetrics metrics(label->font());
    // A light of 14, a gap of 4 and text 60 wide make a pixmap of 78. Its height below is the
    // larger of light and text, so a tall font is not cut.
    int width = light.width() + 4 + metrics.horizontalAdvance(text);
    QPixmap pixmap(width, std::max(light.height(), metrics.height()));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.drawPixmap(0, (pixmap.height() - light.height()) / 2, light);
    p.setPen(label->palette().color(QPalette::WindowText));
    p.drawText(QRect(light.width() + 4, 0, width, pixmap.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    label->setPixmap(pixmap);
  }

  // Null once DestroyWindow has run; handlers that can fire later test it first.
  CWndModel *m_model;
  FrameWindow *m_window = nullptr;
  QWidget *m_tabRow = nullptr;
  QStackedWidget *m_stack = nullptr;
  std::map<int, QWidget *> m_widgets;
  // Kept apart from m_widgets although both share one range of ids; Find searches the two in turn.
  std::map<int, QLabel *> m_panes;
  std::map<int, int> m_icons;
  // The text last given to each label, needed to draw a pane again when only its picture changes.
  std::map<int, std::string> m_texts;
  ListSourceModels m_lists;
  std::map<int, QMetaObject::Connection> m_pageWatches;
  std::map<int, QObject *> m_pageFilters;
  // True only while code changes a tab bar, to hold back the selection message.
  bool m_quiet = false;
  bool m_destroying = false;
  std::function<void()> m_onDestroy;
};

void FrameWindow::closeEvent(QCloseEvent *event) {
  // The model decides: its exit checks may keep the station open.
  event->ignore();
  if (CWndModel *model = m_surface.model())
    model->Dispatch(kWmClose, 0, 0);
}

void FrameWindow::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  // The window object outlives its model after DestroyWindow, and a resize arriving then has
  // nobody to go to.
  if (CWndModel *model = m_surface.model())
    model->Dispatch(kWmSize, isMaximized() ? kSizeMaximized : kSizeRestored,
                    static_cast<LParam>(MakeWParam(width(), height())));
}

// The order-entry strip's controls answer to no dialog of their own: every
// notification goes on to the window that owns the strip, and Enter or Escape
// on the strip ends nothing.
// A strip control's keys go to the control model the owner bound to the same
// id (the bar's side and quantity keys), as when the controls stand on the
// owner's own window; what the owner does not take the control edits itself.
class OwnerControlKeys : public CControlModel {
public:
  explicit OwnerControlKeys(CWndModel &owner) : m_owner(owner) {}
  bool PreTranslateKey(const ControlKey &key) override { return m_owner.ControlPreTranslateKey(GetDlgCtrlID(), key); }
  bool OnKeyDown(const ControlKey &key) override { return m_owner.ControlKeyDown(GetDlgCtrlID(), key); }
  bool OnChar(uint32_t ch, uint32_t key_data) override { return m_owner.ControlChar(GetDlgCtrlID(), ch, key_data); }

private:
  CWndModel &m_owner;
};

// The dialog model behind the order-entry strip. It keeps no logic of its own: keys and commands
// are handed to the owner, which must outlive it because only a reference is held.
class StripModel : public CDialogModel {
public:
  StripModel(CWndModel &owner, const DialogTemplate &tmpl) : CDialogModel(owner.Services(), tmpl), m_owner(owner) {
    for (const ControlTemplate &control : tmpl.controls) {
      // Only edits and combos take typed keys, so only they get a forwarder.
      if (control.kind != ControlKind::kEdit && control.kind != ControlKind::kCombo)
        continue;
      // Each forwarder is held by pointer, so it keeps its address while the vector grows.
      m_keys.push_back(std::make_unique<OwnerControlKeys>(owner));
      m_keys.back()->Attach(*this, control.id);
    }
  }
  std::string ClassName() const override { return "QelOrderStrip"; }

protected:
  bool OnUnhandledCommand(int id, int code) override {
    // Enter and Escape arrive as these two ids; answering true uses them up here, and the owner
    // never sees them.
    if (id == kIdOk || id == kIdCancel)
      return true;
    m_owner.Dispatch(kWmCommand, MakeWParam(id, code), kFromControl);
    return true;
  }
  void OnOK() override {}
  void OnCancel() override {}

private:
  CWndModel &m_owner;
  std::vector<std::unique_ptr<OwnerControlKeys>> m_keys;
};

struct QtFrameHost::Impl {
  std::unique_ptr<FrameSurface> surface;
  std::unique_ptr<StripModel> strip_model;
  std::unique_ptr<QtSurface> strip;
  // Keyed by the id from the tool bar's specification. The order-entry bar is not among them, so
  // arranging the bands leaves it alone.
  std::map<int, QToolBar *> bars;
  std::vector<FrameBand> applied; // the arrangement last applied
  std::vector<QMenu *> menus;
  // Each menu's own item count, taken when its tail is first set.
  std::map<QMenu *, qsizetype> menu_heads;
  // A list of pairs and not a map, since one command can stand behind a menu item and a button at
  // once; RefreshActions updates each of them.
  std::vector<std::pair<int, QAction *>> actions;
  std::function<bool(int)> enabled;
  std::map<int, bool> bar_enabled;
  QToolBar *order_bar = nullptr;
  // Has no parent widget, so nothing but CloseSplash deletes it.
  QWidget *splash = nullptr;
  QTimer *refresh = nullptr; // owned by the main window

  void Send(int command) {
    if (surface && surface->model())
      surface->model()->Dispatch(kWmCommand, MakeWParam(command, 0), 0);
  }
  void RefreshActions() {
    // Without a callback every action is enabled.
    for (auto &[command, action] : actions)
      action->setEnabled(!enabled || enabled(command));
  }
};

QtFrameHost::QtFrameHost() : m_impl(std::make_unique<Impl>()) {}

QtFrameHost::~QtFrameHost() {
  CloseSplash();
  // The strip's controls live in the main window: they go first.
  if (m_impl->strip_model)
    m_impl->strip_model->DetachSurface();
  // The strip's surface was built on its model, so the surface goes first, then the model, and the
  // main window last.
  m_impl->strip.reset();
  m_impl->strip_model.reset();
  m_impl->surface.reset();
}

// Builds the window and ties it to the model but does not show it; that takes a later ShowWindow
// or SetPlacement on the surface.
bool QtFrameHost::CreateFrame(CWndModel &model, const DialogTemplate &tmpl, const std::vector<int> &status_panes) {
  m_impl->surface = std::make_unique<FrameSurface>(model, tmpl, status_panes);
  model.AttachSurface(m_impl->surface.get(), 0);
  m_impl->surface->window()->setWindowTitle(QString::fromStdString(tmpl.caption));
  m_impl->surface->window()->setWindowIcon(QIcon(ResourcePixmap(2, 32)));
  return true;
}

ControlSurface *QtFrameHost::Surface() { return m_impl->surface.get(); }

void QtFrameHost::SetMenus(const std::vector<FrameMenu> &menus, std::function<bool(int)> enabled) {
  if (!m_impl->surface)
    return;
  m_impl->enabled = std::move(enabled);
  QMenuBar *bar = m_impl->surface->window()->menuBar();
  for (const FrameMenu &m : menus) {
    QMenu *menu = bar->addMenu(PlainCaption(m.title).isEmpty() ? QString() : QString::fromStdString(m.title));
    for (const FrameMenuItem &item : m.items) {
      if (item.command == 0) {
        menu->addSeparator();
        continue;
      }
      QAction *action = menu->addAction(QString::fromStdString(item.text));
      // The number is copied because the handler runs long after the loop's item is gone.
      const int command = item.command;
      QObject::connect(action, &QAction::triggered, action, [this, command] { m_impl->Send(command); });
      m_impl->actions.emplace_back(command, action);
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { m_impl->RefreshActions(); });
    // Menus wait for the first router message.
    menu->menuAction()->setEnabled(false);
    // The position in this list is the index that EnableMenus, AppendMenuItem and SetMenuTail work
    // with, so a menu with an empty title still takes a place.
    m_impl->menus.push_back(menu);
  }
  m_impl->RefreshActions();
  // Commands come and go with what the station learns (a route, a grant, a
  // window opened): the tool bar buttons follow a few times a second, as a
  // menu does when it opens, so none stays grey after its command is there.
  if (!m_impl->refresh) {
    m_impl->refresh = new QTimer(m_impl->surface->window());
    m_impl->refresh->setInterval(250);
    QObject::connect(m_impl->refresh, &QTimer::timeout, m_impl->refresh, [this] {
      // Only while the frame's model is there to answer.
      if (m_impl->surface && m_impl->surface->model())
        m_impl->RefreshActions();
    });
    m_impl->refresh->start();
  }
}

void QtFrameHost::SetToolBars(const std::vector<FrameToolBar> &bars) {
  if (!m_impl->surface)
    return;
  for (const FrameToolBar &spec : bars) {
    auto *bar = new QToolBar(PlainCaption(spec.title), m_impl->surface->window());
    bar->setObjectName(QStringLiteral("ToolBar%1").arg(spec.id));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const FrameMenuItem &item : spec.buttons) {
      if (item.command == 0) {
        bar->addSeparator();
        continue;
      }
      QAction *action = bar->addAction(PlainCaption(item.text));
      action->setToolTip(PlainCaption(item.text));
      const int command = item.command;
      QObject::connect(action, &QAction::triggered, action, [this, command] { m_impl->Send(command); });
      m_impl->actions.emplace_back(command, action);
    }
    // The whole bar starts grey, whatever its buttons' commands allow, until EnableToolBar turns
    // it on.
    bar->setEnabled(false);
    m_impl->surface->window()->addToolBar(Qt::TopToolBarArea, bar);
    m_impl->bars[spec.id] = bar;
  }
}

// Sets the state of every menu, not just of those named: with three menus and greyed holding 1,
// menus 0 and 2 are turned on even if an earlier call had greyed them.
void QtFrameHost::EnableMenus(const std::vector<int> &greyed) {
  for (size_t i = 0; i < m_impl->menus.size(); ++i) {
    bool grey = std::find(greyed.begin(), greyed.end(), static_cast<int>(i)) != greyed.end();
    m_impl->menus[i]->menuAction()->setEnabled(!grey);
  }
  m_impl->RefreshActions();
}

// The item goes to the end behind a separator of its own. Added before the first SetMenuTail it
// counts as part of the menu's fixed head and stays; added later it belongs to the tail and goes
// with the next replacement.
void QtFrameHost::AppendMenuItem(int menu_index, int command, const std::string &text) {
  if (menu_index < 0 || menu_index >= static_cast<int>(m_impl->menus.size()))
    return;
  QMenu *menu = m_impl->menus[static_cast<size_t>(menu_index)];
  menu->addSeparator();
  QAction *action = menu->addAction(QString::fromStdString(text));
  QObject::connect(action, &QAction::triggered, action, [this, command] { m_impl->Send(command); });
  m_impl->actions.emplace_back(command, action);
  m_impl->RefreshActions();
}

void QtFrameHost::SetMenuTail(int menu_index, const std::vector<FrameMenuItem> &tail) {
  if (menu_index < 0 || menu_index >= static_cast<int>(m_impl->menus.size()))
    return;
  QMenu *menu = m_impl->menus[static_cast<size_t>(menu_index)];
  // The count is stored on the first call only. If a menu has 5 entries and the first tail adds 2,
  // the next call still reads 5 and removes entries 5 and 6. Separators count as entries too.
  const qsizetype head = m_impl->menu_heads.try_emplace(menu, menu->actions().size()).first->second;
  // A copy of the list, so taking actions out of the menu does not disturb the loop.
  const QList<QAction *> present = menu->actions();
  for (qsizetype i = head; i < present.size(); ++i) {
    QAction *old = present[i];
    // The pair must go together with its action, or the next RefreshActions would use a deleted
    // object. A separator has no pair and nothing is erased for it.
    std::erase_if(m_impl->actions, [old](const std::pair<int, QAction *> &entry) { return entry.second == old; });
    menu->removeAction(old);
    // Deletion waits for the event loop, so an action whose own handler led here is not destroyed
    // while its signal is still running.
    old->deleteLater();
  }
  for (const FrameMenuItem &item : tail) {
    if (item.command == 0) {
      menu->addSeparator();
      continue;
    }
    QAction *action = menu->addAction(QString::fromStdString(item.text));
    const int command = item.command;
    QObject::connect(action, &QAction::triggered, action, [this, command] { m_impl->Send(command); });
    m_impl->actions.emplace_back(command, action);
  }
  m_impl->RefreshActions();
}

void QtFrameHost::EnableToolBar(int id, bool enable) {
  auto it = m_impl->bars.find(id);
  if (it == m_impl->bars.end())
    return;
  it->second->setEnabled(enable);
  m_impl->RefreshActions();
}

void QtFrameHost::AddShortcut(const std::string &keys, int command) {
  if (!m_impl->surface)
    return;
  // The window is the shortcut's parent, so the keys belong to the main window and go with it.
  auto *shortcut = new QShortcut(QKeySequence(QString::fromStdString(keys)), m_impl->surface->window());
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, command] { m_impl->Send(command); });
}

void QtFrameHost::ApplyBands(const std::vector<FrameBand> &bands) {
  if (!m_impl->surface)
    return;
  QMainWindow *window = m_impl->surface->window();
  m_impl->applied = bands;
  // Every bar is taken out first, so that adding them back in band order sets the arrangement.
  // removeToolBar hides a bar without deleting it; one that no band names stays off the window.
  for (auto &[id, bar] : m_impl->bars)
    window->removeToolBar(bar);
  for (size_t i = 0; i < bands.size(); ++i) {
    auto it = m_impl->bars.find(bands[i].id);
    if (it == m_impl->bars.end())
      continue;
    // The first band opens the first row anyway, so its break is left out.
    if (bands[i].line_break && i > 0)
      window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, it->second);
    it->second->setMovable(!bands[i].locked);
    // Visibility has to be set explicitly, since taking the bar out above hid it.
    it->second->setVisible(!bands[i].hidden);
  }
}

std::vector<FrameBand> QtFrameHost::ReadBands() const {
  std::vector<FrameBand> bands;
  if (!m_impl->surface)
    return bands;
  // Shown bars in the order the user left them on screen (row, then place);
  // a hidden bar has no place of its own and keeps the one it was given.
  std::vector<std::pair<std::pair<int, int>, int>> shown;
  for (const auto &[id, bar] : m_impl->bars)
    if (!bar->isHidden())
      shown.push_back({{bar->geometry().y(), bar->geometry().x()}, id});
  // Sorting by y, then x, gives reading order: row by row from the top, and left to right within a
  // row.
  std::sort(shown.begin(), shown.end());
  int last_y = shown.empty() ? 0 : shown.front().first.first;
  for (const auto &[place, id] : shown) {
    QToolBar *bar = m_impl->bars.at(id);
    FrameBand band;
    band.id = id;
    band.cx = bar->width();
    band.locked = !bar->isMovable();
    // A bar starts a new row when its y differs from that of the bar before it. With bars at y 0,
    // 0 and 30 only the third gets a break; the first never does.
    band.line_break = !bands.empty() && place.first != last_y;
    last_y = place.first;
    bands.push_back(band);
  }
  for (size_t i = 0; i < m_impl->applied.size(); ++i) {
    const FrameBand &applied = m_impl->applied[i];
    auto it = m_impl->bars.find(applied.id);
    // Only hidden bars are added here, since the shown ones are already listed from their real
    // places. A band whose id has no bar is dropped.
    if (it == m_impl->bars.end() || !it->second->isHidden())
      continue;
    FrameBand band = applied;
    band.hidden = true;
    band.locked = !it->second->isMovable();
    // The bar goes back to its old index, capped at the end of the list. With 1, 2, 3 applied and
    // 2 now hidden, the shown list 1, 3 becomes 1, 2, 3. Going through the indexes upwards keeps
    // earlier insertions in place.
    bands.insert(bands.begin() + static_cast<std::ptrdiff_t>(std::min(i, bands.size())), band);
  }
  return bands;
}

void QtFrameHost::ShowOrderBar(bool show, bool enabled) {
  if (!m_impl->surface)
    return;
  // The bar is made on the first call, even when that call asks for it to be hidden; later calls
  // only change its state.
  if (!m_impl->order_bar) {
    m_impl->order_bar = new QToolBar(QStringLiteral("Order Entry Bar"), m_impl->surface->window());
    m_impl->order_bar->setObjectName(QStringLiteral("OrderEntryBar"));
    m_impl->order_bar->setMovable(false);
    m_impl->surface->window()->addToolBar(Qt::BottomToolBarArea, m_impl->order_bar);
  }
  m_impl->order_bar->setVisible(show);
  m_impl->order_bar->setEnabled(enabled);
}

namespace {

// Holds the order-entry row in its tool bar: asks for little width, takes
// what the bar gives, and clips the row at its right edge.
class StripHolder : public QWidget {
public:
  StripHolder(QWidget *parent, int height) : QWidget(parent), m_height(height) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
  }
  QSize sizeHint() const override { return {200, m_height}; }
  // A minimum width of 0 lets the bar squeeze the holder, so the row's full width does not become
  // a lower limit for the main window.
  QSize minimumSizeHint() const override { return {0, m_height}; }

private:
  int m_height;
};

} // namespace

ControlSurface *QtFrameHost::MakeOrderBar(CWndModel &owner, const DialogTemplate &tmpl) {
  if (!m_impl->surface)
    return nullptr;
  // One strip per frame: a second call gives back the first one and ignores the owner and template
  // passed in.
  if (m_impl->strip)
    return m_impl->strip.get();
  // The state is read first because ShowOrderBar is called here only to make sure the bar exists.
  // An existing bar keeps its state, and a new one starts hidden and disabled.
  const bool shown = m_impl->order_bar && !m_impl->order_bar->isHidden();
  const bool enabled = m_impl->order_bar && m_impl->order_bar->isEnabled();
  ShowOrderBar(shown, enabled);
  m_impl->strip_model = std::make_unique<StripModel>(owner, tmpl);
  m_impl->strip = std::make_unique<QtSurface>(*m_impl->strip_model, tmpl, nullptr);
  HostDialog *row = m_impl->strip->dialog();
  // A plain child of the strip, not a window of its own, in a holder that
  // takes the strip's width: the row never widens the main window, and a
  // window narrower than the row shows its left part (the fields a trader
  // types into first).
  auto *holder = new StripHolder(m_impl->order_bar, row->height());
  // Giving a widget a new parent hides it, which is why the row is shown again once it is in
  // place.
  row->setParent(holder, Qt::Widget);
  row->move(0, 0);
  row->setObjectName(QStringLiteral("OrderEntryRow"));
  m_impl->order_bar->addWidget(holder);
  row->show();
  // The strip is attached last, when its widgets already stand in the bar, and it takes the
  // owner's window as its parent.
  m_impl->strip_model->AttachSurface(m_impl->strip.get(), owner.GetSafeHwnd());
  // The strip speaks for the frame's window: once that goes, it says nothing.
  m_impl->surface->SetOnDestroy([this] {
    if (m_impl->strip_model)
      m_impl->strip_model->DetachSurface();
  });
  return m_impl->strip.get();
}

void QtFrameHost::PlaceTabs(bool on_top) {
  if (!m_impl->surface)
    return;
  QWidget *row = m_impl->surface->TabRow();
  auto *layout = static_cast<QVBoxLayout *>(row->parentWidget()->layout());
  // The layout holds the page stack and this row. With the row out only the stack is left, so
  // index 0 puts the tabs above it and 1 below.
  layout->removeWidget(row);
  layout->insertWidget(on_top ? 0 : 1, row);
  for (QTabBar *tabs : row->findChildren<QTabBar *>())
    tabs->setShape(on_top ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
}

void QtFrameHost::RepaintAll() {
  if (m_impl->surface)
    m_impl->surface->window()->repaint();
}

bool QtFrameHost::SaveSnapshot(const std::string &path) {
  if (!m_impl->surface)
    return false;
  QMainWindow *window = m_impl->surface->window();
  // A hidden window is shown first so that it is laid out for the picture, and it stays shown
  // afterwards.
  if (!window->isVisible())
    window->show();
  return window->grab().save(QString::fromStdString(path), "PNG");
}

bool QtFrameHost::ShowSplash(int bitmap, Size &size) {
  // Only one splash is remembered, so an earlier one must go before its pointer is overwritten.
  CloseSplash();
  QPixmap picture(480, 240);
  picture.fill(QColor(0, 48, 96));
  {
    // The painter lives in a block of its own so that it has finished before the label takes the
    // pixmap.
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    // Stretching the rectangle moves its centre by half as much: the top at -30 centres the name
    // at 105 of 240, and the top at 60 centres the line below at 150.
    p.drawText(picture.rect().adjusted(0, -30, 0, 0), Qt::AlignCenter, QStringLiteral("QEL"));
    f.setPixelSize(16);
    f.setBold(false);
    p.setFont(f);
    p.drawText(picture.rect().adjusted(0, 60, 0, 0), Qt::AlignCenter,
               QStringLiteral("Trading Station  (picture %1)").arg(bitmap));
  }
  auto *label = new QLabel;
  label->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  label->setPixmap(picture);
  label->resize(picture.size());
  // Subtracting the label's own centre gives its top left corner: on a screen of 1920 by 1080 that
  // is (959, 539) less (239, 119), or (720, 420). Without a screen the label is not moved.
  if (QScreen *screen = QApplication::primaryScreen())
    label->move(screen->geometry().center() - label->rect().center());
  label->show();
  m_impl->splash = label;
  size = {picture.width(), picture.height()};
  return true;
}

bool QtFrameHost::CanFadeSplash() const {
  // These two Qt platforms put no window on a display, so there is nothing to fade.
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

bool QtFrameHost::SetSplashOpacity(int alpha) {
  if (!m_impl->splash)
    return false;
  // The range 0 to 255 is mapped to 0.0 to 1.0. Dividing by 255.0 keeps the fraction; whole-number
  // division would give 0 for everything below 255.
  m_impl->splash->setWindowOpacity(alpha / 255.0);
  return true;
}

void QtFrameHost::CloseSplash() {
  // Deleting a null pointer does nothing, so this may be called with no splash up, as ShowSplash
  // and the destructor do.
  delete m_impl->splash;
  m_impl->splash = nullptr;
}

void QtFrameHost::LoadSkin(const std::string &sheet_path) {
  // One fixed style on each desktop gives the sheet the same base to work on; the application
  // takes ownership of the style object.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QString sheet;
  if (!sheet_path.empty()) {
    QFile file(QString::fromStdString(sheet_path));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
      sheet = QString::fromUtf8(file.readAll());
  }
  // The sheet is set even when it is empty, so a call with no path, or with a file that cannot be
  // opened, clears an earlier skin.
  qApp->setStyleSheet(sheet);
}

} // namespace plat
