#pragma once
// The small modal dialogs in which the user picks the colours of one window
// or one kind of display with colour-picker buttons: those given their
// colours by the caller, who stores what comes back (background, quote
// watch, profit-and-loss), those that read and write their own settings
// (order colours, the point-and-click windows' user orders, security status
// alerts), and the legend of the logon dialog's background colours.
// Colours are 0x00BBGGRR; 0xFF000000 given for a colour opens its picker on
// the colour's default.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ColorPicker.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// One picker of a colour dialog: its label and its default colour.
struct ColorPickerRow {
  std::string label;
  plat::ColorRef defaultColor = 0;
};

// A dialog of picker rows (control ids kFirstPicker, kFirstPicker + 1...),
// each opened on its given colour or, for the marker, its default.
class ColorChoiceDialog : public plat::CDialogModel {
public:
  static constexpr int kFirstPicker = 1001;
  static constexpr int kFirstLabel = 1051;
  // The picker's colour (after OK, the one chosen); the given colour
  // resolved before the dialog opens.
  plat::ColorRef GetColor(size_t row) const;
  size_t RowCount() const { return m_rows.size(); }

protected:
  ColorChoiceDialog(plat::WindowServices &services, const plat::DialogTemplate &tmpl, std::vector<ColorPickerRow> rows,
                    std::vector<plat::ColorRef> given);
  bool OnInitDialog() override;
  // Every picker back on its default colour.
  void ResetPickers();
  // A row's default may change until the dialog opens.
  void SetRowDefault(size_t row, plat::ColorRef color) { m_rows.at(row).defaultColor = color; }
  plat::CColorPickerButton &Picker(size_t row) { return *m_pickers.at(row); }

private:
  std::vector<ColorPickerRow> m_rows;
  std::vector<plat::ColorRef> m_given;
  std::vector<std::unique_ptr<plat::CColorPickerButton>> m_pickers;
};

// "Color Choice": one background colour.
class CBackgroundColor : public ColorChoiceDialog {
public:
  static constexpr int kIdd = 4101;
  static const plat::DialogTemplate &Template();
  CBackgroundColor(plat::WindowServices &services, plat::ColorRef defaultColor, plat::ColorRef current);
  plat::ColorRef GetBackgroundColor() const { return GetColor(0); }
};

// "Set Color" of the quote watches: background, up, down, unchanged and
// separator colours and the up/down basis (0 net change, 1 tick).
class CQuoteWatchColorDlg : public ColorChoiceDialog {
public:
  static constexpr int kIdd = 4102;
  static constexpr int kBasis = 1101;
  static constexpr int kSeparatorRow = 4;
  static const plat::DialogTemplate &Template();
  CQuoteWatchColorDlg(plat::WindowServices &services, plat::ColorRef background, plat::ColorRef up, plat::ColorRef down,
                      plat::ColorRef unchanged, plat::ColorRef separator, int basis);

  // The caller may change these between construction and showing.
  plat::ColorRef m_backgroundDefault = 0x00E1FFFF;
  plat::ColorRef m_upDefault = 0x00FF0000;
  plat::ColorRef m_downDefault = 0x000000FF;
  plat::ColorRef m_unchangedDefault = 0x00000000;
  plat::ColorRef m_separatorDefault = 0x00808080;
  int m_defaultBasis = 0;
  bool m_showSeparator = false;

