#pragma once
// Every basket of the running program under its basket key: baskets made
// from templates, read back from their bench files, or made for the orders
// that name them. It gives out the day's basket ids, writes the bench files
// (at once when asked, and every 10 seconds for baskets that changed since
// their last write), and keeps per underlying and account the net basket
// exposure that the "BASKET" definition messages announce.
//
// The collection holds one reference on each basket; a basket leaves when
// its last Release hands it back. User-interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/orders/transmission/RouterRecords.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketServices.h"
#include "platform/core/Types.h"

namespace qel {

class BasketTemplate;
class BasketTemplateStore;
class Securities;

// The settings file's "Basket" section as the collection uses it: the day's
// id counter ("BasketID", "BasketDate") and the files folder
// ("FilesDirectory"), read each time a file is written.
class BasketSettingsPort {
public:
  virtual ~BasketSettingsPort() = default;
  virtual std::string Read(const std::string &key, const std::string &defaultValue) = 0;
  virtual void Write(const std::string &key, const std::string &value) = 0;
};

// The settings file itself.
class IniBasketSettings final : public BasketSettingsPort {
public:
  std::string Read(const std::string &key, const std::string &defaultValue) override;
  void Write(const std::string &key, const std::string &value) override;
};

// The net basket exposure of one account in one underlying.
struct BasketPosition {
  std::string underlying;                   // trimmed, capitals
  std::string account;                      // trimmed, capitals
  double net = 0;                           // basket units times delta, signed
  std::map<std::string, double> quantities; // per line symbol, signed
};

// What the collection reads of a router order to find its basket.
struct BasketOrderParts {
  std::string branch;
  int32_t date = 0; // yyyymmdd
  std::string station;
  std::string basketId; // two letters, and 'B' on a back-out order
  std::string account;
  std::string underlying; // the order's "U" customer-extra item
};

class BasketCollection final : public BasketOwner {
public:
  BasketCollection(BasketServices &services, BasketSettingsPort &settings);
  ~BasketCollection() override;
  BasketCollection(const BasketCollection &) = delete;
  BasketCollection &operator=(const BasketCollection &) = delete;

  // Not owned; baskets subscribe their lines to it.
  void SetSecurities(Securities *securities) { m_securities = securities; }
  // Whether a definition message for (branch, account) is the trader's; none
  // set: every message counts.
  using PositionFilter = std::function<bool(const std::string &branch, const std::string &account)>;
  void SetPositionFilter(PositionFilter filter) { m_positionFilter = std::move(filter); }

  // ---- baskets ----
  // A new empty basket of this collection, not yet filed.
  std::unique_ptr<Basket> MakeBasket();
  Basket *Find(const std::string &key) const;
  Basket *FindByParts(const std::string &branch, int32_t date, const std::string &station,
                      const std::string &basketId) const;
  // Files the basket under its key (giving it an id and key when missing) and
  // takes the collection's reference. When the key is held already, the held
  // basket is returned and the given one is dropped; null when no id is left.
  Basket *Add(std::unique_ptr<Basket> basket);
  bool ExistsByParts(const std::string &branch, const std::string &station, const std::string &basketId) const;
  size_t Count() const { return m_baskets.size(); }
  const std::map<std::string, std::unique_ptr<Basket>> &Baskets() const { return m_baskets; }
  // Filed and subscribed; null when no id is left for the day.
  Basket *CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &basketTemplate, const std::string &branch,
                             const std::string &station, double units);

  // The basket of an order: the held one, else one read from its bench file,
  // else one made from the order; the order is attached to it. Null for an
  // order without a basket id. `templates` may be null.
  Basket *FindOrLoadForOrder(const BasketOrderParts &parts, const BasketOrderView &order,
                             const BasketTemplateStore *templates);

  // ---- ids ----
  // Gives the basket the day's next free id and stores the one after it.
  // After a full cycle of held ids it gives none: the id stays empty and the
  // result is empty (logged).
  std::string MakeBasketID(Basket &basket);
  // The key, made once (with an id when the basket has none).
  std::string GetBasketKey(Basket &basket);

  // ---- bench files ----
  // Reads the recent bench files of the folder and deletes the old ones;
  // returns how many baskets were read and kept.
  int LoadTodaysBenchFiles(const std::string &folder, const BasketTemplateStore *templates, int32_t days);
  // Writes, at most every 10 seconds, each basket changed since its last write.
  void OnTimer();
  const std::string &GetFolder() const { return m_folder; }

  // ---- basket definition messages ----
  const BasketPosition *FindPosition(const std::string &underlying, const std::string &account) const;
  void UpdatePosition(const std::string &branch, const std::string &station, const std::string &underlying,
                      const std::string &side, double delta, double units, const std::string &account,
                      const std::string &basketId, int32_t date);
  // Applies a "<BASKET " message of the router; `source` is the sending
  // queue of its header (a message of "ECHO" itself is ignored).
  void OnBasketEchoMessage(std::string_view text, const std::string &source);

  // ---- BasketOwner ----
  void RollBackBasketID(Basket &basket) override;
  void DeleteBenchFile(Basket &basket) override;
  void Remove(Basket &basket) override;
  int SaveBenchFile(Basket &basket) override;

private:
  std::string TodayDateText() const;

  BasketServices &m_services;
  BasketSettingsPort &m_settings;
  std::map<std::string, std::unique_ptr<Basket>> m_baskets;
  std::map<std::string, std::map<std::string, std::unique_ptr<BasketPosition>>> m_positions;
  Securities *m_securities = nullptr; // not owned
  std::string m_folder;
  PositionFilter m_positionFilter;
  plat::FileTime m_lastTimerRun = 0;
  bool m_timerRan = false;
};

// The "BASKET" definition of a basket as the router's door takes it; none
// for no basket.
std::optional<RouterBasketEcho> BasketEchoOf(const Basket *basket);
// The definition's text as the door writes it; empty for none. Values that
// would break the element (a '"', '<', '>' or control character) make it
// refused: empty, logged.
std::string BuildBasketTypeXMessage(const Basket *basket);

// Today's local date as yyyymmdd.
int32_t LocalDateNumber();

} // namespace qel
