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

class CSizingDialog : public plat::CDialogModel {
public:
  class ControlInfo {
  public:
    class Header {
    public:
      explicit Header(bool show_grip);
      virtual ~Header();

      void SetDialog(plat::CWndModel *dialog) { dialog_ = dialog; }
      plat::CWndModel *dialog() const { return dialog_; }
      bool initialised() const { return init_cx_ != -1; }
      bool show_grip() const { return show_grip_; }
      int initial_width() const { return init_cx_; }
      int initial_height() const { return init_cy_; }

      bool OnInitDialog(int growth);
      // Null, anchoring nothing, when the dialog or control has no window, the
      // header is not initialised or all four percentages are 0.
      ControlInfo *AddControl(int control_id, uint8_t left, uint8_t right, uint8_t top, uint8_t bottom);
      bool OnSize(int cx, int cy);
      void Enlarge(int growth);
      bool SaveWindowPlacement(const std::string &section);
      bool LoadWindowPlacement(const std::string &section);
      void DeleteControls() { controls_.clear(); }
      size_t ControlCount() const { return controls_.size(); }

    private:
      plat::ControlSurface *Surface() const;

      std::list<std::unique_ptr<ControlInfo>> controls_; // newest first
      plat::CWndModel *dialog_ = nullptr;
      int init_cx_ = -1;
      int init_cy_ = 0;
      int growth_flags_ = 3;
      bool show_grip_;
    };

    ControlInfo(Header &header, int control_id, uint8_t left, uint8_t right, uint8_t top, uint8_t bottom);
    virtual ~ControlInfo() = default;
    // Places the control for a growth of the dialog by dx, dy pixels.
    void MoveControl(int dx, int dy);
    int control_id() const { return control_id_; }
    const plat::Rect &anchored() const { return anchored_; }

  private:
    Header &header_;
    int control_id_;
    uint8_t left_, right_, top_, bottom_;
    plat::Rect anchored_;
  };

  CSizingDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl);

  bool LoadWindowPlacement(const std::string &section) { return header_.LoadWindowPlacement(section); }
  bool SaveWindowPlacement(const std::string &section) { return header_.SaveWindowPlacement(section); }
  ControlInfo::Header &SizingHeader() { return header_; }

  // The size grip's control id.
  static constexpr int kGripId = 0xFFFF;

protected:
  bool OnInitDialog() override { return InitSizing(10); }
  virtual bool InitSizing(int growth);
  void OnSize(int type, int cx, int cy) override;
  void OnDestroy() override { header_.DeleteControls(); }

private:
  ControlInfo::Header header_;
};

} // namespace qel
