/*
 * Supplies the gallery entries for the basket manager, the streaming quote template editor and
 * manager, and the streaming quotes window. The basket manager runs on its own station with a
 * store of three templates and no quotes. The other three pages share one set of quote templates,
 * loaded from settings lines held in memory, so a change made on one page is there for the others.
 * The streaming quotes window has a second station, which builds a desk on request and gives it
 * fixed prices, routes and customers.
 */
#include "tools/window-gallery/BasketManagerPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketServices.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/windows/BasketManager.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuoteTemplateDlg.h"
#include "app/tools/windows/StreamingQuotesDlg.h"

namespace qel::gallery {

namespace {

// Gives null for every symbol, so whatever looks up a security on the basket manager page has to
// cope with finding none.
class BasketManagerPagesQuotes final : public Securities {
public:
  Security *FindOrAdd(const std::string &, const char *, int, bool) override { return nullptr; }
};

// Converts every currency pair at 1, so amounts pass through unchanged. Both stations below own an
// instance: one for the template store, the other for the basket collection.
class BasketManagerPagesServices final : public BasketServices {
public:
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  bool PostMessage(plat::WindowId, uint32_t, plat::WParam, plat::LParam) override { return false; }
  std::string GetDocSharedText() override { return "USD"; }
  void ShowFileError(const std::string &) override {}
};

// The gallery keeps no basket files and opens no other window: every
// button that would reach one does nothing.
class StandInBasketManagerStation final : public BasketManagerHost,
                                          public BasketManagerWindows,
                                          public BasketManagerFileQuestion {
public:
  // The store is ready for use here, because members are built before the constructor body runs.
  // TECH.BSK is the one template without an underlying.
  StandInBasketManagerStation() {
    Add("DOW.BSK", "Dow industrials", "DIA", kPriceWeighted);
    Add("SPYB.BSK", "S&P 500 basket", "SPY", kCapWeighted);
    Add("TECH.BSK", "Technology leaders", "", kCapWeighted);
  }
  // Hands out the store itself, not a copy, so changes made to it last until the program ends.
  BasketTemplateStore &Store() { return m_store; }

  Securities &GetSecurities() override { return m_quotes; }
  void SetCurrentBasketTemplate(std::shared_ptr<BasketTemplate>) override {}
  void ClearCurrentBasket() override {}
  std::string GetTemplateToModify() const override { return {}; }
  void ClearTemplateToModify() override {}
  std::string GetBasketFilesFolder() const override { return "/nonexistent/gallery-baskets/"; }
  std::vector<std::string> GetCustomerChoices() const override { return {"ACC1"}; }
  bool IsMyCustomer(const std::string &) const override { return true; }
  bool IsStartupMode() const override { return false; }
  bool IsRouterConnected() const override { return false; }
  bool IsHouseDeskBranch() const override { return false; }
  bool IsCreditServerConnected() const override { return false; }
  void DoBasketOrder() override {}
  void ReportTarv6Down(const std::string &) override {}

  std::shared_ptr<BasketTemplate> EditNewTemplate(const BasketImportArray &) override { return nullptr; }
  std::shared_ptr<BasketTemplate> EditTemplate(const BasketTemplate &) override { return nullptr; }
  bool RaiseWindow(const std::string &) override { return false; }
  bool OpenBasketAnalysis(const std::string &) override { return false; }
  bool RaiseStreamingQuotes(const std::string &, const std::string &) override { return false; }
  void OpenStreamingQuotes(std::shared_ptr<const BasketTemplate>, const std::string &) override {}

  std::optional<std::string> AskOpenFile(plat::WindowId, const std::string &) override { return std::nullopt; }

private:
  // All templates get the same two holdings and differ in name, description, underlying and
  // weighting alone.
  void Add(const std::string &name, const std::string &description, const std::string &underlying, int weighting) {
    auto made = std::make_shared<BasketTemplate>();
    made->m_name = name;
    made->m_description = description;
    made->m_underlying = underlying;
    made->m_weighting = weighting;
    made->AddItem("IBM", 100);
    made->AddItem("MSFT", 250);
    m_store.Add(made);
  }

  BasketManagerPagesQuotes m_quotes;
  // Has to stay above m_store: members are built in the order they are declared, and the store's
  // constructor is given this object.
  BasketManagerPagesServices m_services;
  BasketTemplateStore m_store{m_services};
};

StandInBasketManagerStation &ManagerStation() {
  static StandInBasketManagerStation station;
  return station;
}

// Templates kept in memory only.
class BasketManagerPagesSettings final : public StreamingQuoteTemplateSettings {
public:
  // Looks at the key and ignores the first argument, so equal keys under different sections would
  // share one line. A key that is not in the map gives the caller's default: Template0 finds the
  // line of Tight, while Template2 is missing until something writes it.
  std::string GetIniString(const std::string &, const std::string &key, const std::string &defaultValue) override {
    const auto found = m_lines.find(key);
    return found == m_lines.end() ? defaultValue : found->second;
  }
  // Adds the line or replaces the one under the same key. Later reads see the new text, and it is
  // lost when the program ends.
  bool WriteIniString(const std::string &, const std::string &key, const std::string &value) override {
    m_lines[key] = value;
    return true;
  }

private:
  // A line starts with the template's name, followed by its fields. Wide leaves many of them empty
  // but keeps their commas, so its 200 and 300 stand in the same places as the two 500s of Tight.
  // Dropping a comma would shift every value after it.
  std::map<std::string, std::string> m_lines{
      {"Template0", "Tight,0.05,0.05,0.10,0.12,-1,-1,-1,-1,0,0,500,500,1000,1000,0,0,0,0,0,0,3,"},
      {"Template1", "Wide,0.20,0.25,,,,,,,,,200,300,"},
  };
};

// Reports every template as unused without looking at any open window, the streaming quotes page
// included.
class BasketManagerPagesWindows final : public StreamingQuoteWindowList {
public:
  void RefreshTemplateLists() override {}
  int32_t CountTemplateUse(const StreamingQuoteTemplate *) const override { return 0; }
};

// Keeps the settings, the templates read from them and the window list together for one lifetime.
// The settings have to be declared above the templates, whose constructor is given them. LoadAll
// runs in the constructor body, when all three members exist.
struct BasketManagerPagesTemplates {
  BasketManagerPagesTemplates() { templates.LoadAll(); }
  BasketManagerPagesSettings settings;
  StreamingQuoteTemplateCollection templates{settings};
  BasketManagerPagesWindows windows;
};

// The first call loads the templates and later calls return the same set, whichever page asks
// first. Loading happens once, so a line written to the settings later is not read again from
// here.
BasketManagerPagesTemplates &QuoteTemplates() {
  static BasketManagerPagesTemplates held;
  return held;
}

// ---- the streaming quotes window: SPYB.BSK on SPY with live quotes, the
// "Tight" template chosen, nothing sent.

class BasketManagerPagesQuote final : public Security {
public:
  // The last price is fixed at construction, and the other prices are derived from it.
  BasketManagerPagesQuote(const std::string &symbol, double last) : Security(symbol.c_str()), m_last(last) {}
  int GetType() const override { return kKindStock; }
  // Bid and ask lie five cents either side of the last price: 401.20 gives 401.15 and 401.25. That
  // keeps the last price in the middle, which is why GetMid can return it as it is.
  double GetBid() const override { return m_last - 0.05; }
  double GetAsk() const override { return m_last + 0.05; }
  double GetLastTrade() const override { return m_last; }
  double GetLast() const override { return m_last; }
  double GetMid() const override { return m_last; }
  std::string FormatQuoteDetail() const override { return {}; }

private:
  double m_last;
};

class BasketManagerPagesLiveQuotes final : public Securities {
public:
  Security *FindOrAdd(const std::string &symbol, const char *, int, bool) override {
    static const std::map<std::string, double> kLasts = {{"SPY", 401.20}, {"IBM", 120.40}, {"MSFT", 31.20}};
    // Indexing the map makes an empty slot for a new symbol, which is filled just below; later
    // calls find the slot filled and return the same object. The map keeps ownership, and the
    // pointers stay good as more symbols are added. A symbol without a listed price gets a
    // security with last price 0, so the result is never null.
    auto &slot = m_quotes[symbol];
    if (!slot) {
      const auto last = kLasts.find(symbol);
      slot = std::make_unique<BasketManagerPagesQuote>(symbol, last == kLasts.end() ? 0 : last->second);
    }
    return slot.get();
  }

private:
  std::map<std::string, std::unique_ptr<BasketManagerPagesQuote>> m_quotes;
};

// Every read gives back the caller's default and every write is dropped, so a written value is not
// seen by a later read.
class BasketManagerPagesBasketSettings final : public BasketSettingsPort {
public:
  std::string Read(const std::string &, const std::string &defaultValue) override { return defaultValue; }
  void Write(const std::string &, const std::string &) override {}
};

// The station of the quotes window: routes, customers and quotes; no order
// is ever made.
class StandInStreamingStation final : public StreamingQuotesWindowView,
                                      public StreamingQuotesDeskHost,
                                      public StreamingQuoteHost,
                                      public StreamingFloatingOrders {
public:
  // The template is filled through a pointer that may change it and then stored as a pointer to
  // const, so users of Template can share it but not alter it. Its customer ACC1 is also one of
  // the customer choices below.
  StandInStreamingStation() {
    auto spy = std::make_shared<BasketTemplate>();
    spy->m_name = "SPYB.BSK";
    spy->m_description = "S&P 500 basket";
    spy->m_underlying = "SPY";
    spy->m_customer = "ACC1";
    spy->m_currency = "USD";
    spy->m_weighting = kCapWeighted;
    spy->m_delta = 10;
    spy->AddItem("IBM", 100);
    spy->AddItem("MSFT", 250);
    m_template = spy;
  }
  const std::shared_ptr<const BasketTemplate> &Template() const { return m_template; }

  // StreamingQuotesWindowView
  std::unique_ptr<StreamingQuotesDesk> OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                StreamingQuotesDeskPrompts &prompts, plat::WindowId window) override {
    BasketManagerPagesTemplates &held = QuoteTemplates();
    // The station fills the desk's host roles and its floating order role, and lends its own quote
    // register and desk list; the quote templates come from the set shared with the template
    // pages. The prompts belong to the caller, so they have to last as long as the desk uses them.
    auto desk =
        std::make_unique<StreamingQuotesDesk>(StreamingQuotesDesk::Services{.host = StreamingQuotesDeskRoles::Of(*this),
                                                                            .prompts = prompts,
                                                                            .floatingOrders = *this,
                                                                            .quotes = m_register,
                                                                            .quoteTemplates = held.templates,
                                                                            .desks = m_desks},
                                              std::move(basketTemplate), "");
    desk->OnInitDialog(window);
    // The list gets a bare pointer while ownership goes to the caller with the returned
    // unique_ptr, so being listed does not keep a desk alive.
    m_desks.Add(desk.get());
    // The levels of the first template, as the trader picks it.
    desk->OnTemplateSelChange(0);
    return desk;
  }
  // Null stands for no order object at all, so the caller has to test the result before using it.
  std::unique_ptr<StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const BasketTemplate>,
                                                        StreamingBasketOrderPrompts &) override {
    return nullptr;
  }
  StreamingQuotesDeskList *Desks() override { return &m_desks; }
  MissingPricesResult RunMissingPricesAlert(const std::string &, const std::string &, const std::string &,
                                            const std::string &, const std::string &) override {
    return {};
  }
  LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return false; }

  // StreamingQuotesDeskHost
  std::vector<std::string> GetRouteNames() override { return {"ARCA", "ARCAQTS (MM)", "NSDQ"}; }
  std::vector<std::string> GetCustomerChoices() override { return {"ACC1", "ACC2"}; }
  std::vector<std::string> GetMasterAccounts() override { return {}; }
  // Has to be one of the names in GetCustomerChoices, so that the default can be found among the
  // choices. The answer is the same for a given symbol.
  std::string GetDefaultCustomer() override { return "ACC1"; }
  std::string GetDefaultCustomerForSymbol(const std::string &) override { return "ACC1"; }
  std::string GetStationID() override { return "STA1"; }
  std::string GetBranch() override { return "NY"; }
  std::string GetTraderID() override { return "TRADER1"; }
  std::string GetBaseCurrency() override { return "USD"; }
  bool IsRouterConnected() override { return false; }
  // The route is its own destination, whatever the second argument says, so ARCA comes back as
  // ARCA.
  std::string ResolveDestination(const std::string &route, const std::string &) override { return route; }
  double GetCurrencyConversionRate(const std::string &, const std::string &) override { return 1; }
  std::vector<DeskPositionEntry> GetPositionEntries(const std::string &, const std::string &) override { return {}; }
  // Nothing is stored: a read returns the caller's default even after WriteIniInt was called for
  // the same key.
  int32_t GetIniInt(const std::string &, const std::string &, int32_t defaultValue) override { return defaultValue; }
  void WriteIniInt(const std::string &, const std::string &, int32_t) override {}
  void Advise(plat::WindowId, Security &) override {}
  void Unadvise(plat::WindowId, Security &) override {}
  void OpenStockPointNClick(const std::string &) override {}
  void OpenTemplateManager(plat::WindowId) override {}

  // StreamingQuoteHost
  Securities &GetSecurities() override { return m_quotes; }
  BasketCollection &GetBasketCollection() override { return m_baskets; }
  bool IsMyBranch(const std::string &) const override { return true; }
  bool IsMyCustomer(const std::string &) const override { return true; }
  std::vector<DotOrder *> GetPositionOrders(const std::string &, const std::string &) override { return {}; }

  // StreamingFloatingOrders
  std::string AddFloatingOrder(const NewOrderRequest &, BasketIndexValues &, double) override { return {}; }
  void CancelOrder(const std::string &) override {}
  // Knows no order, whatever id is asked for, because AddFloatingOrder and CancelOrder keep no
  // record.
  std::optional<StreamingFloatingOrderFigures> FindOrder(const std::string &) override { return std::nullopt; }

