// The execution reporter and the messages pane at a busy day's size: a day
// of 100,000 executions filed in the reporter at once (as the router's
// replay hands them over), a filter typed into the messages pane over
// 100,000 notices, and one notice arriving in a pane of 100,000 sorted by
// time. Each checks the state it ends in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/blotter/windows/NoticesListView.h"
#include "app/blotter/windows/ReporterListView.h"
#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "bench/RunFolder.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/WindowServices.h"

namespace {

constexpr int kReportsBenchCount = 100000;
constexpr int kReportsBenchOrders = 2000;

// The settings file in a working folder of the run's own, for the life of
// the run.
class ReportsBenchFolder {
public:
  ReportsBenchFolder() : m_folder("qel_blotter_reports_bench") { dov::SetBugOutTraceLevel(1); }

private:
  qel::RunFolder m_folder;
};

class ReportsBenchHost : public qel::ReporterHost {
public:
  bool HasActiveDocument() const override { return true; }
  bool IsStartupMode() const override { return true; } // the replay: no sounds
  bool IsMyCustomer(const std::string &account) const override { return account[0] == 'C'; }
  bool IsMyAllocationAccount(const std::string &) const override { return false; }
  bool IsKnownAccount(const std::string &account) const override { return IsMyCustomer(account); }
  bool CanTradeAccount(const std::string &) const override { return true; }
  std::string StationBranch() const override { return "QX"; }
  bool IsHouseDeskBranch() const override { return false; }
  qel::ReporterSound ReportSound(bool, bool) const override { return {}; }
};

// The day's orders: two thousand orders of customer (and a few foreign)
// accounts, each filled fifty times.
struct ReportsBenchOrders {
  ReportsBenchOrders() {
    for (int i = 0; i < kReportsBenchOrders; ++i) {
      records.push_back(std::make_unique<qel::OrderData>());
      orders.push_back(std::make_unique<qel::DotOrderImpl>(records.back().get()));
      qel::DotOrderImpl &order = *orders.back();
      order.SetBranch("QX");
      order.SetSequence(i + 1);
      order.SetSide(i % 3 == 0 ? "SL" : "BUY");
      order.SetSymbol(i % 2 ? "IBM" : "MSFT");
      std::string account = "C";
      account += std::to_string(i % 50);
      order.SetAccount(i % 10 == 9 ? "F100" : account.c_str());
      order.SetRoute("NSDQ");
    }
  }
  std::vector<std::unique_ptr<qel::OrderData>> records;
  std::vector<std::unique_ptr<qel::DotOrderImpl>> orders;
};

void BM_ReporterFilesADayOfExecutions(benchmark::State &state) {
  ReportsBenchFolder folder;
  plat::WindowServices services;
  ReportsBenchHost host;
  ReportsBenchOrders day;
  std::vector<qel::ReporterRecord> reports;
  reports.reserve(kReportsBenchCount);
  for (int i = 0; i < kReportsBenchCount; ++i) {
    qel::DotOrderImpl &order = *day.orders[static_cast<size_t>(i % kReportsBenchOrders)];
    reports.push_back(qel::ReporterRecord{.branch = "QX",
                                          .sequence = order.GetSequence(),
                                          .time = 93000 + i / 100,
                                          .instruction = order.IsBuy() ? "BOT" : "SLD",
                                          .executed = 100 + i % 7,
                                          .symbol = order.GetSymbol(),
                                          .price = 150 + (i % 100) * 0.01,
                                          .leaves = 0,
                                          .liquidity = 0});
  }
  size_t shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto view = std::make_unique<qel::CReporterListView>(services, host);
    view->OnCreate();
    state.ResumeTiming();
    for (int i = 0; i < kReportsBenchCount; ++i)
      view->AddReport(reports[static_cast<size_t>(i)], day.orders[static_cast<size_t>(i % kReportsBenchOrders)].get(),
                      i, {});
    state.PauseTiming();
    // Every tenth order is of a foreign account: filed, not shown.
    if (view->AllTickets().size() != kReportsBenchCount ||
        view->ShownTickets().size() != kReportsBenchCount - kReportsBenchCount / 10 ||
        view->ShownTickets().front()->number != kReportsBenchCount - 2) {
      state.SkipWithError("the reports are not all filed, newest on top");
      break;
    }
    shown = view->ShownTickets().size();
    view.reset();
    state.ResumeTiming();
  }
  state.counters["shown"] = static_cast<double>(shown);
}
BENCHMARK(BM_ReporterFilesADayOfExecutions)->Unit(benchmark::kMillisecond);

