#pragma once
// Tests of the option, index and currency quote watches: a security with
// every figure the watches show, the station's answers and the dialogs'
// picks, each recorded.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/marketdata/windows/QuoteWatchKinds.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {

// Each getter reads its field at the moment of the call, so a test can change a figure at any
// time, but assigning a field does not by itself tell the listeners.
class QuoteWatchKindsFakeSecurity : public FakeQuotedSecurity {
public:
  using FakeQuotedSecurity::FakeQuotedSecurity;
  double netChange = 0, prevClose = 0, high = 0, low = 0;
  int volume = 0, openInterest = 0, bidSize = 0, askSize = 0, tick = 255;
  std::string bidCenter, askCenter, prevCloseCenter, underlying;

  double GetNetChange() const override { return netChange; }
  double GetPreviousClose() const override { return prevClose; }
  double GetHigh() const override { return high; }
  double GetLow() const override { return low; }
  int GetVolume() const override { return volume; }
  int GetOpenInterest() const override { return openInterest; }
  int GetBidSize() const override { return bidSize; }
  int GetAskSize() const override { return askSize; }
  int GetTickDirection() const override { return tick; }
  std::string GetBidExchangeName() const override { return bidCenter; }
  std::string GetAskExchangeName() const override { return askCenter; }
  // The center of the previous close is read through this getter, so a test sets prevCloseCenter
  // to change it.
  std::string GetRecordText3() const override { return prevCloseCenter; }
  std::string GetUnderlyingSymbol() const override { return underlying; }
};

using QuoteWatchKindsFakeSecurities = FakeSecuritiesOf<QuoteWatchKindsFakeSecurity>;

class QuoteWatchKindsFakeStation : public QuoteWatchKindsStation {
public:
  // The collection is borrowed and must outlive the station.
  explicit QuoteWatchKindsFakeStation(Securities *collection) : securities(collection) {}
  Securities *WatchSecurities() override { return securities; }
  void SetCurrentSecurity(const std::string &symbol) override { current.push_back(symbol); }
  void OpenOptionPointNClick(const std::string &underlying, const std::string &series) override {
    // Joining the two lets one comparison check both arguments: "IBM" and "JAN" are kept as
    // "IBM/JAN".
    optionWindows.push_back(underlying + "/" + series);
  }
  // No security has a quote source until the test puts its symbol into quoted.
  bool HasQuoteSource(const Security &security) override { return quoted.count(security.GetSymbol()) > 0; }

  Securities *securities;
  std::vector<std::string> current;
  std::vector<std::string> optionWindows; // "underlying/series"
  std::set<std::string> quoted;
};

// The answers start empty, so a dialog gives no pick until the test sets one; a pick then stays
// and is given again at each later call.
class QuoteWatchKindsFakeDialogs : public QuoteWatchKindsDialogs {
public:
  std::optional<std::string> EnterOptionSymbol(plat::WindowId) override {
    // Counted even when no symbol is returned, so a test can tell a dialog that gave nothing from
    // one that was not asked.
    ++symbolEntries;
    return optionSymbol;
  }
  std::optional<plat::ColorRef> ChooseBackgroundColor(plat::ColorRef defaultColor, plat::ColorRef current,
                                                      plat::WindowId) override {
    // What the dialog was offered is recorded before it answers, so it can be checked even without
    // a pick.
    backgroundAsked.push_back({defaultColor, current});
    return background;
  }
  std::optional<QuoteWatchColors> ChooseWatchColors(const QuoteWatchColors &current, plat::WindowId) override {
    colorsShown.push_back(current);
    return colors;
  }

  std::optional<std::string> optionSymbol;
  int symbolEntries = 0;
  std::optional<plat::ColorRef> background;
  std::vector<std::pair<plat::ColorRef, plat::ColorRef>> backgroundAsked; // default, current
  std::optional<QuoteWatchColors> colors;
  std::vector<QuoteWatchColors> colorsShown;
};

// The watches on a fake station, opened by kind on the New York clock of a
// Monday afternoon; the securities post their changes through the loop.
class QuoteWatchKindsTest : public ::testing::Test {
protected:
  QuoteWatchKindsTest() {
    env.clock.SetUtc(plat::SystemTime{.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 15});
    // The fake services and the platform's global loop share one manual loop, so work posted
    // through either ends in the same place.
    fakes.services.SetLoop(&loop);
    plat::SetLoop(&loop);
    // Offered under the interface types, not the fakes' own, since a window looks for the
    // interface. This must be done before a kind is opened.
    context.Offer<QuoteWatchKindsStation>(&station).Offer<QuoteWatchKindsDialogs>(&dialogs);
    RegisterQuoteWatchKinds(kinds, open);
  }
  // Opens the kind and keeps the surface of its template.
  bool OpenKind(const char *kind, int templateId) {
    // After a failure surface still holds what an earlier call left there, so check the result
    // before using it.
    if (!kinds.Open(PlainWindowKind(kind), context, {}).opened)
      return false;
    surface = fakes.dialogs.OpenSurface(templateId);
    return true;
  }
  // The window hears the symbol's security.
  bool Listens(const plat::CWndModel &window, const std::string &symbol) {
    // A symbol the collection does not know counts as not heard. Otherwise the window's handle is
    // compared with the first part of each listener entry.
    Security *security = securities.Find(symbol, 0);
    if (!security)
      return false;
    for (const auto &listener : security->Listeners())
      if (listener.first == window.GetSafeHwnd())
        return true;
    return false;
  }

  // The order of these members matters: the loop takes the clock, the station the securities and
  // the context the services, so each is declared after what it uses and destroyed before it.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  QuoteWatchKindsFakeSecurities securities;
  QuoteWatchKindsFakeStation station{&securities};
  QuoteWatchKindsFakeDialogs dialogs;
  std::shared_ptr<QuoteWatchKindsOpen> open = std::make_shared<QuoteWatchKindsOpen>();
  WindowKinds kinds;
  // Last: its runner closes the windows still open before the rest goes.
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
  // Borrowed from the fake dialogs; null until OpenKind has first succeeded.
  plat::FakeSurface *surface = nullptr;
};

} // namespace qel
