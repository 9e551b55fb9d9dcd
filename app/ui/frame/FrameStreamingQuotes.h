#pragma once
// The streaming quotes windows and the template manager over the document:
// the baskets module's desks and basket order boxes, the streaming quote
// templates, the order bar's price dialogs and confirmation, and the base
// currency, which every open window follows.
#include <memory>
#include <string>

#include "app/document/BaseCurrencySwitch.h"
#include "app/tools/windows/StreamingQuoteManager.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class CBarDoc;
class FrameOrderEntry;
class OrderEntryDialogs;
class StreamingDeskSource;

class FrameStreamingQuotes final : public StreamingQuotesWindowView,
                                   public StreamingQuoteManagerView,
                                   private BaseCurrencyListener {
public:
  // desks: the baskets module's desks (null: no window opens); dialogs may
  // be null (a missing price is then cancelled, a price prompt skipped).
  FrameStreamingQuotes(CBarDoc &doc, const FrameDocumentRoles &roles, StreamingDeskSource *desks,
                       FrameOrderEntry &entry, OrderEntryDialogs *dialogs);
  ~FrameStreamingQuotes() override;
  FrameStreamingQuotes(const FrameStreamingQuotes &) = delete;
  FrameStreamingQuotes &operator=(const FrameStreamingQuotes &) = delete;

  // Every open window closed without a question, its floating orders
  // cancelled; the number closed (the teardown's closer of the kind).
  int CloseAll();

  // StreamingQuotesWindowView
  std::unique_ptr<StreamingQuotesDesk> OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                StreamingQuotesDeskPrompts &prompts, plat::WindowId window) override;
  std::unique_ptr<StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                        StreamingBasketOrderPrompts &prompts) override;
  StreamingQuotesDeskList *Desks() override;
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

  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  StreamingDeskSource *m_desks;
  FrameOrderEntry &m_entry;
  OrderEntryDialogs *m_dialogs;
  NoWindows m_noWindows;
};

} // namespace qel
