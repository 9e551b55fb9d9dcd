#pragma once
// Streaming quotes: the station's two-sided market in the underlying of a
// basket (an index fund or index), priced from the basket's fair value. A
// quote keeps its identity, its four price levels, its state, a basket of its
// own made from the basket template, and the net position the trader's
// customers hold in the symbol through their orders. On the market it is two
// client-held floating orders that the quotes desk registers with the
// conditional-order manager; the quote itself sends nothing.
//
// The register holds at most one quote per key (branch, user id, symbol,
// route). Every desk that asks for the same key shares the one quote; the
// register counts its users and deletes the quote when the last one removes
// it. User-interface thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/foundation/QelExcelInterface.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "platform/core/Types.h"

namespace plat {
class MessageLoop;
}

namespace qel {

class Basket;
class BasketCollection;
class BasketIndexValues;
class BasketTemplate;
class DotOrder;
class Securities;
class Security;
class StreamingQuoteCollection;

// One price level: the amount below the basket's fair value for the bid,
// the amount above it for the offer, and the two sizes in shares. An unset
// level has offsets of -1 and sizes of 0.
struct StreamingQuoteLevel {
  double bidOffset = -1.0;
  double offerOffset = -1.0;
  int32_t bidSize = 0;
  int32_t offerSize = 0;
  bool operator==(const StreamingQuoteLevel &) const = default;
};
// Level 1 (index 0) is the basic level, labelled "Market".
using StreamingQuoteLevels = std::array<StreamingQuoteLevel, 4>;

// What quotes and their register ask of the station.
class StreamingQuoteHost {
public:
  virtual ~StreamingQuoteHost() = default;
  virtual Securities &GetSecurities() = 0;
  virtual BasketCollection &GetBasketCollection() = 0;
  virtual bool IsMyBranch(const std::string &branch) const = 0;
  virtual bool IsMyCustomer(const std::string &account) const = 0;
  // The orders of the account's position in the symbol, in their order;
  // empty when the account or the symbol has no position.
  virtual std::vector<DotOrder *> GetPositionOrders(const std::string &account, const std::string &symbol) = 0;
  // The settings file.
  virtual int32_t GetIniInt(const std::string &section, const std::string &key, int32_t defaultValue) = 0;
  virtual void WriteIniInt(const std::string &section, const std::string &key, int32_t value) = 0;
};

class StreamingQuote {
public:
  // State codes; GetStateText gives their texts.
  static constexpr int32_t kNotStarted = 0;
  static constexpr int32_t kErrorFromVori = 1;
  static constexpr int32_t kNotActive = 2;
  static constexpr int32_t kSuspended = 3;
  static constexpr int32_t kExceededMaxPosition = 4;
  static constexpr int32_t kActiveQuoting = 5;

  // Builds the quote's own basket from the template (through the
  // register's basket collection) and its position from the orders.
  StreamingQuote(StreamingQuoteCollection &collection, std::shared_ptr<const BasketTemplate> basketTemplate,
                 std::string branch, std::string stationID, std::string userID, std::string route);
  virtual ~StreamingQuote();
  StreamingQuote(const StreamingQuote &) = delete;
  StreamingQuote &operator=(const StreamingQuote &) = delete;

  void Init();
  void ResetLevels();
  // Records the levels (a level with both sizes 0 stays unset) and makes the
  // quote active; true.
  bool SetFloatingQuote(const StreamingQuoteLevels &levels, int32_t neverImproveCents);
  std::string GetStateText() const;
  static std::string GetStateText(int32_t state);

  // Each returns the previous value; SetAccount rebuilds the order list.
  std::string SetAccount(const std::string &account);
  std::string SetRoute(const std::string &route);

  static std::string MakeKey(const std::string &branch, const std::string &userID, const std::string &symbol,
                             const std::string &route);
  std::string GetKey() const;

  // Null: rebuilds the order list from the account's position.
  void OnOrderUpdate(DotOrder *order);
  // True when the position changed.
  bool RecalculatePosition();
  double GetNetDeltas() const;
  bool IsOverMaxPosition() const;

  // The basket's index values as it last computed them; while the quote is
  // linked to a workbook, the link's bid and ask cells instead.
  double GetBasketBid() const;
  double GetBasketAsk() const;
  double GetAdjustedBasketBid() const;
  double GetAdjustedBasketAsk() const;
  // Links the quote's bid and ask to two cells of a workbook, dropping any
  // link before; true when linked (the caller says "Link to Excel File
  // failed." otherwise).
  bool LinkExcel(const std::string &workbookPath, const std::string &bidCell, const std::string &askCell);
  bool IsExcelLinked() const { return m_bExcelLinked; }

  // The quote's basket as the floating orders price from it.
  BasketIndexValues &GetIndexValues();

