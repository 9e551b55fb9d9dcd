#pragma once
// "Basket Orders": the modal ticket through which the trader sends a basket,
// either so many units of a basket template or a further share of a working
// basket this station sent earlier and has not sent in full. The trader
// chooses the side, the units (or the percent of the remainder), the price
// base with its modifier, the time in force, the account, branch and basket
// id, the settlement and handling instructions, the route, booth routing and
// the NoRouteAway and Located marks. The ticket checks every value, asks for
// confirmation, makes or updates the working basket and closes with OK; the
// document then sends the basket from the ticket's values (BasketOrderTicket).
// Once a second it shows what the orders would move in cash.
//
// There is one ticket at a time; other windows find it by its title. It
// reads the station through the narrow roles below, which the frame answers
// from the document. It holds one reference on every working basket it lists
// until it closes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/BasketModel.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "app/ui/controls/SendOrderButton.h"
#include "app/ui/controls/TIFComboBox.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class Basket;
class BasketTemplate;
class Securities;

// The settings the ticket reads when it opens (sections as the settings file
// keeps them).
struct BasketTicketSettings {
  bool confirmEachOrder = false;              // "Basket" "ConfirmOrderTransmit"
  bool confirmBasket = true;                  // "Rir" "ConfirmOrderTransmit"
  bool showExtraCustomerField = true;         // "Input" "ShowExtraCustomerField"
  std::string extraCustDescription = "Extra"; // "Input" "5LetterExtraCustDescription"
  int32_t competingMarketMaker = 0;           // "Rir" "CompetingMarketMaker"
  std::string defaultCustomer{};              // "Input" "DefaultCustomer"
  int32_t numberOfPreviousDaysToShow = 0;     // "Basket" "NumberOfPreviousDaysToShow"
  bool indexArb = false;                      // "Basket" "IndexArb"
  bool boothRouting = false;                  // "Route" "BoothRouting"
  bool defaultToBooth = false;                // "Route" "DefaultToBooth"
  bool routeAwayByDefault = false;            // "Input" "RouteAwayByDefault"
  bool defaultToLocated = false;              // "Input" "DefaultToLocated"
  int32_t warnAboveQuantity = 20;             // "Basket" "WarnAboveQuantity"
  int32_t disallowAboveQuantity = 0;          // "Basket" "DisallowAboveQuantity"
  double basketDollarLimit = 1000000;         // "Basket" "BasketDollarLimit"; negative counts as 0
  bool disallowAboveLimit = false;            // "Basket" "DisallowAboveLimit"
};

// What a route resolves for: a basket's order (the send's own rule) or an
// order of a list (the booth and NoRouteAway offers).
enum class BasketTicketRouteUse { kBasket, kList };

// The trader, accounts and settings.
class BasketTicketStation {
public:
  virtual ~BasketTicketStation() = default;
  virtual BasketTicketSettings Settings() = 0;
  virtual std::string GetBranch() = 0;
  // With an empty account: whether the trader may trade any account.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual std::vector<std::string> CustomerChoices() = 0;
  // The account's record, made empty when new; none for an account the
  // station cannot keep.
  virtual std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &account) = 0;
  // The symbol's own default account ("DefaultCustomerOverrides"); none
  // when the symbol has no entry.
  virtual std::optional<std::string> DefaultCustomerOverride(const std::string &symbol) = 0;
  // Registers the account with the credit session and the customer lists.
  virtual void AddCustomerToLists(const std::string &account) = 0;
  virtual bool IsAfterMarketClose() = 0;
  // True when the credit-limit server is needed and down: the refusal is
  // reported (log, popup and notice) with the text.
  virtual bool RefuseWithoutCreditServer(const std::string &text) = 0;
  // The booth's routing code (empty: none given), its floor and message.
  virtual std::string AskBoothRouting(std::string &floor, std::string &message) = 0;
  // "Basket" "BasketID" (default "AA") and "BasketDate" as they stand now.
  virtual std::string StoredBasketId() = 0;
  virtual std::string StoredBasketDate() = 0;
};

