#pragma once
// The desk book's state for one symbol: the symbol's security, the desk-book
// orders of the symbol that are still open, the ladder rows of its display
// and the best own bid and offer over those orders.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class DeskBookOrder;
class OrderHost;
class Security;

// One line of the symbol's price ladder, built by the desk book's display.
struct BookLadderRow {
  double price = 0;
  int32_t lots = 0;
  char side = 0;                  // 'B' own bid, 'S' own offer, 'b' / 'a' market bid / ask
  DeskBookOrder *order = nullptr; // none for the market rows
};

class BookSymbolEntry {
public:
  // Looks the symbol's security up in the document's securities collection
  // (made and subscribed when missing); none without a document.
  // host: the document whose securities give the symbol's security (null:
  // none).
  explicit BookSymbolEntry(std::string symbol, OrderHost *host = nullptr);

  const std::string &GetSymbol() const { return m_symbol; }
  Security *GetSecurity() const { return m_security; }
  const std::vector<DeskBookOrder *> &GetOrders() const { return m_orders; }

  // After a router message changed the order: an order with at least one
  // share left is listed (once), one with none leaves the list; the summary
  // is computed again whenever the list holds or held the order.
  void ApplyOrder(DeskBookOrder *order);
  // The best bid and offer over the listed orders, taken in list order.
  void ComputeSummary();

  std::vector<BookLadderRow> m_rows;
  double m_bestBidPrice = 0;
  int32_t m_bestBidLots = 0;
  double m_bestOfferPrice = 0;
  int32_t m_bestOfferLots = 0;

private:
  std::string m_symbol;
  Security *m_security = nullptr;        // owned by the securities collection
  std::vector<DeskBookOrder *> m_orders; // owned by the desk book's order collection
};

} // namespace qel
