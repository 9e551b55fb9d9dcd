// day-replay: a trading day through a headless document, then each order's
// state. Support uses it to see what a station made of a day; the benchmark
// uses the same path.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "tools/replay/DayReplay.h"

namespace {

void Usage(FILE *out) {
  std::fputs("usage: day-replay [--settings DIR] [--branch B] [--trader T] [--station S] (--day FILE | --store FILE)\n"
             "  Builds a headless station document from the settings file in DIR (the working folder by default),\n"
             "  feeds the day file (one router message per line, \"\\n\" for a line feed) or the records of a\n"
             "  message store file through the document's router intake, then prints each order's state.\n",
             out);
}

} // namespace

int main(int argc, char **argv) {
  std::string settings, day, store;
  qel::DayReplayIdentity identity{"", "", ""};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Takes the argument after the option and moves the shared index past it, so the loop does not
    // read the value as an option. False when the option comes last.
    auto value = [&](std::string &into) {
      if (i + 1 >= argc)
        return false;
      into = argv[++i];
      return true;
    };
    bool ok = true;
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--settings") {
      ok = value(settings);
    } else if (arg == "--day") {
      ok = value(day);
    } else if (arg == "--store") {
      ok = value(store);
    } else if (arg == "--branch") {
      ok = value(identity.branch);
    } else if (arg == "--trader") {
      ok = value(identity.trader);
    } else if (arg == "--station") {
      ok = value(identity.station);
    } else {
      ok = false;
    }
    if (!ok) {
      Usage(stderr);
      return 2;
    }
  }
  // Equal means both files were named or neither was; exactly one is required.
  if (day.empty() == store.empty()) {
    Usage(stderr);
    return 2;
  }
  std::vector<std::string> messages;
  // Read before the folder changes, so a relative file path still counts from the folder the
  // program was started in.
  const bool read = day.empty() ? qel::ReadMessageStoreFile(store, messages) : qel::ReadDayFile(day, messages);
  if (!read) {
    std::fprintf(stderr, "day-replay: cannot read %s\n", day.empty() ? store.c_str() : day.c_str());
    return 1;
  }
  // Must come before the document is prepared, which looks for the settings file in the working
  // folder.
  if (!settings.empty() && chdir(settings.c_str()) != 0) {
    std::fprintf(stderr, "day-replay: cannot use settings folder %s: %s\n", settings.c_str(), std::strerror(errno));
    return 1;
  }
  qel::CBarDoc doc;
  // Both callbacks refer to the local document, so the source is set once it exists and emptied
  // again before main returns and destroys it.
  qel::SetActiveDocumentSource([&doc]() -> qel::FoundationHost * { return &doc.Foundation(); },
                               [&doc] { return &doc; });
  qel::PrepareReplayDocument(doc, identity);
  for (const std::string &message : messages)
    qel::FeedRouterMessage(doc, message);
  // Orders go to standard output and the summary to standard error, so redirected output holds
  // order lines only and two runs can be compared directly.
  std::fputs(qel::DescribeOrders(doc.Desk().MainOrders()).c_str(), stdout);
  std::fprintf(stderr, "day-replay: %zu messages, %d orders\n", messages.size(),
               doc.Desk().MainOrders().GetOrderCount());
  qel::SetActiveDocumentSource({});
  return 0;
}
