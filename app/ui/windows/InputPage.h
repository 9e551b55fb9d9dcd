#pragma once
// The "Input" settings page: the station's order-entry defaults and limits:
// tab behaviour, the extra customer field, the single-order share and money
// limits, the firm code, the option defaults (time in force with its cancel
// delay, open/close, maximum show, minimum quantity), the price filter, the
// short-sale locate defaults and the switches other order code reads.
//
// Apply writes in a fixed order; a refused number keeps what was written
// before it, and the document takes exactly what was written.
// InputPageModel is the page without its window; tests drive it alone.
// CPageInput is its window.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The values the document and the send path keep of the page's settings.
struct InputDocumentValues {
  bool disallowAboveLimit = false;
  bool autoCancelOrChange = false;
  bool routeAwayByDefault = false;
  int64_t singleOrderLimit = 10000;
  double singleOrderDollarLimit = 500000;
  double assignmentDollarLimit = 500000;
  double fxDollarLimit = 1000000;
  bool quantityCalc = true;
  std::string firm = "DOV";
  bool priceFilterOn = true;
  bool disallowAbovePriceFilter = false;
  double priceFilterRange = 0;
  double priceFilterRangeOther = 0;
  double priceFilterRangePercent = 1.5;
  double priceFilterRangePercentOther = 2;
  bool defaultToLocated = false;
  bool blockWithNoLocateCode = false;
  bool showLocateOnReject = true;
  bool operator==(const InputDocumentValues &) const = default;
};

// Whether any of the trader's customers locates itself, and any is in-house.
struct InputLocateCustomers {
  bool selfLocate = false;
  bool inHouse = false;
};

// What the page reads of the station and tells it on apply.
class InputPageView {
public:
  virtual ~InputPageView() = default;
  virtual bool FxTradingEnabled() = 0;
  virtual std::string BaseCurrency() = 0;
  virtual InputLocateCustomers LocateCustomers() = 0;
  // The primary-exchange dialog.
  virtual void EditPrimaryExchange(plat::WindowId owner) = 0;
  virtual InputDocumentValues DocumentValues() = 0;
  virtual void SetDocumentValues(const InputDocumentValues &values) = 0;
  // The order bar's instruction and quantity fields.
  virtual void SetTabByDefault(bool on) = 0;
  // The order bar's extra customer field; the stock point-and-click windows
  // read their settings again.
  virtual void SetExtraCustomerField(bool shown) = 0;
  // The order bar's "CMM" box shown and checked, or hidden and cleared.
  virtual void SetCompetingMarketMaker(bool on) = 0;
  // The option point-and-click windows take the option defaults.
  virtual void ReloadOptionPointNClicks() = 0;
};

// The page's fields as the user left them.
struct InputFields {
  bool tabByDefault = true;
  bool showExtraCustomerField = true;
  bool disallowAboveLimit = false;
  bool allowChangeCustomer = true;
  bool competingMarketMaker = false;
  bool defaultToPrincipal = false;
  bool allowAllocAcross = true;
  bool autoCancelOrChange = false;
  bool routeAwayByDefault = false;
  std::string singleOrderLimit;
  std::string singleOrderDollarLimit;
  std::string assignmentDollarLimit;
  std::string fxDollarLimit;
  bool quantityCalc = true;
  std::string firm;
  std::string extraDescription;
  std::string optionTif;
  std::string cancelMinutes;
  std::string cancelSeconds;
  std::string openClose;
  std::string maxShow;
  std::string maxShowOption;
  std::string minQuantityStock;
  std::string minQuantityOption;
  bool supervisor = false; // shows the two supervisor boxes
  bool priceFilterOn = true;
  bool disallowAbovePriceFilter = false;
  std::string range;
  std::string rangeOther;
  std::string percent;
  std::string percentOther;
  bool defaultToLocated = false;
  bool blockWithNoLocateCode = false;
  bool showLocateOnReject = true;
  bool operator==(const InputFields &) const = default;
};

class InputPageModel {
public:
  struct Refusal {
    std::string text;
    int focus = 0;
    bool operator==(const Refusal &) const = default;
  };
  struct ApplyResult {
    std::optional<Refusal> refusal; // none: everything applied
    std::vector<std::string> keysWritten;
  };

  static std::vector<std::string> OpenCloseChoices() { return {"None", "Open", "Close"}; }
  // The fields as the settings give them.
  static InputFields Load();
  // A stored quantity as the edit shows it: "" and "0" as they are, any
  // other text as the number it reads (as stored when it reads none).
  static std::string QuantityShown(const std::string &stored);
  static ApplyResult Apply(const InputFields &fields, InputPageView &station);
};

class CPageInput : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 132,
    kTabByDefault = 1443,
    kDefaultToPrincipal = 1078,
    kCompetingMarketMaker = 1073,
    kDefaultToLocated = 3175,
    kBlockNoLocate = 3176,
    kLocateOnReject = 3178,
    kRouteAway = 2656,
    kAllocAcross = 1480,
    kAutoCancelChange = 3681,
    kChangeExchange = 1984,
    kAllowChangeCustomer = 1482,
    kFirm = 1306,
    kDisallowAboveLimit = 1079,
    kShareLimit = 1473,
    kDollarLimit = 1474,
    kDollarUnit = 3799,
    kFxLimit = 3366,
    kFxUnit = 3800,
    kAssignmentLimit = 3700,
    kAssignmentUnit = 3801,
    kExtraLabel = 1484,
    kShowExtraField = 1481,
    kOptionTif = 1431,
    kCancelMinutes = 2621,
    kMinutesLabel = 2622,
    kCancelSeconds = 2620,
    kSecondsLabel = 2623,
    kOpenClose = 1520,
    kFilterOn = 2197,
    kDisallowAboveFilter = 2193,
    kStockHead = 2201,
    kOtherHead = 2202,
    kMoneyLabel = 2199,
    kRange = 2198,
    kRangeOther = 2195,
    kPercentLabel = 2200,
    kPercent = 2194,
    kPercentOther = 2196,
    kQuantityCalc = 2082,
    kNumberPadNote = 3243,
    kMaxShow = 3324,
    kMaxShowOption = 3761,
    kMinQuantityStock = 3325,
    kMinQuantityOption = 3762,
    kMinQuantityOptionLabel = 3763,
    kApply = 12321,
  };

  explicit CPageInput(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPageInput"; }

  bool IsModified() const { return m_modified; }
  const InputPageModel::ApplyResult &LastApply() const { return m_lastApply; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  InputFields Read() const;
  void OnOptionTifChanged();
  void EnableFilter();
  void Modified();

  InputPageView &m_station;
  bool m_supervisor = false;
  bool m_modified = false;
  InputPageModel::ApplyResult m_lastApply;
};

// Opens the Input page as a window of its own (brings an open one forward);
// false when the context lacks its view.
bool OpenInputPage(const WindowContext &context);

} // namespace qel
