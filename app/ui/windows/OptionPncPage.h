#pragma once
// The "Option PNC" settings page: what the option chain shows, the
// quantities a ticket starts with, the default strike range and display,
// the colour scheme and grid font, the destination for option orders
// directed to each exchange, and the hit-bid/take-offer sweep (the order of
// its destinations, its maximum, its time in force, its warnings and the
// high-frequency sweep). The price-warning suppressions ask for the
// trader's initials, which are stored as given.
//
// Apply writes in a fixed order; a refused check keeps what was written
// before it. OptionPncPageModel is the page without its window; tests drive
// it alone. CPageOptionPointNClick is its window.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/controls/ListSource.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the page reads of the station and tells it on apply.
class OptionPncPageView {
public:
  virtual ~OptionPncPageView() = default;
  // The document's linkage entries: symbol to exchange letters.
  virtual std::map<std::string, std::string> LinkageEntries() = 0;
  virtual void SetLinkageEntries(const std::map<std::string, std::string> &entries) = 0;
  virtual void SetAbbreviateSeriesName(int abbreviate) = 0;
  // The document's switch, which stores "HighFrequencySweep" itself.
  virtual void SetHighFrequencySweep(bool on) = 0;
  virtual std::vector<std::string> HighFrequencyRoutes() = 0;
  virtual void ReloadColorScheme() = 0;
  // Every open option point-and-click window takes the always-on-top state
  // and reads its settings again.
  virtual void ReloadOptionPointNClicks(bool alwaysOnTop) = 0;
  // The one-line initials dialog under the title; the trimmed text, empty
  // when cancelled.
  virtual std::string AskInitials(const std::string &title, plat::WindowId owner) = 0;
};

// The page's values as the user left them.
struct OptionPncFields {
  bool alwaysOnTop = false;
  std::string colorScheme = "Single";
  bool confirmHitBid = true;
  bool suppressAllWarnings = false;
  bool embedNewOrder = true;
  bool position = true;
  bool volTheoPriceDelta = false;
  bool positionSummary = false;
  bool impliedVolAndDelta = true;
  bool openInterest = true;
  bool volume = true;
  bool conversionPrice = false;
  bool conversionSize = false;
  bool abbreviateSeriesName = false;
  bool suppressSpreadWarning = false;
  std::string initialQuantity;
  std::string incrementQuantity;
  std::string defaultRange; // the chosen entry; empty: none
  std::string defaultDisplay;
  // Exchange to destination, in the route table's order.
  std::vector<std::pair<std::string, std::string>> routes;
  std::string maxShowQuantity;
  std::string hitBidMaxQuantity;
  std::vector<std::string> priority;
  bool highFrequencySweep = true;
  std::string tif;
  std::string cancelMinutes;
  std::string cancelSeconds;
  bool warnOnReset = false;
  bool countWarning = false;
  bool operator==(const OptionPncFields &) const = default;
};

class OptionPncPageModel {
public:
  static constexpr const char *kInitialsPrompt = "This is an important warning to protect you against errors, and "
                                                 "suppression is done at your own risk.  Enter your initials to "
                                                 "proceed.";
  static constexpr const char *kSuppressingTurnsOff =
      "All Hit Bit / Take Offer warnings are being supressed.  Turning OFF Confirm Hit Bid / Take Offer.";
  static constexpr const char *kSuppressingRefused =
      "All Hit Bit / Take Offer warnings are being supressed.  Please turn OFF Confirm Hit Bid / Take Offer to "
      "continue.";
  static constexpr const char *kMaxShowRefused = "Please enter a Maxshow Quantity greater than or equal to 0.";

  static std::vector<std::string> ColorSchemes() { return {"Pastel", "Primary", "Single"}; }
  static std::vector<std::string> Ranges() { return {"1", "2", "3", "4", "5", "10", "15", "20", "All"}; }
  static std::vector<std::string> Displays() { return {"Best", "All"}; }
  // The route list's exchanges, each with its key, in order.
  static const std::vector<std::pair<std::string, std::string>> &RouteTable();
  static const std::vector<std::string> &DefaultPriority();

