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
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <map>

#include "platform/qt/ListSourceModel.h"
#include "platform/qt/QtSurface.h"

namespace plat {

namespace {

QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The status lights and pictures the panes show, drawn by the program.
QPixmap PaneIcon(int resource) {
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QColor color;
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

} // namespace

class FrameSurface;

// The main window: the close box and resizing become the model's messages.
class FrameWindow : public QMainWindow {
public:
  explicit FrameWindow(FrameSurface &surface) : surface_(surface) {}

protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  FrameSurface &surface_;
};

class FrameSurface : public ControlSurface {
public:
  FrameSurface(CWndModel &model, const DialogTemplate &tmpl, const std::vector<int> &status_panes)
      : model_(&model), tmpl_(tmpl) {
    window_ = new FrameWindow(*this);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    auto *central = new QWidget(window_);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tab_row_ = new QWidget(central);
    auto *row = new QHBoxLayout(tab_row_);
    row->setContentsMargins(2, 0, 2, 0);
    stack_ = new QStackedWidget(central);
    layout->addWidget(stack_, 1);
    layout->addWidget(tab_row_);
    window_->setCentralWidget(central);
    bool have_line = false;
    for (const ControlTemplate &c : tmpl.controls) {
      bool pane = std::find(status_panes.begin(), status_panes.end(), c.id) != status_panes.end();
      if (pane) {
        auto *label = new QLabel(window_);
        label->setContentsMargins(4, 0, 4, 0);
        panes_[c.id] = label;
        continue;
      }
      switch (c.kind) {
      case ControlKind::kDropList: {
        auto *tabs = new QTabBar(tab_row_);
        tabs->setFocusPolicy(Qt::NoFocus);
        tabs->setExpanding(false);
        const int id = c.id;
        QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this, id](int) {
          if (!quiet_ && model_)
            model_->Dispatch(kWmCommand, MakeWParam(id, kCbnSelChange), 0);
        });
        row->addWidget(tabs);
        widgets_[c.id] = tabs;
        break;
      }
      case ControlKind::kStatic: {
        auto *label = new QLabel(QString::fromStdString(c.text), tab_row_);
        texts_[c.id] = c.text;
        label->setMinimumWidth(100);
        if (!have_line) {
          row->addWidget(label, 1);
          have_line = true;
        }
        widgets_[c.id] = label;
        break;
      }
      case ControlKind::kListView: {
        auto *view = new QTableView(stack_);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        view->setItemDelegate(new ListSourceDelegate(view));
        stack_->addWidget(view);
        widgets_[c.id] = view;
        break;
      }
      default:
        break;
      }
    }
    for (int id : status_panes)
      if (QLabel *label = panes_[id])
        window_->statusBar()->addWidget(label, id == status_panes.front() ? 1 : 0);
    window_->resize(1100, 700);
  }

  ~FrameSurface() override {
    for (auto &[id, model] : lists_)
      if (auto *view = qobject_cast<QTableView *>(widgets_[id]))
        view->setModel(nullptr);
    lists_.clear();
    delete window_;
  }

  FrameWindow *window() const { return window_; }
  CWndModel *model() const { return model_; }
  void SetQuiet(bool quiet) { quiet_ = quiet; }

  QWidget *Find(int id) const {
    auto it = widgets_.find(id);
    if (it != widgets_.end())
      return it->second;
    auto pane = panes_.find(id);
    return pane == panes_.end() ? nullptr : pane->second;
  }

