#pragma once
// Every order list of the run under its key (branch, station and list id
// joined as "%s_%s_%s"): the day's list files read at start-up (older ones
// deleted), the list of each received order that carries a list id found or
// made (and read from its file when there is one), lists saved every 10
// seconds when their items changed since their last save, and the folder
// rescanned for the list manager. Also the day's list ids: two letters, "NA"
// to "ZZ", per branch and station, the next one kept in the settings file.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/tools/lists/Lizt.h"
#include "platform/core/Types.h"

namespace qel {

class DotOrder;
class ListStation;
class Securities;

// Ids of one cycle of the list-id series ("NA" .. "ZZ").
inline constexpr int32_t kLiztIdsInCycle = 13 * 26;

// The list id of a list number of the router's account-change messages: the
// number's place in the station's list-id series, 1 being "NA" and 338
// "ZZ"; empty for a number outside it.
std::string LiztIdOfListNumber(int32_t number);
// The other way: 0 for a text that is no list id.
int32_t ListNumberOfLiztId(const std::string &id);

class LiztCollection {
public:
  // station (not owned) outlives the collection; folder: the setting's text
  // until LoadTodaysFiles gives the folder.
  explicit LiztCollection(ListStation &station);
  ~LiztCollection();
  LiztCollection(const LiztCollection &) = delete;
  LiztCollection &operator=(const LiztCollection &) = delete;

  void SetSecurities(Securities *securities) { m_securities = securities; }
  Securities *GetSecurities() const { return m_securities; }
  ListStation &Station() const { return m_station; }
  const std::string &Folder() const { return m_folder; }

  Lizt *Find(const std::string &branch, const std::string &station, const std::string &id) const;
  // The list under the name's text before its first ".".
  Lizt *FindByName(const std::string &name) const;
  // Files the list under its key (an id is made when it has none) unless a
  // list is held there already; the list held under the key, or null when
  // no key can be made. `list` is emptied only when it was filed.
  Lizt *Add(std::unique_ptr<Lizt> &list);
  bool HasListID(const std::string &branch, const std::string &station, const std::string &id) const;
  const std::map<std::string, std::unique_ptr<Lizt>> &Lists() const { return m_lists; }

  // The list the order belongs to, made (and read from its file) on its
  // first order; null for an order without a list id.
  Lizt *FindOrLoadForOrder(DotOrder &order);
  // The number of lists read.
  int LoadTodaysFiles(const std::string &folder);
  void ReloadFiles(Securities *securities);
  // The document's 250-ms timer: SaveChangedLists every 10 seconds.
  void OnTimer();
  // Saves every list saved before whose items changed since.
  void SaveChangedLists();

  // The router's account change of the list with that number (its place in
  // the id series) of the branch and station; false when none is held.
  bool SetListAccount(const std::string &branch, int32_t number, const std::string &station,
                      const std::string &account);

private:
  Lizt *FindByFileName(const std::string &upperName) const;

  ListStation &m_station;
  std::map<std::string, std::unique_ptr<Lizt>> m_lists;
  Securities *m_securities = nullptr;
  std::string m_folder;
  // While the folder is rescanned the autosave leaves the lists alone.
  bool m_scanning = false;
  plat::FileTime m_lastAutosave = 0;
};

} // namespace qel
