#pragma once
// Qt-side private header of the window host: a dialog model's window as Qt
// widgets built from its layout table.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"

class QButtonGroup;
class QFont;
class QScrollBar;
class QWidget;

namespace plat {

class CDialogModel;
class DateTimeControl;
class ListSourceModel;

// Base units as Windows measures them: the average width of A-Z and a-z
// (rounded) and the font's height.
BaseUnits MeasureBaseUnits(const QFont &font);
// The text Windows would show for a caption with "&" marks: "&&" is one
// "&" and a single "&" only marks the next letter.
QString PlainCaption(const std::string &text);
// A picture or icon resource drawn by the program (the pictures are ours).
QPixmap ResourcePixmap(int resource, int size = 32);
// The state images of a list's image strip resource.
QPixmap StripImage(int strip, int index, int size);

class QtSurface;

// The dialog window: keys go to the model's PreTranslateMessage first, the
// close box and resizing become WM_CLOSE and WM_SIZE.
class HostDialog : public QDialog {
public:
  explicit HostDialog(QtSurface &surface);
  bool eventFilter(QObject *watched, QEvent *event) override;

protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  // The frame's moves, showing and hiding, and the wheel over the content.
  void moveEvent(QMoveEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  // A double click on the frame, where the window system reports it.
  bool event(QEvent *event) override;

private:
  // A key at control id (0: at the dialog itself); true when taken.
  bool HandleKey(QKeyEvent *event, int id);
  // Alt with a key, and F10, are system keys (WM_SYSKEYDOWN): the window
  // sees them before the dialog's mnemonics and the menu bar do. True when
  // the window took the key.
  bool OfferSystemKey(const QKeyEvent *event, int id);
  QtSurface &m_surface;
  // The key press the filter passed on to its control, until it is done.
  const QEvent *m_passedKey = nullptr;
  // The system key last offered to the window, and whether it took it: its
  // key press is not offered again (as a plain key) and, when taken, is
  // swallowed.
  int m_offeredKey = 0;
  int m_offeredModifiers = 0;
  bool m_offeredTaken = false;
  bool m_captionsFitted = false;
};

class QtSurface : public ControlSurface {
public:
  QtSurface(CDialogModel &model, const DialogTemplate &tmpl, QWidget *parent);
  ~QtSurface() override;

  HostDialog *dialog() const { return m_dialog; }
  CDialogModel *model() const { return m_model; }
  QWidget *Widget(int id) const;
  // The model has been detached; the surface only waits to be deleted.
  bool detached() const { return m_model == nullptr; }
  // Called by the dialog for the user's actions.
  void Command(int id, int code);
  // A press of an up-down's arrow.
  void Spin(int id, bool up);
  int IdOf(const QWidget *widget) const;
  bool destroying() const { return m_destroying; }

