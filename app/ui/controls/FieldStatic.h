#pragma once
// The base of the quote panels: a static control that shows the live quote
// of one security as a list of quote fields (Field.h). The panel owns its
// fields, listens to its security (message 0x802A reaches a small window of
// its own, as the static control's own window receives it) and hands its
// control what the fields drew: a change of layout repaints the whole panel,
// anything else only the values that changed.
#include <memory>
#include <string>
#include <vector>

#include "app/ui/controls/Field.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/ControlModel.h"

namespace plat {
class ControlSurface;
class WindowServices;
} // namespace plat

namespace qel {

class ControlKitView;
class Security;

class CFieldStatic {
public:
  // The view (may be null) outlives the panel.
  explicit CFieldStatic(ControlKitView *view = nullptr);
  virtual ~CFieldStatic();
  CFieldStatic(const CFieldStatic &) = delete;
  CFieldStatic &operator=(const CFieldStatic &) = delete;

  // Binds the panel to the static control `id` of a window's controls and
  // paints it. The surface (and services, which may be null) outlive the
  // binding; Detach before the window's controls go.
  void Attach(plat::ControlSurface &surface, int id, plat::WindowServices *services);
  // The same on a window's control, whose mouse then reaches the panel
  // (OnLButtonUp, OnMouseMove).
  void Attach(plat::CWndModel &window, int id);
  void Detach();
  bool IsAttached() const { return m_surface != nullptr; }
  int GetDlgCtrlID() const { return m_id; }

  Security *GetSecurity() const { return m_security; }
  ControlKitView *View() const { return m_view; }
  const std::vector<std::unique_ptr<Field>> &Fields() const { return m_fields; }
  Field &GetField(size_t index) const { return *m_fields.at(index); }

  // The quote line's own font: face and size in tenths of a point. Drops
  // what was measured in the old font and repaints the whole panel.
  void SetTextFont(const std::string &face, int point_size_tenths);
  // Paint: lays out and hands the control every field's items. A paint
  // asked for while this panel paints is refused.
  void OnPaint();
  // The system's fonts changed: measures anew without drawing.
  void OnFontChange();
  // Lays the fields out; true when a width or the height grew (the panel
  // was then re-placed and must be painted whole).
  virtual bool RecalcLayout() { return false; }
  // The mouse at the panel, in its client coordinates (when attached to a
  // window); true when taken.
  virtual bool OnLButtonUp(int /*x*/, int /*y*/) { return false; }
  virtual bool OnMouseMove(int /*x*/, int /*y*/) { return false; }

  // Measures a text in the control's font (single line); an empty text is
  // no wide and as high as the font.
  plat::Size Measure(const std::string &text);
  // The same, remembered per item key: while the item's version stays and
  // the font is the same, the size measured last is given again.
  plat::Size MeasureItem(int key, const std::string &text, uint32_t version);

  // Moves on whenever the measures are dropped (a new font).
  uint32_t MeasureEpoch() const { return m_measureEpoch; }

  // The window 0x802A is posted to (0 without a message loop).
  plat::WindowId QuoteWindow() const { return m_quoteWindow; }

  plat::ColorRef m_labelColor = plat::Rgb(128, 128, 128);
  plat::ColorRef m_normalColor = plat::Rgb(0, 0, 0);
  plat::ColorRef m_upColor = plat::Rgb(0, 0, 255);
  plat::ColorRef m_downColor = plat::Rgb(255, 0, 0);

protected:
  // The panel's handler of 0x802A.
  virtual void OnQuoteChange() = 0;
  // Adds the field, numbered in list order.
  template <typename F, typename... Args> F &AddField(Args &&...args) {
    auto field = std::make_unique<F>(*this, std::forward<Args>(args)...);
    F &made = *field;
    made.m_index = static_cast<int>(m_fields.size());
    m_fields.push_back(std::move(field));
    return made;
  }
  // Moves the registration to another security (none for null).
  void SwitchSecurity(Security *security);
  // Runs every field's Update, lays out and hands the control what changed.
  // False when this panel is already doing so (a nested change is refused).
  bool UpdateAll();
  // Hands the control what the fields drew: the whole panel after a change
  // of layout, else the changed items.
  void Flush(FieldCanvas &dc, bool relaid);
  // The whole list: every field's items and tips.
  plat::DrawList BuildList();
  plat::WindowServices *Services() const { return m_services; }
  std::vector<std::unique_ptr<Field>> m_fields;
  Security *m_security = nullptr;
  ControlKitView *m_view = nullptr;
  FieldCanvas m_canvas; // reused by every quote change

private:
  struct Measured {
    uint32_t version = 0;
    plat::Size size;
    bool valid = false;
  };
  void DropMeasures();

  // The panel's hold on its control's mouse.
  class MouseHook : public plat::CControlModel {
  public:
    explicit MouseHook(CFieldStatic &panel) : m_panel(panel) {}
    bool OnLButtonUp(int x, int y) override { return m_panel.OnLButtonUp(x, y); }
    bool OnMouseMove(int x, int y) override { return m_panel.OnMouseMove(x, y); }

  private:
    CFieldStatic &m_panel;
  };

  MouseHook m_mouse{*this};
  plat::ControlSurface *m_surface = nullptr;
  int m_id = 0;
  plat::WindowServices *m_services = nullptr;
  plat::WindowId m_quoteWindow = 0;
  std::vector<Measured> m_measured; // by item key
  int m_lineHeight = -1;
  uint32_t m_measureEpoch = 0;
  bool m_inPaint = false;
  bool m_inQuoteChange = false;
};

} // namespace qel
