#pragma once
// The station's order collections: the main collection (every order of the
// order router) and the desk book's collection (orders of the desk book
// router). A collection is the only maker of order objects; it owns them and
// their records, files each order under its order key and good-till orders
// also under branch and sequence, and never removes an order while the
// program runs, so order pointers and positions stay valid.
//
// No lock: the collections belong to the user-interface thread (the thread
// that first used them), which debug builds check.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderImpl.h"
#include "libdov/dialect/OrderKeys.h"

namespace qel {

class DotOrderImpl;
class OrderData;
class OrderHost;
} // namespace qel

namespace dov {
class CDovFix;
struct RouterMessageHeader;
struct ZovevOrder;
struct ZovevReport;
} // namespace dov

namespace qel {

// What a message says of an order, for FindMatchingOrder. Null texts and 0
// numbers are not compared.
struct OrderMatchQuery {
  const char *branch = nullptr;
  int32_t sequence = 0;
  int32_t date = 0; // yymmdd or yyyymmdd
  const char *symbol = nullptr;
  const char *side = nullptr;
  int32_t quantity = 0;
  const char *priceText = nullptr;
  const char *timeInForce = nullptr;
  char instrumentLetter = 0;
  const char *matchText = nullptr;
  double strike = 0;
  const char *route = nullptr;
};

// Wide by design: the collection's own named look-ups and makers of orders, which every area finds orders by.
class DotOrderCollection {
public:
  virtual ~DotOrderCollection() = default;

  virtual DotOrder *FindOrderByDateKey(int32_t date, const char *branch, int32_t sequence) = 0;
  // The first order filed under exactly this key; null for a null key.
  virtual DotOrder *FindOrderByKey(const char *key) = 0;
  // Null outside 0 to count - 1.
  virtual DotOrder *GetOrderAt(int32_t index) = 0;
  virtual DotOrder *FindOrder(const char *key) = 0;
  virtual DotOrder *GetOrder(int32_t index) = 0;
  // Orders under the key whose symbol begins as the given one does (any
  // symbol for none); 0 without a branch, sequence or date.
  virtual int32_t CountOrdersByKey(const char *branch, int32_t sequence, int32_t date, const char *symbol) = 0;
  virtual int32_t GetOrderCount() = 0;
  virtual DotOrder *AddOrderCopy(const OrderData &record) = 0;
  virtual DotOrder *AddOrderFromReport(const dov::ZovevReport &report, const char *messageText) = 0;
  virtual DotOrder *AddOrderFromDovFix(dov::CDovFix &message, const dov::RouterMessageHeader *header) = 0;
  // An order from the text record of an order message, with the attributes
  // of the message's parse as it came (no prices or order type written back)
  // when one is given.
  virtual DotOrder *AddOrderFromZovevOrder(dov::ZovevOrder &record, const dov::CDovFix *message) = 0;
  // An order from its key alone (and the order message text, when given);
  // null without a branch.
  virtual DotOrder *AddNewOrder(const char *branch, int32_t sequence, int32_t date, const char *timeInForce,
                                const char *messageText) = 0;
  // Posts kOrderChangeMessage to the listeners of the order over the record
  // and returns it; null (nothing posted) for a record the collection does
  // not hold.
  virtual DotOrder *NotifyOrderChange(OrderData *record) = 0;
  // The best order under the key of branch, sequence and date for what the
  // message says; callers retry with fewer filters when none is found.
  virtual DotOrder *FindMatchingOrder(const OrderMatchQuery &query) = 0;
  virtual DotOrder *FindOrderByKeyStrict(const char *key) = 0;
  // The order over this very record; null for none.
  virtual DotOrder *FindOrderByData(const OrderData *record) = 0;
  // The good-till order of an earlier day that an execution report belongs
  // to; mode 1 also takes orders with nothing left, except for busts.
  virtual DotOrder *FindGtcOrderForReport(const dov::ZovevReport &report, int32_t mode) = 0;
  // yymmdd of the New York date when the collection was made.
  virtual int32_t GetTradeDate() = 0;
  virtual int32_t GetSpareNumber() = 0;
  // The document the collection's orders answer to.
  virtual OrderHost &Host() const = 0;
};

class DotOrderCollectionImpl final : public DotOrderCollection {
public:
  // Every order the collection makes tells the host of its changes and asks
  // it for securities and accounts.
  explicit DotOrderCollectionImpl(OrderHost &host);
  ~DotOrderCollectionImpl() override;
  DotOrderCollectionImpl(const DotOrderCollectionImpl &) = delete;
  DotOrderCollectionImpl &operator=(const DotOrderCollectionImpl &) = delete;

  DotOrder *FindOrderByDateKey(int32_t date, const char *branch, int32_t sequence) override;
  DotOrder *FindOrderByKey(const char *key) override;
  DotOrder *GetOrderAt(int32_t index) override;
  DotOrder *FindOrder(const char *key) override;
  DotOrder *GetOrder(int32_t index) override;
  int32_t CountOrdersByKey(const char *branch, int32_t sequence, int32_t date, const char *symbol) override;
  int32_t GetOrderCount() override;
  DotOrder *AddOrderCopy(const OrderData &record) override;
  DotOrder *AddOrderFromReport(const dov::ZovevReport &report, const char *messageText) override;
  DotOrder *AddOrderFromDovFix(dov::CDovFix &message, const dov::RouterMessageHeader *header) override;
  DotOrder *AddOrderFromZovevOrder(dov::ZovevOrder &record, const dov::CDovFix *message) override;
  DotOrder *AddNewOrder(const char *branch, int32_t sequence, int32_t date, const char *timeInForce,
                        const char *messageText) override;
  DotOrder *NotifyOrderChange(OrderData *record) override;
  DotOrder *FindMatchingOrder(const OrderMatchQuery &query) override;
  DotOrder *FindOrderByKeyStrict(const char *key) override;
  DotOrder *FindOrderByData(const OrderData *record) override;
  DotOrder *FindGtcOrderForReport(const dov::ZovevReport &report, int32_t mode) override;
  int32_t GetTradeDate() override { return m_tradeDate; }
  int32_t GetSpareNumber() override { return m_spareNumber; }

