#pragma once
// The objects of later areas that the document makes while it is built and
// initialised (managers, processors, collections, tool windows' helpers).
// The document sees each through the narrow interface below and owns it;
// the factory decides what stands behind it. Until an area lands, the
// program's factory makes null components; tests hand in a recording one.
#include <memory>
#include <string>

namespace qel {

class CBarDoc;
class Securities;

// In the order the document makes them.
enum class DocumentComponentKind {
  // construction
  kSprayManager,
  kStockLocates,
  kTimeAndSalesProcessor,
  kMasterSlaveManager,
  kRtdManager,
  kCreditSessionHelper,
  kChartWindowList,
  kOptionPositions,
  // initialisation
  kAllocations,
  kChartLink,
  kOptionQuoteProcessor,
  kBasketTemplates,
  kBaskets,
  kLizts,
  kOrderLists,
  kStreamingQuoteTemplates,
  kStreamingQuotes,
  kSpreads,
  kCrosses,
  kStockAlerts,
  kStrategyManager,
  kStrategyTemplates,
  kPositions,
  kArbTemplates,
  kArbs,
  kPMACacheDlg,
  kCount
};

const char *DocumentComponentName(DocumentComponentKind kind);

class DocumentComponent {
public:
  virtual ~DocumentComponent() = default;
  // The collections that follow securities get the document's.
  virtual void SetSecurities(Securities * /*securities*/) {}
  // Loads what the component keeps in files (templates, today's files) from
  // the folder.
  virtual void Load(const std::string & /*folder*/) {}
  // A named value the component takes from the document's settings
  // ("MarketOnOpenDest", "ServerInfo"...).
  virtual void Configure(const std::string & /*name*/, const std::string & /*value*/) {}
};

class DocumentFactory {
public:
  virtual ~DocumentFactory() = default;
  // Null when the component cannot be made; the document goes on without it.
  virtual std::unique_ptr<DocumentComponent> Create(DocumentComponentKind kind, CBarDoc &doc) = 0;
};

// Components that do nothing, for every kind.
std::unique_ptr<DocumentFactory> MakeNullDocumentFactory();

} // namespace qel
