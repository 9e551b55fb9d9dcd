#include "tools/window-gallery/OptionPointNClickPages.h"

#include <string>
#include <utility>

#include "app/foundation/OptionUtil.h"
#include "app/trading/options/testing/FakeOptionChainFeed.h"
#include "app/trading/windows/OptionPointNClick.h"

namespace qel::gallery {

namespace {

// Seven strikes around 131 for three expiries, quoted on four exchanges.
class OptionPointNClickPageView final : public OptionPointNClickView {
public:
  OptionPointNClickPageView() {
    m_feed.underlyings["IBM"] = {.last = 131.22, .bid = 131.20, .ask = 131.25};
    const int months[] = {1, 2, 4};
    for (int month : months)
      for (int s = 0; s < 7; ++s) {
        const double strike = 120 + s * 5;
        const std::string text = FormatChainStrikeText(strike);
        for (bool call : {true, false}) {
          const double value = call ? std::max(131.22 - strike, 0.0) : std::max(strike - 131.22, 0.0);
          OptionChainQuote &q = m_feed.AddSeries("IBM", "IBM", call, 16, month, 27, strike, text.c_str());
          q.bid = value + 0.8 + month * 0.3;
          q.ask = q.bid + 0.1;
          q.openInterest = 500 + s * 40;
          q.volume = 20 + s;
          const char *exchanges[] = {"AMEX", "CBOE", "ISE", "PHLX"};
          for (int e = 0; e < 4; ++e)
            q.exchanges.push_back({.exchange = exchanges[e],
                                   .bid = q.bid - (e % 2) * 0.05,
                                   .bidSize = 10 + e,
                                   .ask = q.ask + (e / 2) * 0.05,
                                   .askSize = 20 + e,
                                   .last = q.bid + 0.05,
                                   .lastSize = 5,
                                   .lastTime = "09:58:12",
                                   .volume = 120});
        }
      }
  }
  const OptionChainFeedView &ChainFeed() override { return m_feed; }
  ExpiryClassification &ExpiryClasses() override { return m_classes; }
  std::string QuoteLine(const std::string &symbol) override {
    return symbol + " 131.22  +1.12  1250300  131.2-131.25  3x5  ";
  }
  void Subscribe(const std::string &, const std::string &, plat::WindowId) override {}
  void Unsubscribe(const std::string &, const std::string &, plat::WindowId, bool) override {}
  void SubscribeOptions(const std::vector<std::string> &, const std::string &, plat::WindowId, bool) override {}
  std::array<plat::ColorRef, 12> RowColours() override {
    return {0xF0FFF0, 0xE0F0E0, 0xFFF0F0, 0xF0E0E0, 0xF0F0FF, 0xE0E0F0,
            0xF0FFFF, 0xE0F0F0, 0xFFFFF0, 0xF0F0E0, 0xFFF0FF, 0xF0E0F0};
  }
  std::string DefaultAccount(const std::string &) override { return "ACCT1"; }

private:
  FakeOptionChainFeed m_feed;
  ExpiryClassification m_classes;
};

OptionPointNClickPageView &OptionPointNClickPageStation() {
  static OptionPointNClickPageView view;
  return view;
}

COptionPointNClickVector &OptionPointNClickPageWindows() {
  static COptionPointNClickVector windows;
  return windows;
}

COptionPointNClick *OptionPointNClickPage(plat::WindowServices &s, bool bestByStrike) {
  OptionPointNClickSetup setup;
  setup.key = "Gallery";
  setup.symbol = "IBM";
  setup.optionSymbol = "IBM_CALL_16FEB27_130";
  setup.rangeUp = 3;
  setup.rangeDown = 3;
  setup.best = bestByStrike;
  setup.last = bestByStrike;
  setup.sort = bestByStrike ? OptionChainSort::kByStrike : OptionChainSort::kByMonth;
  setup.restored = true;
  return new COptionPointNClick(s, OptionPointNClickPageStation(), OptionPointNClickPageWindows(), std::move(setup));
}

} // namespace

std::vector<Entry> OptionPointNClickEntries() {
  return {
      {"option-point-n-click", COptionPointNClick::kIdd, "COptionPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return OptionPointNClickPage(s, false); }},
      {"option-point-n-click-best-by-strike", COptionPointNClick::kIdd, "COptionPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return OptionPointNClickPage(s, true); }},
  };
}

} // namespace qel::gallery
