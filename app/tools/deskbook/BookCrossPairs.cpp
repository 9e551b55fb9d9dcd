/*
 * Pairs the two legs of a cross under one key, so that either leg leads to the other. Registering
 * and looking up both work out the key anew from the order, so a leg is found only while it still
 * yields the same key. The map holds plain pointers and owns no order.
 */
#include "app/tools/deskbook/BookCrossPairs.h"

#include "app/orders/CrossKey.h"
#include "app/orders/DotOrder.h"
#include "app/tools/deskbook/BookOrder.h"

namespace qel {

std::string MakeBookCrossKey(BookOrder &order) {
  DotOrder &dot = order.Order();
  const std::string &group = dot.GetExtraItemG();
  if (group.empty() || group[0] != 'C')
    return {};
  return MakeCrossKey(dot.GetExtraItemS(), group);
}

bool BookCrossPairs::RegisterBookCrossLeg(BookOrder &leg) {
  const std::string key = MakeBookCrossKey(leg);
  if (key.empty())
    return false;
  auto [it, added] = m_pairs.try_emplace(key);
  Legs &legs = it->second;
  if (added || (legs.first && legs.first->Name() == leg.Name()))
    legs.first = &leg;
  else
    legs.second = &leg;
  return true;
}

BookOrder *BookCrossPairs::FindBookCrossPartner(BookOrder &leg) const {
  const Legs *legs = Find(MakeBookCrossKey(leg));
  if (!legs)
    return nullptr;
  // An order with this key that is not the stored first leg gets the first leg back.
  BookOrder *other = legs->first == &leg ? legs->second : legs->first;
  return other == &leg ? nullptr : other;
}

const BookCrossPairs::Legs *BookCrossPairs::Find(const std::string &crossKey) const {
  if (crossKey.empty())
    return nullptr;
  auto it = m_pairs.find(crossKey);
  return it == m_pairs.end() ? nullptr : &it->second;
}

} // namespace qel
