#pragma once
// The dialogs that gather a group cancel: the filters of a mass cancel, the
// particulars of an order worked away from the station that is reported
// cancelled, and the working basket or the order list to cancel. None of them sends anything;
// the caller reads the members after OK and does the cancelling.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the cancel dialogs read of the station, answered by the frame from
// the document.
class CancelDialogView {
public:
  virtual ~CancelDialogView() = default;
  // The logon branch ("Branch") and the logged-on trader.
  virtual std::string LogonBranch() const = 0;
  virtual std::string TraderId() const = 0;
  // "Input" "ConfirmCancel", as the document read it.
  virtual bool ConfirmCancel() const = 0;
  // The route names the order router announced, in its order.
  virtual std::vector<std::string> StockRouteNames() const = 0;
  virtual std::vector<std::string> OptionRouteNames() const = 0;
  // The router destination of a route name; empty when it resolves to none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
  // The station's firm code ("Rir" "Firm").
  virtual std::string Firm() const = 0;
  virtual std::vector<std::string> CustomerAccounts() const = 0;
  // "Input" "DefaultCustomer".
  virtual std::string DefaultCustomer() const = 0;
};

// One basket of the day as the basket choosers list it.
struct BasketListing {
  std::string branch;
  std::string station;
  std::string basketId;
  int32_t number = 0;
  double total = 0;
  double done = 0;
  bool current = false; // the document's current basket
  std::string key;      // the chooser's own name for the basket
  bool operator==(const BasketListing &) const = default;
};

// The day's baskets for the dialogs that pick one. A listed basket is held
// while the dialog is open and released when it closes, by OK or Cancel.
class BasketChooserView {
public:
  virtual ~BasketChooserView() = default;
  // In the order of the baskets' ids.
  virtual std::vector<BasketListing> ListBaskets() = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual void HoldBasket(const BasketListing &) {}
  virtual void ReleaseBasket(const BasketListing &) {}
};

// The baskets a chooser lists: the trader's own (or every basket for one who
// may trade all accounts), and of those only the ones not fully done.
std::vector<BasketListing> ChooseListedBaskets(BasketChooserView &view, bool skipDone);
// "%-4s %4s %2s   %d": branch, station, basket id and number.
std::string BasketListingText(const BasketListing &basket);
// Fills the list box listId with the chosen baskets (listed keeps them),
// holds each and selects the document's current one.
void ListBasketsInBox(plat::ControlSurface &s, int listId, BasketChooserView &view, bool skipDone,
                      std::vector<BasketListing> &listed);
// Releases every listed basket and empties the list.
void ReleaseListedBaskets(BasketChooserView &view, std::vector<BasketListing> &listed);
// The index of the basket picked in listId; none picked: tells the user,
// puts the focus on the list and answers nullopt.
std::optional<size_t> PickedBasket(plat::CWndModel &dialog, int listId, const std::vector<BasketListing> &listed);

class CCancelAll : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 107,
    kBranchLabel = 1200,
    kBranch = 1201,
    kAccount = 1202,
    kSymbol = 1203,
    kTrader = 1204,
    kAllBuys = 1205,
    kAllSells = 1206,
    kSeqFrom = 1207,
    kSeqTo = 1208,
    kBasket = 1209,
    kRoute = 1210,
    kConfirmEach = 1211,
    kListed = 1212,
    kOtc = 1213,
    kForeign = 1214,
    kMexLocal = 1215,
    kMexGlobal = 1216,
  };

  CCancelAll(plat::WindowServices &services, CancelDialogView &view);
  static const plat::DialogTemplate &Template();

  std::string m_strBranch;
  std::string m_strAccount;
  std::string m_strSymbol;
  std::string m_strTrader;
  int m_bAllBuys = 0;
  int m_bAllSells = 0;
  std::string m_strSeqFrom;
  std::string m_strSeqTo;
  std::string m_strBasket;
  // The router destination the picked route name resolves to, or "*".
  std::string m_strRoute;
  int m_bConfirmEach = 0;
  int m_bListed = 0;
  int m_bOTC = 0;
  int m_bForeign = 0;
  int m_bMexLocal = 0;
  int m_bMexGlobal = 0;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;
  void OnOK() override;

