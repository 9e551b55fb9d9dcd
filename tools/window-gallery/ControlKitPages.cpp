/*
 * Shows the small input controls on dialogs built for the purpose, each page with its own
 * template, control models and sample values. A page's constructor attaches its models to control
 * ids from the template, and OnInitDialog, where a page has one, puts in the values once the
 * surface can take them. Ids that run in sequence are addressed as first id plus index, so the
 * enums, label arrays and sample tables must keep the same order. The quantity keypad is a dialog
 * of its own and is opened directly.
 */
#include "tools/window-gallery/ControlKitPages.h"

#include <memory>
#include <string>
#include <vector>

#include "app/ui/controls/FloatEdit.h"
#include "app/ui/controls/InstructionEdit.h"
#include "app/ui/controls/PriceEdit.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantEntryCalc.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"

namespace qel::gallery {

namespace {

using plat::ControlKind;
using plat::Ctl;

// Labels share the id -1 and so cannot be addressed later; their text is fixed by the template.
plat::ControlTemplate Label(const char *text, int x, int y, int cx) {
  return Ctl(-1, ControlKind::kStatic, text, x, y, cx, 8);
}

// ---- The numeric edit in its forms.

class FloatEditPage : public plat::CDialogModel {
public:
  // The ids follow on from kEmpty in the order of the labels and of the sample rows. Index 5 is
  // kDisabled, 3006, with the label "Disabled", the disabled style and the value 2500.
  enum : int { kEmpty = 3001, kTyped, kNegative, kFine, kPlain, kDisabled, kLocale };
  static const plat::DialogTemplate &Template() {
    // Built once, on first use, and shared by later pages as a constant.
    static const plat::DialogTemplate tmpl = [] {
      plat::DialogTemplate t;
      t.id = 9122;
      t.caption = "Numeric edit";
      t.cx = 190;
      t.cy = 128;
      const char *labels[] = {"Empty quantity", "Typed amount", "Negative", "Nine decimals",
                              "No grouping",    "Disabled",     "Grouped"};
      for (int i = 0; i < 7; ++i) {
        // Rows are 16 units apart, with the label 2 units below the top of its edit to line up
        // with the text. The last edit, row 6, runs from 103 to 115 and fits the height of 128.
        t.controls.push_back(Label(labels[i], 7, 9 + 16 * i, 70));
        t.controls.push_back(Ctl(kEmpty + i, ControlKind::kEdit, "", 80, 7 + 16 * i, 100, 12,
                                 plat::kCsRight | (i == 5 ? uint32_t{plat::kCsDisabled} : 0u)));
      }
      return t;
    }();
    return tmpl;
  }
  explicit FloatEditPage(plat::WindowServices &services) : plat::CDialogModel(services, Template()) {
    for (int i = 0; i < 7; ++i) {
      // Held by pointer so that an attached edit keeps its address while the vector grows.
      m_edits.push_back(std::make_unique<CFloatEdit>(services));
      m_edits.back()->Attach(*this, kEmpty + i);
    }
  }

protected:
  bool OnInitDialog() override {
    // One row for each edit, in id order; another edit without a row here would make the loop read
    // past the end. The fourth value is 0.00000001, which needs eight decimals and would look like
    // zero in a field with fewer.
    const struct {
      int decimals;
      bool grouping;
      bool negative;
      double value;
    } shown[] = {{0, true, false, 0},         {2, true, true, 1234567.89}, {2, true, true, -1234.5},
                 {9, true, true, 0.00000001}, {2, false, true, 1234.5},    {0, true, false, 2500},
                 {4, true, true, 98765.4321}};
    for (size_t i = 0; i < m_edits.size(); ++i) {
      // The format is in place before SetValue, so the value arrives in a field that already knows
      // its decimals, grouping and sign rule.
      m_edits[i]->m_nDecimals = shown[i].decimals;
      m_edits[i]->m_bGrouping = shown[i].grouping ? 1 : 0;
      m_edits[i]->m_bAllowNegative = shown[i].negative ? 1 : 0;
      m_edits[i]->SetValue(shown[i].value);
    }
    return true;
  }

private:
  std::vector<std::unique_ptr<CFloatEdit>> m_edits;
};

// ---- An order's side, quantity and price with their spins.

class PriceSpinPage : public plat::CDialogModel {
public:
  // kCover stands apart from the run of ids because CInstructionEdit is told which check box to
  // use through m_pCoverCheck.
  enum : int { kOption = 3107, kOptionSpin, kPercent, kPercentSpin, kCover = 1848 };
  static const plat::DialogTemplate &Template() {
    static const plat::DialogTemplate tmpl = [] {
      plat::DialogTemplate t;
      t.id = 9123;
      t.caption = "Price and quantity";
      t.cx = 230;
      t.cy = 96;
      // Each spin names the edit it belongs to and starts at x 110, right where that edit ends (50
      // + 60).
      t.controls = {
          Label("Side", 7, 9, 40),
          Ctl(kPageSide, ControlKind::kEdit, "", 50, 7, 60, 12, plat::kCsUpper),
          Ctl(kCover, ControlKind::kCheck, "Cover", 120, 8, 50, 10),
          Label("Quantity", 7, 25, 40),
          Ctl(kPageQuantity, ControlKind::kEdit, "", 50, 23, 60, 12, plat::kCsRight),
          plat::UpDownCtl(kPageQuantitySpin, kPageQuantity, 110, 23, 9, 12),
          Label("Symbol", 125, 25, 30),
          Ctl(kPageSymbol, ControlKind::kCombo, "", 160, 23, 60, 80, plat::kCsUpper),
          Label("Price", 7, 41, 40),
          Ctl(kPagePrice, ControlKind::kEdit, "", 50, 39, 60, 12),
          plat::UpDownCtl(kPagePriceSpin, kPagePrice, 110, 39, 9, 12),
          Label("Option", 7, 57, 40),
          Ctl(kOption, ControlKind::kEdit, "", 50, 55, 60, 12),
          plat::UpDownCtl(kOptionSpin, kOption, 110, 55, 9, 12),
          Label("Aggression %", 7, 73, 45),
          Ctl(kPercent, ControlKind::kEdit, "", 50, 71, 60, 12, plat::kCsRight),
          plat::UpDownCtl(kPercentSpin, kPercent, 110, 71, 9, 12),
      };
      return t;
    }();
    return tmpl;
  }
  explicit PriceSpinPage(plat::WindowServices &services)
      : plat::CDialogModel(services, Template()), m_side(services), m_quantity(services), m_quantitySpin(services),
        m_price(services), m_priceSpin(services), m_option(services), m_percent(services), m_percentSpin(services) {
    // The owner and the id of the cover box are set before Attach, so the side edit knows both
    // from its first message on.
    m_side.m_pOwner = this;
    m_side.m_pCoverCheck = kCover;
    m_side.Attach(*this, kPageSide);
    m_quantity.Attach(*this, kPageQuantity);
    m_quantitySpin.Attach(*this, kPageQuantitySpin);
    m_price.Attach(*this, kPagePrice);
    m_priceSpin.Attach(*this, kPagePriceSpin);
    // Attached to the spin and not to the edit: the option price field has no model of its own
    // here, which is why its text is set through the surface below.
    m_option.Attach(*this, kOptionSpin);
    m_percent.Attach(*this, kPercent);
    m_percentSpin.Attach(*this, kPercentSpin);
  }

protected:
  bool OnInitDialog() override {
    Surface().SetText(kPageSide, "BUY");
    Surface().SetCheck(kCover, plat::kBstChecked);
    m_quantity.SetValue(2500);
    // The sample quantity of 2500 lies inside this range.
    m_quantitySpin.SetRange(100, 999999);
    // The price carries a suffix after the number, so the page shows the price spin with more than
    // a bare figure.
    Surface().SetText(kPagePrice, "12.50 STP");
    Surface().SetText(kOption, "3.00");
    m_percent.SetValue(10.25);
    for (const char *symbol : {"IBM", "MSFT", "AAPL"})
      Surface().AddString(kPageSymbol, symbol);
    return true;
  }

private:
  CInstructionEdit m_side;
  CQuantityEdit m_quantity;
  CQuantitySpin m_quantitySpin;
  CPriceEdit m_price;
  CPriceSpin m_priceSpin;
  COptionPriceSpin m_option;
  CAggressionPercentEdit m_percent;
  CAggressionPercentSpin m_percentSpin;
};

// ---- The small buttons.

class SendButtonPage : public plat::CDialogModel {
public:
  // The first four ids must stay together, since the send buttons are attached as kBuy + i.
  // kKeyFirst must stay last: the eight keys take 3213 to 3220, and an id added after it would
  // collide with them.
  enum : int {
    kBuy = 3201,
    kSell,
    kOther,
    kNone,
    kPin,
    kScale,
    kPosition,
    kPanel,
    kOnPanel1,
    kOnPanel2,
    kWarning,
    kTarget,
    kKeyFirst, // the price keys follow
  };
  // Eight captions, matched by the literal 8 in the template and in the constructor; a ninth needs
  // both loops changed. At 30 units a key, the last one ends at 7 + 210 + 27 = 244, just inside
  // the width of 250.
  static constexpr const char *kKeys[] = {"1", "2", "3", "0", "C", "<=", "0.05", "0.25"};
  static const plat::DialogTemplate &Template() {
    static const plat::DialogTemplate tmpl = [] {
      plat::DialogTemplate t;
      t.id = 9124;
      t.caption = "Small controls";
      t.cx = 250;
      t.cy = 150;
      // The panel covers 50 to 94 downwards, and both edits lie within it, at 56 to 68 and 74 to
      // 86. That overlap is what the panel button is here to show.
      t.controls = {
          Ctl(kBuy, ControlKind::kButton, "&Buy", 7, 7, 55, 16),
          Ctl(kSell, ControlKind::kButton, "&Sell", 67, 7, 55, 16),
          Ctl(kOther, ControlKind::kButton, "S&hort", 127, 7, 55, 16),
          Ctl(kNone, ControlKind::kButton, "Se&nd", 187, 7, 55, 16),
          Ctl(kPin, ControlKind::kCheck, "", 7, 30, 16, 14),
          Ctl(kScale, ControlKind::kCheck, "", 27, 30, 16, 14),
          Ctl(kPosition, ControlKind::kCheck, "", 47, 30, 16, 14),
          Ctl(kWarning, ControlKind::kStatic, "Credit limit nearly used", 70, 33, 170, 10),
          Ctl(kPanel, ControlKind::kButton, "Panel behind the edits", 7, 50, 235, 44),
          Ctl(kOnPanel1, ControlKind::kEdit, "100", 17, 56, 60, 12),
          Ctl(kOnPanel2, ControlKind::kEdit, "12.50", 170, 74, 60, 12),
          Label("Target", 7, 104, 30),
          Ctl(kTarget, ControlKind::kEdit, "12", 40, 102, 60, 12),
      };
      for (int i = 0; i < 8; ++i)
        t.controls.push_back(Ctl(kKeyFirst + i, ControlKind::kButton, kKeys[i], 7 + 30 * i, 120, 27, 14));
      return t;
    }();
    return tmpl;
  }
  explicit SendButtonPage(plat::WindowServices &services) : plat::CDialogModel(services, Template()) {
    for (int i = 0; i < 4; ++i)
      m_send[i].Attach(*this, kBuy + i);
    m_pin.Attach(*this, kPin);
    m_scale.Attach(*this, kScale);
    m_position.Attach(*this, kPosition);
    m_panel.Attach(*this, kPanel);
    m_warning.Attach(*this, kWarning);
    for (int i = 0; i < 8; ++i) {
      m_keys.push_back(std::make_unique<CPriceButton>(services));
      // Every key writes to the same edit, so the target is set for each of them before it is
      // attached.
      m_keys.back()->m_pTarget = kTarget;
      m_keys.back()->Attach(*this, kKeyFirst + i);
    }
  }

protected:
  bool OnInitDialog() override {
    // One side for each send button, in id order; the last, kNone, gets 0.
    const int sides[] = {'1', '5', 'K', 0};
    for (int i = 0; i < 4; ++i)
      m_send[i].SetSide(sides[i]);
    m_send[0].UpdateBitmap(true); // as it looks with the focus
    Surface().SetText(kOnPanel1, "100");
    Surface().SetText(kOnPanel2, "12.50");
    Surface().SetText(kTarget, "12");
    m_panel.UpdateRegion();
    m_pin.SetPinned(true);
    m_warning.m_crText = plat::Rgb(200, 0, 0);
    // m_crText is a plain field, so assigning it repaints nothing by itself.
    m_warning.Redraw();
    return true;
  }

private:
  CSendOrderButton m_send[4];
  CPinButton m_pin;
  CScaleButton m_scale;
  CShowPositionButton m_position;
  CRgnButton m_panel;
  CCustomStatic m_warning;
  std::vector<std::unique_ptr<CPriceButton>> m_keys;
};

// ---- The menu button beside a price field, as the basket and list windows
// place it; the command the menu gave shows beside it.
class MenuButtonPage : public plat::CDialogModel {
public:
  // These ids also occur on the price page, where 3109 and 3110 are the percent edit and its spin.
  // Ids need to be unique within one dialog only.
  enum : int { kDisabled = 3109, kPrice = 3110 };
  static const plat::DialogTemplate &Template() {
    static const plat::DialogTemplate tmpl = [] {
      plat::DialogTemplate t;
      t.id = 9124;
      t.caption = "Menu button";
      t.cx = 170;
      t.cy = 48;
      t.controls = {
          Label("Price from", 7, 9, 40),
          Ctl(kPrice, ControlKind::kEdit, "12.50", 50, 7, 60, 12),
          Ctl(kPageMenuButton, ControlKind::kButton, "", 111, 7, 10, 12),
          Ctl(kPageMenuChoice, ControlKind::kStatic, "", 130, 9, 35, 8),
          Label("Disabled", 7, 27, 40),
          Ctl(kDisabled, ControlKind::kButton, "", 111, 25, 10, 12, plat::kCsDisabled),
      };
      return t;
    }();
    return tmpl;
  }
  explicit MenuButtonPage(plat::WindowServices &services) : plat::CDialogModel(services, Template()) {
    m_button.Attach(*this, kPageMenuButton);
    m_disabled.Attach(*this, kDisabled);
    // ShowMenu runs first and its result is written as a number into the static beside the button.
    // The handler captures the page, which owns both the button and the handler. The disabled
    // button has no handler.
    OnCommand(kPageMenuButton, [this] { Surface().SetText(kPageMenuChoice, std::to_string(m_button.ShowMenu())); });
  }

private:
  CMenuButton m_button;
  CMenuButton m_disabled;
};

} // namespace

// The numbers repeat the ids given in the templates by hand, so a change in a template has to be
// made here as well. Each factory call creates a new page, which starts again from its sample
// values.
std::vector<Entry> ControlKitEntries() {
  return {
      {"quantity-keypad", 119, "CQuantEntryCalc",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CQuantEntryCalc(s, 2500); }},
      {"numeric-edit", 9122, "CFloatEdit",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new FloatEditPage(s); }},
      {"price-spin", 9123, "CPriceSpin",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new PriceSpinPage(s); }},
      {"send-button", 9124, "CSendOrderButton",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new SendButtonPage(s); }},
      {"menu-button", 9124, "CMenuButton",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new MenuButtonPage(s); }},
  };
}

} // namespace qel::gallery
