#pragma once
// The resizable dialog base: each anchored control follows the dialog's
// growth by four percentages, a size grip sits in the lower-right corner, and
// the dialog's place is kept in a settings section guarded by a check marker
// so that a save cut short is never restored.
#include <list>
#include <memory>
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// Sent to a resizable window: lParam points at the settings section (a
// std::string) its placement is written to; the answer is 1 when written.
inline constexpr uint32_t kMsgSaveWindowPlacement = 0x83E0;

class CSizingDialog : public plat::CDialogModel {
public:
  class ControlInfo {
  public:
    class Header {
    public:
      explicit Header(bool show_grip);
      virtual ~Header();

      void SetDialog(plat::CWndModel *dialog) { m_dialog = dialog; }
      plat::CWndModel *dialog() const { return m_dialog; }
      bool initialised() const { return m_initCx != -1; }
      bool show_grip() const { return m_showGrip; }
      int initial_width() const { return m_initCx; }
      int initial_height() const { return m_initCy; }

      bool OnInitDialog(int growth);
      // Null, anchoring nothing, when the dialog or control has no window, the
      // header is not initialised or all four percentages are 0.
      ControlInfo *AddControl(int control_id, uint8_t left, uint8_t right, uint8_t top, uint8_t bottom);
      bool OnSize(int cx, int cy);
      void Enlarge(int growth);
      bool SaveWindowPlacement(const std::string &section);
      // From the section of the settings file, or of the file the path names
      // (a saved layout).
      bool LoadWindowPlacement(const std::string &section, const std::string &path = {});
      void DeleteControls() { m_controls.clear(); }
      size_t ControlCount() const { return m_controls.size(); }

    private:
      plat::ControlSurface *Surface() const;

      std::list<std::unique_ptr<ControlInfo>> m_controls; // newest first
      plat::CWndModel *m_dialog = nullptr;
      int m_initCx = -1;
      int m_initCy = 0;
      int m_growthFlags = 3;
      bool m_showGrip;
    };

    ControlInfo(Header &header, int control_id, uint8_t left, uint8_t right, uint8_t top, uint8_t bottom);
    virtual ~ControlInfo() = default;
    // Places the control for a growth of the dialog by dx, dy pixels.
    void MoveControl(int dx, int dy);
    int control_id() const { return m_controlId; }
    const plat::Rect &anchored() const { return m_anchored; }

  private:
    Header &m_header;
    int m_controlId;
    uint8_t m_left, m_right, m_top, m_bottom;
    plat::Rect m_anchored;
  };

  CSizingDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl);

  bool LoadWindowPlacement(const std::string &section, const std::string &path = {}) {
    return m_header.LoadWindowPlacement(section, path);
  }
  bool SaveWindowPlacement(const std::string &section) { return m_header.SaveWindowPlacement(section); }
  ControlInfo::Header &SizingHeader() { return m_header; }

  // The size grip's control id.
  static constexpr int kGripId = 0xFFFF;

protected:
  bool OnInitDialog() override { return InitSizing(10); }
  virtual bool InitSizing(int growth);
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override { m_header.DeleteControls(); }

private:
  ControlInfo::Header m_header;
};

} // namespace qel
