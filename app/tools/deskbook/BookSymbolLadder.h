#pragma once
// The desk book's figures for one symbol: its book orders, the ladder rows
// the book window builds from them and the desk's own top of book.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class BookOrder;
class Security;

// Colour codes of a ladder level.
inline constexpr int16_t kLadderQuote = 0;   // the market's bid or ask
inline constexpr int16_t kLadderThrough = 1; // a market order, or priced through the quote
inline constexpr int16_t kLadderAtQuote = 2; // at or inside the quote
inline constexpr int16_t kLadderAway = 3;    // away from the quote

struct BookLadderLevel {
  uint8_t bidQuote = 0;
  uint8_t askQuote = 0;
  int32_t askSize = 0;
  int32_t bidSize = 0;
  int32_t time = 0; // hhmmss
  double price = 0;
  double sortPrice = 0;
  int16_t colour = kLadderQuote;
  std::string timeText = {};
  std::string orderName = {};
};

class BookSymbolLadder {
public:
  // security: the symbol's security (owned by the document's securities),
  // null when there is none.
  BookSymbolLadder(std::string symbol, Security *security) : m_symbol(std::move(symbol)), m_security(security) {}

  const std::string &Symbol() const { return m_symbol; }
  Security *GetSecurity() const { return m_security; }
  const std::vector<BookOrder *> &Orders() const { return m_orders; }

  // An order with at least one share open is listed (once); one with none
  // leaves the list. The top of book is computed again when the list
  // changed.
  void ApplyOrder(BookOrder &order);
  // Forgets the order whatever its figures (the order is going away).
  void RemoveOrder(BookOrder &order);
  // The best own bid and offer over the listed orders, in list order: a
  // price level is a whole cent (rounded at half a cent); sizes are in
  // hundreds of shares.
  void RecomputeTopOfBook();

  double bestBidPrice = 0;
  int32_t bestBidSize = 0;
  double bestOfferPrice = 0;
  int32_t bestOfferSize = 0;
  // Rebuilt by the book window on every ladder refresh.
  std::vector<BookLadderLevel> levels = {};

private:
  std::string m_symbol;
  Security *m_security = nullptr;
  std::vector<BookOrder *> m_orders; // owned by the book model
};

} // namespace qel
