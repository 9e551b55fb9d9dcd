#pragma once
// Spreads the user defines from legs of other securities (kind 6, symbols
// "^M" and a number). Their figures are computed from the legs; they are
// fed no quotes of their own and hear of changes through their legs. The
// definitions are kept in "Multileg.xml" in the working folder.
#include <set>
#include <string>

#include "app/marketdata/securities/Security.h"

namespace qel {

class Securities;

struct MultilegLeg {
  int side = '1'; // '1' buy, any other code a sell
  double quantity = 0;
  Security *security = nullptr; // owned by the collection
};

// Larger quantities first; equal quantities put a buy before a sell; then
// by the leg security.
struct MultilegLegOrder {
  bool operator()(const MultilegLeg &a, const MultilegLeg &b) const;
};
using MultilegLegs = std::set<MultilegLeg, MultilegLegOrder>;

class MultilegSecurity : public Security {
public:
  MultilegSecurity(const char *symbol, std::string description, MultilegLegs legs);

  bool IsMultileg() const override { return true; }
  int GetType() const override { return kKindMultileg; }
  double GetBid() const override;
  double GetAsk() const override;
  double GetLastTrade() const override { return 0; }
  double GetLast() const override { return 0; }
  double GetMid() const override;
  std::string GetUnderlyingSymbol() const override;
  std::string FormatQuoteDetail() const override { return {}; }

  // "BUY 1 IBM_CALL_JAN18_150/SL 100 IBM": side word, whole quantity and
  // symbol of every leg.
  std::string GetLegsText() const;
  const MultilegLegs &GetLegs() const { return m_legs; }
  const std::string &GetUserDescription() const { return m_userDescription; }

private:
  std::string m_userDescription;
  MultilegLegs m_legs;
};

// The program's multilegs: creation under the next free "^M" number, the
// definitions file and the leg test. The multilegs themselves are kept by
// the securities collection, which files one in its lists when a window asks
// for its symbol.
class MultilegBook {
public:
  // The file "Multileg.xml" in `folder` (the working folder when empty).
  MultilegBook(Securities &securities, std::string folder);

  // Null when the symbol is taken. Each leg security learns of the
  // multileg so that its changes reach the multileg's listeners.
  MultilegSecurity *AddMultileg(const std::string &symbol, std::string description, MultilegLegs legs);
  // Registers under the first free "^M" number, saves the file and answers
  // the symbol.
  std::string CreateMultileg(std::string description, MultilegLegs legs);
  // At start-up. A missing, empty or unreadable file loads nothing (the
  // next save rewrites it); a bad definition is skipped and logged.
  void LoadMultilegs();
  // Rewrites the file from every multileg; false when it cannot be written
  // (the old file then stays as it was).
  bool SaveMultilegs();
  // The text SaveMultilegs writes.
  std::string FormatMultilegs() const;
  bool IsMultilegLeg(const std::string &symbol);
  const std::string &GetPath() const { return m_path; }

private:
  Securities &m_securities;
  std::string m_path;
  int m_nextNumber = 0;
};

} // namespace qel
