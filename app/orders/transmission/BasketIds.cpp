/*
 * Keeps the stored next id ahead of the ids seen on orders. For each order it picks the basket or
 * list range, repairs an unusable stored id, and, if the order's id has caught up, steps past it
 * and past ids the collections know before storing the result.
 */
#include "app/orders/transmission/BasketIds.h"

#include "app/foundation/LetterCodes.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kBasketIdsSource = "BarDoc.cpp";
// Thirteen first letters of twenty-six second letters: one full cycle of
// either range.
constexpr int kIdsInRange = 13 * 26;

} // namespace

void BasketIdSequence::CheckMyBasketLiztID(DotOrder *order) {
  if (!order)
    return;
  const std::string suffix = BasketOrListIdOf(*order);
  // First letters from N on belong to lists. An order without an id counts as a basket here and
  // returns at the comparison below, after the stored id was checked.
  const bool list = !suffix.empty() && static_cast<unsigned char>(suffix[0]) >= 'N';
  const BasketIdStore::Kind store = list ? BasketIdStore::Kind::kList : BasketIdStore::Kind::kBasket;
  const char *key = list ? "ListID" : "BasketID";
  const char *first = list ? "NA" : "AA";
  const char *kind = list ? "lizt" : "basket";
  std::string next = m_store.ReadNextId(store, first);
  // A stored id that cannot be stepped starts its range again.
  if (next.size() != 2 || !IncrementLetterSuffix(next, !list)) {
    BugOutLog(1, kBasketIdsSource, __LINE__,
              "CBarDoc::CheckMyBasketLiztID() Stored %s '%s' is not an id; restarting at '%s'.", key, next.c_str(),
              first);
    next = first;
    m_store.WriteNextId(store, next);
  }
  // Both are capital-letter ids, so text order is id order: with AC stored, AB changes nothing,
  // but AC itself means the next id is already taken.
  if (suffix < next)
    return;
  BugOutLog(2, kBasketIdsSource, __LINE__,
            "CBarDoc::CheckMyBasketLiztID() Received order with %s ID '%s' >= our next %s ID '%s'.", kind,
            suffix.c_str(), kind, next.c_str());
  // An id of another length is logged and leaves the store as it was.
  std::optional<std::string> stepped = suffix.size() == 2 ? IncrementLetterSuffix(suffix, !list) : std::nullopt;
  if (!stepped) {
    BugOutLog(1, kBasketIdsSource, __LINE__,
              "CBarDoc::CheckMyBasketLiztID() Received %s ID '%s' is not an id; ignored.", kind, suffix.c_str());
    return;
  }
  const KnownId &known = list ? m_listKnown : m_basketKnown;
  const std::string branch = order->GetBranch();
  const std::string station = order->GetExtraItemS();
  // Past the ids the collections already hold, but never round the range
  // more than once.
  for (int steps = 0; known && steps < kIdsInRange && known(branch, station, *stepped); ++steps)
    stepped = IncrementLetterSuffix(*stepped, !list);
  next = *stepped;
  m_store.WriteNextId(store, next);
  BugOutLog(2, kBasketIdsSource, __LINE__, "CBarDoc::CheckMyBasketLiztID() Our next %s updated to '%s'.", key,
            next.c_str());
}

} // namespace qel
