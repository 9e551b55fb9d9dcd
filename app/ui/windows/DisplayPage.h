#pragma once
// The "Display" settings page: how the main window and the blotter look
// (always on top, grid lines, header-click sorting, where the tabs sit, the
// status bar, which tool bars show and in which order, totals and
// abbreviations in the blotter), the base currency, the customer P/L
// window's default display type, the chart switch and the skin. The font
// dialogs, the column reset and the skin list act at once; the rest on
// apply, which never refuses.
//
// DisplayPageModel is the page without its window; tests drive it alone.
// CPageDisplay is its window.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The blotter's flags the document keeps.
struct DisplayBlotterFlags {
  bool showShareTotal = true;
  bool showOpenShares = false;
  bool abbreviateInstruction = false;
  bool autoExpandMasterOrders = false;
  bool useIntegratedCharting = true;
  bool operator==(const DisplayBlotterFlags &) const = default;
};

// One skin of the frame's list with its variants (colour, font), in order.
struct DisplaySkin {
  std::string name;
  std::vector<std::pair<std::string, std::string>> variants;
};

// A list font: its face, size in tenths of a point, bold and italic.
struct DisplayPageFont {
  std::string face;
  int pointSizeTenths = 100;
  bool bold = false;
  bool italic = false;
  bool operator==(const DisplayPageFont &) const = default;
};

// What the page reads of the document and tells it on apply.
class DisplayPageStation {
public:
  virtual ~DisplayPageStation() = default;
  virtual std::string BaseCurrency() = 0;
  // Through the base-currency switch, which may refuse; true when it changed.
  virtual bool SetBaseCurrency(const std::string &currency) = 0;
  virtual std::string PLDisplayType() = 0;
  // The customer P/L windows' default display type, stored by its holder.
  virtual void SetPLDisplayType(const std::string &type) = 0;
  virtual bool HeaderClickDisabled() = 0;
  // The flag, and the blotter's header sorts on clicks or not.
  virtual void SetHeaderClickDisabled(bool disabled) = 0;
  // The flags, and the blotter recounts its share totals.
  virtual void SetBlotterFlags(const DisplayBlotterFlags &flags) = 0;
};

// The main window's side: its bars and skins.
class DisplayPageFrame {
public:
  virtual ~DisplayPageFrame() = default;
  // Whether the tab and quote-line bar sits at the top.
  virtual bool TabsOnTop() = 0;
  virtual void SetAlwaysOnTop(bool on) = 0;
  virtual void SetGridlines(bool on) = 0;
  virtual void ShowToolBars(bool tabsOnTop) = 0;
  virtual void ShowStatusBar(bool on) = 0;
  virtual void LockToolBars(bool lock) = 0;
  // Stores the rebar's arrangement, and lays it out again from the store.
  virtual void SaveToolBars() = 0;
  virtual void LoadToolBars() = 0;
  // Moves the bands of the ids, in order, to positions 0, 1, 2 ...
  virtual void OrderToolBars(const std::vector<int> &bandIds) = 0;
  // The default arrangement at once, every band shown.
  virtual void ResetToolBars() = 0;
  virtual std::vector<DisplaySkin> Skins() = 0;
  virtual void ApplySkin(const std::string &name, const std::string &color, const std::string &font) = 0;
  // The plain look.
  virtual void RemoveSkin() = 0;
  // Scans the styles folder again.
  virtual void RescanSkins() = 0;
};

// The pickers and fonts the page's buttons reach.
class DisplayPageTools {
public:
  virtual ~DisplayPageTools() = default;
  // The blotter's column picker; true when the user confirmed a choice (kept
  // by the blotter until SaveColumnSelection). False without a blotter.
  virtual bool SelectColumns(plat::WindowId owner) = 0;
  virtual void ResetColumns() = 0;
  virtual void SaveColumnSelection() = 0;
  // The blotter's font; none without a blotter.
  virtual std::optional<DisplayPageFont> BlotterFont() = 0;
  // The blotter and the notices view take the font.
  virtual void SetBlotterFont(const DisplayPageFont &font) = 0;
  // The quote line's font; none without a main window.
  virtual std::optional<DisplayPageFont> QuoteLineFont() = 0;
  virtual void SetQuoteLineFont(const DisplayPageFont &font) = 0;
  // The tool-bar picker; none when cancelled.
  virtual std::optional<std::vector<std::string>> PickToolBars(const std::vector<std::string> &available,
                                                               const std::vector<std::string> &chosen,
                                                               plat::WindowId owner) = 0;
  // The order-state colour dialog.
  virtual void ShowOrderColours(plat::WindowId owner) = 0;
};

