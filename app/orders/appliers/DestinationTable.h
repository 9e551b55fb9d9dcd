#pragma once
// Which router queue serves an order: the router names, per station branch,
// the queue of each route and of each class of order ("Update OutQue"
// lines); every order sender asks here for the queue of its route, symbol
// and kind.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// What resolution asks of the securities and the symbol rules; without a
// host no symbol is NASDAQ, listed, bulletin-board or routed by itself.
class DestinationHost {
public:
  virtual ~DestinationHost() = default;
  virtual bool IsBulletinBoardOrPink(const std::string &symbol) = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  virtual bool IsExchangeListedSymbol(const std::string &symbol) = 0;
  // The route the user gave this symbol; empty for none.
  virtual std::string GetSymbolRoute(const std::string &symbol) = 0;
  // The listing exchange letter the securities know; 0 for none.
  virtual char GetListingLetter(const std::string &symbol) = 0;
  virtual void SetListingLetter(const std::string &symbol, char letter) = 0;
};

struct DestinationFlags {
  bool option = false;
  bool basket = false;
  bool child = false;
  bool pair = false;
  bool spread = false;
};

// The routes one "Update OutQue" line makes new for the route boxes: one
// that stock orders can now take, one that option orders can (empty: none).
struct OfferedRoutes {
  std::string stock{};
  std::string option{};
};

class DestinationTable {
public:
  void SetBranch(std::string branch) { m_branch = std::move(branch); }
  void SetHost(DestinationHost *host) { m_host = host; }

  // One "Update OutQue" line; false when it is malformed or for another
  // branch. Words longer than their room make the line malformed. The
  // routes it offers are named in `offered` (when given).
  bool UpdateOutQueues(std::string_view line, OfferedRoutes *offered = nullptr);
  std::string ResolveDestination(const std::string &route, const std::string &symbol,
                                 const DestinationFlags &flags) const;
  // 'N' for an NYSE route, 'A' for an AMEX route, else the symbol's listing
  // letter ('A', 'N' or 'Q'), else what the user answers through ask (the
  // primary-exchange question; its first letter, stored on the security);
  // 0 when nobody knows.
  char GetPrimaryExchange(const std::string &route, const std::string &symbol,
                          const std::function<bool(const std::string &symbol, std::string &answer)> &ask) const;

  // The queue of a class word ("OTC", "FOREIGN", "LIQADD", ...); empty when
  // unset.
  std::string ClassQueue(const std::string &word) const;
  // The queue of a stock route alias: an "XX" route ("XX" and an exchange's
  // name), else a named stock route; empty when the router named neither.
  std::string StockRouteAlias(const std::string &key) const;
  const std::string &StockDefault() const { return m_stockDefault; }
  const std::string &OptionDefault() const { return m_optionDefault; }
  bool IsFxTradingAllowed() const { return m_fxAllowed; }
  const std::map<std::string, std::string> &StockRoutes() const { return m_stockRoutes; }
  const std::map<std::string, std::string> &OptionRoutes() const { return m_optionRoutes; }
  const std::vector<std::string> &HighFrequencyQueues() const { return m_hfQueues; }
  // How a warning names an order's route (the queue the order went to): the
  // route the router serves by that queue, with the queue when they differ
  // ("NSDQ (Q12)"); an unknown route names itself.
  std::string DescribeRoute(const std::string &route) const;
  // The route the router serves by a queue (the route key an order carries);
  // empty for a queue it never named.
  std::string RouteForQueue(const std::string &queue) const;
  // The queue of a foreign suffix's own route; empty for none.
  std::string ForeignSuffixRoute(const std::string &suffix) const;

  // The market suffixes: the out-queue that carries each (the first queue
  // the router names for a suffix keeps it; "DEFAULT-" lines set it) and the
  // routes that may carry it (every route the router names for it). Suffixes
  // and routes compare exactly.
  // The queue of the symbol's suffix (the text after its last '-'); empty
  // without a suffix or a queue.
  std::string GetSuffixOutQueue(const std::string &symbol) const;
  // Returns the queue it replaces (empty: none).
  std::string SetSuffixOutQueue(const std::string &suffix, const std::string &queue);
  void AddSuffixRoute(const std::string &suffix, const std::string &route);
  bool RouteHandlesSuffix(const std::string &suffix, const std::string &route) const;
  // The spray routes of the stock route map, route name ("Spray-" and the
  // spray's name) to its destinations text: every "Spray-" name held goes,
  // then the given ones join (a name held by another route keeps it).
  void ReplaceSprayRoutes(const std::map<std::string, std::string> &routes);
  const std::map<std::string, std::set<std::string>> &SuffixRouteSets() const { return m_suffixRouteSets; }

private:
  std::string m_branch;
  DestinationHost *m_host = nullptr;
  std::map<std::string, std::string> m_classQueues;
  std::string m_stockDefault;
  std::string m_optionDefault;
  std::string m_spreadQueue;
  bool m_fxAllowed = false;
  std::map<std::string, std::string> m_stockRoutes;
  std::map<std::string, std::string> m_optionRoutes;
  std::map<std::string, std::string> m_xxStockRoutes;
  std::map<std::string, std::string> m_xxOptionRoutes;
  std::map<std::string, std::string> m_hfRoutes;
  std::vector<std::string> m_hfQueues;
  std::map<std::string, std::string> m_queueToRoute;
  std::map<std::string, std::string> m_suffixRoutes;
  std::map<std::string, std::set<std::string>> m_suffixRouteSets;
  std::set<std::string> m_foreignSuffixes;
};

} // namespace qel
