// One 250 ms tick of the streaming quotes window over a 500-line basket with
// a live two-sided quote: a line's quote moves, the timer fires, the desk
// works out the status, the quote book and the fair value (every line's
// position and deviation), the window mirrors the desk's controls, and the
// visible page of the basket list (30 rows) and the book are read through
// their ListSources as a repaint asks them. The target is 2 ms in release.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "app/tools/baskets/testing/FakeStreamingQuotesDesk.h"
#include "app/tools/windows/StreamingQuotesDlg.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace {

// Opens a real quotes window over fake services, types a two-sided quote through its surface and
// times repeated ticks of it. The view makes the desk the window asks for and holds the list of
// desks that each desk also refers to. The hosts, quotes, orders and templates are shared by
// reference, so the benchmark body declares them before the window. Securities and basket lines
// are in place before the window is created, and the order keys are read only after the accept
// click.
class BenchQuoteTemplateSettings final : public qel::StreamingQuoteTemplateSettings {
public:
  // Echoes the caller's default, so no setting stored on the machine can change the templates used
  // in the run.
  std::string GetIniString(const std::string &, const std::string &, const std::string &defaultValue) override {
    return defaultValue;
  }
  // Reports success but keeps nothing: a later read still gives the default.
  bool WriteIniString(const std::string &, const std::string &, const std::string &) override { return true; }
};

class BenchStreamingView final : public qel::StreamingQuotesWindowView {
public:
  // Keeps four references and copies nothing, so all four objects must outlive the view.
  BenchStreamingView(qel::StreamingQuotesDeskHost &host, qel::StreamingFloatingOrders &orders,
                     qel::StreamingQuoteCollection &quotes, const qel::StreamingQuoteTemplateCollection &templates)
      : m_host(host), m_orders(orders), m_quotes(quotes), m_templates(templates) {}
  // Ownership of the desk goes to the caller, while m_desks gets only a raw pointer; that entry is
  // good only as long as the caller keeps the desk alive.
  std::unique_ptr<qel::StreamingQuotesDesk> OpenDesk(std::shared_ptr<const qel::BasketTemplate> basketTemplate,
                                                     qel::StreamingQuotesDeskPrompts &prompts,
                                                     plat::WindowId window) override {
    auto desk = std::make_unique<qel::StreamingQuotesDesk>(
        qel::StreamingQuotesDesk::Services{.host = qel::StreamingQuotesDeskRoles::Of(m_host),
                                           .prompts = prompts,
                                           .floatingOrders = m_orders,
                                           .quotes = m_quotes,
                                           .quoteTemplates = m_templates,
                                           .desks = m_desks},
        std::move(basketTemplate), "");
    desk->OnInitDialog(window);
    // Added after OnInitDialog, so code that walks the list during that call does not meet a
    // half-prepared desk.
    m_desks.Add(desk.get());
    return desk;
  }
  std::unique_ptr<qel::StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const qel::BasketTemplate>,
                                                             qel::StreamingBasketOrderPrompts &) override {
    return nullptr;
  }
  qel::StreamingQuotesDeskList *Desks() override { return &m_desks; }
  qel::MissingPricesResult RunMissingPricesAlert(const std::string &, const std::string &, const std::string &,
                                                 const std::string &, const std::string &) override {
    return {};
  }
  qel::LimitEntryResult RunLimitEntry(const std::string &) override { return {}; }
  // Agrees at once, so a transmission that asks for confirmation is not held up with nobody there
  // to answer.
  bool ConfirmTransmit(const qel::NewOrderRequest &) override { return true; }

private:
  qel::StreamingQuotesDeskHost &m_host;
  qel::StreamingFloatingOrders &m_orders;
  qel::StreamingQuoteCollection &m_quotes;
  const qel::StreamingQuoteTemplateCollection &m_templates;
  // Lent to every desk through its Services and to callers through Desks(), so the view has to
  // outlive the desks it opens.
  qel::StreamingQuotesDeskList m_desks;
};

