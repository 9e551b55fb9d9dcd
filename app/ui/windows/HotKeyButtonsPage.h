#pragma once
// The "HotKeys" settings page: for one kind of order window at a time
// ("Option PointNClick Lite" or "PointNClick"), which hot key sits on which
// numbered button and the short label the button shows. The rows are the
// hot keys of the kind's security type, by name; a label is at most five
// letters or digits, a button number 1 to 10 or none, and a number is held
// by at most one row. Apply writes the kind shown, "key;label;number|" per
// row, to section "HotKeyButtons" and has the open windows rebuild their
// button rows; the other kind's value stays as stored.
//
// HotKeyButtonsPageModel is the page without its window; tests drive it
// alone. CPageHotKeyButtonSettings is its window.
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the page reads of the station and tells it on apply.
class HotKeyButtonsPageView {
public:
  virtual ~HotKeyButtonsPageView() = default;
  // The user's hot keys with their security types (1 stock, 2 option, 0
  // none).
  virtual std::vector<std::pair<std::string, int>> HotKeys() = 0;
  // The open windows' hot-key button rows read their settings again.
  virtual void ReloadHotKeyButtons() = 0;
};

struct HotKeyButtonRow {
  std::string key;
  std::string abbreviation;
  std::string button;
  bool operator==(const HotKeyButtonRow &) const = default;
};

class HotKeyButtonsPageModel {
public:
  static constexpr const char *kSection = "HotKeyButtons";
  static constexpr const char *kAbbreviationChars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static constexpr int kAbbreviationLimit = 5;

  // The window kinds the page offers, in the combo's (sorted) order.
  static std::vector<std::string> WindowKinds() { return {"Option PointNClick Lite", "PointNClick"}; }
  // The security type whose hot keys a window kind's buttons carry: 2 for an
  // option window, 1 for a stock window, 0 for any other text.
  static int SecurityTypeOf(const std::string &windowKind);
  // The button number's choices: none and 1 to 10.
  static std::vector<std::string> ButtonChoices();

  // The rows of the kind: its type's hot keys by name, with the stored
  // labels and numbers.
  void Load(const std::string &windowKind, const std::vector<std::pair<std::string, int>> &hotKeys);
  const std::vector<HotKeyButtonRow> &Rows() const { return m_rows; }
  const std::string &WindowKind() const { return m_kind; }
  // A label typed into a row; false (nothing changes) when it is longer than
  // five or holds anything but letters and digits.
  bool SetAbbreviation(int row, const std::string &text);
  // A number picked for a row; the first other row holding it lets it go.
  // False for a row or choice that is none of the page's.
  bool SetButton(int row, const std::string &number);
  // The value stored for the rows.
  std::string StoredValue() const;
  // Writes the kind's value and has the windows reload; the keys written,
  // as "Section/Key".
  std::vector<std::string> Apply(HotKeyButtonsPageView &station) const;

private:
  std::string m_kind;
  std::vector<HotKeyButtonRow> m_rows;
};

class CPageHotKeyButtonSettings : public plat::CDialogModel, private plat::ListSource {
public:
  enum : int {
    kIdd = 486,
    kWindowKind = 3962,
    kHotKeys = 3964,
    kApply = 12321,
  };

  explicit CPageHotKeyButtonSettings(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageHotKeyButtonSettings"; }

  HotKeyButtonsPageModel &model() { return m_model; }
  plat::ListSource &rows() { return *this; }
  bool IsModified() const { return m_modified; }
  const std::vector<std::string> &KeysWritten() const { return m_keysWritten; }
  void Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  // plat::ListSource
  int RowCount() const override { return static_cast<int>(m_model.Rows().size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  CellEditor CellEditorOf(int row, int column) const override;
  void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;
  std::vector<std::string> DropDownItems(int row, int column) override;
  void OnDropDownEnd(int row, int column, const std::string &text) override;

  void OnWindowKindChanged();
  void Modified();

  HotKeyButtonsPageView &m_station;
  HotKeyButtonsPageModel m_model;
  bool m_modified = false;
  std::vector<std::string> m_keysWritten;
};

bool OpenHotKeyButtonsPage(const WindowContext &context);

} // namespace qel
