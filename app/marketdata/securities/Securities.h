#pragma once
// The one collection of all securities of a run. Every window, strategy,
// basket, pair and position gets its security through FindOrAdd (the
// point-and-click windows through FindOrAddPNC), which works out the kind of
// a symbol, files the security when it is new and subscribes it at the feed
// that serves its kind within the user's quote entitlements. The quote
// processors report updates through ISecurities, and the collection turns
// them into the securities' change notices.
//
// Two lists side by side: the main list (message 0x802A) and the
// point-and-click list (0x8030, with a second subscription). A security can
// be filed in both; it is then one object. The collection owns every
// security once; positions in the lists are never reused, so an index stays
// valid for the whole run. User-interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/marketdata/securities/PriceFeed.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/securities/StockSecurity.h"

namespace qel {

// The quote services a user can have; each is on when the router grants it
// and the user's display switch shows it.
enum class QuoteService {
  StockLevel1,
  CanadaLevel1,
  ForeignLevel1,
  OtcLevel1,
  PointAndClick,
  PinkBook,
  ArcaBook,
  NasdaqBook,
  TorontoBook,
  MexicanBook,
  Options,
  Currencies,
  SpxIndex,
  NasdaqIndex,
  Iex,
};

class QuoteEntitlements {
public:
  virtual ~QuoteEntitlements() = default;
  // Granted and shown.
  virtual bool IsOn(QuoteService service) const = 0;
  // The user's display switch alone.
  virtual bool IsShown(QuoteService service) const = 0;
};

class Securities : public ISecurities {
public:
  // Makes the securities of kinds 2, 5 and 6 (the option feed's kinds);
  // null when none can be made. Until one is installed they are plain
  // securities of their kind that answer the base figures.
  using KindFactory = std::function<std::unique_ptr<Security>(int kind, const std::string &symbol)>;

  Securities();
  ~Securities() override;
  Securities(const Securities &) = delete;
  Securities &operator=(const Securities &) = delete;

  // ---- ISecurities ----
  void SetStockFeed(IPriceFeed *feed) override;
  void SetOptionFeed(IPriceFeed *feed) override;
  void OnPriceChange(const char *symbol, int kind) override;
  void OnPriceChangePNC(const char *symbol, int kind) override;
  void ResubscribeAll(int which) override;
  Security *Find(const char *symbol, int kind) override;
  Security *FindPNC(const char *symbol, int kind) override;

  // The program-wide entry point. Kind 0 works the kind out from the symbol;
  // noSubscribe files without subscribing. Null for an empty symbol or when
  // no security can be made. Virtual so that tests can stand in for it.
  virtual Security *FindOrAdd(const std::string &symbol, const char *clientName, int kind, bool noSubscribe);
  virtual Security *Find(const std::string &symbol, int kind) { return Find(symbol.c_str(), kind); }
  Security *FindOrAddPNC(const std::string &symbol, int kind, const char *clientName);
  // The multileg of the symbol, made (with no legs) when missing; the
  // multilegs are kept whether or not a list files them.
  Security *FindOrAddMultileg(const std::string &symbol);
  Security *FindMultileg(const std::string &symbol) const;
  // Keeps a multileg made with its definition; null (and the multileg
  // dropped) when its symbol is taken.
  Security *AdoptMultileg(std::unique_ptr<Security> multileg);
  const std::map<std::string, Security *> &Multilegs() const { return m_multilegs; }

  int SubscribeSecurity(Security *security, int kind, const char *clientName);
  int SubscribeSecondFeed(Security *security, int kind, const char *clientName);
  void UnsubscribeSecurity(Security *security, int kind, const char *clientName);
  IPriceFeed *GetPriceFeed(const Security *security) const;
  bool IsEntitled(const Security *security, bool forPointAndClick) const;
  // After the entitlements changed: retries the refused subscriptions.
  void ResubscribeEntitled();
  // On every tick of the document's 250-ms timer: renews every subscription
  // once per feed, when the feed is first seen connected.
  void ResubscribeWhenFeedsUp();

  // The document hands over its entitlements after logon (not owned).
  void SetEntitlements(const QuoteEntitlements *entitlements) { m_entitlements = entitlements; }
  const QuoteEntitlements *GetEntitlements() const { return m_entitlements; }
  void SetKindFactory(KindFactory factory) { m_factory = std::move(factory); }
  // What stock securities read of the stock quote processor.
  StockContext &GetStockContext() { return m_stockContext; }
  // The station's currency rules and display currency, for the securities
  // (not owned; null: none).
  void SetStation(CurrencyHost *currencies, const LogonIdentity *station) {
    m_stockContext.currencies = currencies;
    m_stockContext.station = station;
  }
  // The option chain's series filters, kept for the run.
  ExpiryClassification &GetExpiryClassification() { return m_expiries; }

  const std::vector<Security *> &MainList() const { return m_mainList; }
  const std::vector<Security *> &PncList() const { return m_pncList; }
  IPriceFeed *GetStockFeed() const { return m_stockFeed; }
  IPriceFeed *GetOptionFeed() const { return m_optionFeed; }

  // The kind FindOrAdd gives a symbol when told kind 0.
  static int KindOfSymbol(const std::string &symbol);
  // A symbol that is filed but never asked of a feed.
  static bool IsNeverSubscribed(const std::string &symbol, int kind);

private:
  using Map = std::unordered_multimap<std::string, Security *>;
  Security *Adopt(std::unique_ptr<Security> security);
  std::unique_ptr<Security> Make(int kind, const std::string &symbol);
  void FileMain(Security *security);
  void ApplyCompanionRule(const std::string &symbol, int kind, bool noSubscribe);
  static Security *FindIn(const Map &map, const std::string &symbol, int kind, bool zeroMatchesAny);
  // KindOfSymbol of a symbol already normalised (upper), the index tests on
  // the symbol as given.
  static int KindOfSymbol(const std::string &upper, const std::string &symbol);

  Map m_pncMap;
  std::vector<Security *> m_pncList;
  Map m_mainMap;
  std::vector<Security *> m_mainList;
  IPriceFeed *m_stockFeed = nullptr;
  IPriceFeed *m_optionFeed = nullptr;
  const QuoteEntitlements *m_entitlements = nullptr;
  bool m_stockFeedSeenUp = false;
  bool m_optionFeedSeenUp = false;
  KindFactory m_factory;
  ExpiryClassification m_expiries;
  std::map<std::string, Security *> m_multilegs;
  StockContext m_stockContext;
  // Every security the collection made, once.
  std::vector<std::unique_ptr<Security>> m_owned;
};

} // namespace qel
