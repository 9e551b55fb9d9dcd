#pragma once
// What a VWAP strategy may follow, read from the modules' roles: the order
// lists and baskets (the current ones marked), then the driver orders. The
// apply dialog and the adjust window offer these entries; a chosen entry is
// followed by the id the strategy finds it again by (a list's or basket's
// key, a driver order's name). Everything is looked up at each call: the
// collections and the strategy manager come and go with the document's
// start-up steps.
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/StrategyTemplateList.h"

namespace qel {

class Basket;
class BasketCollection;
class BasketEngineSource;
class BranchOwnership;
class CurrentListChoice;
class DriverOrderNames;
class ListBooks;
class Lizt;
class LiztCollection;
class MasterOrder;
class StrategyManagerSource;
struct TraderRights;

class StrategyTrackables {
public:
  // The roles read; the areas the station may be built without are null.
  struct Roles {
    ListBooks *lists = nullptr;
    BasketEngineSource *baskets = nullptr;
    // The list the blotter made current.
    const CurrentListChoice *currentList = nullptr;
    StrategyManagerSource *strategies = nullptr;
    const DriverOrderNames *drivers = nullptr;
    const BranchOwnership &branches;
    const TraderRights &rights;
  };
  explicit StrategyTrackables(const Roles &roles);

  // Every order list, then every basket, then each named driver order that
  // the document still keeps. No branch or quantity rule is applied here.
  std::vector<StrategyTrackable> Entries(const std::vector<std::string> &drivers);
  // The names of the document's driver orders.
  std::vector<std::string> DriverNames();
  // The id a strategy follows the entry by (a list's id may be made now);
  // none when the entry's object is gone.
  std::optional<std::string> TrackedId(const StrategyTrackable &entry);
  // The entry of the object a tracked id names: a list, else a basket, else
  // a driver order; none when nothing has that id.
  std::optional<StrategyTrackable> EntryOf(const std::string &trackedId);
  // The trader's branches, or any branch for a trader who may trade every
  // account; a parent order only with shares left.
  bool Offered(const StrategyTrackable &entry);

private:
  LiztCollection *Lists() const;
  BasketCollection *Baskets() const;
  StrategyTrackable ListEntry(const Lizt &list);
  StrategyTrackable BasketEntry(const std::string &key, const Basket &basket);
  std::optional<StrategyTrackable> DriverEntry(const std::string &name);
  MasterOrder *FindDriver(const std::string &name) const;

  ListBooks *m_lists;
  BasketEngineSource *m_baskets;
  const CurrentListChoice *m_currentList;
  StrategyManagerSource *m_strategies;
  const DriverOrderNames *m_drivers;
  const BranchOwnership &m_branches;
  const TraderRights &m_rights;
};

} // namespace qel
