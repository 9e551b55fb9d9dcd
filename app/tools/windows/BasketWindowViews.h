#pragma once
// What the windows that send a basket made from a template (the quick basket
// order window, the basket order bar) read of the station, as narrow roles
// the frame answers from the document.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/BasketSends.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class Basket;
class BasketTemplate;
class NewOrderRequest;
class Securities;

// The settings the windows read (sections as the settings file keeps them).
struct QuickBasketSettings {
  bool showAdjusted = true;           // "QuickBasket" "ShowAdjusted"
  int decimalPlaces = 2;              // "Basket" "DecimalPlaces"
  int32_t warnAboveQuantity = 20;     // "Basket" "WarnAboveQuantity"
  int32_t disallowAboveQuantity = 0;  // "Basket" "DisallowAboveQuantity"
  double basketDollarLimit = 1000000; // "Basket" "BasketDollarLimit"
  bool disallowAboveLimit = false;    // "Basket" "DisallowAboveLimit"
  bool confirmBasket = true;          // "Rir" "ConfirmOrderTransmit"
  bool useUpDown = true;              // "Display" "UseUpDownTemp"
  bool defaultToLocated = false;      // "Input" "DefaultToLocated"
  bool tabByDefault = true;           // "Rir" "TabByDefault": the instruction's letter moves the focus on
};

// The station's accounts, routes and strategies.
class QuickBasketStation {
public:
  virtual ~QuickBasketStation() = default;
  virtual QuickBasketSettings Settings() = 0;
  virtual void WriteShowAdjusted(bool on) = 0;
  virtual std::string DefaultCustomer() = 0;
  virtual std::vector<std::string> CustomerAccounts() = 0;
  virtual std::vector<std::string> RouteNames() = 0;
  // The destination of a basket order on the route, without a symbol;
  // empty when the route resolves to none.
  virtual std::string ResolveRoute(const std::string &route) = 0;
  // None for an account the station cannot keep.
  virtual std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &account) = 0;
  // Some symbol has a default-account override whose record self-locates.
  virtual bool AnySelfLocatingOverride(const std::vector<std::string> &symbols) = 0;
  virtual std::optional<StrategyTemplateList> StrategyTemplates() = 0;
  // "$ClassName" of the template; none when there is no such template.
  virtual std::optional<std::string> StrategyTemplateClass(const std::string &name) = 0;
  virtual bool IsAfterMarketClose() = 0;
  virtual bool IsStartingUp() = 0;
  virtual std::string LogonBranch() = 0;
};

// Templates, quotes and rates.
class QuickBasketMarket {
public:
  virtual ~QuickBasketMarket() = default;
  // In name order.
  virtual std::vector<std::shared_ptr<const BasketTemplate>> Templates() = 0;
  virtual std::string LastUsedTemplate() = 0;
  virtual std::string DisplayCurrency() = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
  // The document's securities, which the previews subscribe to; null: none.
  virtual Securities *GetSecurities() = 0;
  virtual std::string GetBranch() = 0;
};

// The send: the day's baskets, the send's station, credit check and links,
// and its dialogs.
class QuickBasketSending {
public:
  virtual ~QuickBasketSending() = default;
  // A basket of the day's collection of `units` baskets; null when none
  // could be made (no id left).
  virtual Basket *MakeBasket(const std::shared_ptr<const BasketTemplate> &basketTemplate, double units) = 0;
  virtual StreamingBasketOrderStation &SendStation() = 0;
  virtual BasketSends::CreditCheck SendCredit() = 0;
  virtual QuickBasketSendLinks &SendLinks() = 0;
  virtual MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                    const std::string &choice1, const std::string &choice2,
                                                    const std::string &choice3) = 0;
  virtual LimitEntryResult RunLimitEntry(const std::string &prompt) = 0;
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;
};

class QuickBasketOrderView : public virtual QuickBasketStation,
                             public virtual QuickBasketMarket,
                             public virtual QuickBasketSending {};

// The three roles as a window keeps them, each asked apart.
struct QuickBasketOrderRoles {
  QuickBasketStation &station;
  QuickBasketMarket &market;
  QuickBasketSending &sending;
  static QuickBasketOrderRoles Of(QuickBasketOrderView &view) { return {view, view, view}; }
};

} // namespace qel
