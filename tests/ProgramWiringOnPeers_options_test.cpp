// The started program's option windows on its local peers: the option chain
// window the trader opens fills from the program's own option feed, a
// tracked sweep it sends is booked and filled by the router and shows done
// in the window through the option hit-bid follower, and when the option
// quote machine goes the feed moves to the backup machine and the open
// window asks for its underlying again there.
// The table check over every port is ProgramWiringOnPeers_test.cpp's.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/trading/windows/OptionChainListSource.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "platform/ui/testing/FakeSurface.h"
#include "tests/ProgramOnPeers.h"
#include "tools/peers/quote4/QuoteServer4.h"

namespace testkit {
namespace {

using namespace qel;
using T = ProgramWiringOnPeers;

constexpr const char *kProgramOptionCall = "XYZ_CALL_16JAN26_50";

void FromRouterToStation(T &t, char type, const std::string &body) {
  t.m_peers.Router().Publish(t.m_peers.Router().MakeMessage("ORDERS", "RTR", type, body));
}

// The router lets ACC1 trade options and announces the option routes: the
// default to CBOE's queue, and CBOE, ISE and AMEX.
::testing::AssertionResult AnnounceOptionDay(T &t) {
  FromRouterToStation(t, 'X', R"(<LCL_Custs><C Acct="ACC1" Options="Y"/></LCL_Custs>)");
  for (const char *line : {"OUTQ_LCL_MSG BQZ OPTION ORS O", "OUTQ_LCL_MSG BQZ CBOE ORS O", "OUTQ_LCL_MSG BQZ ISE ISP O",
                           "OUTQ_LCL_MSG BQZ AMEX AMXOPT O"})
    FromRouterToStation(t, 'L', line);
  const bool announced = t.RunUntil([&] { return t.m_doc->Appliers().Destinations().OptionRoutes().contains("AMEX"); });
  return Answer(announced, "the option routes never came");
}

// The chain window on XYZ as the option chain command opens it, once its
// rows show the served bids; null when it did not open or fill.
COptionPointNClick *OpenXyzChain(T &t) {
  DocumentWindows *windows = t.m_doc->Ports().windows;
  auto *open = t.PortView<COptionPointNClickVector>();
  if (!windows || !open)
    return nullptr;
  const std::variant<std::string, OptionChainOpen, OptionPointNClickPrefill> xyz =
      OptionChainOpen{.underlying = "XYZ", .series = {}};
  if (!windows->Open(kOptionPointNClickKind, xyz).opened)
    return nullptr;
  COptionPointNClick *window = nullptr;
  t.RunUntil([&] {
    for (COptionPointNClick *each : open->Windows())
      if (each->SubscribedSymbol() == "XYZ" && each->HasSurface() && each->Model().Rows().size() > 0 &&
          each->Model().Rows().At(0)->callBid > 0)
        window = each;
    return window != nullptr;
  });
  return window;
}

// The row of the series in the window's chain; -1 when it shows none.
int ChainRowOf(const COptionPointNClick &window, const std::string &series) {
  const OptionChainRows &rows = window.Model().Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows.At(static_cast<int64_t>(i))->series == series)
      return static_cast<int>(i);
  return -1;
}

// The call bid cell of the series' row as the window shows it.
std::string CallBidShown(const COptionPointNClick &window, const std::string &series) {
  const int row = ChainRowOf(window, series);
  return row < 0 ? std::string("no row") : window.ChainList().CellText(row, 3);
}

// The booked orders whose customer items carry the group id.
std::vector<int32_t> BookedOfGroup(T &t, const std::string &group) {
  std::vector<int32_t> numbers;
  for (const auto &[number, order] : t.m_peers.Router().Orders())
    if (!group.empty() && order.fields.find("G-" + group) != std::string::npos)
      numbers.push_back(number);
  return numbers;
}

PortProbes OptionWindowProbes() {
  return {
      // A tracked take-offer of 41 of the 50 call at 1.11 or better goes to
      // CBOE (20 at 1.10) and ISE (21 at 1.11). Booked, the window shows both
      // children open; once the router filled both, it shows the sweep done
      // and its maximum used up.
      {"OptionHitBidFollowerSlot::SetOptionHitBidFollower",
       [](T &t) {
         if (auto announced = AnnounceOptionDay(t); !announced)
           return announced;
         COptionPointNClick *window = OpenXyzChain(t);
         DocumentWindows *windows = t.m_doc->Ports().windows;
         const auto closed = [&](const ::testing::AssertionResult &answer) {
           windows->CloseByKind(kOptionPointNClickKind.text);
           return answer;
         };
         const int row = window ? ChainRowOf(*window, "XYZ 16JAN26 50") : -1;
         if (row < 0)
           return closed(Answer(false, "the chain never showed XYZ's 50 strike"));
         // The trader picks the call's bid cell, opens a position with a
         // tracked sweep and takes the offers, answering yes.
         const_cast<OptionChainListSource &>(window->ChainList()).OnRowDoubleClick(row, 3, false);
         if (window->OptionSymbol() != kProgramOptionCall)
           return closed(Answer(false, "picked " + window->OptionSymbol()));
         // The exchange list shows the series' three exchanges.
         if (!t.RunUntil([&] { return window->Model().ExchangeRows().size() == 3; }, 5'000))
           return closed(Answer(false, std::to_string(window->Model().ExchangeRows().size()) + " exchanges shown"));
         plat::FakeSurface *surface = t.m_fakes.dialogs.OpenSurface(COptionPointNClick::kIdd);
         if (!surface)
           return closed(Answer(false, "no chain window surface"));
         surface->Click(COptionPointNClick::kOpen);
         surface->Click(COptionPointNClick::kUpdateMaxContracts);
         surface->Type(COptionPointNClick::kMaxContracts, "41");
         surface->Type(COptionPointNClick::kWorstPrice, "1.11");
         t.m_fakes.prompt.QueueAnswer(plat::kIdYes);
         surface->Click(COptionPointNClick::kTakeOffer);
         const std::string sweep = window->SweepId();
         std::vector<int32_t> booked;
         if (sweep.empty() || !t.RunUntil([&] {
               booked = BookedOfGroup(t, sweep);
               return booked.size() >= 2;
             }))
           return closed(Answer(false, "sweep '" + sweep + "' booked " + std::to_string(booked.size()) +
                                           " orders; last box: " + t.m_fakes.prompt.last().text));
         // Booked, both children show open in the window.
         std::string sent;
         const bool open = t.RunUntil([&] {
           sent = surface->GetText(COptionPointNClick::kSweepStatus);
           return sent == "Targ:41  Comm:41  Exec:0  Open:41";
         });
         if (!open)
           return closed(Answer(false, "booked, the window shows '" + sent + "'"));
         // The router fills each child whole at its limit.
         for (const int32_t number : booked) {
           const auto &order = t.m_peers.Router().Orders().at(number);
           if (!t.m_peers.Router().Fill(number, order.quantity, order.price))
             return closed(Answer(false, "the router could not fill order " + std::to_string(number)));
         }
         std::string shown;
         const bool done = t.RunUntil([&] {
           shown = surface->GetText(COptionPointNClick::kSweepStatus);
           return shown == "Targ:41  Comm:41  Exec:41  Open:0";
         });
         const std::string left = surface->GetText(COptionPointNClick::kMaxContracts);
         return closed(Answer(done && left == "0" && surface->IsEnabled(COptionPointNClick::kTakeOffer),
                              "filled, the window shows '" + shown + "' with " + left + " left"));
       }},
      // When the option quote machine goes, the feed logs on to the backup
      // machine, which quotes the series 0.40 higher. The open chain window
      // asks it for XYZ again and its sweep panel starts afresh (the Max
      // Contracts the trader typed gives way to the default 100) and its
      // bids are the backup's.
      {"OptionWindowsRefreshSlot::SetOptionWindowsRefresh",
       [](T &t) {
         COptionPointNClick *window = OpenXyzChain(t);
         DocumentWindows *windows = t.m_doc->Ports().windows;
         const auto closed = [&](const ::testing::AssertionResult &answer) {
           windows->CloseByKind(kOptionPointNClickKind.text);
           return answer;
         };
         plat::FakeSurface *surface = t.m_fakes.dialogs.OpenSurface(COptionPointNClick::kIdd);
         if (!window || !surface)
           return closed(Answer(false, "the chain window never filled"));
         const std::string before = CallBidShown(*window, "XYZ 16JAN26 50");
         if (before != "1.00")
           return closed(Answer(false, "the 50 call's bid shows " + before));
         surface->Type(COptionPointNClick::kMaxContracts, "41");
         qel::tools::QuoteServer4 &primary = *t.m_optionQuotes;
         qel::tools::QuoteServer4Options options;
         options.address = 0x7F000002;
         t.m_backupOptionQuotes = std::make_unique<qel::tools::QuoteServer4>(options);
         std::string error;
         t.m_backupOptionQuotes->AddUser(kQuoteServer4User, kQuoteServer4Password);
         const std::string path = t.m_env.File("backup-option-updates.txt");
         std::ofstream(path) << ProgramOptionChain(0.40);
         if (t.m_backupOptionQuotes->LoadUpdatesFile(path, error) <= 0 ||
             t.m_backupOptionQuotes->Start(primary.GetPort()) != 0)
           return closed(Answer(false, "the backup option server did not start: " + error));
         primary.Kill();
         std::string shown;
         const bool quoted = t.RunUntil(
             [&] {
               shown = CallBidShown(*window, "XYZ 16JAN26 50");
               return shown == "1.40";
             },
             120'000);
         if (!quoted)
           return closed(Answer(false, "the 50 call's bid shows " + shown + "; the backup holds " +
                                           ::testing::PrintToString(t.m_backupOptionQuotes->HeldTopics())));
         std::string maximum;
         const bool afresh = t.RunUntil([&] {
           maximum = surface->GetText(COptionPointNClick::kMaxContracts);
           return maximum == "100";
         });
         const std::vector<std::string> held = t.m_backupOptionQuotes->HeldTopics();
         return closed(
             Answer(afresh && std::find(held.begin(), held.end(), "XYZ") != held.end(),
                    "Max Contracts shows " + maximum + "; the backup holds " + ::testing::PrintToString(held)));
       }},
  };
}

} // namespace

const PortProbes &OptionProbes() {
  static const PortProbes probes = OptionWindowProbes();
  return probes;
}

} // namespace testkit