  // ControlSurface.
  bool HasControl(int id) const override { return Find(id) != nullptr; }
  bool CreateControl(const ControlTemplate &, const Rect &) override { return false; }
  std::string GetText(int id) const override {
    auto text = texts_.find(id);
    return text == texts_.end() ? std::string() : text->second;
  }
  void SetText(int id, const std::string &text) override {
    if (qobject_cast<QLabel *>(Find(id))) {
      // A pane keeps its text for the light drawn beside it.
      texts_[id] = text;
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
    if (stack_->indexOf(w) >= 0)
      return stack_->currentWidget() == w;
    return !w->isHidden();
  }
  void Show(int id, bool show) override {
    QWidget *w = Find(id);
    if (!w)
      return;
    if (stack_->indexOf(w) >= 0) {
      if (show)
        stack_->setCurrentWidget(w);
      return;
    }
    w->setVisible(show);
  }
  void SetFocus(int id) override {
    if (QWidget *w = Find(id))
      w->setFocus();
  }
  int GetFocus() const override {
    for (const auto &[id, w] : widgets_)
      if (w->hasFocus())
        return id;
    return 0;
  }
  Rect GetControlRect(int id) const override {
    QWidget *w = Find(id);
    if (!w)
      return {};
    QRect r = w->geometry();
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  void MoveControl(int, const Rect &) override {}
  void SetFont(int id, const FontSpec &font) override {
    QWidget *w = Find(id);
    if (!w)
      return;
    QFont f = w->font();
    if (!font.face.empty())
      f.setFamily(QString::fromStdString(font.face));
    if (font.height > 0)
      f.setPixelSize(font.height);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    w->setFont(f);
  }
  void SetTextColor(int id, ColorRef color) override {
    if (QWidget *w = Find(id)) {
      QPalette p = w->palette();
      p.setColor(QPalette::WindowText, ToQColor(color));
      w->setPalette(p);
    }
  }
  void SetBackColor(ColorRef color) override {
    QPalette p = window_->palette();
    p.setColor(QPalette::Window, ToQColor(color));
    window_->setPalette(p);
  }
  void SetImage(int id, int resource) override {
    if (!qobject_cast<QLabel *>(Find(id)))
      return;
    icons_[id] = resource;
    DrawPane(id);
  }
  Size MeasureText(int id, const std::string &text, int width) const override {
    QWidget *w = Find(id);
    QFontMetrics metrics(w ? w->font() : QApplication::font());
    QRect r = metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, QString::fromStdString(text));
    return {r.width(), r.height()};
  }
  void ResetContent(int id) override {
    if (auto *tabs = qobject_cast<QTabBar *>(Find(id))) {
      quiet_ = true;
      while (tabs->count() > 0)
        tabs->removeTab(0);
      quiet_ = false;
    }
  }
  int AddString(int id, const std::string &text) override {
    if (auto *tabs = qobject_cast<QTabBar *>(Find(id))) {
      quiet_ = true;
      int index = tabs->addTab(QString::fromStdString(text));
      quiet_ = false;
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
    return tabs ? tabs->currentIndex() : -1;
  }
  void SetCurSel(int id, int index) override {
    if (auto *tabs = qobject_cast<QTabBar *>(Find(id))) {
      quiet_ = true;
      tabs->setCurrentIndex(index);
      quiet_ = false;
    }
  }
  int SelectString(int, const std::string &) override { return -1; }
  void AttachList(int id, ListSource *source) override {
    if (auto *view = qobject_cast<QTableView *>(Find(id)))
      AttachListSource(*view, id, source, lists_);
  }
  Size GetClientSize() const override { return {window_->width(), window_->height()}; }
  std::string GetTitle() const override { return window_->windowTitle().toStdString(); }
  void SetTitle(const std::string &title) override { window_->setWindowTitle(QString::fromStdString(title)); }
  void SetIcon(int resource) override { window_->setWindowIcon(QIcon(ResourcePixmap(resource, 32))); }
  bool GetPlacement(WindowPlacement &placement) const override {
    QRect r = window_->isMaximized() || window_->isMinimized() ? window_->normalGeometry() : window_->geometry();
    placement.normal = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    placement.show_cmd = window_->isMaximized()   ? kSwShowMaximized
                         : window_->isMinimized() ? kSwShowMinimized
                                                  : kSwShowNormal;
    return true;
  }
  bool SetPlacement(const WindowPlacement &placement) override {
    const Rect &r = placement.normal;
    if (r.Width() > 0 && r.Height() > 0)
      window_->setGeometry(r.left, r.top, r.Width(), r.Height());
    ShowWindow(placement.show_cmd);
    return true;
  }
  void MoveWindow(const Rect &r) override { window_->setGeometry(r.left, r.top, r.Width(), r.Height()); }
  void SetTopMost(bool top_most) override { window_->setWindowFlag(Qt::WindowStaysOnTopHint, top_most); }
  void ShowWindow(int show_cmd) override {
    switch (show_cmd) {
    case kSwHide:
      window_->hide();
      break;
    case kSwShowMaximized:
      window_->showMaximized();
      break;
    case kSwShowMinimized:
      window_->showMinimized();
      break;
    default:
      window_->showNormal();
      break;
    }
  }
  bool IsWindowVisible() const override { return window_->isVisible(); }
  void BringToTop() override {
    window_->raise();
    window_->activateWindow();
  }
  void Invalidate() override { window_->update(); }
  void EndModal(int) override { DestroyWindow(); }
  void DestroyWindow() override {
    if (destroying_)
      return;
    destroying_ = true;
    window_->hide();
    for (auto &[id, model] : lists_)
      if (auto *view = qobject_cast<QTableView *>(widgets_[id]))
        view->setModel(nullptr);
    lists_.clear();
    CWndModel *model = model_;
    model_ = nullptr;
    if (model)
      model->DetachSurface();
  }
  BaseUnits GetBaseUnits() const override { return kDefaultBaseUnits; }

  void AddTabRowWidget(QWidget *w) { static_cast<QHBoxLayout *>(tab_row_->layout())->addWidget(w); }
  QWidget *TabRow() const { return tab_row_; }

private:
  void DrawPane(int id) {
    auto *label = qobject_cast<QLabel *>(Find(id));
    if (!label)
      return;
    auto icon = icons_.find(id);
    QString text = QString::fromStdString(texts_[id]);
    if (icon == icons_.end()) {
      label->setText(text);
      return;
    }
    // The light and the text side by side in one label.
    QPixmap light = PaneIcon(icon->second);
    QFontMetrics metrics(label->font());
    int width = light.width() + 4 + metrics.horizontalAdvance(text);
    QPixmap pixmap(width, std::max(light.height(), metrics.height()));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.drawPixmap(0, (pixmap.height() - light.height()) / 2, light);
    p.setPen(label->palette().color(QPalette::WindowText));
    p.drawText(QRect(light.width() + 4, 0, width, pixmap.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    label->setPixmap(pixmap);
  }

  CWndModel *model_;
  const DialogTemplate &tmpl_;
  FrameWindow *window_ = nullptr;
  QWidget *tab_row_ = nullptr;
  QStackedWidget *stack_ = nullptr;
  std::map<int, QWidget *> widgets_;
  std::map<int, QLabel *> panes_;
  std::map<int, int> icons_;
  std::map<int, std::string> texts_;
  ListSourceModels lists_;
  bool quiet_ = false;
  bool destroying_ = false;
};

void FrameWindow::closeEvent(QCloseEvent *event) {
  // The model decides: its exit checks may keep the station open.
  event->ignore();
  if (CWndModel *model = surface_.model())
    model->Dispatch(kWmClose, 0, 0);
}

void FrameWindow::resizeEvent(QResizeEvent *event) {
  QMainWindow::resizeEvent(event);
  if (CWndModel *model = surface_.model())
    model->Dispatch(kWmSize, isMaximized() ? kSizeMaximized : kSizeRestored,
                    static_cast<LParam>(MakeWParam(width(), height())));
}

struct QtFrameHost::Impl {
  std::unique_ptr<FrameSurface> surface;
  std::map<int, QToolBar *> bars;
  std::vector<FrameBand> applied; // the arrangement last applied
  std::vector<QMenu *> menus;
  std::vector<std::pair<int, QAction *>> actions;
  std::function<bool(int)> enabled;
  std::map<int, bool> bar_enabled;
  QToolBar *order_bar = nullptr;
  QWidget *splash = nullptr;

  void Send(int command) {
    if (surface && surface->model())
      surface->model()->Dispatch(kWmCommand, MakeWParam(command, 0), 0);
  }
  void RefreshActions() {
    for (auto &[command, action] : actions)
      action->setEnabled(!enabled || enabled(command));
  }
};

QtFrameHost::QtFrameHost() : impl_(std::make_unique<Impl>()) {}

QtFrameHost::~QtFrameHost() {
  CloseSplash();
  impl_->surface.reset();
}

bool QtFrameHost::CreateFrame(CWndModel &model, const DialogTemplate &tmpl, const std::vector<int> &status_panes) {
  impl_->surface = std::make_unique<FrameSurface>(model, tmpl, status_panes);
  model.AttachSurface(impl_->surface.get(), 0);
  impl_->surface->window()->setWindowTitle(QString::fromStdString(tmpl.caption));
  impl_->surface->window()->setWindowIcon(QIcon(ResourcePixmap(2, 32)));
  return true;
}

ControlSurface *QtFrameHost::Surface() { return impl_->surface.get(); }

void QtFrameHost::SetMenus(const std::vector<FrameMenu> &menus, std::function<bool(int)> enabled) {
  if (!impl_->surface)
    return;
  impl_->enabled = std::move(enabled);
  QMenuBar *bar = impl_->surface->window()->menuBar();
  for (const FrameMenu &m : menus) {
    QMenu *menu = bar->addMenu(PlainCaption(m.title).isEmpty() ? QString() : QString::fromStdString(m.title));
    for (const FrameMenuItem &item : m.items) {
      if (item.command == 0) {
        menu->addSeparator();
        continue;
      }
      QAction *action = menu->addAction(QString::fromStdString(item.text));
      const int command = item.command;
      QObject::connect(action, &QAction::triggered, action, [this, command] { impl_->Send(command); });
      impl_->actions.emplace_back(command, action);
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this] { impl_->RefreshActions(); });
    // Menus wait for the first router message.
    menu->menuAction()->setEnabled(false);
    impl_->menus.push_back(menu);
  }
  impl_->RefreshActions();
}

void QtFrameHost::SetToolBars(const std::vector<FrameToolBar> &bars) {
  if (!impl_->surface)
    return;
  for (const FrameToolBar &spec : bars) {
    auto *bar = new QToolBar(PlainCaption(spec.title), impl_->surface->window());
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
      QObject::connect(action, &QAction::triggered, action, [this, command] { impl_->Send(command); });
      impl_->actions.emplace_back(command, action);
    }
    bar->setEnabled(false);
    impl_->surface->window()->addToolBar(Qt::TopToolBarArea, bar);
    impl_->bars[spec.id] = bar;
  }
}

void QtFrameHost::EnableMenus(const std::vector<int> &greyed) {
  for (size_t i = 0; i < impl_->menus.size(); ++i) {
    bool grey = std::find(greyed.begin(), greyed.end(), static_cast<int>(i)) != greyed.end();
    impl_->menus[i]->menuAction()->setEnabled(!grey);
  }
  impl_->RefreshActions();
}

void QtFrameHost::AppendMenuItem(int menu_index, int command, const std::string &text) {
  if (menu_index < 0 || menu_index >= static_cast<int>(impl_->menus.size()))
    return;
  QMenu *menu = impl_->menus[static_cast<size_t>(menu_index)];
  menu->addSeparator();
  QAction *action = menu->addAction(QString::fromStdString(text));
  QObject::connect(action, &QAction::triggered, action, [this, command] { impl_->Send(command); });
  impl_->actions.emplace_back(command, action);
  impl_->RefreshActions();
}

void QtFrameHost::EnableToolBar(int id, bool enable) {
  auto it = impl_->bars.find(id);
  if (it == impl_->bars.end())
    return;
  it->second->setEnabled(enable);
  impl_->RefreshActions();
}

void QtFrameHost::AddShortcut(const std::string &keys, int command) {
  if (!impl_->surface)
    return;
  auto *shortcut = new QShortcut(QKeySequence(QString::fromStdString(keys)), impl_->surface->window());
  QObject::connect(shortcut, &QShortcut::activated, shortcut, [this, command] { impl_->Send(command); });
}

void QtFrameHost::ApplyBands(const std::vector<FrameBand> &bands) {
  if (!impl_->surface)
    return;
  QMainWindow *window = impl_->surface->window();
  impl_->applied = bands;
  for (auto &[id, bar] : impl_->bars)
    window->removeToolBar(bar);
  for (size_t i = 0; i < bands.size(); ++i) {
    auto it = impl_->bars.find(bands[i].id);
    if (it == impl_->bars.end())
      continue;
    if (bands[i].line_break && i > 0)
      window->addToolBarBreak(Qt::TopToolBarArea);
    window->addToolBar(Qt::TopToolBarArea, it->second);
    it->second->setMovable(!bands[i].locked);
    it->second->setVisible(!bands[i].hidden);
  }
}

std::vector<FrameBand> QtFrameHost::ReadBands() const {
  std::vector<FrameBand> bands;
  if (!impl_->surface)
    return bands;
  // Shown bars in the order the user left them on screen (row, then place);
  // a hidden bar has no place of its own and keeps the one it was given.
  std::vector<std::pair<std::pair<int, int>, int>> shown;
  for (const auto &[id, bar] : impl_->bars)
    if (!bar->isHidden())
      shown.push_back({{bar->geometry().y(), bar->geometry().x()}, id});
  std::sort(shown.begin(), shown.end());
  int last_y = shown.empty() ? 0 : shown.front().first.first;
  for (const auto &[place, id] : shown) {
    QToolBar *bar = impl_->bars.at(id);
    FrameBand band;
    band.id = id;
    band.cx = bar->width();
    band.locked = !bar->isMovable();
    band.line_break = !bands.empty() && place.first != last_y;
    last_y = place.first;
    bands.push_back(band);
  }
  for (size_t i = 0; i < impl_->applied.size(); ++i) {
    const FrameBand &applied = impl_->applied[i];
    auto it = impl_->bars.find(applied.id);
    if (it == impl_->bars.end() || !it->second->isHidden())
      continue;
    FrameBand band = applied;
    band.hidden = true;
    band.locked = !it->second->isMovable();
    bands.insert(bands.begin() + static_cast<std::ptrdiff_t>(std::min(i, bands.size())), band);
  }
  return bands;
}

void QtFrameHost::ShowOrderBar(bool show, bool enabled) {
  if (!impl_->surface)
    return;
  if (!impl_->order_bar) {
    impl_->order_bar = new QToolBar(QStringLiteral("Order Entry Bar"), impl_->surface->window());
    impl_->order_bar->setObjectName(QStringLiteral("OrderEntryBar"));
    impl_->order_bar->setMovable(false);
    auto *label = new QLabel(QStringLiteral("  Order entry comes with a later release."), impl_->order_bar);
    impl_->order_bar->addWidget(label);
    impl_->surface->window()->addToolBar(Qt::BottomToolBarArea, impl_->order_bar);
  }
  impl_->order_bar->setVisible(show);
  impl_->order_bar->setEnabled(enabled);
}

void QtFrameHost::PlaceTabs(bool on_top) {
  if (!impl_->surface)
    return;
  QWidget *row = impl_->surface->TabRow();
  auto *layout = static_cast<QVBoxLayout *>(row->parentWidget()->layout());
  layout->removeWidget(row);
  layout->insertWidget(on_top ? 0 : 1, row);
  for (QTabBar *tabs : row->findChildren<QTabBar *>())
    tabs->setShape(on_top ? QTabBar::RoundedNorth : QTabBar::RoundedSouth);
}

void QtFrameHost::RepaintAll() {
  if (impl_->surface)
    impl_->surface->window()->repaint();
}

bool QtFrameHost::SaveSnapshot(const std::string &path) {
  if (!impl_->surface)
    return false;
  QMainWindow *window = impl_->surface->window();
  if (!window->isVisible())
    window->show();
  return window->grab().save(QString::fromStdString(path), "PNG");
}

bool QtFrameHost::ShowSplash(int bitmap, Size &size) {
  CloseSplash();
  QPixmap picture(480, 240);
  picture.fill(QColor(0, 48, 96));
  {
    QPainter p(&picture);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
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
  if (QScreen *screen = QApplication::primaryScreen())
    label->move(screen->geometry().center() - label->rect().center());
  label->show();
  impl_->splash = label;
  size = {picture.width(), picture.height()};
  return true;
}

bool QtFrameHost::CanFadeSplash() const {
  const QString platform = QGuiApplication::platformName();
  return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

bool QtFrameHost::SetSplashOpacity(int alpha) {
  if (!impl_->splash)
    return false;
  impl_->splash->setWindowOpacity(alpha / 255.0);
  return true;
}

void QtFrameHost::CloseSplash() {
  delete impl_->splash;
  impl_->splash = nullptr;
}

void QtFrameHost::LoadSkin(const std::string &sheet_path) {
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QString sheet;
  if (!sheet_path.empty()) {
    QFile file(QString::fromStdString(sheet_path));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
      sheet = QString::fromUtf8(file.readAll());
  }
  qApp->setStyleSheet(sheet);
}

} // namespace plat
