#pragma once
// Tests: a window's controls in memory, built from the dialog's layout table,
// and the user's actions on them delivered to the model as the real host
// delivers them (clicks as commands, typing as change notifications, keys
// through PreTranslateMessage first). Addressing a control the table does not
// have throws, which the kernel reports as a handler error.
#include <map>
#include <string>
#include <vector>

#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/DialogTemplate.h"

namespace plat {

class CWndModel;

struct FakeControl {
  ControlTemplate tmpl;
  std::string text;
  int check = kBstUnchecked;
  bool enabled = true;
  bool visible = true;
  int limit = 0;
  Rect rect;
  FontSpec font;
  ColorRef text_color = kDefaultColor;
  int image = 0;
  std::vector<std::string> items;
  int cur_sel = -1;
  ListSource *list = nullptr;
};

class FakeSurface : public ControlSurface {
public:
  explicit FakeSurface(const DialogTemplate &tmpl, BaseUnits units = kDefaultBaseUnits);
  ~FakeSurface() override;

  // The model that receives the user's actions and is detached when the
  // window is destroyed.
  void Bind(CWndModel *model) { model_ = model; }
  CWndModel *model() const { return model_; }

  // ---- The user.
  // A button press; a check box toggles first, a radio button checks itself
  // and clears the window's other radio buttons.
  void Click(int id);
  // Typing into an edit or a combo's edit (the whole new text).
  void Type(int id, const std::string &text);
  // Picking a combo or list entry.
  void Choose(int id, int index);
  // The focus leaves the control.
  void LeaveFocus(int id);
  // A key; true when the window took it in PreTranslateMessage. Enter
  // presses the default button and Escape Cancel otherwise.
  bool PressKey(int virtual_key);
  // The user drags the frame to a new client size.
  void Resize(int cx, int cy);
  void Minimize();
  // The title bar's close box.
  void CloseBox();

  // ---- What the user sees.
  const FakeControl &control(int id) const;
  FakeControl &control(int id);
  bool destroyed() const { return destroyed_; }
  bool modal_ended() const { return modal_ended_; }
  int modal_result() const { return modal_result_; }
  bool top_most() const { return top_most_; }
  int show_cmd() const { return show_cmd_; }
  int icon() const { return icon_; }
  ColorRef back_color() const { return back_color_; }
  Rect window_rect() const { return window_rect_; }
  int invalidations() const { return invalidations_; }
  // Frame thickness around the client area: borders on the sides, caption
  // and border on top.
  static constexpr int kFrame = 3;
  static constexpr int kCaption = 23;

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
  int GetFocus() const override { return focus_; }
  Rect GetControlRect(int id) const override;
  void MoveControl(int id, const Rect &rect) override;
  void SetFont(int id, const FontSpec &font) override;
  void SetTextColor(int id, ColorRef color) override;
  void SetBackColor(ColorRef color) override { back_color_ = color; }
  void SetImage(int id, int resource) override;
  Size MeasureText(int id, const std::string &text, int width) const override;
  void ResetContent(int id) override;
  int AddString(int id, const std::string &text) override;
  int GetCount(int id) const override;
  std::string GetItemText(int id, int index) const override;
  int GetCurSel(int id) const override;
  void SetCurSel(int id, int index) override;
  int SelectString(int id, const std::string &prefix) override;
  void AttachList(int id, ListSource *source) override;
  Size GetClientSize() const override;
  std::string GetTitle() const override { return title_; }
  void SetTitle(const std::string &title) override { title_ = title; }
  void SetIcon(int resource) override { icon_ = resource; }
  bool GetPlacement(WindowPlacement &placement) const override;
  bool SetPlacement(const WindowPlacement &placement) override;
  void MoveWindow(const Rect &rect) override;
  void SetTopMost(bool top_most) override { top_most_ = top_most; }
  void ShowWindow(int show_cmd) override;
  bool IsWindowVisible() const override { return visible_; }
  void BringToTop() override { ++raised_; }
  void Invalidate() override { ++invalidations_; }
  void EndModal(int result) override;
  void DestroyWindow() override;
  BaseUnits GetBaseUnits() const override { return units_; }

  int raised() const { return raised_; }

private:
  void Command(int id, int code);
  void SetFrame(const Rect &rect, int size_type);

  BaseUnits units_;
  std::map<int, FakeControl> controls_;
  CWndModel *model_ = nullptr;
  std::string title_;
  int focus_ = 0;
  Rect window_rect_;
  int show_cmd_ = kSwHide;
  bool visible_ = false;
  bool top_most_ = false;
  int icon_ = 0;
  ColorRef back_color_ = kDefaultColor;
  int invalidations_ = 0;
  int raised_ = 0;
  bool destroyed_ = false;
  bool modal_ended_ = false;
  int modal_result_ = 0;
};

} // namespace plat