  // ---- ControlSurface.
  bool HasControl(int id) const override;
  bool CreateControl(const ControlTemplate &control, const Rect &rect) override;
  std::string GetText(int id) const override;
  void SetText(int id, const std::string &text) override;
  void SetLimitText(int id, int limit) override;
  int GetCheck(int id) const override;
  void SetCheck(int id, int state) override;
  bool IsEnabled(int id) const override;
  void Enable(int id, bool enable) override;
  bool IsVisible(int id) const override;
  void Show(int id, bool show) override;
  void SetFocus(int id) override;
  int GetFocus() const override;
  Rect GetControlRect(int id) const override;
  Rect GetControlScreenRect(int id) const override;
  void MoveControl(int id, const Rect &rect) override;
  void SetFont(int id, const FontSpec &font) override;
  void SetTextColor(int id, ColorRef color) override;
  void SetBackColor(ColorRef color) override;
  void SetImage(int id, int resource) override;
  Size MeasureText(int id, const std::string &text, int width) const override;
  Selection GetSel(int id) const override;
  void SetSel(int id, int start, int end) override;
  int GetCaret(int id) const override;
  void TypeChar(int id, uint32_t ch) override;
  void SetControlRegion(int id, const Rect &bounds, const std::vector<Rect> &holes) override;
  void ShowTrackingTip(int id, const std::string &text, int x, int y) override;
  void SetControlBackColor(int id, ColorRef color) override;
  void ResetContent(int id) override;
  int AddString(int id, const std::string &text) override;
  int GetCount(int id) const override;
  std::string GetItemText(int id, int index) const override;
  int GetCurSel(int id) const override;
  std::vector<int> GetSelItems(int id) const override;
  void FlashWindow() override;
  void SetToolTip(int id, const std::string &text) override;
  void SetCurSel(int id, int index) override;
  int SelectString(int id, const std::string &prefix) override;
  void AttachList(int id, ListSource *source) override;
  void SetDrawList(int id, const DrawList &list) override;
  void UpdateDrawItems(int id, const std::vector<DrawItem> &changed) override;
  Size GetClientSize() const override;
  std::string GetTitle() const override;
  void SetTitle(const std::string &title) override;
  void SetIcon(int resource) override;
  bool GetPlacement(WindowPlacement &placement) const override;
  bool SetPlacement(const WindowPlacement &placement) override;
  void MoveWindow(const Rect &rect) override;
  void SetTopMost(bool top_most) override;
  void SetCaptionBar(bool shown) override;
  void ShowWindow(int show_cmd) override;
  bool IsWindowVisible() const override;
  void BringToTop() override;
  void Invalidate() override;
  void EndModal(int result) override;
  void DestroyWindow() override;
  BaseUnits GetBaseUnits() const override { return m_units; }
  Rect GetWindowRect() const override;
  bool CanPlaceWindows() const override;
  void SetScrollInfo(int bar, const ScrollInfo &info) override;
  ScrollInfo GetScrollInfo(int bar) const override;
  void ScrollWindow(int dx, int dy) override;
  int GetWheelScrollLines() const override;
  bool GetDateTime(int id, SystemTime &value) const override;
  bool SetDateTime(int id, const SystemTime *value) override;
  bool SetDateTimeRange(int id, const SystemTime *lower, const SystemTime *upper) override;
  void SetDateTimeFormat(int id, const std::string &format) override;

  // The window's own scroll bar (kSbHorz, kSbVert); null before it is set.
  QScrollBar *ScrollBar(int bar) const { return bar == kSbHorz || bar == kSbVert ? m_bars[bar] : nullptr; }
  // Keeps the scroll bars on the client area's edges.
  void PlaceScrollBars();
  // A date/time control's widgets; null for any other control.
  DateTimeControl *DateTime(int id) const;

  // The table model of a list control, for tests and the gallery.
  ListSourceModel *ListModel(int id) const;
  // Called once the window is destroyed, so the host can let the surface go.
  void SetOnDestroyed(std::function<void(QtSurface *)> callback) { m_onDestroyed = std::move(callback); }

private:
  QWidget *Make(const ControlTemplate &c, const Rect &rect);
  static void PlaceControl(QWidget &w, const Rect &rect);
  void WidenUnitsToCaptions(const DialogTemplate &tmpl,
                            const std::vector<std::pair<const ControlTemplate *, QWidget *>> &made);
  QWidget *Need(int id) const;

  CDialogModel *m_model;
  HostDialog *m_dialog;
  BaseUnits m_units;
  std::map<int, QWidget *> m_widgets;
  std::map<int, ControlKind> m_kinds;
  std::map<int, std::unique_ptr<ListSourceModel>> m_lists;
  struct UpDownState {
    ControlTemplate tmpl;
    int position = 0;
  };
  std::map<int, UpDownState> m_upDowns;
  std::map<int, QButtonGroup *> m_radioSets; // owned by the dialog
  QScrollBar *m_bars[2] = {nullptr, nullptr};
  void ScrollAction(int bar, int action);
  bool m_destroying = false;
  std::function<void(QtSurface *)> m_onDestroyed;
};

} // namespace plat