  struct Refusal {
    std::string text;
    int focus = 0;
    bool error = false; // a system-modal error box, else a plain one
    bool operator==(const Refusal &) const = default;
  };
  struct ApplyResult {
    std::optional<Refusal> refusal;
    std::vector<std::string> keysWritten;
  };

  // The fields as the settings give them; writes "HighFrequencySweep"
  // back at once.
  static OptionPncFields Load();
  // The range entry a stored number shows ("2" for one the list lacks), and
  // the number an entry stores (-1 for "All", 2 for none).
  static std::string RangeShown(int stored);
  static std::optional<int> RangeStored(const std::string &entry);
  // Moves the selected lines one place up or down, each run of consecutive
  // lines as a block; nothing moves when the selection touches the end it
  // moves to. The lines' new selection, or none when nothing moved.
  static std::optional<std::vector<int>> MoveLines(std::vector<std::string> &lines, const std::vector<int> &selected,
                                                   bool up);
  // The page's copy of the linkage entries as stored: "symbol,letters|" each.
  static std::string LinkageText(const std::map<std::string, std::string> &entries);
  static ApplyResult Apply(const OptionPncFields &fields, const std::map<std::string, std::string> &linkage,
                           OptionPncPageView &station);
};

class CPageOptionPointNClick : public plat::CDialogModel, private plat::ListSource {
public:
  enum : int {
    kIdd = 195,
    kAlwaysOnTop = 1447,
    kColorScheme = 3376,
    kConfirmHitBid = 1868,
    kSuppressAll = 2959,
    kEmbedNewOrder = 1856,
    kPosition = 2989,
    kVolTheoDelta = 2990,
    kPositionSummary = 3027,
    kImpliedVol = 1501,
    kOpenInterest = 2940,
    kVolume = 2941,
    kConversionPrice = 3279,
    kConversionSize = 3280,
    kAbbrev = 3215,
    kFull = 3216,
    kSuppressSpread = 2958,
    kInitialQuantity = 1858,
    kIncrementQuantity = 1821,
    kDefaultRange = 2612,
    kDefaultDisplay = 2605,
    kRoutes = 3960,
    kMaxShow = 3370,
    kHitBidMaxQty = 1888,
    kPriority = 3584,
    kUp = 3585,
    kDown = 3586,
    kHighFrequency = 1869,
    kHighFrequencyRoutes = 3890,
    kTif = 2597,
    kCancelMinutes = 2621,
    kMinutesLabel = 2622,
    kCancelSeconds = 2620,
    kSecondsLabel = 2623,
    kWarnReset = 3422,
    kCountWarning = 3425,
    kGridFont = 1908,
    kApply = 12321,
  };
  static constexpr int kDownIcon = 339;

  explicit CPageOptionPointNClick(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageOptionPointNClick"; }

  bool IsModified() const { return m_modified; }
  const OptionPncPageModel::ApplyResult &LastApply() const { return m_lastApply; }
  plat::ListSource &routes() { return *this; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  // plat::ListSource: the route list.
  int RowCount() const override { return static_cast<int>(m_routes.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  CellEditor CellEditorOf(int row, int column) const override;
  void OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) override;

  OptionPncFields Read() const;
  void OnTifChanged();
  void OnConfirmHitBid();
  void OnSuppressAll();
  void OnSuppressSpread();
  void OnEmbedNewOrder();
  void OnConversionPrice();
  void OnMove(bool up);
  void OnGridFont();
  void Modified();

  OptionPncPageView &m_station;
  std::map<std::string, std::string> m_linkage;
  std::vector<std::pair<std::string, std::string>> m_routes;
  bool m_modified = false;
  OptionPncPageModel::ApplyResult m_lastApply;
};

// Opens the Option PNC page as a window of its own (brings an open one
// forward); false when the context lacks its view.
bool OpenOptionPncPage(const WindowContext &context);

} // namespace qel