// Templates, working baskets, routes and quotes.
class BasketTicketMarket {
public:
  virtual ~BasketTicketMarket() = default;
  // In key order.
  virtual std::vector<std::shared_ptr<const BasketTemplate>> Templates() = 0;
  virtual std::vector<Basket *> Baskets() = 0;
  // The document's current template and basket (none: null).
  virtual std::shared_ptr<const BasketTemplate> CurrentTemplate() = 0;
  virtual Basket *CurrentBasket() = 0;
  // A basket of the day's collection of `units` of the template, holding the
  // collection's reference; null when none could be made (no id left).
  virtual Basket *CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &basketTemplate,
                                     const std::string &branch, double units) = 0;
  // The stock route table's names in key order.
  virtual std::vector<std::string> RouteNames() = 0;
  // Empty when the route resolves to none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol,
                                         BasketTicketRouteUse use) = 0;
  virtual bool IsQuoteFeedConnected() = 0;
  // Null: none.
  virtual Securities *GetSecurities() = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // The station's display currency; empty means US dollars.
  virtual std::string BaseCurrency() = 0;
};

class BasketTicketView : public virtual BasketTicketStation, public virtual BasketTicketMarket {};

// The two roles as the ticket keeps them, each asked apart.
struct BasketTicketRoles {
  BasketTicketStation &station;
  BasketTicketMarket &market;
  static BasketTicketRoles Of(BasketTicketView &view) { return {view, view}; }
};

class CBasketOrder;

// The one open ticket, which the basket analysis window reloads instead of
// opening another.
class BasketTicketWindows {
public:
  BasketTicketWindows() = default;
  BasketTicketWindows(const BasketTicketWindows &) = delete;
  BasketTicketWindows &operator=(const BasketTicketWindows &) = delete;
  CBasketOrder *Open() const { return m_open; }
  // A visible ticket takes the document's current basket or template and
  // comes to the top: true. None, or a hidden one: false.
  bool ReloadVisible();

private:
  friend class CBasketOrder;
  CBasketOrder *m_open = nullptr;
};

// The estimate of what a send moves in cash, signed as cash flows: buys are
// negative. Missing: some line has no price (or no benchmark).
struct BasketCashEstimate {
  double sum = 0;
  bool missing = false;
};

