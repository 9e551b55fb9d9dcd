#pragma once
// The "Stock PNC" settings page: how the stock point-and-click window's
// ticket starts (quantities, side and price defaults, one-click trading),
// which buttons and lists it shows, its quick-destination and
// custom-quantity buttons, its OTC routes, its time-and-sales columns, the
// per-symbol initial quantities and the news provider its news command
// opens. Apply writes every value, hands the document its OTC routes and
// initial-quantity overrides, reloads the colour scheme and has the open
// windows read their settings again.
//
// StockPncPageModel and NewsProviderList are the page without its window;
// tests drive them alone. CPagePointNClick is its window.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "app/ui/windows/SymbolOverrideList.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the page reads of the station and tells it on apply.
class StockPncPageView {
public:
  virtual ~StockPncPageView() = default;
  // The route table's names.
  virtual std::vector<std::string> RouteNames() = 0;
  // The document's initial-quantity overrides, symbol to quantity.
  virtual std::vector<std::pair<std::string, std::string>> InitialQuantityOverrides() = 0;
  virtual void SetInitialQuantityOverrides(const std::vector<std::pair<std::string, std::string>> &overrides) = 0;
  virtual void SetOtcDefaultRoute(const std::string &route) = 0;
  virtual void SetOtcImprovementRoute(const std::string &route) = 0;
  virtual void ReloadColorScheme() = 0;
  // Every open stock point-and-click window takes the always-on-top state
  // and reads its settings again.
  virtual void ReloadStockPointNClicks(bool alwaysOnTop) = 0;
  // The user orders' colour dialog.
  virtual void ShowUserOrderColours(plat::WindowId owner) = 0;
};

// The news providers: name to address template ("##SYMB##" stands for the
// symbol), ordered by name, with the four built-in ones entered first and
// the "News" section's "<name>URL" keys over them.
class NewsProviderList {
public:
  static constexpr const char *kSection = "News";
  // The names "Delete" never removes, compared without case.
  static bool IsBuiltIn(const std::string &name);
  static std::map<std::string, std::string> BuiltIns();

  // From the settings: the table and the chosen provider ("Yahoo" without
  // a "Provider" key).
  void Load();
  const std::map<std::string, std::string> &Table() const { return m_table; }
  const std::string &Chosen() const { return m_chosen; }
  // The names the list shows: those with a template.
  std::vector<std::string> Names() const;
  // Enters or replaces a provider.
  void Set(const std::string &name, const std::string &urlTemplate) { m_table[name] = urlTemplate; }
  void Remove(const std::string &name) { m_table.erase(name); }
  // The section rewritten: emptied, then "Provider" and one "<name>URL" per
  // entry in name order; the keys written, as "Section/Key".
  std::vector<std::string> Write(const std::string &chosen) const;

private:
  std::map<std::string, std::string> m_table;
  std::string m_chosen;
};

// The page's values as the user left them.
struct StockPncFields {
  bool alwaysOnTop = false;
  std::string colorScheme = "Single";
  bool orBetter = false;
  bool scaleOrder = false;
  bool rememberPosition = false;
  bool embedNewOrder = true;
  bool showOrders = true;
  bool oneClick = true;
  bool oneClickDefault = false;
  bool sellsToShort = false;
  bool resetBooks = true;
  bool buysToCover = false;
  int useDisplayedQuantity = 0; // 0 default, 1 displayed, 2 hybrid
  bool doNotResetQuantity = false;
  std::string initialQuantity;
  std::string incrementQuantity;
  std::string otcMaxShow;
  std::array<bool, 4> defaultFormat = {true, true, false, false};
  std::string depthOfMarket;
  std::string hitBidMaxQuantity;
  bool confirmHitBid = true;
  bool confirmImproved = true;
  bool defaultToMbp = false;
  bool showEasyToBorrow = false;
  std::string otcDefaultQueue;     // the chosen route; empty: none chosen
  std::string otcImprovementQueue; // the same
  std::vector<std::string> customQuantities;
  std::vector<std::string> quickDestinations;
  std::array<bool, 4> timeAndSalesColumns = {true, true, true, true};
  std::vector<std::pair<std::string, std::string>> overrides;
  bool operator==(const StockPncFields &) const = default;
};

class StockPncPageModel {
public:
  static constexpr int kQuickDestinationLimit = 5;
  static constexpr int kCustomQuantityLimit = 3;
  static std::vector<std::string> ColorSchemes() { return {"Pastel", "Primary", "Single"}; }

  struct Refusal {
    std::string text;
    int focus = 0;
    bool operator==(const Refusal &) const = default;
  };
  struct ApplyResult {
    std::optional<Refusal> refusal;
    std::vector<std::string> keysWritten;
  };