private:
  std::shared_ptr<const BasketTemplate> m_template;
  BasketManagerPagesLiveQuotes m_quotes;
  BasketManagerPagesServices m_services;
  BasketManagerPagesBasketSettings m_basketSettings;
  // Built from the two members above it, so those have to be declared first.
  BasketCollection m_baskets{m_services, m_basketSettings};
  // Gets the station itself while the station is still being built. At this point the quotes and
  // the basket collection are ready, but m_template is still null and m_desks does not exist yet,
  // so moving this member changes what a call back into the station would find.
  StreamingQuoteCollection m_register{*this, nullptr};
  StreamingQuotesDeskList m_desks;
};

// One station serves each opening of the page, so the quotes made so far and the desk list carry
// over from one window to the next.
StandInStreamingStation &StreamingStation() {
  static StandInStreamingStation station;
  return station;
}

} // namespace

std::vector<Entry> BasketManagerEntries() {
  return {
      {"basket-manager", CBasketManager::kIdd, "CBasketManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInBasketManagerStation &station = ManagerStation();
         // The station is passed three times because it fills three roles through its base
         // classes. The store is passed by itself, since the station owns one but is not one.
         return new CBasketManager(s, station, station, station.Store(), station);
       }},
      {"streaming-quote-template", CStreamingQuoteTemplateDlg::kIdd, "CStreamingQuoteTemplateDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         BasketManagerPagesTemplates &held = QuoteTemplates();
         // The lookup goes by the settings key, not by the name Tight that begins the line.
         // QuoteTemplates has already loaded the collection by the time Find runs.
         return new CStreamingQuoteTemplateDlg(s, held.templates, held.templates.Find("Template0"));
       }},
      {"streaming-quote-manager", CStreamingQuoteManager::kIdd, "CStreamingQuoteManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         BasketManagerPagesTemplates &held = QuoteTemplates();
         return new CStreamingQuoteManager(s, held.templates, held.windows);
       }},
      {"streaming-quotes", CStreamingQuotesDlg::kIdd, "CStreamingQuotesDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInStreamingStation &station = StreamingStation();
         // The dialog gets the station's own template, the one whose symbols SPY, IBM and MSFT
         // have prices in the quotes above.
         return new CStreamingQuotesDlg(s, station, station.Template());
       }},
  };
}

} // namespace qel::gallery
