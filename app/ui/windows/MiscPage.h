#pragma once
// The "Misc" settings page: the basket and list settings (files folder,
// dollar and quantity limits, confirmations, default basket, decimals,
// streaming quote speed), the stock order bar's, the P/L windows', the
// execution export's columns and file name, the time-and-sales window's last
// exchange, and the risk-analysis cache's switch and timings with a live view
// of its two queues.
//
// Apply writes in a fixed order; a refused flex interval or execution file
// name keeps what was written before it. MiscPageModel is the page without
// its window; tests drive it alone. CPageMisc is its window.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The basket values the document keeps.
struct MiscBasketValues {
  bool indexArb = false;
  bool disallowAboveLimit = false;
  bool confirmEachOrder = false;
  std::string filesFolder; // without a trailing "*.BSK"
  double dollarLimit = 0;  // never below 0
  int32_t previousDays = 0;
  bool operator==(const MiscBasketValues &) const = default;
};

// The risk-analysis cache's timings, in the page's order: catch-up timeout,
// prep min, prep, prep max, update min, update, update max.
using MiscRiskTimings = std::array<int32_t, 7>;

// What the page reads of the station and tells it on apply.
class MiscPageView {
public:
  virtual ~MiscPageView() = default;
  // The basket templates' names (empty without templates).
  virtual std::vector<std::string> BasketTemplateNames() = 0;
  virtual bool RiskAnalysisOn() = 0;
  virtual MiscRiskTimings RiskTimings() = 0;
  // The entries waiting in the risk cache's prep and update queues.
  virtual std::pair<int, int> RiskQueueCounts() = 0;
  // Works both queues now, each within the catch-up timeout.
  virtual void WorkRiskQueues() = 0;
  virtual void SetBasketValues(const MiscBasketValues &values) = 0;
  // The open basket order bars (basket) or stock order bars, topmost or not.
  virtual void StackOrderBars(bool basket, bool topmost) = 0;
  // The open customer P/L windows' average-price decimals (with the command
  // that picks them).
  virtual void SetAvgPriceDecimals(int command, int decimals) = 0;
  // Turned on, the position items not yet registered with the cache are.
  virtual void SetRiskAnalysis(bool on) = 0;
  virtual void SetRiskTimings(const MiscRiskTimings &timings) = 0;
  // The folder the user chose: none when cancelled, empty when the choice
  // has no file-system path.
  virtual std::optional<std::string> ChooseBasketFolder(plat::WindowId owner) = 0;
  // The export columns chosen from the available ones; none when cancelled
  // or when there is no blotter to choose for.
  virtual std::optional<std::vector<std::string>> ChooseExportColumns(const std::vector<std::string> &available,
                                                                      const std::vector<std::string> &chosen,
                                                                      plat::WindowId owner) = 0;
};

// The page's fields as the user left them.
struct MiscFields {
  bool indexArb = false;
  bool disallowAboveLimit = false;
  bool confirmEachOrder = false;
  bool supervisor = false; // shows "Disallow above Limit"
  std::string basketFolder;
  std::string dollarLimit;
  std::string previousDays;
  std::string defaultBasket;
  bool basketBarOnTop = false;
  bool dontResetPrice = false;
  std::string warnQuantity;
  bool disallowAboveQuantity = false;
  std::string adjustedDecimals;
  std::string quotesSpeed;
  bool stockBarOnTop = false;
  std::string initialQuantity;
  std::string avgPriceDecimals;
  std::string flexInterval;
  std::string exportColumns;
  std::string executionFile;
  bool rememberLastExchange = false;
  bool riskAnalysis = false;
  std::array<std::string, 7> riskTimings;
  bool operator==(const MiscFields &) const = default;
};

class MiscPageModel {
public:
  static constexpr const char *kDefaultExecutionFile = "qelexec_%Y%m%d.csv";
  // Every export column in its default order.
  static const char *AllExportColumns();

