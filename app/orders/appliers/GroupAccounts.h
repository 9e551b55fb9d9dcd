#pragma once
// What a customer change of a group of orders asks of the collections that
// keep the groups: baskets, order lists, spreads, pairs and crosses each
// find their group and give it the new account. The collections come with
// their areas and install themselves in the document; until then no group is
// found and the change is noticed, not lost.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace dov {
struct RouterMessageHeader;
}

namespace qel {

class BasketAccounts {
public:
  virtual ~BasketAccounts() = default;
  // The basket of the branch and trade date (yyyymmdd) with these ids takes
  // the account; false when there is none.
  virtual bool SetBasketAccount(const std::string &branch, int32_t tradeDate, int32_t basket,
                                const std::string &secondId, const std::string &account) = 0;
  // The same of the basket named by its id text ("AB").
  virtual bool SetBasketAccountById(const std::string &branch, int32_t tradeDate, const std::string &basketId,
                                    const std::string &secondId, const std::string &account) = 0;
};

class OrderListAccounts {
public:
  virtual ~OrderListAccounts() = default;
  virtual bool SetListAccount(const std::string &branch, int32_t list, const std::string &secondId,
                              const std::string &account) = 0;
};

// One spread as a customer change sees it.
class SpreadGroup {
public:
  virtual ~SpreadGroup() = default;
  virtual bool IsClosed() const = 0;
  virtual bool AnyLegHasAccount(const std::string &account) const = 0;
  virtual void SetAccount(const std::string &account) = 0;
};

class SpreadAccounts {
public:
  virtual ~SpreadAccounts() = default;
  // Null when no spread has the ids (secondId may be empty).
  virtual SpreadGroup *FindSpread(const std::string &groupId, const std::string &secondId) = 0;
};

class PairAccounts {
public:
  virtual ~PairAccounts() = default;
  virtual bool SetPairAccount(const std::string &groupId, const std::string &secondId, const std::string &account) = 0;
};

class CrossAccounts {
public:
  virtual ~CrossAccounts() = default;
  virtual bool SetCrossAccount(const std::string &groupId, const std::string &secondId, const std::string &account) = 0;
};

// The group collections of a run (not owned; each may be null), and the
// blotter that redraws the groups after a change.
struct GroupAccounts {
  BasketAccounts *baskets = nullptr;
  OrderListAccounts *lists = nullptr;
  SpreadAccounts *spreads = nullptr;
  PairAccounts *pairs = nullptr;
  CrossAccounts *crosses = nullptr;
  std::function<void()> redraw;
  // Whether the day holds at least one spread, cross or basket: the
  // account-change command of a kind is greyed while there is none to move
  // (unset: none).
  std::function<bool()> anySpread;
  std::function<bool()> anyCross;
  std::function<bool()> anyBasket;
  // The spread and cross collections' own reading of their messages; a
  // negative answer ends the message there.
  std::function<int(std::string_view text, const dov::RouterMessageHeader &header)> spreadMessage;
  std::function<int(std::string_view text, const dov::RouterMessageHeader &header)> crossMessage;
};

} // namespace qel
