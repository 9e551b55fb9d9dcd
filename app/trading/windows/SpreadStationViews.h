#pragma once
// The option spreads' views of the station, built on the document's roles:
// the leg quotes, the trader and station, the checks validation runs, the
// credit engine, the sends through the send path and the router's door, and
// the import window's station. The ticket and the import reach the station
// only through these.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/transmission/SpreadCredit.h"
#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/ImportSpreadCredit.h"
#include "app/trading/windows/ImportSpreadSend.h"
#include "app/trading/windows/OptionSpreadOrder.h"

namespace qel {

class AccountChecks;
class ApplierRole;
class BatchCreditChecker;
class CreditLimitSession;
class CreditServerState;
class CreditSessionLink;
class CustomerChoices;
class QuoteSources;
class Securities;
class Security;
class SendRole;
class SpreadCollectionSource;
class StationFactsRole;
class StationListsRole;
struct TraderRights;
class TransmissionHost;
class UserNotifier;

class SpreadStationViews final : public SpreadQuoteView,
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

  // The document's roles it reads, found as its area connects.
  struct Roles {
    QuoteSources &quotes;
    SendRole &send;
    StationFactsRole &station;
    StationListsRole &lists;
    const TraderRights &rights;
    AccountChecks &checks;
    ApplierRole &appliers;
    CreditSessionLink &credit;
    CreditServerState &creditServer;
    CustomerChoices &choices;
    SpreadCollectionSource *spreads = nullptr; // null: no spread collection
    BatchCreditChecker *batch = nullptr;       // the credit session's batch check
  };

  explicit SpreadStationViews(const Roles &roles);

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
  bool SendNewSpread(const RouterNewSpread &spread) override;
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
  // The branch, the trader's rights and the questions the import reads.
  bool CanTradeAllAccounts() const;
  bool CanSelfLocate(const std::string &customer);
  // The station's questions (null: none, so nothing is asked).
  UserNotifier *Notifier() const;

  // The import's sends over these roles.
  ImportSendPorts ImportPorts();
  // The station's notice of one text (the station's branch).
  void SendNotice(const std::string &text, int level);
  bool DisallowAboveLimit() const;
  bool IsHouseDesk() const;
  std::string DefaultOptionCustomer() const;

private:
  Security *Find(const std::string &symbol);
  TransmissionHost &Host() const;
  CreditLimitSession *CreditSession() const;

  Roles m_roles;
  PositionsSpreadCredit m_local;
  SpreadQuoteWatchView *m_quoteWatches = nullptr;
};

// The import window's station: the station through SpreadStationViews, the
// workbook's path through the station's notifier and the range question over
// the main window.
class SpreadStationImport final : public SpreadImportStation {
public:
  // The range question of the workbook's cells (false: cancelled).
  using RangeQuestion = std::function<bool(std::string &firstCell, std::string &lastCell)>;
  SpreadStationImport(SpreadStationViews &views, RangeQuestion askRange)
      : m_views(views), m_askRange(std::move(askRange)) {}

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
  SpreadStationViews &m_views;
  RangeQuestion m_askRange;
};

} // namespace qel
