#pragma once
// The document's basket engine: the basket templates, the collection of the
// day's baskets, the streaming quote templates and the streaming quote
// register, made at the document's start-up steps in that order and let go
// at its teardown steps, each after what holds on to it. Around them sit the
// adapters through which they reach the station (currency rates, the loop,
// the shared text, file-error boxes, securities, the trader's branches,
// accounts and positions, the order router) and through which the station
// reaches them (the basket ids and orders of the order-update fan-out, the
// "BASKET" messages, the account changes of baskets, the senders' current
// basket and template, the changed orders the streaming quotes follow).
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/orders/BasketLists.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/orders/transmission/BasketModel.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketServices.h"
#include "app/tools/baskets/StreamingQuote.h"

namespace qel {

class Basket;
class BasketTemplate;
class BasketTemplateStore;
class DotOrder;
class Securities;
class StreamingQuoteTemplateCollection;
class StreamingQuoteTemplateSettings;

// One router order as its basket reads it. What the order record does not
// keep is worked out here: the parent order's figures come from its parent
// record, the basket id from the third part of its account line, the
// acknowledgement from the router's answer; no order is excluded from its
// line's target and none carries a linked-object value.
class DotOrderBasketView final : public BasketOrderView {
public:
  explicit DotOrderBasketView(DotOrder &order) : m_order(order) {}

  std::string GetSideText() const override;
  std::string GetSymbol() const override;
  int32_t GetQuantity() const override;
  int32_t GetTotalQuantity() const override;
  int32_t GetExecutedTotal() const override;
  int32_t GetCancelledQuantity() const override;
  int32_t GetOpenQuantity() const override;
  int32_t GetRemainingQuantity() const override;
  double GetAveragePrice() const override;
  bool IsChildOrder() const override;
  std::optional<BasketParentFigures> GetMasterOrder() const override;
  bool IsExcludedFromTarget() const override { return false; }
  bool HasCustomerExtraR() const override;
  std::string GetBasketID() const override;
  bool IsOpen() const override;
  int64_t GetLinkedObject() const override { return 0; }
  int32_t GetYear() const override;
  int32_t GetMonth() const override;
  int32_t GetDay() const override;
  int32_t GetOrderTime() const override;

private:
  DotOrder &m_order; // lives as long as the order collection
};

// What the collection reads of an order to find its basket: the branch, the
// trade date, the originating station, the basket id, the customer (the
// account before any basket suffix) and the "U" item.
BasketOrderParts BasketOrderPartsOf(DotOrder &order);

// What the engine reads of the station; an empty member answers "none".
struct BasketStation {
  // Units of `to` per unit of `from`; 0 when no rate is known.
  std::function<double(const std::string &from, const std::string &to)> currencyRate;
  // The document's display currency.
  std::function<std::string()> sharedText;
  std::function<Securities *()> securities;
  std::function<bool(const std::string &branch)> isMyBranch;
  // A customer or allocation account of the trader.
  std::function<bool(const std::string &account)> isKnownAccount;
  std::function<bool(const std::string &account)> isMyCustomer;
  std::function<std::vector<DotOrder *>(const std::string &account, const std::string &symbol)> positionOrders;
  // A basket's definition through the router's door: 0 sent or queued, the
  // door's or the session's refusal otherwise (a missing session among
  // them).
  std::function<int(const RouterBasketEcho &echo)> sendEcho;
};

// The station's services as a basket asks for them.
class DocumentBasketServices final : public BasketServices {
public:
  explicit DocumentBasketServices(const BasketStation &station) : m_station(station) {}
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override;
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override;
  std::string GetDocSharedText() override;
  void ShowFileError(const std::string &text) override;

private:
  const BasketStation &m_station;
};

// The station as the streaming quotes ask for it; the securities and the
// collection are the ones the register was made with.
class DocumentStreamingQuoteHost final : public StreamingQuoteHost {
public:
  DocumentStreamingQuoteHost(const BasketStation &station, StreamingQuoteTemplateSettings &settings,
                             Securities &securities, BasketCollection &baskets)
      : m_station(station), m_settings(settings), m_securities(securities), m_baskets(baskets) {}
  Securities &GetSecurities() override { return m_securities; }
  BasketCollection &GetBasketCollection() override { return m_baskets; }
  bool IsMyBranch(const std::string &branch) const override;
  bool IsMyCustomer(const std::string &account) const override;
  std::vector<DotOrder *> GetPositionOrders(const std::string &account, const std::string &symbol) override;
  // A stored value that is no 32-bit number reads as the default (logged).
  int32_t GetIniInt(const std::string &section, const std::string &key, int32_t defaultValue) override;
  void WriteIniInt(const std::string &section, const std::string &key, int32_t value) override;

private:
  const BasketStation &m_station;
  StreamingQuoteTemplateSettings &m_settings;
  Securities &m_securities;
  BasketCollection &m_baskets;
};

// The senders' current basket and template. The current basket holds one
// reference while it is current.
class DocumentBasketBook final : public BasketBook {
public:
  using Announce = std::function<void(Basket *basket)>;
  DocumentBasketBook(std::function<const BasketTemplateStore *()> templates, Announce announce)
      : m_templates(std::move(templates)), m_announce(std::move(announce)) {}
  ~DocumentBasketBook() override;
  DocumentBasketBook(const DocumentBasketBook &) = delete;
  DocumentBasketBook &operator=(const DocumentBasketBook &) = delete;

