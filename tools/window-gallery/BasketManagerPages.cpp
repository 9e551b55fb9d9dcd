#include "tools/window-gallery/BasketManagerPages.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/marketdata/securities/Securities.h"
#include "app/tools/baskets/BasketServices.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/windows/BasketManager.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuoteTemplateDlg.h"

namespace qel::gallery {

namespace {

class BasketManagerPagesQuotes final : public Securities {
public:
  Security *FindOrAdd(const std::string &, const char *, int, bool) override { return nullptr; }
};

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
  StandInBasketManagerStation() {
    Add("DOW.BSK", "Dow industrials", "DIA", kPriceWeighted);
    Add("SPYB.BSK", "S&P 500 basket", "SPY", kCapWeighted);
    Add("TECH.BSK", "Technology leaders", "", kCapWeighted);
  }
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
  std::string GetIniString(const std::string &, const std::string &key, const std::string &defaultValue) override {
    const auto found = m_lines.find(key);
    return found == m_lines.end() ? defaultValue : found->second;
  }
  bool WriteIniString(const std::string &, const std::string &key, const std::string &value) override {
    m_lines[key] = value;
    return true;
  }

private:
  std::map<std::string, std::string> m_lines{
      {"Template0", "Tight,0.05,0.05,0.10,0.12,-1,-1,-1,-1,0,0,500,500,1000,1000,0,0,0,0,0,0,3,"},
      {"Template1", "Wide,0.20,0.25,,,,,,,,,200,300,"},
  };
};

class BasketManagerPagesWindows final : public StreamingQuoteWindowList {
public:
  void RefreshTemplateLists() override {}
  int32_t CountTemplateUse(const StreamingQuoteTemplate *) const override { return 0; }
};

struct BasketManagerPagesTemplates {
  BasketManagerPagesTemplates() { templates.LoadAll(); }
  BasketManagerPagesSettings settings;
  StreamingQuoteTemplateCollection templates{settings};
  BasketManagerPagesWindows windows;
};

BasketManagerPagesTemplates &QuoteTemplates() {
  static BasketManagerPagesTemplates held;
  return held;
}

} // namespace

std::vector<Entry> BasketManagerEntries() {
  return {
      {"basket-manager", CBasketManager::kIdd, "CBasketManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         StandInBasketManagerStation &station = ManagerStation();
         return new CBasketManager(s, station, station, station.Store(), station);
       }},
      {"streaming-quote-template", CStreamingQuoteTemplateDlg::kIdd, "CStreamingQuoteTemplateDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         BasketManagerPagesTemplates &held = QuoteTemplates();
         return new CStreamingQuoteTemplateDlg(s, held.templates, held.templates.Find("Template0"));
       }},
      {"streaming-quote-manager", CStreamingQuoteManager::kIdd, "CStreamingQuoteManager",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         BasketManagerPagesTemplates &held = QuoteTemplates();
         return new CStreamingQuoteManager(s, held.templates, held.windows);
       }},
  };
}

} // namespace qel::gallery
