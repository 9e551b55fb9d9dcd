#pragma once
// The streaming quotes windows and the template manager over the baskets
// module's roles: its desks and basket order boxes, the streaming quote
// templates, the order dialogs' price questions and send confirmation
// (through the window port, at the time of asking), and the base currency,
// which every open window follows.
#include <memory>
#include <string>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuotesDlg.h"

namespace qel {

class AreaWindows;
class BasketEngineSource;
class StreamingDeskSource;

class StreamingQuotesWindowsStation final : public StreamingQuotesWindowView,
                                            public StreamingQuoteManagerView,
                                            private BaseCurrencyListener {
public:
  // Each may be null: without desks no window opens, without the engine
  // there are no templates, without the listeners the windows keep their
  // currency.
  struct Roles {
    StreamingDeskSource *desks = nullptr;
    BasketEngineSource *baskets = nullptr;
    BaseCurrencyListeners *baseCurrency = nullptr;
  };
  StreamingQuotesWindowsStation(AreaWindows &windows, Roles roles);
  ~StreamingQuotesWindowsStation() override;
  StreamingQuotesWindowsStation(const StreamingQuotesWindowsStation &) = delete;
  StreamingQuotesWindowsStation &operator=(const StreamingQuotesWindowsStation &) = delete;

  // Every open window closed without a question, its floating orders
  // cancelled; the number closed (the teardown's closer of the kind).
  int CloseAll();

  // StreamingQuotesWindowView
  std::unique_ptr<StreamingQuotesDesk> OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                StreamingQuotesDeskPrompts &prompts, plat::WindowId window) override;
  std::unique_ptr<StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                        StreamingBasketOrderPrompts &prompts) override;
  StreamingQuotesDeskList *Desks() override;
  // Without the order dialogs a missing price is cancelled, a price prompt
  // skipped and a send not confirmed.
  MissingPricesResult RunMissingPricesAlert(const std::string &text, const std::string &title,
                                            const std::string &choice1, const std::string &choice2,
                                            const std::string &choice3) override;
  LimitEntryResult RunLimitEntry(const std::string &prompt) override;
  bool ConfirmTransmit(const NewOrderRequest &request) override;

  // StreamingQuoteManagerView
  StreamingQuoteTemplateCollection *QuoteTemplates() override;
  StreamingQuoteWindowList &QuoteWindows() override;

private:
  // BaseCurrencyListener: every open window states its totals in the new
  // currency.
  void OnBaseCurrencyChanged(const std::string &currency) override;

  // What the manager's refresh reaches while the baskets module has no desks.
  class NoWindows final : public StreamingQuoteWindowList {
  public:
    void RefreshTemplateLists() override {}
    int32_t CountTemplateUse(const StreamingQuoteTemplate *) const override { return 0; }
  };

  AreaWindows &m_windows;
  Roles m_roles;
  NoWindows m_noWindows;
};

} // namespace qel