  void ClearCurrent() override;
  bool SelectTemplate(const std::string &name) override;
  // Only a basket of the collection has a definition to announce; another
  // view sends nothing (logged).
  void SendBasketTypeXMessage(BasketSendView &basket) override;

  // Null makes none current.
  void SetCurrentBasket(Basket *basket);
  // The template the basket manager picked; it stays whole even when the
  // store lets it go meanwhile. Null makes none current.
  void SetCurrentTemplate(std::shared_ptr<const BasketTemplate> basketTemplate) {
    m_template = std::move(basketTemplate);
  }
  Basket *GetCurrentBasket() const { return m_basket; }
  const std::shared_ptr<const BasketTemplate> &GetCurrentTemplate() const { return m_template; }

private:
  std::function<const BasketTemplateStore *()> m_templates;
  Announce m_announce;
  Basket *m_basket = nullptr; // one reference
  std::shared_ptr<const BasketTemplate> m_template;
};

class DocumentBaskets final : BasketCollectionPort, BasketAccounts, StreamingQuoteFollower {
public:
  // The settings are the settings file's "Basket" section and the streaming
  // quotes' sections; not owned, they outlive the engine.
  DocumentBaskets(BasketStation station, BasketSettingsPort &basketSettings,
                  StreamingQuoteTemplateSettings &quoteSettings);
  ~DocumentBaskets() override;
  DocumentBaskets(const DocumentBaskets &) = delete;
  DocumentBaskets &operator=(const DocumentBaskets &) = delete;

  // ---- the document's steps, in start-up order
  // The templates of the basket files folder.
  void LoadTemplates(const std::string &folder);
  // The collection, over the securities, for the trader's branches and
  // accounts; its bench files are read at the next step.
  void MakeCollection(const std::string &folder);
  // The day's bench files of the folder, and the older ones deleted, for
  // the number of previous days to show; a number that does not read as one
  // loads nothing (logged).
  void LoadBenchFiles(std::string_view days);
  void LoadBenchFiles(int days);
  void LoadQuoteTemplates();
  // The register, once the collection and the securities are there.
  void MakeStreamingQuotes();
  // The teardown of the templates, the baskets, the streaming quote
  // templates and the streaming quotes; any part the document closes marks
  // the engine closing (nothing more is made).
  // The collection stays while streaming quotes, whose baskets it made, are
  // there, and goes with them.
  void Close(ClosingPart part);
  // Everything, last made first.
  void CloseAll();

  // ---- what reaches the engine
  // A "<BASKET " message of the router, from the header's source queue;
  // false while there is no collection. Nothing it throws gets out.
  bool OnBasketEchoMessage(std::string_view text, const std::string &source);
  // The document's 250-ms timer: changed baskets' bench files.
  void OnTimer();
  // The basket's definition to the router's "ECHO" queue.
  void SendBasketTypeXMessage(Basket *basket);

  // ---- what the engine hands the station
  BasketCollectionPort &CollectionPort() { return *this; }
  BasketAccounts &Accounts() { return *this; }
  StreamingQuoteFollower &QuoteFollower() { return *this; }
  DocumentBasketBook &Book() { return m_book; }
  // Whether the day holds a basket (the account change of baskets).
  bool AnyBasket() const;

  // ---- the parts; null before their step and after their close
  BasketTemplateStore *Templates() const { return m_templates.get(); }
  BasketCollection *Collection() const { return m_collection.get(); }
  StreamingQuoteTemplateCollection *QuoteTemplates() const { return m_quoteTemplates.get(); }
  StreamingQuoteCollection *Quotes() const { return m_quotes.get(); }
  // The view of an order its basket keeps, made once per order.
  const BasketOrderView &ViewOf(DotOrder &order);

private:
  // BasketCollectionPort
  bool HasBasketID(const std::string &branch, const std::string &station, const std::string &basketId) const override;
  void FindOrLoadForOrder(DotOrder &order) override;
  // BasketAccounts: `basket` is the basket's place in the day's ids (1 is
  // "AA", 27 "BA") and `secondId` its station.
  bool SetBasketAccount(const std::string &branch, int32_t tradeDate, int32_t basket, const std::string &secondId,
                        const std::string &account) override;
  bool SetBasketAccountById(const std::string &branch, int32_t tradeDate, const std::string &basketId,
                            const std::string &secondId, const std::string &account) override;
  // StreamingQuoteFollower
  void OnOrderUpdate(DotOrder &order) override;

  void DropCollection();

  BasketStation m_station;
  BasketSettingsPort &m_basketSettings;
  StreamingQuoteTemplateSettings &m_quoteSettings;
  DocumentBasketServices m_services;
  DocumentBasketBook m_book;
  std::string m_folder;
  bool m_benchFilesLoaded = false;
  bool m_closing = false;          // a teardown step came: nothing is made again
  bool m_collectionClosed = false; // asked to close while streaming quotes were there
  // The views outlive every basket that holds one.
  std::map<DotOrder *, std::unique_ptr<DotOrderBasketView>> m_views;
  std::unique_ptr<BasketTemplateStore> m_templates;
  std::unique_ptr<BasketCollection> m_collection;
  std::unique_ptr<StreamingQuoteTemplateCollection> m_quoteTemplates;
  std::unique_ptr<DocumentStreamingQuoteHost> m_quoteHost;
  std::unique_ptr<StreamingQuoteCollection> m_quotes;
};

// The day's basket id at a place of its sequence: 1 is "AA", 26 "AZ", 27
// "BA", 338 "MZ"; empty outside.
std::string BasketIdAtPlace(int32_t place);

} // namespace qel
