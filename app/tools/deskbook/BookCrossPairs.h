#pragma once
// The two legs of each cross that reached the desk book, by cross key.
#include <map>
#include <string>

namespace qel {

class BookOrder;

// The cross key of a leg: for an order whose cross group id begins with 'C'
// the key of its station and group (as the crosses know it); otherwise
// empty.
std::string MakeBookCrossKey(BookOrder &order);

class BookCrossPairs {
public:
  struct Legs {
    BookOrder *first = nullptr;
    BookOrder *second = nullptr;
  };

  // A leg of a new key becomes its first leg; for a known key the leg
  // becomes the first leg when its name is the first leg's, else the
  // second. An order that is no cross leg is not entered (false).
  bool RegisterBookCrossLeg(BookOrder &leg);
  // The other leg of the leg's pair; null when the key is unknown or the
  // pair has no other leg.
  BookOrder *FindBookCrossPartner(BookOrder &leg) const;
  const Legs *Find(const std::string &crossKey) const;

private:
  std::map<std::string, Legs> m_pairs;
};

} // namespace qel
