#pragma once
// The option chain windows' view of the station: the chain read from the
// option quote processor's records (an underlying's roots and series, each
// series' best quote and its quotes by exchange), the subscriptions of the
// underlying, its roots and the options near each window's page at the
// securities collection, the quote line, the row colours of the colour
// scheme and the document's customers. It keeps the station's window set,
// which the layout restores and saves by kind.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/OptionUtil.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/trading/options/OptionChainModel.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/ui/context/PointNClickWindows.h"

namespace qel {

class PointNClickColorTables;
class CTarv4Option;
class QuoteSources;
class Securities;
class SpreadCollectionSource;
class Security;
class ShownSymbols;

class OptionChainStation final : public OptionPointNClickView, public OptionChainFeedView {
public:
  // colours: the loaded colour tables (none: the default table);
  // defaultAccount: the document's default customer of an option symbol.
  using DefaultAccountOf = std::function<std::string(const std::string &symbol)>;
  OptionChainStation(QuoteSources &quotes, const PointNClickColorTables *colours, DefaultAccountOf defaultAccount);
  ~OptionChainStation() override;
  OptionChainStation(const OptionChainStation &) = delete;
  OptionChainStation &operator=(const OptionChainStation &) = delete;

  COptionPointNClickVector &OpenWindows() { return m_open; }
  // Whether another window still shows a symbol (none: nothing else does).
  // A window letting a symbol go keeps its subscription while something
  // else shows it, so that the shared security stays subscribed.
  void SetShownSymbols(ShownSymbols *shown) { m_shown = shown; }
  // Unsubscribe and the drop of SubscribeOptions for a window of another
  // kind that reaches its quotes through the chains' (the ladders).
  void UnsubscribeFor(std::string_view askerKind, const std::string &symbol, const std::string &key,
                      plat::WindowId window);
  void DropOptionsFor(std::string_view askerKind, const std::vector<std::string> &symbols, const std::string &key,
                      plat::WindowId window);

  // OptionPointNClickView
  const OptionChainFeedView &ChainFeed() override { return *this; }
  ExpiryClassification &ExpiryClasses() override;
  std::string QuoteLine(const std::string &symbol) override;
  double UnderlyingNetChange(const std::string &symbol) override;
  int UnderlyingTick(const std::string &symbol) override;
  void Subscribe(const std::string &symbol, const std::string &key, plat::WindowId window) override;
  void Unsubscribe(const std::string &symbol, const std::string &key, plat::WindowId window, bool lastWindow) override;
  void SubscribeOptions(const std::vector<std::string> &symbols, const std::string &key, plat::WindowId window,
                        bool subscribe) override;
  std::array<plat::ColorRef, 12> RowColours() override;
  std::string DefaultAccount(const std::string &symbol) override;
  std::string PncNoticeSymbol(int64_t index) override;

  // OptionChainFeedView
  bool IsOptionFeedUp() const override;
  const OptionChainTopic *FindChainTopic(const std::string &symbol) const override;
  bool ReadChainQuote(const std::string &optionSymbol, OptionChainQuote &quote) const override;
  // By the record found once; the figures are left while its change count
  // stands.
  bool ReadChainSeries(const std::string &optionSymbol, OptionChainSeriesRef &ref,
                       OptionChainSeriesFigures &figures) const override;
  OptionChainUnderlyingQuote ReadUnderlyingQuote(const std::string &symbol) const override;

private:
  // The underlying's point-and-click record while it is quoted, else its
  // stock; none without either.
  const Security *UnderlyingQuoteSecurity(const std::string &symbol) const;
  // The record of a topic the feed has, never made by asking.
  const CTarv4Option *FindRecord(const std::string &name) const;
  // Unadvises the window and lets the key's subscription go unless the
  // symbol is shown elsewhere.
  void Release(Securities &securities, Security &security, std::string_view askerKind, const std::string &key,
               plat::WindowId window);

  struct Topic {
    OptionChainTopic topic;
    size_t options = SIZE_MAX; // the list sizes the topic was read at
    size_t roots = SIZE_MAX;
  };

  QuoteSources &m_quotes;
  ShownSymbols *m_shown = nullptr;
  const PointNClickColorTables *m_colours;
  DefaultAccountOf m_defaultAccount;
  ExpiryClassification m_ownClasses; // while the station has no securities
  mutable std::map<std::string, Topic> m_topics;
  COptionPointNClickVector m_open;
};

// The re-entry item a worked order carries into the chain's description:
// an agency order of the desk book (capacity 1) names the order it re-enters,
// its linked book order, or itself when it has none, as "R-<branch>-<sequence>";
// any other order names none (an empty text).
std::string OptionReentryItem(DotOrder &order);

// The open option chain windows as the document's openers reach them: a
// window is named by its window id, looked up in the open set at every call,
// so an id of a window that has gone names nothing. A master order is handed
// to the window by its parent's key; the legs of a multileg symbol (from the
// securities) and a spread leg's spread (from the spread collection) go to
// its spread ticket.
struct OptionChainWindowLinks {
  // The station's securities; none while there are none.
  std::function<Securities *()> securities{};
  SpreadCollectionSource *spreads = nullptr;
  // The desk book's option queue (out-queue class "BOOKOPTION"), which a
  // worked option order takes; empty when none is set.
  std::function<std::string()> deskBookOptionRoute{};
};

class OptionChainWindowsStation final : public OptionPointNClickWindows {
public:
  using Links = OptionChainWindowLinks;
  OptionChainWindowsStation(plat::WindowServices &services, OptionPointNClickView &view, COptionPointNClickVector &open,
                            Links links = {})
      : m_services(services), m_view(view), m_open(open), m_links(std::move(links)) {}

  PointNClickWindowId Designated() override;
  std::vector<PointNClickWindowId> OpenWindows() const override;
  std::string UnderlyingOf(PointNClickWindowId window) const override;
  bool IsVisible(PointNClickWindowId window) const override;
  bool IsCompact(PointNClickWindowId window) const override;
  int MaxWindows() const override { return GetMaxOptionPointNClickWindows(); }
  std::string GetFreeWindowKey() override { return m_open.GetFreeWindowKey(); }
  plat::Rect PlacementOf(PointNClickWindowId window) const override;
  PointNClickWindowId OpenWindow(const std::string &key, const std::optional<plat::Rect> &place) override;
  void Show(PointNClickWindowId window, const OptionPointNClickShow &show) override;

private:
  COptionPointNClick *Find(PointNClickWindowId window) const;
  OptionTicketLoad TicketLoadOf(DotOrder &order, bool work) const;
  // The spread a leg order belongs to; none for another order or when the
  // station has no such spread.
  std::optional<SpreadTicketSpread> SpreadOf(DotOrder &order) const;
  // The legs of a multileg symbol; empty when the securities know none.
  std::vector<SpreadTicketMultilegLeg> MultilegLegsOf(const std::string &symbol) const;

  plat::WindowServices &m_services;
  OptionPointNClickView &m_view;
  COptionPointNClickVector &m_open;
  Links m_links;
};

// Behind the document's option hit-bid slot: an order of this station's
// option sweeps reaches the windows of its sweep and underlying, which follow
// it by its key.
class OptionSweepFollower final : public HitBidWindowList {
public:
  // stationId: this station's id, asked at each order.
  OptionSweepFollower(COptionPointNClickVector &open, std::function<std::string()> stationId)
      : m_open(open), m_stationId(std::move(stationId)) {}
  void OnHitBidTakeOfferOrder(DotOrder &order) override;

private:
  COptionPointNClickVector &m_open;
  std::function<std::string()> m_stationId;
};

} // namespace qel
