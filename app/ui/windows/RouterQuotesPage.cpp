/*
 * Fills, shows, checks and applies the settings page for router, quote and credit-limit machines,
 * branches and feed subscriptions. The model part needs no window: Fill gathers settings and
 * station flags into one RouterQuotesFields, and Apply takes such a set back, step by step, until
 * the end or the first refusal. The window part moves the fields to and from the controls with
 * Show and Read. Clicks on the quote boxes only leave requests and a changed mark in the model,
 * which the next Apply acts on.
 */
#include "app/ui/windows/RouterQuotesPage.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr int32_t kRouterQuotesIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kRouterQuotesIntMax = std::numeric_limits<int32_t>::max();

// The index in these arrays is the machine's rank, 0 for the primary. Fill and Apply pair rows,
// fields and station slots by it, so reordering a row would store a machine under another rank's
// key.
constexpr std::array<TextSettingRow, 3> kRouterQuotesRouterRows = {TextRow("Router", "RTR_MACHINE"),
                                                                   TextRow("Router", "BACKUP_RTR_MACHINE"),
                                                                   TextRow("Router", "BACKUP_RTR_MACHINE_2")};
constexpr std::array<TextSettingRow, 3> kRouterQuotesQuoteRows = {TextRow("Router", "QUOTE_MACHINE"),
                                                                  TextRow("Router", "QUOTE_MACHINE_BACKUP"),
                                                                  TextRow("Router", "QUOTE_MACHINE_BACKUP_2")};
constexpr std::array<TextSettingRow, 3> kRouterQuotesCreditRows = {TextRow("Router", "PRIMARY_CREDITLIMIT_MACHINE"),
                                                                   TextRow("Router", "BACKUP_CREDITLIMIT_MACHINE"),
                                                                   TextRow("Router", "TERTIARY_CREDITLIMIT_MACHINE")};
constexpr TextSettingRow kRouterQuotesBranchRow = TextRow("Rir", "Branch");
constexpr TextSettingRow kRouterQuotesViewBranchRow = TextRow("Rir", "QueToView");
constexpr TextSettingRow kRouterQuotesBookQueueRow = TextRow("Rir", "BookQueue");
constexpr NumberSettingRow kRouterQuotesUseBookRow =
    NumberRow("Rir", "UseBookQueue", "0", kRouterQuotesIntMin, kRouterQuotesIntMax);
constexpr NumberSettingRow kRouterQuotesBundlingRow =
    NumberRow("Router", "InternetUser", "1", kRouterQuotesIntMin, kRouterQuotesIntMax);
// One key has two rows: Fill reads it as text for the edit box, while Apply writes the number it
// has parsed.
constexpr TextSettingRow kRouterQuotesDebugRow = TextRow("Debug", "DebugAppEx", "3");
constexpr NumberSettingRow kRouterQuotesDebugNumberRow =
    NumberRow("Debug", "DebugAppEx", "3", kRouterQuotesIntMin, kRouterQuotesIntMax);
constexpr TextSettingRow kRouterQuotesMachineRow = TextRow("Rir", "MachineName");
constexpr TextSettingRow kRouterQuotesStationRow = TextRow("Rir", "StationID");
constexpr NumberSettingRow kRouterQuotesDisableRow =
    NumberRow("Rir", "DisableQuotes", "0", kRouterQuotesIntMin, kRouterQuotesIntMax);
constexpr NumberSettingRow kRouterQuotesExpireRow =
    NumberRow("QelChartsDlg", "Expire", "5", kRouterQuotesIntMin, kRouterQuotesIntMax);

std::string RouterQuotesKey(const char *section, const char *key) { return std::string(section) + "/" + key; }