// The page's values as the user left them.
struct DisplayFields {
  bool alwaysOnTop = false;
  bool showGridlines = true;
  bool disableHeaderClick = false;
  bool tabsOnTop = false;
  bool showStatusBar = true;
  bool lockToolBars = false;
  std::string toolBars;
  DisplayBlotterFlags blotter;
  std::string baseCurrency; // the combo's text: empty when it holds none
  std::string plDisplayType;
  bool columnsPicked = false;
  // The skin list's selection with the colour and font boxes' texts; none
  // while the list has no selection.
  std::optional<std::array<std::string, 3>> skin;
  bool operator==(const DisplayFields &) const = default;
};

class DisplayPageModel {
public:
  static constexpr const char *kDefaultToolBars =
      "Entry Order|General Order|Display|Basket|List|P/L|Point N Click|Quote Watch";

  static std::vector<std::string> Currencies();
  static std::vector<std::string> PLDisplayTypes();
  // The tool bars' names with their sections, in band order (the band id is
  // the position).
  static const std::vector<std::pair<std::string, std::string>> &ToolBarNames();

  // The page's values as the settings and the station give them.
  static DisplayFields Load(DisplayPageStation &station, DisplayPageFrame &frame);
  // A stored branch list: stripped pieces, empty ones dropped.
  static std::vector<std::string> Branches(const std::string &text);
  // The tool-bar text's names (stripped, empty ones dropped), and the
  // default names not among them.
  static std::vector<std::string> ChosenToolBars(const std::string &text);
  static std::vector<std::string> AvailableToolBars(const std::vector<std::string> &chosen);
  // The band ids of the text's known names, in text order.
  static std::vector<int> BandOrder(const std::string &text);
  // The distinct colour and font names of every skin of that name.
  static std::pair<std::vector<std::string>, std::vector<std::string>>
  SkinVariants(const std::vector<DisplaySkin> &skins, const std::string &name);
  // The stored skin: name, colour and font with the given defaults.
  static std::array<std::string, 3> StoredSkin(const std::array<const char *, 3> &defaults);

  // Writes the values in the page's order and tells the station; the keys
  // written, as "Section/Key". Never refuses.
  static std::vector<std::string> Apply(const DisplayFields &fields, DisplayPageStation &station,
                                        DisplayPageFrame &frame, DisplayPageTools &tools);
  // The skin removed: the plain look and the three "Skin" keys emptied.
  static void RemoveSkin(DisplayPageFrame &frame);
  // A font chosen in the blotter font dialog, stored at once; the
  // quote-line font stores only its face and size.
  static void StoreBlotterFont(const DisplayPageFont &font);
  static void StoreQuoteLineFont(const DisplayPageFont &font);
};

class CPageDisplay : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 129,
    kAlwaysOnTop = 1447,
    kShowGridlines = 1448,
    kTabsOnTop = 1460,
    kDisableHeaderClick = 2928,
    kAbbreviate = 2685,
    kAutoExpand = 1519,
    kSelectColumns = 3103,
    kResetColumns = 1555,
    kOrderColor = 1985,
    kSetFont = 1986,
    kShowStatusBar = 1458,
    kShareTotal = 1446,
    kOpenShares = 3770,
    kQuoteFont = 3889,
    kLockToolBars = 3758,
    kSelectToolBars = 3757,
    kResetToolBars = 2107,
    kBaseCurrency = 2929,
    kCurrencyHelp = 2614,
    kIntegratedCharting = 3213,
    kBranches = 3336,
    kOnlyShowLabel = 3337,
    kOnlyShow = 3335,
    kExecutionsOnlyLabel = 3338,
    kExecutionsOnly = 3334,
    kPLGroup = 3883,
    kPLTypeLabel = 3885,
    kPLType = 3884,
    kSkins = 3893,
    kSkinColors = 3891,
    kSkinFonts = 3892,
    kRefreshSkins = 3894,
    kRemoveSkin = 3895,
    kApply = 12321,
  };

  explicit CPageDisplay(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageDisplay"; }

  bool IsModified() const { return m_modified; }
  const std::string &ToolBarText() const { return m_toolBars; }
  bool ColumnsPicked() const { return m_columnsPicked; }
  const std::vector<std::string> &KeysWritten() const { return m_keysWritten; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  DisplayFields Read() const;
  void FillSkins();
  void FillVariants(const std::string &name);
  void ApplyChosenSkin();
  void OnChooseSkin();
  void OnRemoveSkin();
  void OnRefreshSkins();
  void OnSelectToolBars();
  bool ChooseFont(DisplayPageFont &font);
  void OnBlotterFont();
  void OnQuoteFont();
  void Modified();

  DisplayPageStation &m_station;
  DisplayPageFrame &m_frame;
  DisplayPageTools &m_tools;
  std::string m_toolBars;
  bool m_columnsPicked = false;
  bool m_modified = false;
  std::vector<std::string> m_keysWritten;
};

// Opens the Display page as a window of its own (brings an open one
// forward); false when the context lacks its views.
bool OpenDisplayPage(const WindowContext &context);

} // namespace qel