  // Wraps the record in a new order and files it. A record the collection
  // already holds is not taken twice: its order is returned.
  DotOrder *AddOrder(std::unique_ptr<OrderData> record);
  int32_t GetGtcEntryCount() const { return static_cast<int32_t>(m_gtcIndex.size()); }
  OrderHost &Host() const override { return m_host; }

private:
  using KeyIndex = std::multimap<std::string, DotOrderImpl *>;

  // The orders filed under each order key, in the order they were filed: an
  // open-addressing table on the key text, asked without making a string.
  // Almost every key has one order, which sits in the key's entry itself.
  // Slots are eight bytes and point into the entries, so a day's table
  // stays small and its growth copies little.
  class OrderKeyIndex {
  public:
    void Add(std::string_view key, DotOrderImpl *order);
    // Calls visit for each order under the key, first filed first, until it
    // returns false.
    template <typename Visit> void ForEach(std::string_view key, Visit visit) const { ForEachAt(Locate(key), visit); }
    // 1 + the index of the key's entry, 0 for a key not filed: an entry
    // stays where it is, so the number keeps naming the key's orders (and
    // those filed under it later).
    uint32_t Locate(std::string_view key) const {
      const Entry *entry = Find(key);
      return entry ? static_cast<uint32_t>(entry - m_entries.data()) + 1 : 0;
    }
    // ForEach over the orders of an entry Locate gave.
    template <typename Visit> void ForEachAt(uint32_t located, Visit visit) const {
      if (located == 0)
        return;
      const Entry &entry = m_entries[located - 1];
      if (!visit(entry.first) || entry.more == 0)
        return;
      for (DotOrderImpl *order : m_more[entry.more - 1]) {
        if (!visit(order))
          return;
      }
    }
    size_t size() const { return m_entries.size(); }

  private:
    struct Entry {
      std::string key;
      DotOrderImpl *first = nullptr;
      uint32_t more = 0; // 1 + the index of the key's further orders in m_more; 0 for none
    };
    struct Slot {
      uint32_t hash = 0;
      uint32_t entry = 0; // 1 + the index of the key's entry; 0 for a free slot
    };
    static uint32_t HashOf(std::string_view key) { return static_cast<uint32_t>(std::hash<std::string_view>{}(key)); }
    const Entry *Find(std::string_view key) const;
    void Grow();

    std::vector<Slot> m_slots; // a power of two long, at most half full
    std::vector<Entry> m_entries;
    std::vector<std::vector<DotOrderImpl *>> m_more;
  };

  // Which order wraps which record: an open-addressing table on the record's
  // address.
  class RecordIndex {
  public:
    DotOrderImpl *Find(const OrderData *record) const;
    void Add(const OrderData *record, DotOrderImpl *order);

  private:
    struct Slot {
      const OrderData *record = nullptr; // null for a free slot
      DotOrderImpl *order = nullptr;
    };
    static size_t HashOf(const OrderData *record) {
      return static_cast<size_t>(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(record)) * 0x9E3779B97F4A7C15ull >>
                                 32);
    }
    void Grow();

    std::vector<Slot> m_slots; // a power of two long, at most half full
    size_t m_count = 0;
  };

  void CheckThread() const;

  // The key of date, branch and sequence of the last match asked for, what
  // it was made of and where the key index files it: a message's tries ask
  // again under the same key with fewer filters, and take it as made and
  // found while the date, sequence and branch text are the same.
  struct MatchKey {
    dov::OrderKeyBuffer text{};
    size_t length = 0;
    size_t branchLength = 0; // the branch characters in text; a cut branch never matches
    int32_t date = 0;
    int32_t sequence = 0;
    uint32_t located = 0; // OrderKeyIndex::Locate of the key; 0 is asked again
    bool made = false;
  };
  // The key index's entry of the query's key (OrderKeyIndex::Locate).
  uint32_t LocateMatchKey(const OrderMatchQuery &query);

  // Records outlive the orders that link to them.
  std::vector<std::unique_ptr<OrderData>> m_records;
  // Orders are made in blocks of kOrdersPerBlock, so a day of orders costs
  // few allocations, and stay where they are made; the collection ends
  // them before their records.
  static constexpr size_t kOrdersPerBlock = 64;
  struct OrderBlock {
    alignas(DotOrderImpl) std::byte bytes[kOrdersPerBlock * sizeof(DotOrderImpl)];
  };
  std::vector<std::unique_ptr<OrderBlock>> m_orderBlocks;
  std::vector<DotOrderImpl *> m_orders;
  OrderKeyIndex m_keyIndex;
  KeyIndex m_gtcIndex;
  RecordIndex m_byRecord;
  OrderHost &m_host;
  int32_t m_tradeDate = 0;
  int32_t m_spareNumber = 0;
  MatchKey m_matchKey;
  std::thread::id m_owner;
};

// yymmdd of today's New York date.
int32_t NewYorkTradeDate();

} // namespace qel
