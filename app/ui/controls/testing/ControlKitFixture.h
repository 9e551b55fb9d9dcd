/*
 * Lets a test drive real control models without a real window. A test derives from
 * ControlKitFixture, binds its models to the dialog, calls OpenDialog, types with TypeKeys or
 * PressKey, then checks the models or the dialog's counters. The dialog and the surface are made
 * from the same template, so their control ids agree.
 */
#pragma once
// Tests of the station's controls: one dialog holding an edit of every kind
// with its spin, built on the test surface, the user's keys typed into it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/kernel/WndModel.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel::kit {

enum : int {
  kAmount = 1000,
  kAmountSpin = 1001,
  kSymbol = 1002,
  kNext = 1003,
  kPrice = 1004,
  kPriceSpin = 1005,
  kQuantity = 1006,
  kQuantitySpin = 1007,
  kSide = 1008,
  kCover = 1848,
};

inline const plat::DialogTemplate &KitTemplate() {
  using plat::ControlKind;
  using plat::Ctl;
  // Built on the first call and shared from then on, so the dialog and the surface get the same
  // object.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 930;
    t.caption = "Order";
    t.cx = 260;
    t.cy = 90;
    t.controls = {
        Ctl(kAmount, ControlKind::kEdit, "", 5, 5, 60, 12),
        plat::UpDownCtl(kAmountSpin, kAmount, 65, 5, 8, 12),
        Ctl(kSymbol, ControlKind::kCombo, "", 80, 5, 60, 80, plat::kCsUpper),
        Ctl(kNext, ControlKind::kEdit, "", 150, 5, 60, 12),
        Ctl(kPrice, ControlKind::kEdit, "", 5, 25, 60, 12),
        plat::UpDownCtl(kPriceSpin, kPrice, 65, 25, 8, 12),
        Ctl(kQuantity, ControlKind::kEdit, "", 80, 25, 60, 12),
        plat::UpDownCtl(kQuantitySpin, kQuantity, 140, 25, 8, 12),
        Ctl(kSide, ControlKind::kEdit, "", 5, 45, 60, 12),
        Ctl(kCover, ControlKind::kCheck, "Cover", 80, 45, 60, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 150, 70, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 205, 70, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

class KitDialog : public plat::CDialogModel {
public:
  // The cover handler counts clicks on the check box; the other two are tied to the edit-change
  // code and count changes of text.
  explicit KitDialog(plat::WindowServices &services) : plat::CDialogModel(services, KitTemplate()) {
    OnCommand(kCover, [this] { ++cover_clicks; });
    OnCommand(
        kQuantity, [this] { ++quantity_changes; }, plat::kEnChange);
    OnCommand(
        kPrice, [this] { ++price_changes; }, plat::kEnChange);
  }
  int cover_clicks = 0;
  int quantity_changes = 0;
  int price_changes = 0;

protected:
  bool OnInitDialog() override { return true; }
};

class ControlKitFixture : public ::testing::Test {
protected:
  ControlKitFixture() { fakes.services.SetLoop(&loop); }
  ~ControlKitFixture() override {
    // A test that never called OpenDialog has no surface. The window is destroyed here, while the
    // dialog it is bound to still exists.
    if (surface)
      surface->DestroyWindow();
  }
  // Gives the dialog its controls (its control models may be bound before).
  void OpenDialog() {
    surface = std::make_unique<plat::FakeSurface>(KitTemplate());
    // The surface and the dialog must know each other before the initialisation runs, since that
    // may already touch controls.
    surface->Bind(&dialog);
    dialog.AttachSurface(surface.get(), 0);
    dialog.RunInitDialog();
  }
  // Types into the control: "\b" is Backspace, "\x7f" the Delete key.
  void TypeKeys(int id, const std::string &keys) {
    for (const char c : keys) {
      if (c == '\x7f') {
        // Delete is a key and not a character, and PressKey names no control, so the focus has to
        // be moved first. In a C++ literal, end the string after "\x7f" when a hex digit follows,
        // or the digit joins the escape.
        surface->SetFocus(id);
        surface->PressKey(plat::kVkDelete);
      } else {
        surface->TypeChars(id, std::string(1, c));
      }
    }
  }
  bool PressKey(int virtual_key, int modifiers = 0) { return surface->PressKey(virtual_key, modifiers); }

  plat::ManualLoop loop;
  plat::FakeWindowServices fakes;
  KitDialog dialog{fakes.services};
  std::unique_ptr<plat::FakeSurface> surface;
};

} // namespace qel::kit