  // ---- members the desk reads and sets ----
  Basket *GetBasket() const { return m_pBasket.get(); }
  Security *GetSecurity() const { return m_pSecurity; }
  const std::vector<DotOrder *> &GetOrders() const { return m_Orders; }
  int32_t GetPosition() const { return m_nPosition; }
  int32_t GetMaxPosition() const { return m_nMaxPosition; }
  void SetMaxPosition(int32_t maxPosition) { m_nMaxPosition = maxPosition; }
  int32_t GetState() const { return m_nState; }
  const std::string &GetBranch() const { return m_strBranch; }
  const std::string &GetUserID() const { return m_strUserID; }
  const std::string &GetSymbol() const { return m_strSymbol; }
  const std::string &GetStationID() const { return m_strStationID; }
  const std::string &GetAccount() const { return m_strAccount; }
  const std::string &GetRoute() const { return m_strRoute; }
  const std::string &GetQuoteSides() const { return m_strQuoteSides; }
  void SetQuoteSides(std::string sides) { m_strQuoteSides = std::move(sides); }
  bool IsShort() const { return m_bShort; }
  void SetShort(bool on) { m_bShort = on; }
  const StreamingQuoteLevels &GetLevels() const { return m_levels; }
  int32_t GetNeverImproveCents() const { return m_nNeverImproveCents; }
  plat::FileTime GetActivatedTime() const { return m_ftActivated; }
  bool IsSuspendIfCrossed() const { return m_bSuspendIfCrossed; }
  bool IsSuspendIfBasketInsideUnderlying() const { return m_bSuspendIfBasketInsideUnderlying; }
  StreamingQuoteCollection &GetCollection() const { return *m_pCollection; }

private:
  bool Belongs(DotOrder &order) const;

  std::vector<DotOrder *> m_Orders; // not owned
  int32_t m_nPosition = 0;
  int32_t m_nMaxPosition = -1;
  // The quote's own copy of the basket, never filed in the collection, so it
  // neither takes a basket id nor leaves a bench file.
  std::unique_ptr<Basket> m_pBasket;
  StreamingQuoteCollection *m_pCollection = nullptr;
  std::shared_ptr<const BasketTemplate> m_template;
  std::string m_strBranch;
  std::string m_strUserID;
  std::string m_strSymbol;
  std::string m_strStationID;
  std::string m_strAccount;
  std::string m_strRoute;
  std::string m_strQuoteSides;
  bool m_bShort = false;
  StreamingQuoteLevels m_levels;
  int32_t m_nNeverImproveCents = -1;
  int32_t m_nState = kNotStarted;
  Security *m_pSecurity = nullptr; // not owned
  bool m_bWaitingForAddUpdateResponse = false;
  plat::FileTime m_ftActivated = 0;
  std::string m_strSettingsSection;
  bool m_bSuspendIfCrossed = false;
  bool m_bSuspendIfBasketInsideUnderlying = false;
  std::unique_ptr<BasketIndexValues> m_indexValues;
  bool m_bExcelLinked = false;
  std::unique_ptr<CQelExcel_Interface> m_pExcel;
};

// The register of the session's streaming quotes. The document makes it at
// start-up (after the templates are loaded) and hands it every changed order.
class StreamingQuoteCollection final : public StreamingQuoteFollower {
public:
  // Reads and writes back "HeartbeatInterval" and "TempSQInterval2" of
  // "StreamingQuoteTemplate", and starts the register's timer on the loop
  // (none without a loop).
  StreamingQuoteCollection(StreamingQuoteHost &host, plat::MessageLoop *loop);
  ~StreamingQuoteCollection() override;
  StreamingQuoteCollection(const StreamingQuoteCollection &) = delete;
  StreamingQuoteCollection &operator=(const StreamingQuoteCollection &) = delete;

  StreamingQuoteHost &GetHost() const { return m_host; }

  // Registers the quote under its key unless one is registered there
  // already, and counts one more user of the registered quote, which it
  // returns (the given quote is dropped when another was registered).
  StreamingQuote *Add(std::unique_ptr<StreamingQuote> quote);
  // One user fewer; the last user's Remove unregisters and deletes the quote
  // (found by pointer, so a changed route does not matter).
  void Remove(StreamingQuote *quote);
  int32_t GetUserCount(const StreamingQuote *quote) const;

  // StreamingQuoteFollower: every quote of the order's symbol looks at it.
  void OnOrderUpdate(DotOrder &order) override;
  int OnOrderUpdate(DotOrder *order);
  // A quote in state 3, 4 or 5.
  bool HasActiveQuotes() const;
  std::string GetAutoExText(const std::string &symbol) const;
  size_t Count() const { return m_quotes.size(); }
  int32_t GetTimerPeriod() const { return m_timerPeriod; }
  int32_t GetHeartbeatInterval() const { return m_heartbeatInterval; }
  void OnTimer();

private:
  struct Entry {
    std::unique_ptr<StreamingQuote> quote;
    int32_t users = 0;
  };
  struct AutoExStatus {
    int32_t enabled = 0;
    std::string name;
    std::string detail;
    std::string GetText() const;
  };

  StreamingQuoteHost &m_host;
  plat::MessageLoop *m_loop = nullptr;
  int32_t m_heartbeatInterval = 1;
  std::map<std::string, Entry> m_quotes;
  std::map<std::string, AutoExStatus> m_autoEx;
  uint64_t m_window = 0; // the register's hidden window on the loop
  uintptr_t m_timerId = 0;
  int32_t m_timerPeriod = 1000;
  plat::FileTime m_lastTick = 0;
};

} // namespace qel
