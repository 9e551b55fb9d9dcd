#pragma once
// What the router's destination table asks about a symbol when it picks the
// queue of an order: whether it is a bulletin-board or pink-sheet stock, a
// NASDAQ or exchange-listed one, the route the user gave it, and its listing
// letter. The classification answers the kinds, the symbol's security keeps
// the letter, and the send path's per-symbol routes ("Input"
// "DefaultRouteOverrides") give the route.
#include <functional>
#include <string>

#include "app/orders/appliers/DestinationTable.h"

namespace qel {

class OrderClassification;
class Securities;

class DocumentDestinations final : public DestinationHost {
public:
  // securities: asked at each call (the quote module may replace them);
  // symbolRoute: the user's route of a symbol, empty for none.
  DocumentDestinations(OrderClassification &classification, std::function<Securities *()> securities,
                       std::function<std::string(const std::string &)> symbolRoute);

  bool IsBulletinBoardOrPink(const std::string &symbol) override;
  bool IsNasdaqSymbol(const std::string &symbol) override;
  bool IsExchangeListedSymbol(const std::string &symbol) override;
  std::string GetSymbolRoute(const std::string &symbol) override;
  // The letter given to the security first (the user's answer), then the
  // one its quotes tell; 0 when neither is known.
  char GetListingLetter(const std::string &symbol) override;
  void SetListingLetter(const std::string &symbol, char letter) override;

private:
  OrderClassification &m_classification;
  std::function<Securities *()> m_securities;
  std::function<std::string(const std::string &)> m_symbolRoute;
};

} // namespace qel
