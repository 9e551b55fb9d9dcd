#pragma once
// The option spreads' roles answered by the document: the leg quotes, the
// trader and station, the checks validation runs, the credit engine, the
// sends through the document's send path and the router's door, and the
// import window's station. The ticket and the import reach the document only
// through these.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/SpreadCredit.h"
#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/ImportSpreadCredit.h"
#include "app/trading/windows/ImportSpreadSend.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "app/ui/frame/FrameDocumentRoles.h"

namespace qel {

class BatchCreditChecker;
class CBarDoc;
class CreditLimitSession;
class CustomerPositionCollection;
struct LimitSettings;
class WorkbookRangePrompt;
class Securities;
class Security;
class SendRole;
class TransmissionHost;
class UserNotifier;

class DocSpreadViews final : public SpreadQuoteView,
                             public SpreadTicketStation,
                             public SpreadTicketChecks,
                             public SpreadTicketCreditEngine,
                             public SpreadTicketSends,
                             public SpreadImportView,
                             public SpreadUnderlyingLookup,
                             public ImportCreditPorts,
                             public SpreadIdSource,
                             public SpreadTicketWindowView {
public:
  static constexpr const char *kSubscriber = "Option Spread Order";

  // What it reads beyond the frame's roles, found at start-up
  // (FindSpreadViewParts, BarAppRoles.cpp).
  struct Parts {
    SendRole &send;
    CustomerPositionCollection &positions;
    const LimitSettings &limits;
    SpreadIdSource *ids = nullptr;        // null: no spread collection
    BatchCreditChecker *credit = nullptr; // the credit session's batch check
    std::function<CreditLimitSession *()> creditSession{};
  };

  DocSpreadViews(CBarDoc &doc, const FrameDocumentRoles &roles, Parts parts);

  // SpreadQuoteView
  std::optional<SpreadLegQuote> FindLeg(const std::string &quoteSymbol) override;
  std::optional<SpreadLegQuote> FindUnderlying(const std::string &underlying) override;
  // The station keeps no pricing model for the ticket yet: an option whose
  // record is whole answers no delta, so the ticket counts it by its money.
  SpreadModelDelta OptionDelta(const std::string &quoteSymbol, const std::string &underlying, double underlyingPrice,
                               double strike, char kind, double optionPrice) override;
  // SpreadTicketStation
  bool MayTradeOptions() const override;
  bool CanTradeAccount(const std::string &account) const override;
  std::string GetBranch() const override;
  std::string GetTraderId() const override;
  std::string GetStationId() const override;
  std::string GetDefaultCustomer(const std::string &symbol) override;
  void AddCustomerToLists(const std::string &account) override;
  // SpreadTicketChecks
  bool CheckShareLimit(int64_t quantity, const std::string &text) override;
  bool CheckAccountStopped(const std::string &account) override;
  std::optional<SpreadCustomerFacts> FindOrAddKtwCustomer(const std::string &account) override;
  std::string ResolveDestination(const std::string &route, const std::string &underlying) override;
  std::string TranslateCmsRoute(const std::string &destination) override;
  double GetCurrencyRateToUsd(const std::string &currency) override;
  // SpreadTicketCreditEngine (and the import's stock-leg side)
  void FeedLegPrices(const std::string &quoteSymbol, bool option) override;
  char CheckOrderCredit(const std::string &account, const std::string &symbol, char sideCode,
                        int32_t quantity) override;
  std::optional<OpenQuantities> FindOpenQuantities(const std::string &account, const std::string &quoteSymbol) override;
  char GetAutoOpenClose(const std::string &account, const std::string &side, int32_t quantity,
                        const std::string &symbol) override;
  // SpreadTicketSends
  bool IsTarv6Available() override;
  void ReportTarv6Down(const std::string &text) override;
  bool SendSpreadElement(const std::string &destination, const std::string &text) override;
  bool SendLegOrder(const SpreadLegSend &leg) override;
  void AddCustomerChoice(const std::string &account) override;
  std::string GetUserLocates() override;
  void SetUserLocates(const std::string &text) override;
  // SpreadImportView
  int64_t GetSingleOrderLimit() const override;
  // The out-queue table keeps the spread class to itself: a spread route
  // other than the built-in "ISP" says the router announced one.
  bool HasSpreadOutQueue() const override;
  // SpreadUnderlyingLookup
  std::string GetUnderlyingSymbol(const std::string &optionKey) override;
  // ImportCreditPorts
  std::optional<ImportLegPrice> FindLegPrice(const std::string &optionKey) override;
  double RateToUsd(const std::string &currency) override;
  BatchCreditChecker *Server() override;
  SpreadLocalCredit &Local() override { return m_local; }
  void SendCreditNotice(const std::string &text, const std::string &customer) override;
  // SpreadIdSource: the spread collection's; empty without one.
  std::string MakeSpreadID() override;

  // SpreadTicketWindowView: the ticket window's roles are these.
  SpreadTicketStation &TicketStation() override { return *this; }
  SpreadTicketChecks &TicketChecks() override { return *this; }
  SpreadTicketCreditEngine &TicketEngine() override { return *this; }
  SpreadQuoteView &TicketQuotes() override { return *this; }
  SpreadTicketSends &TicketSends() override { return *this; }
  SpreadIdSource &TicketIds() override { return *this; }
  SpreadLocalCredit &TicketLocalCredit() override { return m_local; }
  BatchCreditChecker *TicketCreditServer() override { return Server(); }
  // Read afresh for each send: the settings pages may change them.
  SpreadTicketSettings TicketSettings() override;
  void SendTicketNotice(const NoticeArgs &notice) override;
  std::vector<std::string> OptionRouteNames() override;
  std::vector<std::string> TicketCustomerChoices() override;
  SpreadQuoteWatchView *TicketQuoteWatches() override { return m_quoteWatches; }
  // The saved quote watches' export (null: none).
  void SetQuoteWatches(SpreadQuoteWatchView *watches) { m_quoteWatches = watches; }
  // The station's securities; null while there are none.
  Securities *QuoteSecurities();

  // The import's sends over these roles.
  ImportSendPorts ImportPorts();
  // The document's notice of one text (the document's branch).
  void SendNotice(const std::string &text, int level);
  bool DisallowAboveLimit() const;
  bool IsHouseDesk() const;
  std::string DefaultOptionCustomer() const;

private:
  Security *Find(const std::string &symbol);
  TransmissionHost &Host() const;
  CreditLimitSession *CreditSession() const { return m_parts.creditSession ? m_parts.creditSession() : nullptr; }

  CBarDoc &m_doc;
  const FrameDocumentRoles m_roles;
  Parts m_parts;
  PositionsSpreadCredit m_local;
  SpreadQuoteWatchView *m_quoteWatches = nullptr;
};

// The import window's station: the document through DocSpreadViews, the
// workbook's path through the frame's notifier and the range question over
// the main window.
class FrameSpreadImport final : public SpreadImportStation {
public:
  // notifier: the frame's questions (null: no workbook is asked).
  FrameSpreadImport(CBarDoc &doc, DocSpreadViews &views, WorkbookRangePrompt &range, UserNotifier *notifier)
      : m_doc(doc), m_views(views), m_range(range), m_notifier(notifier) {}