void BM_StreamingQuotesTick500Lines(benchmark::State &state) {
  constexpr int kLines = 500;
  constexpr int kVisibleRows = 30;
  plat::ManualLoop loop;
  qel::FakeStreamingQuoteHost quoteHost;
  quoteHost.myBranches = {"NY"};
  qel::StreamingQuoteCollection quotes(quoteHost, nullptr);
  qel::FakeStreamingQuotesDeskHost host;
  host.routeNames = {"ARCA", "ARCAQTS (MM)"};
  host.customers = {"ACC1"};
  host.defaultCustomer = "ACC1";
  host.routerConnected = true;
  qel::FakeStreamingFloatingOrders orders;
  BenchQuoteTemplateSettings settings;
  qel::StreamingQuoteTemplateCollection templates(settings);

  auto basketTemplate = std::make_shared<qel::BasketTemplate>();
  basketTemplate->m_name = "BIG.BSK";
  basketTemplate->m_underlying = "IDX";
  basketTemplate->m_customer = "ACC1";
  basketTemplate->m_weighting = qel::kCapWeighted;
  basketTemplate->m_delta = 100;
  qel::QuotedSecurity &underlying = quoteHost.securities.Add("IDX");
  // The quote is centred on the last price: (999.90 + 1000.10) / 2 = 1000.
  underlying.bid = 999.90;
  underlying.ask = 1000.10;
  underlying.last = 1000;
  std::vector<qel::QuotedSecurity *> lines;
  for (int i = 0; i < kLines; ++i) {
    const std::string symbol = "S" + std::to_string(1000 + i);
    qel::QuotedSecurity &security = quoteHost.securities.Add(symbol);
    // Prices differ from line to line: i = 0 gives 10.00 bid and 10.02 ask, i = 499 gives 14.99
    // and 15.01.
    security.bid = 10 + i * 0.01;
    security.ask = security.bid + 0.02;
    security.last = security.bid + 0.01;
    basketTemplate->AddItem(symbol, 100 + i);
    // These pointers are used after all later Add calls, so the collection must keep its entries
    // in place as it grows.
    lines.push_back(&security);
  }

  plat::FakeWindowServices fakes;
  // Set before the window exists, so that its timer runs on the loop the benchmark advances.
  fakes.services.SetLoop(&loop);
  BenchStreamingView view(host, orders, quotes, templates);
  auto *window = new qel::CStreamingQuotesDlg(fakes.services, view, basketTemplate);
  // The window comes from a plain new and this function has no matching delete; auto-delete leaves
  // the freeing to the window itself.
  window->SetAutoDelete(true);
  if (!window->Create(0)) {
    state.SkipWithError("the window did not open");
    return;
  }
  plat::FakeSurface *surface = fakes.dialogs.OpenSurface(qel::CStreamingQuotesDlg::kIdd);
  // A live quote: the basic level on both sides.
  const qel::sqdesk::LevelIds &basic = qel::sqdesk::kLevels[0];
  // All five fields are filled before the accept click, which takes them as one quote.
  surface->Type(qel::sqdesk::kAccount, "ACC1");
  surface->Type(basic.bidAmount, "0.05");
  surface->Type(basic.offerAmount, "0.05");
  surface->Type(basic.bidSize, "500");
  surface->Type(basic.offerSize, "500");
  surface->Click(qel::sqdesk::kAccept);
  qel::StreamingQuotesDesk *desk = window->Desk();
  // Without a bid order key there is no active quote, and the loop would time an idle window.
  if (!desk || desk->GetBidOrderKey().empty()) {
    state.SkipWithError("the quote did not go active");
    return;
  }
  // The fake orders take their figures from here. They are the underlying's quote moved out by the
  // typed 0.05: 999.90 - 0.05 = 999.85 and 1000.10 + 0.05 = 1000.15. The end check looks for this
  // 999.85 in the book.
  orders.figures[desk->GetBidOrderKey()] = {.price = 999.85, .size = 500};
  orders.figures[desk->GetOfferOrderKey()] = {.price = 1000.15, .size = 500};

  // Sums the text lengths so that the cell reads have a result the compiler must keep.
  size_t cells = 0;
  int tick = 0;
  for (auto _ : state) {
    qel::QuotedSecurity &moved = *lines[static_cast<size_t>(tick++ % kLines)];
    moved.bid += 0.01;
    moved.ask += 0.01;
    // Exactly one timer period, so an iteration covers one tick of the desk.
    loop.AdvanceMs(qel::kStreamingQuotesDeskTimerPeriodMs);
    plat::ListSource &list = window->BasketList();
    // Reads 30 rows of 7 columns; with the 5 book cells below, that is 215 cell texts a tick.
    for (int row = 0; row < kVisibleRows; ++row)
      for (int column = 0; column < 7; ++column)
        cells += list.CellText(row, column).size();
    plat::ListSource &book = window->QuoteBook();
    for (int column = 0; column < 5; ++column)
      cells += book.CellText(0, column).size();
    benchmark::DoNotOptimize(cells);
  }
  // The end state: every line listed, the live pair in the book.
  if (window->BasketList().RowCount() != kLines || window->QuoteBook().RowCount() != 1 ||
      window->QuoteBook().CellText(0, 1) != "999.85")
    state.SkipWithError("the tick left the window in the wrong state");
  // Comes after the last read through window and desk, because closing may free both.
  surface->Click(qel::sqdesk::kCloseAndStop);
}
BENCHMARK(BM_StreamingQuotesTick500Lines)->Unit(benchmark::kMicrosecond);

} // namespace
