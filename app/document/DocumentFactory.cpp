/*
 * Gives each component kind its name and makes a factory whose components inherit the base class's
 * empty methods, so loading or configuring them has no effect.
 */
#include "app/document/DocumentFactory.h"

namespace qel {

namespace {

class NullComponent : public DocumentComponent {};

class NullDocumentFactory : public DocumentFactory {
public:
  std::unique_ptr<DocumentComponent> Create(DocumentComponentKind, CBarDoc &) override {
    return std::make_unique<NullComponent>();
  }
};

} // namespace

const char *DocumentComponentName(DocumentComponentKind kind) {
  // Indexed by the enum's value, so the names must keep the enum's order: kSprayManager is 0 and
  // reads the first entry.
  static constexpr const char *kNames[] = {
      "SprayManager",
      "StockLocates",
      "TimeAndSalesProcessor",
      "MasterSlaveManager",
      "RtdManager",
      "CreditSessionHelper",
      "ChartWindowList",
      "OptionPositions",
      "Allocations",
      "ChartLink",
      "OptionQuoteProcessor",
      "BasketTemplates",
      "Baskets",
      "Lizts",
      "OrderLists",
      "StreamingQuoteTemplates",
      "StreamingQuotes",
      "Spreads",
      "Crosses",
      "StockAlerts",
      "StrategyManager",
      "StrategyTemplates",
      "Positions",
      "ArbTemplates",
      "Arbs",
      "PMACacheDlg",
  };
  // Stops the build when a kind is added without a name or the reverse; two swapped names still
  // pass.
  static_assert(sizeof kNames / sizeof kNames[0] == static_cast<size_t>(DocumentComponentKind::kCount));
  const auto index = static_cast<size_t>(kind);
  // kCount and values beyond it give an empty string instead of a read past the table.
  return index < static_cast<size_t>(DocumentComponentKind::kCount) ? kNames[index] : "";
}

std::unique_ptr<DocumentFactory> MakeNullDocumentFactory() { return std::make_unique<NullDocumentFactory>(); }

} // namespace qel