  // The fields as the settings and the station give them; writes back the
  // four time-and-sales column keys at once.
  static StockPncFields Load(StockPncPageView &station);
  // A list text: every piece followed by "|" is an entry; a last piece
  // without its "|" is not. Entries are cut to `limit` characters (0: no
  // cut).
  static std::vector<std::string> ListEntries(const std::string &text, size_t limit = 0);
  static std::string ListText(const std::vector<std::string> &entries);
  // "DefaultFormat": four "1" or "0"; any other length reads as "1100".
  static std::array<bool, 4> DefaultFormat(const std::string &text);
  static std::string DefaultFormatText(const std::array<bool, 4> &boxes);
  // The routes the OTC and quick-destination boxes offer: the non-empty
  // names that begin neither with "Ping-" nor with "Spray-".
  static std::vector<std::string> OfferedRoutes(const std::vector<std::string> &routes);
  // A quantity edit's number as text, trailing zeros dropped; none when the
  // text holds no number of 0 or more.
  static std::optional<std::string> QuantityText(const std::string &typed);
  static ApplyResult Apply(const StockPncFields &fields, const NewsProviderList &news, const std::string &newsChosen,
                           StockPncPageView &station);
};

class CPagePointNClick : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 164,
    kAlwaysOnTop = 1447,
    kColorScheme = 3376,
    kOrBetter = 1857,
    kScaleOrder = 1867,
    kRememberPosition = 1859,
    kEmbedNewOrder = 1856,
    kShowOrders = 2566,
    kOneClick = 2573,
    kOneClickDefault = 3133,
    kSellsToShort = 2662,
    kResetBooks = 3289,
    kBuysToCover = 3132,
    kDefaultQtyRadio = 2874,
    kDisplayedQtyRadio = 2875,
    kHybridRadio = 2876,
    kDoNotReset = 1601,
    kInitialQuantity = 1858,
    kIncrementQuantity = 1821,
    kOtcMaxShow = 2600,
    kFormatCustom = 3703,
    kFormatQuickDest = 3704,
    kFormatJoin = 3705,
    kFormatHit = 3706,
    kDepthOfMarket = 1824,
    kHitBidMaxQty = 1888,
    kConfirmHitBid = 1868,
    kConfirmImproved = 1903,
    kDefaultToMbp = 3197,
    kShowEasyToBorrow = 3226,
    kOtcDefaultQueue = 1850,
    kOtcImprovementQueue = 1847,
    kQuickRoute = 1852,
    kQuickList = 1864,
    kQuickAdd = 1861,
    kQuickDelete = 1862,
    kQuickDeleteAll = 1863,
    kCustomList = 2421,
    kCustomEntry = 2417,
    kCustomAdd = 2418,
    kCustomDelete = 2419,
    kCustomDeleteAll = 2420,
    kTnsLastPrice = 3427,
    kTnsMarketCenter = 3423,
    kTnsLastSize = 3424,
    kTnsLastTime = 3426,
    kGridFont = 1908,
    kColors = 1985,
    kOverrides = 2237,
    kOverrideSymbol = 1933,
    kOverrideQuantity = 2236,
    kOverrideAdd = 2233,
    kOverrideDelete = 2234,
    kOverrideDeleteAll = 2235,
    kNewsList = 3901,
    kNewsName = 3902,
    kNewsAdd = 2423,
    kNewsModify = 2424,
    kNewsDelete = 2425,
    kApply = 12321,
  };

  explicit CPagePointNClick(const WindowContext &context);
  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return "CPagePointNClick"; }

  bool IsModified() const { return m_modified; }
  const StockPncPageModel::ApplyResult &LastApply() const { return m_lastApply; }
  const NewsProviderList &News() const { return m_news; }
  const std::vector<SymbolOverride> &Overrides() const { return m_overrides.Rows(); }
  plat::ListSource &overrides() { return m_overrides; }
  bool Apply();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { DestroyWindow(); }

private:
  StockPncFields Read() const;
  void OnOneClick();
  void OnQuickAdd();
  void OnCustomAdd();
  void OnOverrideAdd();
  void OnOverrideDelete();
  void OnOverrideDeleteAll();
  void OnGridFont();
  void FillNews();
  void UpdateNewsButtons();
  void OnNewsAdd();
  void OnNewsModify();
  void RemoveSelectedNews();
  void Modified();

  StockPncPageView &m_station;
  SymbolOverrideList m_overrides{"Init Qty"};
  NewsProviderList m_news;
  bool m_modified = false;
  StockPncPageModel::ApplyResult m_lastApply;
};

// Opens the Stock PNC page as a window of its own (brings an open one
// forward); false when the context lacks its view.
bool OpenStockPncPage(const WindowContext &context);

} // namespace qel