private:
  void OnSelchangeRoute();
  CancelDialogView &m_view;
};

class CFreeCancel : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 112,
    kBranch = 1220,
    kSequence = 1221,
    kGiveUp = 1222,
    kDate = 1223,
    kTif = 1224,
    kCustomer = 1225,
    kInstruction = 1226,
    kQuantity = 1227,
    kSymbol = 1228,
    kPrice = 1229,
    kLeaves = 1230,
    kRoute = 1231,
  };
  static constexpr const char *kInvalidText =
      "Invalid entry.  Fields may not contain \", <, >, &, = or control characters.";

  CFreeCancel(plat::WindowServices &services, CancelDialogView &view);
  static const plat::DialogTemplate &Template();

  std::string m_strBranch;
  int m_nSequence = 0;
  std::string m_strGiveUp;
  int m_nMonth = 0;
  int m_nDay = 0;
  int m_nYear = 0;
  std::string m_strTif;
  std::string m_strCustomer;
  std::string m_strInstruction;
  std::string m_strQuantity;
  std::string m_strSymbol;
  std::string m_strPrice;
  std::string m_strLeaves;
  // The router destination of the picked route name.
  std::string m_strRoute;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  // Shows the refusal and leaves the dialog open on the control.
  void Refuse(const char *text, int id);
  CancelDialogView &m_view;
  CTIFComboBox m_tif;
};

class CCancelBasket : public plat::CDialogModel {
public:
  enum : int { kIdd = 114, kBasketList = 1240, kConfirmEach = 1241 };

  // confirmEach: "Basket" "ConfirmOrderTransmit".
  CCancelBasket(plat::WindowServices &services, BasketChooserView &view, bool confirmEach);
  ~CCancelBasket() override;
  static const plat::DialogTemplate &Template();

  int m_bConfirmEach = 0;
  // The chosen basket after OK.
  std::optional<BasketListing> m_pBasket;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

private:
  void ReleaseBaskets();
  BasketChooserView &m_view;
  bool m_confirmSetting;
  std::vector<BasketListing> m_listed;
};

// One order list of the session as the cancel-list window lists it.
struct LiztListing {
  std::string branch;
  std::string station;
  std::string listId;
  int32_t listDate = 0; // yyyymmdd
  bool operator==(const LiztListing &) const = default;
  // The same list: branch, station and id.
  bool SameList(const LiztListing &other) const {
    return branch == other.branch && station == other.station && listId == other.listId;
  }
};

// What the cancel-list window reads of the station.
class LiztChooserView {
public:
  virtual ~LiztChooserView() = default;
  // Every list of the session, in the collection's order.
  virtual std::vector<LiztListing> ListLizts() = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
};

// "%-4s %4s %2s": branch, station and list id.
std::string LiztListingText(const LiztListing &list);

// The order list whose open orders to cancel: the lists of the user's
// branches (every list for a trader who may trade any account), the
// document's current list preselected, and whether each cancel asks first.
class CCancelLizt : public plat::CDialogModel {
public:
  enum : int { kIdd = 185, kListList = 1286, kConfirmEach = 1674 };

  // confirmEach: "Basket" "ConfirmOrderTransmit"; current: the document's
  // current list (none: nothing chosen).
  CCancelLizt(plat::WindowServices &services, LiztChooserView &view, bool confirmEach,
              std::optional<LiztListing> current);
  static const plat::DialogTemplate &Template();

  int m_bConfirmEach = 0;
  // The chosen list after OK.
  std::optional<LiztListing> m_pLizt;
  // The lists shown, in their rows' order.
  const std::vector<LiztListing> &Listed() const { return m_listed; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnConfirmEachCancel();

private:
  LiztChooserView &m_view;
  bool m_confirmSetting;
  std::optional<LiztListing> m_current;
  std::vector<LiztListing> m_listed;
};

} // namespace qel