// The day's notices: rejects, busts and station lines of fifty accounts.
struct NoticesBenchDay {
  explicit NoticesBenchDay(int count) {
    for (int i = 0; i < count; ++i) {
      auto notice = std::make_unique<qel::DotNotice>();
      notice->noticeText = "REJ-From NYSE: order ";
      notice->noticeText += std::to_string(i);
      notice->noticeText += " refused";
      notice->branch = "QX";
      notice->account = i % 5 ? "ACC" : "GS";
      notice->account += std::to_string(i % 50);
      notice->symbol = i % 2 ? "IBM" : "MSFT";
      notice->time = 93000 + (i * 7) % 60000;
      notice->routerSequence = i + 1;
      notice->kind = 1 + i % 9;
      notices.push_back(std::move(notice));
    }
  }
  std::vector<std::unique_ptr<qel::DotNotice>> notices;
};

void BM_NoticesFilterChange(benchmark::State &state) {
  ReportsBenchFolder folder;
  plat::WindowServices services;
  NoticesBenchDay day(kReportsBenchCount);
  qel::CNoticesListView pane(services, nullptr);
  pane.OnInitialUpdate();
  for (auto &notice : day.notices)
    pane.AddNotice(notice.get());
  // Each change alternates between a filter that keeps one family of
  // accounts (a fifth of the notices) and one that keeps the other family
  // but one account (a fiftieth).
  const std::string filters[] = {"^ACC1,GS*", "ACC*,^ACC7"};
  const int expected[] = {kReportsBenchCount / 5, kReportsBenchCount * 4 / 5 - kReportsBenchCount / 50};
  int round = 0;
  for (auto _ : state) {
    pane.OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kFilterChanged, .column = 5, .text = filters[round]});
    state.PauseTiming();
    if (pane.RowCount() != expected[round] || pane.AllNotices().size() != kReportsBenchCount) {
      state.SkipWithError("the filter showed other notices");
      break;
    }
    state.counters["shown"] = pane.RowCount();
    round = 1 - round;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NoticesFilterChange)->Unit(benchmark::kMillisecond);

void BM_NoticeIntoASortedPane(benchmark::State &state) {
  ReportsBenchFolder folder;
  plat::WindowServices services;
  NoticesBenchDay day(kReportsBenchCount);
  qel::CNoticesListView pane(services, nullptr);
  pane.OnInitialUpdate();
  for (auto &notice : day.notices)
    pane.AddNotice(notice.get());
  pane.OnListEvent(plat::ListEvent{.kind = plat::ListEvent::kHeaderClick, .column = 3}); // Time ascending
  std::vector<std::unique_ptr<qel::DotNotice>> arrivals;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto notice = std::make_unique<qel::DotNotice>();
    notice->noticeText = "Busted";
    notice->time = 93000 + (i++ * 7919) % 60000;
    notice->kind = qel::kNoticeBust;
    qel::DotNotice *added = notice.get();
    arrivals.push_back(std::move(notice));
    state.ResumeTiming();
    pane.AddNotice(added);
    state.PauseTiming();
    // At its place: nothing before it is later, nothing after it earlier.
    const auto &shown = pane.ShownNotices();
    size_t at = 0;
    while (at < shown.size() && shown[at] != added)
      at += 1;
    if (at == shown.size() || (at > 0 && shown[at - 1]->time > added->time) ||
        (at + 1 < shown.size() && shown[at + 1]->time < added->time)) {
      state.SkipWithError("the notice is not at its sorted place");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NoticeIntoASortedPane)->Unit(benchmark::kMicrosecond);

} // namespace
