#pragma once
// The two-letter basket and list ids each station hands out from its
// settings ("Basket" / "BasketID" and "ListID"). The router replays the day's
// orders at start-up, so every order of this station that carries such an id
// moves the next id past it and a new basket or list never reuses one.
#include <functional>
#include <string>

namespace qel {

class DotOrder;

// The account line's third dot-separated part: the basket or list id of
// basket and list orders; empty when there is none.
std::string AccountSuffix(const std::string &account);

class BasketIdSequence {
public:
  // Whether the basket (or list) collection knows an id for a branch and
  // station; an empty test knows none.
  using KnownId = std::function<bool(const std::string &branch, const std::string &station, const std::string &id)>;
  BasketIdSequence(KnownId basketKnown, KnownId listKnown)
      : m_basketKnown(std::move(basketKnown)), m_listKnown(std::move(listKnown)) {}

  // A null order does nothing.
  void CheckMyBasketLiztID(DotOrder *order);

private:
  KnownId m_basketKnown;
  KnownId m_listKnown;
};

} // namespace qel