  plat::ColorRef GetBackground() const { return GetColor(0); }
  plat::ColorRef GetUp() const { return GetColor(1); }
  plat::ColorRef GetDown() const { return GetColor(2); }
  plat::ColorRef GetUnchanged() const { return GetColor(3); }
  plat::ColorRef GetSeparator() const { return GetColor(kSeparatorRow); }
  int GetBasis() const { return m_basis; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  int m_basis;
};

// "Set Color" of the profit-and-loss windows: background, long, short,
// flat and customer colours.
class CCustPlColor : public ColorChoiceDialog {
public:
  static constexpr int kIdd = 4103;
  static const plat::DialogTemplate &Template();
  CCustPlColor(plat::WindowServices &services, plat::ColorRef background, plat::ColorRef longPos,
               plat::ColorRef shortPos, plat::ColorRef flat, plat::ColorRef customer);
};

// A pair of colours the program's windows of one kind draw with, loaded
// once from the settings and changed by their dialog. Owned by whoever owns
// those windows for the run.
struct StationColorPair {
  plat::ColorRef back = 0x00FFFFFF;
  plat::ColorRef text = 0;
  bool loaded = false;
};
// The stock point-and-click windows' user orders ("PointNClick" /
// "UserOrderBackColor", "UserOrderTextColor").
StationColorPair InitialUserOrderColors();
void LoadSPNCOrderColors(StationColorPair &colors);
// The security status alerts ("SecurityStatusAlerts" / "BackColor",
// "TextColor").
StationColorPair InitialSecurityStatusColors();
void LoadSecurityStatusColors(StationColorPair &colors);

// "Set Color" of the user orders: sets the pair and stores it on OK.
class CSPNCColorDlg : public ColorChoiceDialog {
public:
  static constexpr int kIdd = 4104;
  static const plat::DialogTemplate &Template();
  CSPNCColorDlg(plat::WindowServices &services, StationColorPair &colors);

protected:
  void OnOK() override;

private:
  StationColorPair &m_colors;
};

// "Set Color" of the security status alerts: the same for their pair.
class CSecurityStatusColorDlg : public ColorChoiceDialog {
public:
  static constexpr int kIdd = 4105;
  static constexpr const char *kSection = "SecurityStatusAlerts";
  static const plat::DialogTemplate &Template();
  CSecurityStatusColorDlg(plat::WindowServices &services, StationColorPair &colors);

protected:
  void OnOK() override;

private:
  StationColorPair &m_colors;
};

// What the order colours dialog changes besides the settings: the blotter's
// order colours and background, and the reporter's and messages' lists.
class OrderColorsView {
public:
  virtual ~OrderColorsView() = default;
  // False without a blotter view: nothing is stored.
  virtual bool HasBlotterView() = 0;
  // Order colour `index` (the dialog's row order, 0 to 15); the blotter
  // repaints.
  virtual void SetOrderColor(int index, plat::ColorRef color) = 0;
  virtual void SetBlotterBackground(plat::ColorRef color) = 0;
  // The reporter's list (when the window is open) and the messages list.
  virtual void SetReporterBackground(plat::ColorRef color) = 0;
};

// "Order Colors": the blotter's order-state colours in section "Input".
class COrderColorDlg : public ColorChoiceDialog {
public:
  static constexpr int kIdd = 4106;
  static constexpr int kReset = 1102;
  static constexpr int kTextRows = 16;
  static constexpr int kBackgroundRow = 16;
  static constexpr int kReporterRow = 17;
  static constexpr const char *kSection = "Input";
  static constexpr const char *kResetQuestion = "Are you sure you want to revert\r\nback to the default colors?";
  struct Row {
    const char *label;
    const char *key;
    plat::ColorRef defaultColor;
  };
  static const std::vector<Row> &Rows();
  static const plat::DialogTemplate &Template();
  COrderColorDlg(plat::WindowServices &services, OrderColorsView &view);
  void OnReset();

protected:
  void OnOK() override;

private:
  OrderColorsView &m_view;
};

// "Logon Troubleshooting": the logon dialog's background for each outcome.
class CLogonErrorColorDlg : public plat::CDialogModel {
public:
  static constexpr int kIdd = 4107;
  static constexpr int kUpgrade = 1201;
  static constexpr int kFirstSwatch = 1211;
  struct Outcome {
    const char *text;
    plat::ColorRef color;
    bool button;
  };
  static const std::vector<Outcome> &Outcomes();
  static const plat::DialogTemplate &Template();
  explicit CLogonErrorColorDlg(plat::WindowServices &services);

protected:
  bool OnInitDialog() override;
};

class WindowKinds;

// Adds the kinds of app/ui/context/ColorChoiceRequests.h; each runs its
// dialog modally over the context's owner.
void RegisterColorDialogs(WindowKinds &kinds);

} // namespace qel