// The branch rule of the page, with its empty text; none when it passes.
std::optional<std::string> RouterQuotesBranchRefusal(const std::string &branch, const char *emptyText) {
  // The first test that fails gives the text: AB-12 has 5 characters and is refused for its
  // length, while AB-1 passes the length test and is refused for the dash.
  if (branch.empty())
    return std::string(emptyText);
  if (branch.size() > 4)
    return std::string("Maximum Branch length exceeded.");
  // isalnum is undefined for negative values other than EOF, so the char has to go through
  // unsigned char first.
  if (!std::all_of(branch.begin(), branch.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
    return std::string("Invalid Branch is entered.  Branch may only contain letters and numbers.");
  return std::nullopt;
}

// The data centres of the firm's machines: the first pattern found in a
// name gives its place.
struct RouterQuotesPlace {
  const char *pattern;
  const char *location;
};
// Location walks this table from the top, so a name holding two patterns takes the place of the
// earlier row: NYCHI1 contains both NYC and CHI and gives New York. The search is case-sensitive,
// and a name without a pattern gives an empty text.
constexpr RouterQuotesPlace kRouterQuotesPlaces[] = {
    {"NYC", "New York"}, {"NJ", "New York"}, {"NY4", "New York"}, {"NY5", "New York"}, {"SEC", "New York"},
    {"CHI", "Chicago"},  {"CH1", "Chicago"}, {"AUR", "Chicago"},  {"CME", "Chicago"},  {"LDN", "London"},
};

} // namespace

// ---- The page without its window.

bool RouterQuotesPageModel::AnyStockBox(const QuoteBoxFlags &t) {
  // Relies on the stock and book boxes standing before kOptionQuotes in QuoteBox; step 13 of Apply
  // leans on the same boundary. A stock box placed after it would be missed in both.
  return std::any_of(t.begin(), t.begin() + static_cast<int>(QuoteBox::kOptionQuotes), [](bool b) { return b; });
}

bool RouterQuotesPageModel::AnyQuoteBox(const QuoteBoxFlags &t) {
  return AnyStockBox(t) || t[static_cast<int>(QuoteBox::kOptionQuotes)] || t[static_cast<int>(QuoteBox::kFxQuotes)];
}

// Narrower than AnyQuoteBox: Apply insists on a quote machine only for the boxes named here. Level
// 1 Canada and the books are not among them, so ticking just those passes with all three machines
// blank.
bool RouterQuotesPageModel::QuoteServerNeeded(const QuoteBoxFlags &t) {
  for (QuoteBox box : {QuoteBox::kLevel1Us, QuoteBox::kLevel1Otc, QuoteBox::kLevel1Foreign, QuoteBox::kLevel2,
                       QuoteBox::kOptionQuotes, QuoteBox::kFxQuotes})
    if (t[static_cast<int>(box)])
      return true;
  return false;
}

std::string RouterQuotesPageModel::Location(const std::string &machine) {
  for (const RouterQuotesPlace &place : kRouterQuotesPlaces)
    if (machine.find(place.pattern) != std::string::npos)
      return place.location;
  return {};
}

// For example, -36'610'000'000 units are 3661 seconds and give "Behind 1 hours, 1 minutes, 1
// seconds". Parts that are zero are left out.
std::string RouterQuotesPageModel::TimeSkewText(int64_t skew) {
  if (skew == 0)
    return "None";
  std::string text = skew < 0 ? "Behind" : "Ahead";
  // 100-ns units; whole days are dropped. The magnitude is taken without
  // negating the smallest value.
  const uint64_t magnitude = skew < 0 ? 0 - static_cast<uint64_t>(skew) : static_cast<uint64_t>(skew);
  // 10'000'000 units make one second. The remainder keeps the value within a day: 90'000 seconds
  // count as 3600 and read as 1 hours.
  const uint64_t seconds = (magnitude / 10'000'000u) % 86'400u;
  const long hours = static_cast<long>(seconds / 3600), minutes = static_cast<long>(seconds / 60 % 60),
             secs = static_cast<long>(seconds % 60);
  if (hours != 0) {
    text += fmt::sprintf(" %ld hours,", hours);
    if (minutes != 0)
      text += fmt::sprintf(" %ld minutes,", minutes);
    if (secs != 0)
      text += fmt::sprintf(" %ld seconds", secs);
  } else if (minutes != 0) {
    text += fmt::sprintf(" %ld minutes,", minutes);
    if (secs != 0)
      text += fmt::sprintf(" %ld seconds", secs);
  } else if (secs != 0) {
    text += fmt::sprintf(" %ld seconds", secs);
  } else {
    return text + " Less than 1 Second";
  }
  // Hours and minutes are written with a comma in case a smaller part follows; 7200 seconds give
  // "Ahead 2 hours," and lose the comma here.
  if (text.ends_with(","))
    text.pop_back();
  return text.substr(0, 255);
}

// The order of reading matters: the credit fallback needs the routers, and the view branch is read
// with the home branch as an argument.
RouterQuotesFields RouterQuotesPageModel::Fill() {
  RouterQuotesFields f;
  for (size_t i = 0; i < 3; ++i) {
    f.routers[i] = ReadSetting(kRouterQuotesRouterRows[i]);
    f.quotes[i] = ReadSetting(kRouterQuotesQuoteRows[i]);
    f.credits[i] = ReadSetting(kRouterQuotesCreditRows[i]);
  }
  // The credit-limit primary and secondary fall back to the router machine
  // of the same rank.
  for (size_t i = 0; i < 2; ++i)
    if (f.credits[i].empty())
      f.credits[i] = f.routers[i];
  // -1 is taken as no value. The current skew is asked first, then the stored one; if both are -1
  // the page shows None, the text for 0.
  int64_t skew = m_station.CurrentTimeSkew();
  if (skew == -1)
    skew = m_station.StoredTimeSkew();
  f.timeSkew = TimeSkewText(skew == -1 ? 0 : skew);
  f.debugLevel = ReadSetting(kRouterQuotesDebugRow);
  f.machineName = ReadSetting(kRouterQuotesMachineRow);
  f.homeBranch = ReadSetting(kRouterQuotesBranchRow);
  f.viewBranch = ReadSetting(kRouterQuotesViewBranchRow, "QueToView", f.homeBranch);
  f.bookQueue = ReadSetting(kRouterQuotesBookQueueRow);
  f.bookSupport = ReadSetting(kRouterQuotesUseBookRow) != 0;
  f.stationId = ReadSetting(kRouterQuotesStationRow, "StationID", m_station.StationId());
  f.bundling = ReadSetting(kRouterQuotesBundlingRow) != 0;
  f.ticked = m_station.ShownFeeds();
  f.enabled = m_station.EntitledFeeds();
  // Only the value 1 turns quotes off, unlike the book and bundling switches above, where anything
  // but 0 counts as on.
  f.quotesOff = ReadSetting(kRouterQuotesDisableRow) == 1;
  if (f.quotesOff) {
    f.quotes = {};
    f.ticked = {};
  }
  return f;
}

// Each step takes effect as it is reached, and a refusal undoes nothing: one in step 5 leaves the
// routers and the home branch written and handed to the station. The order of the steps therefore
// decides how much of a refused page has already acted, and keysWritten tells which settings were
// stored.
RouterQuotesPageModel::ApplyResult RouterQuotesPageModel::Apply(const RouterQuotesFields &given) {
  ApplyResult result;
  const auto write = [&result](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    result.keysWritten.push_back(RouterQuotesKey(row.section, row.key));
  };
  const auto writeNumber = [&result](const NumberSettingRow &row, int32_t value) {
    WriteSetting(row, value);
    result.keysWritten.push_back(RouterQuotesKey(row.section, row.key));
  };
  // focus names the control to return to, with 0 for none, and plain asks for a simple box instead
  // of the system error box. The result goes out as a copy, so it carries the keys written so far
  // along with the refusal.
  const auto refuse = [&result](std::string text, int focus, bool plain = false) {
    result.refusal = Refusal{std::move(text), plain, focus};
    return result;
  };
  // The checks below use these trimmed copies, so a name made of blanks counts as empty and a
  // trailing blank does not make two routers differ.
  std::array<std::string, 3> routers, quotes, credits;
  for (size_t i = 0; i < 3; ++i) {
    routers[i] = TrimmedCopy(given.routers[i]);
    quotes[i] = TrimmedCopy(given.quotes[i]);
    credits[i] = TrimmedCopy(given.credits[i]);
  }
  // 1-3. The routers: the primary acts at the next start, the backups at the
  // next switch of the live sessions.
  if (routers[0].empty())
    return refuse("You must specify a primary router machine.", CPageOutputRouter::kRouter1);
  write(kRouterQuotesRouterRows[0], routers[0]);
  m_station.SetRouterMachine(0, routers[0]);
  if (routers[1].empty())
    return refuse("You must specify a backup router machine.", CPageOutputRouter::kRouter2);
  if (routers[1] == routers[0])
    return refuse("Backup Router Machine must be different that the Primary Router Machine.",
                  CPageOutputRouter::kRouter2, true);
  write(kRouterQuotesRouterRows[1], routers[1]);
  m_station.SetRouterMachine(1, routers[1]);
  // The tertiary router is optional: it is neither tested for being empty nor compared with the
  // other two, and a blank is stored as such.
  write(kRouterQuotesRouterRows[2], routers[2]);
  m_station.SetRouterMachine(2, routers[2]);
  m_links.SetRouterBackups(routers[1], routers[2]);
  // 4-5. The branches.
  const std::string home = TrimmedCopy(given.homeBranch);
  if (auto refusal = RouterQuotesBranchRefusal(home, "Home branch cannot be empty"))
    return refuse(*refusal, CPageOutputRouter::kHomeBranch);
  write(kRouterQuotesBranchRow, home);
  m_station.SetHomeBranch(home);
  const std::string view = TrimmedCopy(given.viewBranch);
  if (auto refusal = RouterQuotesBranchRefusal(view, "View branch cannot be empty"))
    return refuse(*refusal, CPageOutputRouter::kViewBranch);
  write(kRouterQuotesViewBranchRow, view);
  m_station.SetViewBranch(view);
  // 6. The book queue: the switch is written before the queue is checked.
  const std::string book = TrimmedCopy(given.bookQueue);
  writeNumber(kRouterQuotesUseBookRow, given.bookSupport ? 1 : 0);
  m_station.SetBookQueue(book, given.bookSupport);
  // The name is checked only with support on. With it off the field is stored as it is, usually
  // empty, since clearing the support box on the page empties the queue.
  if (given.bookSupport) {
    if (book.empty())
      return refuse("Book queue cannot be empty, if QELbook is enabled.", CPageOutputRouter::kBookQueue);
    if (!book.ends_with("BOOK"))
      return refuse("Book queue must end with \"BOOK\".", CPageOutputRouter::kBookQueue);
  }
  write(kRouterQuotesBookQueueRow, book);
  // 7. Message bundling.
  writeNumber(kRouterQuotesBundlingRow, given.bundling ? 1 : 0);
  m_station.SetMessageBundling(given.bundling);
  // 8. The trace level, at once; a text without digits is level 0, a number
  // past the field is refused and leaves the level alone.
  {
    // Text such as abc fails the first-character test and keeps the initial 0; a number that was
    // read replaces it; a fault other than kNotANumber is logged and empties the optional, so the
    // change below is skipped.
    const std::string typed = TrimmedCopy(given.debugLevel);
    std::optional<int32_t> level = 0;
    if (!typed.empty() && (std::isdigit(static_cast<unsigned char>(typed[0])) || typed[0] == '-' || typed[0] == '+')) {
      const dov::NumberOr<int32_t> read = dov::ReadInt32(typed, "debug level", dov::ReadMode::kPrefix);
      if (read)
        level = *read;
      else if (read.error().fault != dov::NumberFault::kNotANumber) {
        BugOutLog(1, "CPageOutputRouter", __LINE__, "%s", read.error().Describe().c_str());
        level.reset();
      }
    }
    // Compared with the running level, not the stored one; an unchanged level is neither set,
    // logged nor written.
    if (level && *level != m_links.TraceLevel()) {
      m_links.SetTraceLevel(*level);
      BugOutLog(2, "CPageOutputRouter", __LINE__, "CPageDisplay dialog Changed Debug Level to %d\n", *level);
      writeNumber(kRouterQuotesDebugNumberRow, *level);
    }
  }
  // 9. The machine name.
  const std::string machine = TrimmedCopy(given.machineName);
  if (machine.empty())
    return refuse("Machine Name field cannot be empty", CPageOutputRouter::kMachineName);
  // The length is looked at only after the name was refused, to choose the text: 13 or more
  // characters give the length message, anything shorter the one about characters.
  if (!ValidateMachineName(machine, false)) {
    const std::string text = machine.size() >= 13 ? "Maximum machine name length exceeded."
                                                  : "Invalid machine name is entered.  Machine name may only "
                                                    "contain letters, numbers, and dashes.";
    return refuse(text, 0);
  }
  write(kRouterQuotesMachineRow, machine);
  m_station.SetMachineName(machine);
  // 10-12. The quote machines, always written.
  for (size_t i = 0; i < 3; ++i)
    write(kRouterQuotesQuoteRows[i], quotes[i]);
  // The station gets all three before the test for an empty set, so that refusal comes after the
  // blanks have been stored.
  m_station.SetQuoteMachines(quotes);
  if (std::all_of(quotes.begin(), quotes.end(), [](const std::string &q) { return q.empty(); }) &&
      QuoteServerNeeded(given.ticked))
    return refuse("Please specify a quote server or uncheck all quote selections.", 0);
  m_links.SetChartServers(quotes, ReadSetting(kRouterQuotesExpireRow));
  // 13. The stock and book flags.
  for (int i = 0; i < static_cast<int>(QuoteBox::kOptionQuotes); ++i)
    m_station.SetShown(static_cast<QuoteBox>(i), given.ticked[static_cast<size_t>(i)]);
  // 14. The stock feed.
  if (m_links.HasEnabledStockFeed())
    m_links.AttachStockFeed();
  // The box handlers leave stockRequest behind. A connect needs an enabled feed, while a close
  // goes ahead without that test.
  if (stockRequest == FeedRequest::kConnect && m_links.HasEnabledStockFeed())
    m_links.ConnectStockFeed();
  else if (stockRequest == FeedRequest::kClose)
    m_links.CloseStockFeed();
  // 15. The credit-limit machines that changed.
  const std::array<std::string, 3> before = m_station.CreditMachines();
  // The comparison is with the station's machines, not the settings, and has to come before
  // SetCreditMachines replaces them. If only the secondary differs, only its key is written, yet
  // that one change is enough for the reconnect further down.
  bool creditChanged = false;
  for (size_t i = 0; i < 3; ++i)
    if (credits[i] != before[i]) {
      write(kRouterQuotesCreditRows[i], credits[i]);
      creditChanged = true;
    }
  m_station.SetCreditMachines(credits);
  // 16-18. The option, currency and index flags and their processor, which
  // closes only when both options and currencies were turned off.
  for (QuoteBox box : {QuoteBox::kOptionQuotes, QuoteBox::kFxQuotes, QuoteBox::kCboeIndex, QuoteBox::kNasdaqIndex})
    m_station.SetShown(box, given.ticked[static_cast<size_t>(box)]);
  if (m_links.HasEnabledOptionFxIndexFeed())
    m_links.MakeOptionFeed();
  // One processor serves options, currencies and indexes, so either connect request is enough. If
  // options were turned off and the currency box was not touched, fxRequest is not kClose and the
  // processor stays open.
  if (optionRequest == FeedRequest::kConnect || fxRequest == FeedRequest::kConnect) {
    if (m_links.HasEnabledOptionFxIndexFeed())
      m_links.ConnectOptionFeed();
  } else if (optionRequest == FeedRequest::kClose && fxRequest == FeedRequest::kClose) {
    m_links.CloseOptionFeed();
  }
  // 19-21.
  m_links.ReloadStockPointNClicks();
  // Left until the station already holds the new credit machines.
  if (creditChanged)
    m_links.ReconnectCredit();
  if (subscriptionsChanged)
    m_links.ResendStationIdentification();
  return result;
}

// ---- The window.

const plat::DialogTemplate &CPageOutputRouter::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Router/Quotes";
    t.cx = 420;
    t.cy = 330;
    const uint32_t up = plat::kCsUpper;
    // Hidden boxes share their place with a visible one: NASDAQ Book and ARCA Book both sit at 12,
    // 264, where the Toronto box is. Showing one means moving it first.
    const uint32_t hidden = plat::kCsHidden;
    // Controls with -1 are groups and fixed labels that no handler addresses; the quote labels
    // have ids because EnableQuoteServers switches them with their combos. In captions && prints
    // one ampersand, while the & in &Apply marks the access key. The credit combos start disabled
    // and get their texts from the fill, from a router field being left or from the copy button.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Router", 7, 4, 200, 66),
        Ctl(-1, ControlKind::kStatic, "* Primary :", 12, 16, 44, 9),
        Ctl(kRouter1, ControlKind::kCombo, "", 58, 14, 80, 60, up),
        Ctl(kRouterLocation1, ControlKind::kStatic, "", 142, 16, 60, 9),
        Ctl(-1, ControlKind::kStatic, " Secondary :", 12, 32, 44, 9),
        Ctl(kRouter2, ControlKind::kCombo, "", 58, 30, 80, 60, up),
        Ctl(kRouterLocation2, ControlKind::kStatic, "", 142, 32, 60, 9),
        Ctl(-1, ControlKind::kStatic, " Tertiary :", 12, 48, 44, 9),
        Ctl(kRouter3, ControlKind::kCombo, "", 58, 46, 80, 60, up),
        Ctl(kRouterLocation3, ControlKind::kStatic, "", 142, 48, 60, 9),
        Ctl(kCopyRouters, ControlKind::kButton, "Copy Router Machines ->", 210, 30, 90, 14),
        Ctl(-1, ControlKind::kGroup, "Quotes", 7, 72, 200, 66),
        Ctl(kQuoteLabel1, ControlKind::kStatic, "Primary :", 12, 84, 44, 9),
        Ctl(kQuote1, ControlKind::kCombo, "", 58, 82, 80, 60, up),
        Ctl(kQuoteLocation1, ControlKind::kStatic, "", 142, 84, 60, 9),
        Ctl(kQuoteLabel2, ControlKind::kStatic, "Secondary :", 12, 100, 44, 9),
        Ctl(kQuote2, ControlKind::kCombo, "", 58, 98, 80, 60, up),
        Ctl(kQuoteLocation2, ControlKind::kStatic, "", 142, 100, 60, 9),
        Ctl(kQuoteLabel3, ControlKind::kStatic, "Tertiary :", 12, 116, 44, 9),
        Ctl(kQuote3, ControlKind::kCombo, "", 58, 114, 80, 60, up),
        Ctl(kQuoteLocation3, ControlKind::kStatic, "", 142, 116, 60, 9),
        Ctl(-1, ControlKind::kGroup, "Credit Limit", 212, 72, 200, 66),
        Ctl(-1, ControlKind::kStatic, "Primary :", 217, 84, 44, 9),
        Ctl(kCredit1, ControlKind::kCombo, "", 263, 82, 80, 60, up | plat::kCsDisabled),
        Ctl(kCreditLocation1, ControlKind::kStatic, "", 347, 84, 60, 9),
        Ctl(-1, ControlKind::kStatic, "Secondary :", 217, 100, 44, 9),
        Ctl(kCredit2, ControlKind::kCombo, "", 263, 98, 80, 60, up | plat::kCsDisabled),
        Ctl(kCreditLocation2, ControlKind::kStatic, "", 347, 100, 60, 9),
        Ctl(-1, ControlKind::kStatic, "Tertiary :", 217, 116, 44, 9),
        Ctl(kCredit3, ControlKind::kCombo, "", 263, 114, 80, 60, up | plat::kCsDisabled),
        Ctl(kCreditLocation3, ControlKind::kStatic, "", 347, 116, 60, 9),
        Ctl(-1, ControlKind::kGroup, "Branch", 7, 140, 200, 50),
        Ctl(-1, ControlKind::kStatic, "Home Branch :", 12, 152, 56, 9),
        Ctl(kHomeBranch, ControlKind::kEdit, "", 70, 150, 40, 12, up),
        Ctl(-1, ControlKind::kStatic, "* View Branch :", 12, 170, 56, 9),
        Ctl(kViewBranch, ControlKind::kEdit, "", 70, 168, 40, 12, up),
        Ctl(-1, ControlKind::kGroup, "Misc", 212, 140, 200, 100),
        Ctl(kBundling, ControlKind::kCheck, "* Message Bundling", 217, 152, 90, 10),
        Ctl(-1, ControlKind::kStatic, "* Book Queue :", 217, 166, 56, 9),
        Ctl(kBookQueue, ControlKind::kEdit, "", 275, 164, 60, 12, up),
        Ctl(kBookSupport, ControlKind::kCheck, "* Enable Book Support", 217, 180, 100, 10),
        Ctl(-1, ControlKind::kStatic, "** Time Skew :", 217, 194, 56, 9),
        Ctl(kTimeSkew, ControlKind::kEdit, "", 275, 192, 130, 12, plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "Debug Level :", 217, 208, 56, 9),
        Ctl(kDebugLevel, ControlKind::kEdit, "", 275, 206, 30, 12),
        Ctl(-1, ControlKind::kStatic, "Machine Name :", 217, 222, 56, 9),
        Ctl(kMachineName, ControlKind::kEdit, "", 275, 220, 60, 12, up),
        Ctl(-1, ControlKind::kStatic, "Station ID :", 340, 222, 40, 9),
        Ctl(kStationId, ControlKind::kEdit, "", 380, 220, 28, 12, up | plat::kCsReadOnly),
        Ctl(-1, ControlKind::kGroup, "Depth of Book", 7, 192, 200, 110),
        Ctl(3015, ControlKind::kCheck, "Level 1 Stock Quotes - US (NYSE && Nasdaq)", 12, 204, 190, 10),
        Ctl(3016, ControlKind::kCheck, "Level 1 Stock Quotes - OTC Markets", 12, 216, 190, 10),
        Ctl(3881, ControlKind::kCheck, "Level 1 Stock Quotes - Canada", 12, 228, 190, 10),
        Ctl(3786, ControlKind::kCheck, "Level 1 Stock Quotes - Foreign, non-Canada", 12, 240, 190, 10),
        Ctl(1456, ControlKind::kCheck, "Level 2 Stock Quotes", 12, 252, 190, 10),
        Ctl(3616, ControlKind::kCheck, "NASDAQ Book", 12, 264, 90, 10, hidden),
        Ctl(3615, ControlKind::kCheck, "ARCA Book", 12, 264, 90, 10, hidden),
        Ctl(2321, ControlKind::kCheck, "Toronto && Venture Books", 12, 264, 100, 10),
        Ctl(3466, ControlKind::kCheck, "Mexico Book", 112, 264, 90, 10),
        Ctl(3617, ControlKind::kCheck, "OTC Markets Book", 12, 276, 100, 10),
        Ctl(3473, ControlKind::kCheck, "IEX Top of Book", 112, 276, 90, 10, hidden),
        Ctl(1457, ControlKind::kCheck, "Option Quotes", 112, 276, 90, 10),
        Ctl(1494, ControlKind::kCheck, "FX Quotes", 12, 288, 90, 10),
        Ctl(3767, ControlKind::kCheck, "CBOE Index Quotes", 112, 288, 90, 10),
        Ctl(3918, ControlKind::kCheck, "NASDAQ Index Quotes", 112, 288, 90, 10, hidden),
        Ctl(kQuotesOff, ControlKind::kCheck, "Turn Off All Quote Subscriptions", 212, 244, 140, 14),
        Ctl(kRestartNote, ControlKind::kStatic, "* Changes will take effect on restart.", 212, 262, 190, 9),
        Ctl(kSkewNote, ControlKind::kStatic, "** Based on Last Successful Connection", 212, 272, 190, 9),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 253, 309, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 308, 309, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 363, 309, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// Both lookups are dereferenced at once, so the context must hold the station and the links;
// OpenRouterQuotesPage hands that condition to the opener.
CPageOutputRouter::CPageOutputRouter(const WindowContext &context)
    : CDialogModel(context.services, Template()),
      m_model(*context.Find<RouterQuotesPageStation>(), *context.Find<RouterQuotesPageLinks>()) {
  // i is captured by value because the handlers run after the loop has ended, and each must keep
  // its own box.
  for (int i = 0; i < kQuoteBoxCount; ++i)
    OnCommand(kBoxIds[static_cast<size_t>(i)], [this, i] { OnBox(static_cast<QuoteBox>(i)); });
  // Without support there is no queue to edit, so the field is emptied as well as disabled, and
  // the next Apply stores an empty queue.
  OnCommand(kBookSupport, [this] {
    const bool on = Surface().GetCheck(kBookSupport) == plat::kBstChecked;
    if (!on)
      Surface().SetText(kBookQueue, "");
    Surface().Enable(kBookQueue, on);
    Modified();
  });
  OnCommand(kQuotesOff, [this] { OnQuotesOff(); });
  OnCommand(kCopyRouters, [this] { OnCopyRouters(); });
  OnCommand(kBundling, [this] { Modified(); });
  OnCommand(kApply, [this] { Apply(); });
  const int routers[] = {kRouter1, kRouter2, kRouter3};
  // Routers have their own handler for losing focus, since leaving one also fills the credit
  // machine of its rank; the six combos below only refresh their own location label.
  for (int rank = 0; rank < 3; ++rank)
    OnCommand(
        routers[rank], [this, rank] { OnLeaveRouter(rank); }, plat::kCbnKillFocus);
  const std::pair<int, int> located[] = {{kQuote1, kQuoteLocation1},   {kQuote2, kQuoteLocation2},
                                         {kQuote3, kQuoteLocation3},   {kCredit1, kCreditLocation1},
                                         {kCredit2, kCreditLocation2}, {kCredit3, kCreditLocation3}};
  // combo and label are copied into the lambda, as references into the local array would dangle by
  // the time a handler runs.
  for (const auto &[combo, label] : located)
    OnCommand(
        combo,
        [this, combo = combo, label = label] {
          Surface().SetText(label, RouterQuotesPageModel::Location(Surface().GetText(combo)));
        },
        plat::kCbnKillFocus);
  // Typing and picking from the list are separate notifications, so both are needed for Apply to
  // wake on either.
  for (int combo : {kRouter1, kRouter2, kRouter3, kQuote1, kQuote2, kQuote3, kCredit1, kCredit2, kCredit3}) {
    OnCommand(
        combo, [this] { Modified(); }, plat::kCbnEditChange);
    OnCommand(
        combo, [this] { Modified(); }, plat::kCbnSelChange);
  }
  for (int edit : {kHomeBranch, kViewBranch, kBookQueue})
    OnCommand(
        edit, [this] { Modified(); }, plat::kEnChange);
}

// Apply is turned off after the fill, so the page opens with nothing to apply even if setting a
// text has reached Modified. The font height of 9 comes from 7 * 96 / 72 = 9.33, with the fraction
// dropped.
bool CPageOutputRouter::OnInitDialog() {
  CDialogModel::OnInitDialog();
  Show(m_model.Fill());
  // 7 points at the screen's 96 dots per inch.
  const plat::FontSpec small{.face = "Small Fonts", .height = 9, .bold = false, .italic = false, .underline = false};
  Surface().SetFont(kRestartNote, small);
  Surface().SetFont(kSkewNote, small);
  Surface().Enable(kApply, false);
  return true;
}

// The counterpart of Read. The lists are filled before the texts, because resetting a combo box
// clears its edit text, and the quotes-off switch comes near the end so that it overrides the
// boxes and machines set above it.
void CPageOutputRouter::Show(const RouterQuotesFields &f) {
  plat::ControlSurface &s = Surface();
  const int routers[] = {kRouter1, kRouter2, kRouter3};
  const int routerPlaces[] = {kRouterLocation1, kRouterLocation2, kRouterLocation3};
  const int quotes[] = {kQuote1, kQuote2, kQuote3};
  const int quotePlaces[] = {kQuoteLocation1, kQuoteLocation2, kQuoteLocation3};
  const int credits[] = {kCredit1, kCredit2, kCredit3};
  const int creditPlaces[] = {kCreditLocation1, kCreditLocation2, kCreditLocation3};
  // The drop-downs offer the machines the station knows of.
  std::vector<std::string> known;
  // Blanks and repeats are skipped, so a machine used in three roles is offered once; the list
  // holds at most 9 names.
  for (const auto *names : {&f.routers, &f.quotes, &f.credits})
    for (const std::string &name : *names)
      if (!name.empty() && std::find(known.begin(), known.end(), name) == known.end())
        known.push_back(name);
  for (int i = 0; i < 3; ++i) {
    for (int combo : {routers[i], quotes[i], credits[i]}) {
      s.ResetContent(combo);
      for (const std::string &name : known)
        s.AddString(combo, name);
    }
    s.SetText(routers[i], f.routers[static_cast<size_t>(i)]);
    s.SetText(routerPlaces[i], RouterQuotesPageModel::Location(f.routers[static_cast<size_t>(i)]));
    s.SetText(quotes[i], f.quotes[static_cast<size_t>(i)]);
    s.SetText(quotePlaces[i], RouterQuotesPageModel::Location(f.quotes[static_cast<size_t>(i)]));
    s.SetText(credits[i], f.credits[static_cast<size_t>(i)]);
    s.SetText(creditPlaces[i], RouterQuotesPageModel::Location(f.credits[static_cast<size_t>(i)]));
  }
  s.SetText(kTimeSkew, f.timeSkew);
  s.SetText(kDebugLevel, f.debugLevel);
  s.SetText(kMachineName, f.machineName);
  s.SetText(kHomeBranch, f.homeBranch);
  s.SetText(kViewBranch, f.viewBranch);
  s.SetText(kBookQueue, f.bookQueue);
  s.SetCheck(kBookSupport, f.bookSupport ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetText(kStationId, f.stationId);
  s.SetCheck(kBundling, f.bundling ? plat::kBstChecked : plat::kBstUnchecked);
  // The enabled state comes from the station's entitlement, and OnBookNeedingLevel1 later reads it
  // back as the sign of that entitlement. Disabling a box for another reason would make that
  // method report the feed as not authorized.
  for (int i = 0; i < kQuoteBoxCount; ++i) {
    s.Enable(kBoxIds[static_cast<size_t>(i)], f.enabled[static_cast<size_t>(i)]);
    SetTicked(static_cast<QuoteBox>(i), f.ticked[static_cast<size_t>(i)]);
  }
  EnableQuoteServers(RouterQuotesPageModel::AnyQuoteBox(f.ticked));
  s.SetCheck(kQuotesOff, f.quotesOff ? plat::kBstChecked : plat::kBstUnchecked);
  // This has the full effect of a click: it clears the machines and boxes, disables the fields and
  // writes the setting again, with the same 1 it was read from.
  if (f.quotesOff)
    OnQuotesOff();
  // The fill leaves nothing to apply.
  m_modified = false;
}

// Takes the values as they stand in the controls; trimming and checking are left to the model's
// Apply. The time skew, the station id, the enabled flags and quotesOff are carried along, but
// Apply does not use them.
RouterQuotesFields CPageOutputRouter::Read() const {
  const plat::ControlSurface &s = Surface();
  RouterQuotesFields f;
  f.routers = {s.GetText(kRouter1), s.GetText(kRouter2), s.GetText(kRouter3)};
  f.quotes = {s.GetText(kQuote1), s.GetText(kQuote2), s.GetText(kQuote3)};
  f.credits = {s.GetText(kCredit1), s.GetText(kCredit2), s.GetText(kCredit3)};
  f.bundling = s.GetCheck(kBundling) == plat::kBstChecked;
  f.homeBranch = s.GetText(kHomeBranch);
  f.viewBranch = s.GetText(kViewBranch);
  f.bookQueue = s.GetText(kBookQueue);
  f.bookSupport = s.GetCheck(kBookSupport) == plat::kBstChecked;
  f.timeSkew = s.GetText(kTimeSkew);
  f.debugLevel = s.GetText(kDebugLevel);
  f.machineName = s.GetText(kMachineName);
  f.stationId = s.GetText(kStationId);
  f.ticked = TickedBoxes();
  for (int i = 0; i < kQuoteBoxCount; ++i)
    f.enabled[static_cast<size_t>(i)] = s.IsEnabled(kBoxIds[static_cast<size_t>(i)]);
  f.quotesOff = s.GetCheck(kQuotesOff) == plat::kBstChecked;
  return f;
}

// kBoxIds is indexed by the QuoteBox value, so ids and enumerators must stay in the same order; a
// mismatch would read the wrong box without an error.
bool CPageOutputRouter::Ticked(QuoteBox box) const {
  return Surface().GetCheck(kBoxIds[static_cast<size_t>(box)]) == plat::kBstChecked;
}

void CPageOutputRouter::SetTicked(QuoteBox box, bool on) {
  Surface().SetCheck(kBoxIds[static_cast<size_t>(box)], on ? plat::kBstChecked : plat::kBstUnchecked);
}

QuoteBoxFlags CPageOutputRouter::TickedBoxes() const {
  QuoteBoxFlags flags{};
  for (int i = 0; i < kQuoteBoxCount; ++i)
    flags[static_cast<size_t>(i)] = Ticked(static_cast<QuoteBox>(i));
  return flags;
}

void CPageOutputRouter::EnableQuoteServers(bool on) {
  for (int id : {kQuote1, kQuote2, kQuote3, kQuoteLabel1, kQuoteLabel2, kQuoteLabel3})
    Surface().Enable(id, on);
}

// The mark is set even without a surface; the button is touched only when there is one.
void CPageOutputRouter::Modified() {
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

// The market-data notice, once per agreement flag for a box just ticked;
// false when the user cancelled it (the box is cleared again).
bool CPageOutputRouter::AskNotice(QuoteBox box) {
  // Clearing a box needs no agreement, and true lets the caller go on with the change.
  if (!Ticked(box))
    return true;
  const bool book = box == QuoteBox::kNasdaqBook || box == QuoteBox::kArcaBook || box == QuoteBox::kTorontoBook ||
                    box == QuoteBox::kMexicoBook || box == QuoteBox::kOtcBook || box == QuoteBox::kIexTops;
  // A reference, so the answer below lands in the model. The books share one flag and the other
  // boxes the second: agreeing on Level 2 also covers option quotes, while the first book ticked
  // asks once more.
  bool &agreed = book ? m_model.booksAgreed : m_model.quotesAgreed;
  if (agreed)
    return true;
  if (MessageBox(kMarketDataNotice, kProgramTitle,
                 plat::kMbOkCancel | plat::kMbIconInformation | plat::kMbSystemModal) == plat::kIdOk) {
    agreed = true;
    return true;
  }
  SetTicked(box, false);
  return false;
}

// Turns a click into requests for the next Apply; no feed is connected from here. The two books
// that depend on a Level 1 feed go to OnBookNeedingLevel1, which sets the changed mark itself,
// hence the returns after those calls.
void CPageOutputRouter::OnBox(QuoteBox box) {
  switch (box) {
  case QuoteBox::kLevel1Us:
  case QuoteBox::kLevel1Otc:
  case QuoteBox::kLevel1Canada:
  case QuoteBox::kLevel1Foreign:
  case QuoteBox::kLevel2: {
    const bool agreed = AskNotice(box);
    // A cancelled Level 2 ends here with nothing marked. A cancelled Level 1 box was cleared by
    // AskNotice and goes on like one turned off, so the tests below also clear the book that
    // depends on it.
    if (!agreed && box == QuoteBox::kLevel2)
      return;
    if (box == QuoteBox::kLevel1Otc && !Ticked(box))
      SetTicked(QuoteBox::kOtcBook, false);
    if (box == QuoteBox::kLevel1Canada && !Ticked(box))
      SetTicked(QuoteBox::kTorontoBook, false);
    // Read after the dependent books were cleared, so those no longer count. The request follows
    // all stock boxes together: with Level 2 still ticked, clearing Level 1 US asks for a connect,
    // not a close.
    const QuoteBoxFlags ticked = TickedBoxes();
    m_model.stockRequest = RouterQuotesPageModel::AnyStockBox(ticked) ? FeedRequest::kConnect : FeedRequest::kClose;
    EnableQuoteServers(RouterQuotesPageModel::AnyQuoteBox(ticked));
    break;
  }
  case QuoteBox::kOptionQuotes:
  case QuoteBox::kFxQuotes: {
    if (!AskNotice(box))
      return;
    // The two requests are kept apart because Apply closes the shared processor only when both say
    // kClose.
    FeedRequest &request = box == QuoteBox::kOptionQuotes ? m_model.optionRequest : m_model.fxRequest;
    request = Ticked(box) ? FeedRequest::kConnect : FeedRequest::kClose;
    EnableQuoteServers(RouterQuotesPageModel::AnyQuoteBox(TickedBoxes()));
    break;
  }
  case QuoteBox::kTorontoBook:
    OnBookNeedingLevel1(box, QuoteBox::kLevel1Canada,
                        "Toronto & Venture Books requires Canadian Level 1 quotes\nand you are currently not "
                        "authorized to receive it.\nPlease call the Dov Securities Help Desk.",
                        "Toronto & Venture Books requires Canadian Level 1 quotes.\nDo you wish to enable it?");
    return;
  case QuoteBox::kOtcBook:
    OnBookNeedingLevel1(box, QuoteBox::kLevel1Otc,
                        "OTC Markets Book requires OTC Markets Level 1 quotes\nand you are currently not authorized "
                        "to receive it.\nPlease call the Dov Securities Help Desk.",
                        "OTC Markets Book requires OTC Markets Level 1 quotes.\nDo you wish to enable it?");
    return;
  // The other boxes need only the notice; they set the changed mark but no feed request.
  default:
    if (!AskNotice(box))
      return;
    break;
  }
  m_model.subscriptionsChanged = true;
  Modified();
}

// Checks in the order notice, entitlement, offer. With the book just ticked and Level 1 enabled
// but clear, Yes ticks Level 1 and keeps the book, while No clears the book. Only a cancelled
// notice leaves the changed mark unset; turning the book off sets it without a question.
void CPageOutputRouter::OnBookNeedingLevel1(QuoteBox book, QuoteBox level1, const char *unauthorized,
                                            const char *question) {
  if (Ticked(book)) {
    if (!AskNotice(book))
      return;
    if (!Surface().IsEnabled(kBoxIds[static_cast<size_t>(level1)])) {
      MessageBox(unauthorized, kProgramTitle, plat::kMbOk | plat::kMbIconInformation | plat::kMbSystemModal);
      SetTicked(book, false);
    } else if (!Ticked(level1)) {
      if (MessageBox(question, kProgramTitle, plat::kMbYesNo | plat::kMbIconInformation | plat::kMbSystemModal) ==
          plat::kIdYes)
        SetTicked(level1, true);
      else
        SetTicked(book, false);
    }
  }
  m_model.subscriptionsChanged = true;
  Modified();
}

// The setting is written at the click and does not wait for Apply. Turning quotes off empties the
// machines and unticks the boxes; turning them on again only enables the fields, and neither names
// nor ticks are restored.
void CPageOutputRouter::OnQuotesOff() {
  const bool down = Surface().GetCheck(kQuotesOff) == plat::kBstChecked;
  WriteSetting(kRouterQuotesDisableRow, down ? 1 : 0);
  EnableQuoteServers(!down);
  if (!down)
    return;
  for (int combo : {kQuote1, kQuote2, kQuote3})
    Surface().SetText(combo, "");
  for (int i = 0; i < kQuoteBoxCount; ++i)
    SetTicked(static_cast<QuoteBox>(i), false);
}

// Each router goes to the quote and credit machine of its own rank, so the secondary router
// becomes both secondary machines. A blank router is copied too and empties its targets.
void CPageOutputRouter::OnCopyRouters() {
  const std::pair<int, std::pair<int, int>> ranks[] = {
      {kRouter1, {kQuote1, kCredit1}}, {kRouter2, {kQuote2, kCredit2}}, {kRouter3, {kQuote3, kCredit3}}};
  for (const auto &[router, copies] : ranks) {
    const std::string text = Surface().GetText(router);
    Surface().SetText(copies.first, text);
    Surface().SetText(copies.second, text);
  }
}

// The credit machine takes over the router's name and place each time the field is left, so a
// credit name that differed is replaced even if the router was not edited.
void CPageOutputRouter::OnLeaveRouter(int rank) {
  const int routers[] = {kRouter1, kRouter2, kRouter3};
  const int routerPlaces[] = {kRouterLocation1, kRouterLocation2, kRouterLocation3};
  const int credits[] = {kCredit1, kCredit2, kCredit3};
  const int creditPlaces[] = {kCreditLocation1, kCreditLocation2, kCreditLocation3};
  const std::string text = Surface().GetText(routers[rank]);
  const std::string place = RouterQuotesPageModel::Location(text);
  Surface().SetText(routerPlaces[rank], place);
  Surface().SetText(credits[rank], text);
  Surface().SetText(creditPlaces[rank], place);
}

// On a refusal the mark and the button stay as they were, so the user can correct the field and
// try again; m_lastApply keeps the outcome in both cases.
bool CPageOutputRouter::Apply() {
  m_lastApply = m_model.Apply(Read());
  if (const auto &refusal = m_lastApply.refusal) {
    if (refusal->plainBox)
      MessageBox(refusal->text, kProgramTitle, plat::kMbOk);
    else
      ShowSystemErrorBox(refusal->text);
    // Done after the message box, which holds the focus while it is open; 0 means the refusal
    // names no field.
    if (refusal->focus != 0)
      Surface().SetFocus(refusal->focus);
    return false;
  }
  m_modified = false;
  Surface().Enable(kApply, false);
  return true;
}

// A refused page stays open, with its message already shown by Apply.
void CPageOutputRouter::OnOK() {
  if (Apply())
    DestroyWindow();
}

// Both lookups are tested here because the page's constructor dereferences them without a test of
// its own; if either is absent, the condition passed on is false.
bool OpenRouterQuotesPage(const WindowContext &context) {
  return OpenSettingsPageOnce<CPageOutputRouter>(
      context, context.Find<RouterQuotesPageStation>() && context.Find<RouterQuotesPageLinks>(), "CPageOutputRouter",
      "OpenRouterQuotesPage() the station's links are not there");
}

} // namespace qel