class CBasketOrder : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 109,
    kTimer = 1,
    kBasketList = 1363,
    kBasketText = 1145,
    kUnits = 1025,
    kUnitsSpin = 1818,
    kAdd1 = 1413,
    kAdd5 = 1417,
    kAdd10 = 1421,
    kAdd50 = 1423,
    kClearUnits = 1426,
    kPercentOfRemainder = 1712,
    kBuy = 1566,
    kBuyToCover = 1574,
    kBuyMinus = 1634,
    kSell = 1567,
    kSellPlus = 1575,
    kSellShort = 1639,
    kShortExempt = 1577,
    kMarket = 1636,
    kMarketOnClose = 1579,
    kBenchmark = 1745,
    kLast = 1638,
    kBid = 1581,
    kAsk = 1582,
    kMidpoint = 1588,
    kPrevClose = 3244,
    kUp = 1082,
    kDown = 1124,
    kCents = 1787,
    kPercent = 1147,
    kPercentSpin = 3403,
    kCentsLabel = 1766,
    kPercentLabel = 1800,
    kModifierGroup = 1150,
    kOnClose = 1910,
    kTif = 1431,
    kTifDescription = 1799,
    kAllOrNone = 1034,
    kDoNotReduce = 1037,
    kTryToStop = 1038,
    kIndexArb = 1651,
    kCompetingMM = 1248,
    kCash = 1062,
    kNextDay = 1063,
    kSellerDays = 1044,
    kAccount = 1007,
    kExtraLabel = 1266,
    kExtra = 1267,
    kBasketId = 1441,
    kBranch = 1017,
    kBranchLabel = 1268,
    kDestination = 1155,
    kMaxShow = 2338,
    kBooth = 1065,
    kNoRouteAway = 2656,
    kLocated = 3175,
    kConfirmEach = 1077,
    kEstimatedCash = 3290,
    kSend = 1259,
  };
  static constexpr const char *kTitle = "Basket Orders";
  static constexpr size_t kAccountLength = 20;

  // windows may be null (a ticket nobody else looks for).
  CBasketOrder(plat::WindowServices &services, BasketTicketRoles roles, BasketTicketWindows *windows = nullptr);
  ~CBasketOrder() override;
  static const plat::DialogTemplate &Template();

  // The send command of the Send button and the Enter key.
  virtual void SendBasketOrder();
  // The checks in their order; false after the first refusal, shown.
  bool Validate();
  // Starts over for the document's current basket or template.
  void Reload();
  void UpdateEstimatedCash();
  // Gives back the reference on every listed working basket.
  void ReleaseBaskets();
  // What a ticket closed without OK holds goes back: the listed baskets and
  // a basket a refused send made. Run again, it gives nothing.
  void GiveBack();

  // After OK: the values the document sends the basket with. The record's
  // basket carries the send's reference, which the document keeps.
  BasketOrderTicket Ticket() const;
  // The Send button's side code: 1 buy, 2 sell, 0 none.
  int32_t SendSide() const { return m_sendButton.m_nSide; }
  Basket *ChosenBasket() const { return m_pBasket; }
  bool IsSending() const { return m_sending; }

  // ---- the values the ticket keeps
  std::shared_ptr<const BasketTemplate> m_pBasketTemplate;
  Basket *m_pBasket = nullptr;
  std::string m_strInstruction;
  double m_dPercentOfRemainder = 100;
  int32_t m_nUnits = 0;
  std::string m_strPriceBase;
  bool m_bUp = false;
  bool m_bDown = false;
  uint32_t m_nCents = 0;
  double m_dPercent = 0;
  bool m_bOnClose = false;
  std::string m_strTif = "DAY";
  bool m_bAllOrNone = false;
  bool m_bDoNotReduce = false;
  bool m_bTryToStop = false;
  bool m_bCash = false;
  bool m_bNextDay = false;
  bool m_bIndexArb = false;
  bool m_bCompetingMM = false;
  bool m_bConfirmEach = false;
  bool m_bBooth = false;
  bool m_bNoRouteAway = false;
  bool m_bLocated = false;
  std::string m_strSellerDays;
  std::string m_strAccount;
  std::string m_strBranch;
  std::string m_strBasketId;
  std::string m_strCustomerExtra;
  std::string m_strDestination;
  std::string m_strMaxShow;
  std::string m_strBoothId;
  std::string m_strBoothFloor;
  std::string m_strBoothMessage;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  // One entry of the basket list: a template, or a working basket (held).
  struct Entry {
    std::string text;
    std::shared_ptr<const BasketTemplate> basketTemplate;
    Basket *basket = nullptr;
  };

  void OnSelectBasket();
  void OnSide();
  void ReadSide();
  void ReadPriceBase();
  void ClearModifiers();
  void OnUpDown(int id);
  void OnSettlement(int id);
  void OnSellerDaysChange();
  void OnAddUnits(int32_t units);
  void OnTifChange();
  void OnDestinationChange();
  void UpdateLocated(const std::string &accountText);
  void OnAccountKillFocus();
  void ReadControls();
  void ReadSellerDaysText();
  void SetCheck(int id, bool on);
  bool IsChecked(int id) const;
  void SetupCompetingMM();
  void FillTemplates();
  // Lists and holds the working baskets that qualify; `onlyNew` skips one
  // whose entry text is listed already.
  void FillBaskets(bool onlyNew);
  void SelectCurrent();
  void ShowTif(const std::string &tif);
  void SetUnitsControlsEnabled(bool on);
  void SetSides(bool buys, bool sells);
  // The typed numbers; none after a refusal (logged).
  std::optional<int32_t> ReadUnits(bool log);
  std::optional<double> ReadPercentOfRemainder(bool log);
  // The control of a modifier whose text is no number (logged), else 0.
  int ReadModifiers();
  // The price base the buttons show, without touching them.
  std::string CheckedPriceBase() const;
  bool Refuse(const std::string &text, int focus);
  bool RefuseOwned(const std::string &text, int focus);
  bool AskYesNo(const std::string &text, bool noByDefault);
  // The checks of the route's lines; false after a refusal.
  bool CheckEligibility();
  // Shares of a template line for this send.
  double LineShares(double templateQuantity) const;
  void ForgetBasket();
  BasketCashEstimate Estimate(const std::string &priceBase);

  BasketTicketRoles m_roles;
  BasketTicketWindows *m_windows = nullptr;
  BasketTicketSettings m_settings;
  CQuantityEdit m_units;
  CQuantitySpin m_unitsSpin;
  CAggressionPercentEdit m_percent;
  CAggressionPercentSpin m_percentSpin;
  CTIFComboBox m_tif{0};
  CSendOrderButton m_sendButton;
  std::vector<Entry> m_entries;
  // The ticket holds the send's reference on m_pBasket.
  bool m_sendHeld = false;
  bool m_sending = false;
  int m_badModifier = 0;
  std::string m_badNumberLogged;
};

// "%s - %s (%.2f%% prev. sent)" of a working basket's description, id and
// the share of it sent (0 without a target).
std::string BasketTicketEntryText(const Basket &basket);

} // namespace qel
