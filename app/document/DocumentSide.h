#pragma once
// The document's own answers to its modules (DocumentRoles.h), offered
// through the context by a module of its own, added before the modules of
// the areas; it holds the document only to answer these roles.
#include "app/document/DocumentRoles.h"
#include "app/foundation/DocumentModule.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/timesales/TimeAndSalesProcessor.h"

namespace qel {

class CBarDoc;

class DocumentSide final : public DocumentModule,
                           RouterRole,
                           SendRole,
                           ApplierRole,
                           StationRole,
                           StockQuoteHost,
                           OptionQuoteHost,
                           TimeAndSalesHost {
public:
  explicit DocumentSide(CBarDoc &doc) : m_doc(doc) {}
  const char *Name() const override { return "Document"; }
  void Connect(ModuleContext &context) override;

private:
  // --- RouterRole
  void ArmTimer(uintptr_t id, uint32_t period) override;
  void StopTimer(uintptr_t id) override;
  bool IsStartupMode() override;
  bool IsOrderRouterConnected() override;
  std::string LogonPassword() override;
  // --- SendRole
  OrderTransmission &Transmission() override;
  TransmissionHost &Host() override;
  CustomerPositionCollection &Positions() override;
  bool SendNewOrder(NewOrderRequest &request, const std::string &route, bool creditCheck) override;
  void SendNotice(const std::string &text, int errorLevel) override;
  // --- ApplierRole
  OrderAppliers &Appliers() override;
  CustomerRecord *FindKtwCustomer(const std::string &account) override;
  CustomerRecord *FindOrAddKtwCustomer(const std::string &account) override;
  // --- StationRole
  StationIdentity Identity() const override;
  std::string Branch() const override;
  const DocumentPorts &Ports() const override;
  DocumentSettings &Settings() override;
  const StartupTables &Tables() const override;
  Securities *GetSecurities() override;
  const QuoteEntitlements &Entitlements() const override;
  bool IsKnownFxPair(const std::string &currency) const override;
  bool Decrypt(const std::string &cipher, std::string &plain) override;
  void AddCustomerChoice(const std::string &account, bool remove) override;
  void AddCustomerToLists(const std::string &account, bool forced) override;
  void AddToSymbolHistory(const std::string &symbol) override;
  CurrencyRatios &Ratios() override;
  PingRouteBook &PingRoutes() override;
  bool HasBasketId(const std::string &branch, const std::string &station, const std::string &id) override;
  bool HasListId(const std::string &branch, const std::string &station, const std::string &id) override;
  // --- StockQuoteHost, OptionQuoteHost and TimeAndSalesHost (the shared
  // members serve all three)
  std::vector<std::string> GetQuoteMachines() const override;
  int GetStockQuotePort() const override;
  std::string GetBranch() const override;
  std::string GetTraderId() const override;
  const QuoteEntitlements &GetQuoteEntitlements() const override;
  bool HasFirstRouterMessage() const override;
  int CountActivePairs() const override;
  void PauseAllPairs() override;
  void ResubscribePointAndClickWindows() override;
  int GetOptionQuotePort() const override;
  void RefreshOptionWindows() override;
  int GetTimeAndSalesPort() const override;
  TimeAndSalesConnectState &GetTimeAndSalesConnectState() override;
  void RequeryTimeAndSalesWindows() override;

  CBarDoc &m_doc;
};

} // namespace qel