  std::string GetBranch() override;
  bool CanTradeAllAccounts() override;
  std::optional<std::string> AskOpenFile(const std::string &filter) override;
  bool AskRange(std::string &firstCell, std::string &lastCell) override;
  std::string DefaultOptionCustomer() override { return m_views.DefaultOptionCustomer(); }
  bool CanSelfLocate(const std::string &customer) override;
  bool DefaultToLocated() override;
  bool DisallowAboveLimit() override { return m_views.DisallowAboveLimit(); }
  bool IsHouseDesk() override { return m_views.IsHouseDesk(); }
  bool IsTarv6Available() override { return m_views.IsTarv6Available(); }
  void ReportTarv6Down(const std::string &text) override { m_views.ReportTarv6Down(text); }
  SpreadImportView *Checks() override { return &m_views; }
  SpreadUnderlyingLookup *Underlyings() override { return &m_views; }
  ImportCreditVerdict CheckCredit(const std::vector<SpreadData> &valid) override;
  void SendNotice(const std::string &text, int level) override { m_views.SendNotice(text, level); }
  ImportSendResult SendSpread(const SpreadData &spread, bool located) override;

private:
  CBarDoc &m_doc;
  DocSpreadViews &m_views;
  WorkbookRangePrompt &m_range;
  UserNotifier *m_notifier;
};

// The parts of the document DocSpreadViews reads, found once at start-up.
DocSpreadViews::Parts FindSpreadViewParts(CBarDoc &doc);

} // namespace qel