  struct Refusal {
    std::string text;
    int focus = 0;            // the field to focus (0: none)
    bool systemError = false; // a system-modal error box, else a warning
    // The text the focused field takes.
    std::optional<std::string> reset;
    bool operator==(const Refusal &) const = default;
  };
  struct ApplyResult {
    std::optional<Refusal> refusal; // none: everything applied
    std::vector<std::string> keysWritten;
  };

  // The fields as the settings and the station give them; writes back the
  // three keys the page keeps alive (flex interval, last exchange, export
  // columns).
  static MiscFields Load(MiscPageView &station);
  static ApplyResult Apply(const MiscFields &fields, MiscPageView &station);
  // The export columns' lists: the chosen ones (trimmed, empty ones
  // dropped, order and duplicates kept) and the rest of the full list.
  static std::vector<std::string> ChosenColumns(const std::string &text);
  static std::vector<std::string> AvailableColumns(const std::vector<std::string> &chosen);
  // The command and decimals the P/L windows take for a stored value.
  static std::pair<int, int> AvgPriceCommand(int decimals);
  // Why a file of that name cannot be written, as the run-time library
  // words it ("name: reason\n"); none when it can. Creates nothing.
  static std::optional<std::string> ExecutionFileError(const std::string &name);
};

class CPageMisc : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 149,
    kDisallowAboveLimit = 1079,
    kConfirmEachOrder = 1472,
    kDollarLimit = 1453,
    kPreviousDays = 1906,
    kDirectory = 1966,
    kDirectoryText = 1967,
    kIndexArb = 1651,
    kBasketBarOnTop = 2734,
    kDontResetPrice = 2757,
    kAdjustedDecimals = 2892,
    kAdjustedDecimalsSpin = 2890,
    kWarnQuantity = 2653,
    kWarnQuantitySpin = 2654,
    kDisallowAboveQuantity = 2871,
    kDefaultBasket = 1874,
    kQuotesSpeed = 3198,
    kQuotesSpeedSpin = 3199,
    kStockBarOnTop = 1513,
    kInitialQuantity = 2733,
    kAvgPriceDecimals = 2893,
    kAvgPriceDecimalsSpin = 2770,
    kFlexInterval = 3281,
    kSelectColumns = 3103,
    kResetColumns = 1555,
    kExecutionFile = 3719,
    kRememberLastExchange = 3421,
    kRiskAnalysis = 2965,
    kCatchUpTimeout = 2966,
    kPrepMinTime = 2974,
    kPrepTime = 2977,
    kPrepMaxTime = 2975,
    kUpdateMinTime = 2976,
    kUpdateTime = 2979,
    kUpdateMaxTime = 2978,
    kQueueCounts = 2947,
    kUpdateRiskAnalysis = 2951,
    kRestartNote = 3243,
    kApply = 12321,
  };
  static constexpr uintptr_t kQueueTimer = 1;
  static constexpr std::array<int, 7> kRiskIds = {kCatchUpTimeout, kPrepMinTime, kPrepTime,     kPrepMaxTime,
                                                  kUpdateMinTime,  kUpdateTime,  kUpdateMaxTime};

  explicit CPageMisc(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageMisc"; }

  bool IsModified() const { return m_modified; }
  const std::string &ExportColumns() const { return m_exportColumns; }
  const MiscPageModel::ApplyResult &LastApply() const { return m_lastApply; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnTimer(uintptr_t timer_id) override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  MiscFields Read() const;
  void ShowQueueCounts();
  void OnDirectory();
  void OnSelectColumns();
  void Modified();

  MiscPageView &m_station;
  std::string m_basketFolder;
  std::string m_exportColumns;
  bool m_supervisor = false;
  bool m_modified = false;
  MiscPageModel::ApplyResult m_lastApply;
};

// Opens the Misc page as a window of its own (brings an open one forward);
// false when the context lacks its view.
bool OpenMiscPage(const WindowContext &context);

} // namespace qel
