/*
 * Keeps the next basket id and the next list id under separate keys of one settings section, so
 * that moving one sequence on leaves the other untouched.
 */
#include "app/orders/transmission/BasketIdStore.h"

#include "libdov/settings/IniSettings.h"

namespace qel {

namespace {

const char *BasketIdKey(BasketIdStore::Kind kind) { return kind == BasketIdStore::Kind::kList ? "ListID" : "BasketID"; }

} // namespace

std::string SettingsBasketIdStore::ReadNextId(Kind kind, const std::string &first) {
  return dov::GetIniString("Basket", BasketIdKey(kind), first);
}

void SettingsBasketIdStore::WriteNextId(Kind kind, const std::string &id) {
  dov::WriteIniString("Basket", BasketIdKey(kind), id);
}

} // namespace qel
