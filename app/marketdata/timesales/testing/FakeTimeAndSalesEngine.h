/*
 * Replaces what the time-and-sales engine talks to in tests: the feed notes subscriptions and
 * requests and returns scripted results, and the view keeps what it was shown and answers from
 * fields set beforehand. The feed delivers no records of its own; a test passes them on itself,
 * built with TnsTrade and TnsCancel. Lists and counters only grow, so a check on a later step has
 * to allow for the earlier ones.
 */
#pragma once
// A scripted time-and-sales service and a recording window for the
// time-and-sales engine, and the records tests feed it.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/marketdata/timesales/TimeAndSalesEngine.h"

namespace qel {

class ScriptedTimeAndSalesFeed : public TimeAndSalesFeed {
public:
  struct Request {
    std::string id;
    std::string symbol;
    uint32_t mask = 0;
    plat::SystemTime start{};
    plat::SystemTime end{};
    unsigned long flags = 0;
  };
  bool IsConnected() override { return connected; }
  bool IsServerListedSymbol(const std::string &symbol) override { return listed.count(symbol) != 0; }
  // Succeeds even when `connected` is false, and the client pointer is not kept.
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *) override {
    subscriptions.push_back(symbol + " " + std::to_string(mask));
    return 0;
  }
  int RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                              const plat::SystemTime &start, const plat::SystemTime &end, dov::CTimeAndSalesClient *,
                              unsigned long flags) override {
    // The id goes back through the reference and into the record, counting from "NL_1" for each
    // feed. This happens before requestResult is returned, so a request scripted to fail is
    // recorded with an id too.
    requestId = "NL_" + std::to_string(++m_next);
    requests.push_back({requestId, symbol, mask, start, end, flags});
    return requestResult;
  }
  // Counts calls, not different clients.
  void RemoveClient(dov::CTimeAndSalesClient *) override { ++removed; }

  bool connected = true;
  std::set<std::string> listed{"IBM"};
  std::vector<std::string> subscriptions; // "SYMBOL mask"
  std::vector<Request> requests;
  int requestResult = 0;
  int removed = 0;

private:
  int m_next = 0;
};

class RecordingTimeAndSalesView : public TimeAndSalesView {
public:
  // A relayout counts in both numbers: one call with false and one with true leave refreshes at 2
  // and relayouts at 1.
  void RefreshList(bool relayout) override {
    ++refreshes;
    relayouts += relayout ? 1 : 0;
  }
  void EnableQueryControls(bool enable) override { controlsEnabled = enable; }
  // Keeps the latest texts only; each call overwrites the one before.
  void ShowTotals(const std::string &v, const std::string &t, const std::string &p) override {
    vwap = v;
    total = t;
    percent = p;
  }
  bool IsListAtTop() override { return atTop; }
  bool IsKeepCurrent() override { return keepCurrent; }
  void ShowStartTime(const plat::SystemTime &start) override { shownStart = start; }
  void MessageBox(const std::string &title, const std::string &text, Box) override {
    boxes.push_back(title + ": " + text);
  }
  // The question is recorded whatever the answer, which is no unless the test sets answerYes.
  bool AskYesNo(const std::string &title, const std::string &text) override {
    questions.push_back(title + ": " + text);
    return answerYes;
  }
  // Empty text is stored and counted like any other, but reported as a failure.
  bool PutClipboardText(const std::string &text) override {
    clipboard = text;
    ++clipboardPuts;
    return !text.empty();
  }
  // The path is filled in even when cancelSave is set, so only the return value tells whether a
  // file was chosen.
  bool ChooseExportFile(const std::string &defaultName, std::string &path) override {
    offeredName = defaultName;
    path = exportPath;
    return !cancelSave;
  }
  void RememberMarketCenter(bool option, const std::string &name) override {
    remembered = (option ? "option " : "stock ") + name;
  }
  std::string FindOptionUnderlying(const std::string &option) override {
    // Uses find because operator[] would add an empty entry for each unknown option. An unknown
    // option gives an empty name.
    auto it = underlyings.find(option);
    return it == underlyings.end() ? std::string() : it->second;
  }

  bool atTop = true;
  bool keepCurrent = true;
  bool answerYes = false;
  bool cancelSave = false;
  std::string exportPath;
  std::map<std::string, std::string> underlyings;

  int refreshes = 0;
  int relayouts = 0;
  bool controlsEnabled = true;
  std::string vwap, total, percent;
  plat::SystemTime shownStart{};
  std::vector<std::string> boxes;
  std::vector<std::string> questions;
  std::string clipboard;
  int clipboardPuts = 0;
  std::string offeredName;
  std::string remembered;
};

// A trade record: time hhmmss, price, size, market centre, sale condition;
// eligible unless said otherwise.
inline dov::CTarv5Trade TnsTrade(uint32_t time, double price, uint32_t size, char centre = 'N', char cond = '@',
                                 bool eligible = true, const std::string &conditions = "") {
  dov::CTarv5Trade t;
  t.Time = time;
  t.Price = price;
  t.Volume = size;
  t.MarketCenter = centre;
  t.SaleCondition = cond;
  // An eligible trade carries the flag 0x10, any other no flag at all.
  t.TradeFlags = eligible ? 0x10 : 0;
  t.ExtraText = conditions;
  return t;
}

// A cancel (or, with new values, a correction) of an earlier trade.
inline dov::CTarv5Trade TnsCancel(uint32_t origTime, double origPrice, uint32_t origSize, char origCentre = 'N',
                                  char origCond = '@') {
  // Fills only the Orig fields. The default centre and condition equal those of TnsTrade, so the
  // same time, price and size describe the same trade; for a correction the caller sets the new
  // values on the returned record.
  dov::CTarv5Trade t;
  t.OrigTime = origTime;
  t.OrigPrice = origPrice;
  t.OrigVolume = origSize;
  t.OrigMarketCenter = origCentre;
  t.OrigSaleCondition = origCond;
  return t;
}

} // namespace qel
