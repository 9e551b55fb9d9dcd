/*
 * Decides whether a new order gets a strategy, which template it comes from and which settings it
 * starts with. OnRecvNewOrder drops orders that are stale, have no parent or do not ask for a
 * strategy, then tries the automatic rules by branch and falls back to the hosted path when no
 * rule matches. The hosted path parses the order's extra items into a HostedStrategyRequest,
 * creates the strategy and adjusts its properties before it runs. StartPreassignedStrategy is a
 * separate entry for a template already chosen. Each path ends in AttachStrategy, which gives the
 * strategy to the manager. The rules load on demand; LoadHostedBranches must have filled its set
 * before a hosted order can match.
 */
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

// Strategies that start without a trader opening a window: a template named
// on the order, an automatic rule of the settings file for the order's
// branch, or the customer-extra items of an order of a hosted branch.

namespace qel {
namespace {

// An auto-strategy block ("AutoStrategy_01".."AutoStrategy_15"), read when
// the templates load.
constexpr TextSettingRow kAutoBranchRow = TextRow("", "Branch");
// The section is blank in these rows because LoadAutoStrategyInfos hands the name of the current
// block to ReadSettingIn.
constexpr TextSettingRow kAutoStrategyNameRow = TextRow("", "StrategyName");
constexpr TextSettingRow kAutoStrategyFlagsRow = TextRow("", "StrategyFlags");
constexpr TextSettingRow kAutoBenchmarkRow = TextRow("", "Benchmark");
// The sample block, written with these values each time.
constexpr TextSettingRow kAutoStrategySampleRows[] = {
    TextRow("AutoStrategy_00", "Branch", "DEM"),
    TextRow("AutoStrategy_00", "StrategyName", "30_Percent"),
    TextRow("AutoStrategy_00", "Benchmark", "VWAP"),
    TextRow("AutoStrategy_00", "StrategyFlags",
            "this is only a sample, real entries are in AutoStrategy_01, AutoStrategy_02, etc..."),
};
// Seconds after which a hosted order is stale; read at each new order, so
// that a time the desk changes holds at the next. The sentinel (98) the file
// may hold from before is replaced with the default.
constexpr NumberSettingRow kStaleTimeOutRow =
    NumberRow("StrategyHost", "StaleTimeOut", "98", 0, std::numeric_limits<int32_t>::max());
// The branches whose orders this station hosts, ";" between them.
constexpr TextSettingRow kHostedBranchesRow = TextRow("StrategyHost", "Branches", "None;");

constexpr const char *kStrategyManagerAutoSource = "StrategyManager";

// File times count in units of 100 nanoseconds, so ten million of them make one second.
constexpr int64_t kFileTimeTicksPerSecond = 10'000'000;
// A pre-assigned template starts only on an order the router confirmed
// within the last two minutes: an older one is a replay.
constexpr int64_t kPreassignedFreshness = 120 * kFileTimeTicksPerSecond;
// Blocks 01 to 15 are read; the sample sits in block 00, outside that range, so it can't become a
// rule.
constexpr int kAutoStrategyBlocks = 15;
constexpr int kStaleTimeOutSentinel = 98;
// Seconds. It differs from the sentinel by one, so the value written back is not taken for the
// sentinel at the next order.
constexpr int kStaleTimeOutDefault = 99;
// A longer name is not looked up at all: the parse goes on without a template and
// StratgeyHost_OnRecvNewOrder turns the order down.
constexpr int kHostedNameMax = 29;
// Hosted times are HHMMSS numbers, not seconds: 70000 is 07:00:00 and the latest, 155959, is
// 15:59:59.
constexpr int32_t kEarliestHostedTime = 70000;
constexpr int32_t kLatestHostedTime = 155959;
// The upper bound for both the display size (M) and the minimum quantity (MQ).
constexpr int32_t kMaxHostedShares = 100000;

// The order's clock minus the router's, as the document knows it; 0 unknown.
int64_t ClockSkew(const StrategyStation &station) { return station.GetClockSkew().value_or(0); }

// The order's time: its entry time, else its latest router message, else the
// time written in the order.
int64_t OrderFileTime(DotOrder &order) {
  // 0 means unknown for the first two sources. The last one is returned as it is; if it is 0 too,
  // the order looks centuries old and OnRecvNewOrder treats it as stale.
  if (const int64_t entry = order.GetEntryFileTime(); entry != 0)
    return entry;
  if (const int64_t latest = order.GetAuxStamp(); latest != 0)
    return latest;
  return order.GetEntryTime();
}

int SecondsOfDay(int64_t fileTime) {
  // The remainder keeps the sign of the dividend, so a negative time is moved up by one day: -1
  // second becomes 86399.
  const int64_t seconds = (fileTime / kFileTimeTicksPerSecond) % 86400;
  return static_cast<int>(seconds < 0 ? seconds + 86400 : seconds);
}

// 34200 gives "09:30:00". Hours do not wrap at midnight: 86410 gives "24:00:10".
std::string FormatClock(int seconds) {
  return fmt::sprintf("%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Case matters and the position does not, so a Z item of "DX" both asks for a strategy (D) and
// avoids removing liquidity (X).
bool HasLetter(const std::string &text, char letter) { return text.find(letter) != std::string::npos; }

// Callers take an empty result to mean that the order does not carry the item.
std::string ExtraItem(DotOrder &order, const char *name) {
  return FindTokenValue(name, order.GetCustomerExtra().c_str());
}

// The hosted name as a template name: letters, digits, "-" and "_" stay,
// "%" and "@" are spelled out, anything else goes.
std::string HostedTemplateBase(const std::string &name) {
  // "20% VWAP@Close" becomes "Host_20PercentVWAPatClose": the space is dropped and the two signs
  // are spelled out. A template meant for hosted orders must therefore be named with this prefix
  // and spelling.
  std::string base = "Host_";
  for (const char c : name) {
    // The cast matters: isalnum is undefined for a negative char, which a non-ASCII letter may be.
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
      base += c;
    else if (c == '%')
      base += "Percent";
    else if (c == '@')
      base += "at";
  }
  return base;
}

// Style 0 and styles 4 to 7 have no suffix. The bands are repeated at the end of
// StratgeyHost_ModifyStrategy, which applies the style when no styled template exists, so change
// both together.
const char *StyleSuffix(int32_t style) {
  if (style >= 1 && style <= 3)
    return "_Passive";
  if (style >= 8 && style <= 12)
    return "_Aggressive";
  if (style >= 13 && style <= 20)
    return "_VeryAggressive";
  return "";
}

// 155959 becomes 15 * 3600 + 59 * 60 + 59 = 57599. HHMMSS numbers must pass through seconds before
// any arithmetic, since their minutes and seconds roll over at 60.
int32_t HhmmssToSeconds(int32_t hhmmss) { return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100; }
// The inverse of HhmmssToSeconds: 57599 gives 155959 again.
int32_t SecondsToHhmmss(int32_t seconds) { return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60; }

// The settings of a running strategy as the hosted adjustments change them:
// a value is written only when it differs (an empty text reads as 0), and
// the change is announced.
class HostedSettings {
public:
  // Keeps a reference, so the strategy must outlive this object.
  explicit HostedSettings(Strategy &strategy) : m_strategy(strategy) {}

  int32_t Int(const char *key) { return m_strategy.Properties().GetProperty(key).GetInt(); }
  double Double(const char *key) { return m_strategy.Properties().GetProperty(key).GetDouble(); }

  // adjustKey is the name under which the change is announced when it differs from the property's
  // own name, as for QuantityMinimum; null announces the key itself.
  void SetInt(const char *key, int32_t value, const char *adjustKey = nullptr) {
    StrategyProperty &property = m_strategy.Properties().GetProperty(key);
    if (property.GetInt() == value)
      return;
    property.SetInt(value);
    m_strategy.SettingAdjustment(adjustKey ? adjustKey : key);
  }
  void SetDouble(const char *key, double value) {
    StrategyProperty &property = m_strategy.Properties().GetProperty(key);
    if (property.GetDouble() == value)
      return;
    property.SetDouble(value);
    m_strategy.SettingAdjustment(key);
  }
  void SetYesNo(const char *key, bool value) {
    StrategyProperty &property = m_strategy.Properties().GetProperty(key);
    // Compares the meaning and not the text, so another spelling that IsYes reads the same way is
    // left as it stands and nothing is announced.
    if (IsYes(property) == value)
      return;
    property.SetText(value ? "Y" : "N");
    m_strategy.SettingAdjustment(key);
  }

private:
  Strategy &m_strategy;
};

} // namespace

// --- starting a strategy on a parent order

namespace {

// Tells AttachStrategy whether to ask for the parent's report as well. Automatic rules pass
// kQueue; pre-assigned and hosted starts leave it at kNone.
enum class ReportRequest { kNone, kQueue };

// Binds a new strategy to its parent and hands it to the manager; the first
// strategy of the parent moves to the wanted state. The router hears of the
// parent (its report request) before it hears of the strategy's state.
Strategy *AttachStrategy(StrategyManager &manager, std::unique_ptr<Strategy> created, MasterOrder &parent,
                         int32_t state, ReportRequest report = ReportRequest::kNone) {
  // Must be read before AddStrategy, since afterwards the parent's strategy may be the very one
  // being attached.
  const bool parentHadStrategy = parent.zget_pStrategy() != nullptr;
  // Ownership moves to the manager here; from now on the plain pointer is valid just as long as
  // the manager keeps the strategy.
  Strategy *strategy = manager.Adopt(std::move(created));
  const bool attached = parent.AddStrategy(*strategy);
  // Runs even when the parent did not take the strategy; in that case the strategy stays with the
  // manager, but its state is not changed below.
  strategy->AssignMasterOrder(parent);
  if (report == ReportRequest::kQueue)
    manager.RequestMasterOrderReportGeneration(parent);
  // A further strategy on the same parent keeps the state it was created with, so attaching it
  // does not set a second one running.
  if (attached && !parentHadStrategy)
    strategy->ChangeState(state);
  return strategy;
}

} // namespace

// Starts the given template on the order's parent in the wanted state. Every failure outside
// startup mode, including a template that creates nothing, falls through to the notice at the end.
void StrategyManager::StartPreassignedStrategy(DotOrder &order, StrategyTemplate *strategyTemplate, int32_t state) {
  // In startup mode the request is dropped without a notice.
  if (m_roles.station.IsStartupMode())
    return;
  // In file time units. The skew brings the local clock onto the router's: at 10:01:30 local with
  // a skew of 10 s and a stamp of 10:00:00, 80 s have passed, or 800,000,000 units against a limit
  // of 1,200,000,000. An order without a stamp (0) comes out far over the limit and is refused.
  const int64_t elapsed = dov::GetLocalNewYorkFileTime() - ClockSkew(m_roles.station) - order.GetAuxStamp();
  MasterOrder *parent = order.GetMasterOrder();
  // The order of the tests matters: parent is checked for null before its strategy is asked for.
  if (strategyTemplate && elapsed <= kPreassignedFreshness && parent && !parent->zget_pStrategy()) {
    if (std::unique_ptr<Strategy> created = strategyTemplate->CreateStrategy()) {
      AttachStrategy(*this, std::move(created), *parent, state);
      return;
    }
  }
  // The number in the text is in file time units, not seconds.
  std::string text = fmt::sprintf("Start preassigned strategy failed, elap: %lld", static_cast<long long>(elapsed));
  // Gives the first reason that fits. An order that is too old, or a template that made no
  // strategy, ends in the last branch, where both pointers are known to be set; the elapsed time
  // tells the two apart.
  if (!parent || !strategyTemplate)
    text += " order or strategy template is NULL";
  else if (parent->zget_pStrategy())
    text += " order already has a strategy";
  else
    text += fmt::sprintf(" %s %s", order.GetOrderKey(), strategyTemplate->GetName());
  m_roles.notices.SendNotice(StrategyNotice{.text = text,
                                            .errorLevel = 1,
                                            .branch = order.GetBranch(),
                                            .station = order.GetExtraItemS(),
                                            .customer = order.GetAccount(),
                                            .symbol = order.GetSymbol(),
                                            .price = order.GetPriceText(),
                                            .quantity = std::to_string(order.GetQuantity())});
}

// --- automatic rules

void StrategyManager::LoadAutoStrategyInfos() {
  // Starts from nothing at each load, so a pointer or reference to an earlier rule does not
  // survive this call.
  m_AutoStrategyInfos.clear();
  for (int block = 1; block <= kAutoStrategyBlocks; ++block) {
    const std::string section = fmt::sprintf("AutoStrategy_%02d", block);
    std::string branch = ReadSettingIn(kAutoBranchRow, section);
    // An incomplete block is skipped, not taken as the end of the list, so gaps in the numbering
    // do no harm.
    if (branch.empty())
      continue;
    std::string name = ReadSettingIn(kAutoStrategyNameRow, section);
    if (name.empty())
      continue;
    std::string flags = ReadSettingIn(kAutoStrategyFlagsRow, section);
    std::string benchmark = ReadSettingIn(kAutoBenchmarkRow, section);
    // The rule keeps this plain pointer, so the template must live as long as the rule. With no
    // template manager set, every rule counts as not found.
    StrategyTemplate *found = m_pTemplates ? m_pTemplates->FindTemplate(name) : nullptr;
    if (!found) {
      BugOutLog(1, kStrategyManagerAutoSource, __LINE__,
                "StrategyManager::LoadAutoStrategyInfos() sectionName=%s  StrategyName=\"%s\"  Strategy Not Found!!!",
                section.c_str(), name.c_str());
      continue;
    }
    BugOutLog(4, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::LoadAutoStrategyInfos(){%s]   loaded Branch=%s  StrategyName=\"%s\"  Benchmark=%s  "
              "Flags=%s",
              section.c_str(), branch.c_str(), name.c_str(), benchmark.c_str(), flags.c_str());
    // Moves the strings out, so it has to come after the log line that prints them.
    m_AutoStrategyInfos.push_back(std::make_unique<AutoStrategyInfo>(AutoStrategyInfo{.Branch = std::move(branch),
                                                                                      .StrategyName = std::move(name),
                                                                                      .Benchmark = std::move(benchmark),
                                                                                      .pTemplate = found,
                                                                                      .Flags = std::move(flags)}));
  }
  if (!m_AutoStrategyInfos.empty())
    BugOutLog(2, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::LoadAutoStrategyInfo() loaded %d Auto-Strategy-Info blocks",
              static_cast<int>(m_AutoStrategyInfos.size()));
  // The sample shows the support engineer how a rule is written.
  for (const TextSettingRow &row : kAutoStrategySampleRows)
    WriteSetting(row, row.defaultText);
}

// Entry point for a new order. All reasons to skip are gathered first and written in one log line,
// and only then does the method return, so skipped orders leave a trace too.
void StrategyManager::OnRecvNewOrder(DotOrder &order) {
  int staleTimeOut = ReadSetting(kStaleTimeOutRow);
  // The row itself is declared with 98. Writing 99 back means that the replacement is made once
  // and that later values come from the file.
  if (staleTimeOut == kStaleTimeOutSentinel) {
    staleTimeOut = kStaleTimeOutDefault;
    WriteSetting(kStaleTimeOutRow, staleTimeOut);
  }
  const int64_t orderTime = OrderFileTime(order);
  // The subtraction is done in whole units and the division in floating point, so fractions
  // survive: 15,000,000 units are 1.5 seconds.
  const double elapsed = static_cast<double>(dov::GetLocalNewYorkFileTime() - ClockSkew(m_roles.station) - orderTime) /
                         kFileTimeTicksPerSecond;
  const std::string orderName = order.GetOrderKey();
  const std::string orderClock = FormatClock(SecondsOfDay(orderTime));
  if (dov::GetBugOutTraceLevel() > 4)
    BugOutLog(2, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::OnRecvNewOrder( %s )   (Order Time is %s)  Elap Sec= %.2f", orderName.c_str(),
              orderClock.c_str(), elapsed);

  // The limit itself still passes: at 99, an order 99.0 seconds old is taken and one 99.1 seconds
  // old is not. An order time ahead of the corrected clock gives a negative age, which is not
  // stale.
  const bool stale = elapsed > staleTimeOut;
  MasterOrder *parent = order.GetMasterOrder();
  const bool asksForStrategy = HasLetter(ExtraItem(order, "Z"), 'D');
  std::string skip;
  if (stale)
    skip += fmt::sprintf("  !!STALE!! skipped.   (Order Time is %s)  Elap Sec= %.2f", orderClock, elapsed);
  if (!parent)
    skip += "  not MASTER skipped";
  if (!asksForStrategy)
    skip += "  not Z-D skipped";

  // Stands before the early return, so even a skipped order can trigger the load. While no rule is
  // found the load is repeated at each new order; once there is one, the settings are not read
  // again here.
  if (m_AutoStrategyInfos.empty())
    LoadAutoStrategyInfos();

  std::string replaces;
  // The replaced order is used for the log line and has no say in whether a strategy starts.
  DotOrder *replaced = order.GetReplacedOrder() ? order.GetReplacedOrder() : order.GetReplacedOrderAck();
  if (replaced)
    replaces = fmt::sprintf("replaces %s-%d", replaced->GetBranch(), replaced->GetSequence());
  const std::string branch = order.GetBranch();
  const int32_t sequence = order.GetSequence();
  BugOutLog(2, kStrategyManagerAutoSource, __LINE__, "StrategyManager::OnRecvNewOrder( %s-%d ) %s %d %s %s %s %s",
            branch.c_str(), sequence, order.GetSide().c_str(), order.GetQuantity(), order.GetSymbol().c_str(),
            order.GetPriceText().c_str(), replaces.c_str(), skip.c_str());
  if (stale || !parent || !asksForStrategy)
    return;
  // Keeps a second strategy off a parent that already has one, for the automatic and the hosted
  // path alike.
  if (parent->zget_pStrategy()) {
    BugOutLog(1, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::OnRecvNewOrder( %s-%d ) already has a Strategy!!", branch.c_str(), sequence);
    return;
  }

  // The match is exact, including case, and the first rule wins: with AutoStrategy_02 and
  // AutoStrategy_05 both set for one branch, block 02 is used.
  const auto rule = std::find_if(m_AutoStrategyInfos.begin(), m_AutoStrategyInfos.end(),
                                 [&](const std::unique_ptr<AutoStrategyInfo> &info) { return info->Branch == branch; });
  // An automatic rule takes precedence; the hosted branches are consulted just for branches that
  // have none.
  if (rule == m_AutoStrategyInfos.end()) {
    if (!StratgeyHost_OnRecvNewOrder(order))
      BugOutLog(1, kStrategyManagerAutoSource, __LINE__,
                "StrategyManager::OnRecvNewOrder( %s ) no Hosted Strategy running for this order !!!",
                orderName.c_str());
    return;
  }
  // Refers into m_AutoStrategyInfos, so the rules must not be reloaded before this method is done
  // with it.
  const AutoStrategyInfo &info = **rule;
  BugOutLog(2, kStrategyManagerAutoSource, __LINE__, "StrategyManager::OnRecvNewOrder( %s-%d ) Auto-start Strategy %s",
            branch.c_str(), sequence, info.pTemplate->GetName().c_str());
  std::unique_ptr<Strategy> created = info.pTemplate->CreateStrategy();
  if (!created)
    return;
  // An empty benchmark in the rule keeps the template's own. The member and the property hold the
  // same setting and are changed together, before the strategy is attached and runs.
  if (!info.Benchmark.empty() && created->m_Benchmark != info.Benchmark) {
    created->m_Benchmark = info.Benchmark;
    created->Properties().GetProperty("Benchmark").SetText(info.Benchmark);
    created->SettingAdjustment("Benchmark");
  }
  AttachStrategy(*this, std::move(created), *parent, Strategy::kRunning, ReportRequest::kQueue);
}

// --- hosted branches

void StrategyManager::LoadHostedBranches() {
  // Cleared first, so both early returns below leave the station with no hosted branches.
  m_HostedBranches.clear();
  const std::string value = ReadSetting(kHostedBranchesRow);
  // The bare default is replaced in the file with a longer one that shows how a list is written;
  // the next load recognises that text and stops as well.
  if (value == "None;") {
    WriteSetting(kHostedBranchesRow, "None;None;None;");
    return;
  }
  if (value == "None;None;None;")
    return;
  // Reads the first 511 characters at most. The view points into value, which has to stay alive
  // and unchanged through the loop.
  const std::string_view list = std::string_view(value).substr(0, 511);
  size_t start = 0;
  while (start <= list.size()) {
    // With no further ";" the piece runs to the end of the list. "ABC;DE" gives "ABC" and "DE";
    // "ABC;" gives "ABC" and an empty piece, which the length test drops.
    const size_t end = std::min(list.find(';', start), list.size());
    const std::string_view piece = list.substr(start, end - start);
    std::string upper(piece);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The upper-case copy serves this comparison alone: DEM is refused in any case, while other
    // names are stored as written and must match the order's branch exactly.
    if ((piece.size() == 2 || piece.size() == 3) && upper != "DEM")
      m_HostedBranches.emplace(piece);
    start = end + 1;
  }
}

// Returns true once a strategy has been created and attached. On false the caller logs that no
// hosted strategy is running for the order.
bool StrategyManager::StratgeyHost_OnRecvNewOrder(DotOrder &order) {
  const std::string orderName = order.GetOrderKey();
  if (!m_HostedBranches.count(order.GetBranch())) {
    BugOutLog(2, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::StratgeyHost_OnRecvNewOrder( %s )  Branch not a \"hosted branch\"", orderName.c_str());
    return false;
  }
  HostedStrategyRequest request;
  // On false the request may be partly filled and must not be used.
  if (!StratgeyHost_ParseCustomerExtra(order, request)) {
    BugOutLog(1, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::StratgeyHost_OnRecvNewOrder( %s )  CustomerExtra not valid: %s", orderName.c_str(),
              order.GetCustomerExtra().c_str());
    return false;
  }
  // Reached with a name longer than kHostedNameMax; an unknown shorter name has already been
  // refused by the parse.
  if (!request.pTemplate) {
    BugOutLog(1, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::StratgeyHost_OnRecvNewOrder( %s )  no strategy template found", orderName.c_str());
    return false;
  }
  if (request.scaleTierCount > 0)
    BugOutLog(2, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::StratgeyHost_OnRecvNewOrder( %s )  \"Scale\" processing requested.", orderName.c_str());
  // Checked before the strategy is made: one made for no parent would only
  // be registered and dropped again.
  MasterOrder *parent = order.GetMasterOrder();
  if (!parent)
    return false;
  std::unique_ptr<Strategy> created = request.pTemplate->CreateStrategy();
  if (!created)
    return false;
  // Type 1 takes the order's requests. Type 2 is logged as unsupported but still starts, with its
  // template's settings; any other type starts unchanged without a log line.
  if (created->GetStrategyType() == 1)
    StratgeyHost_ModifyStrategy(*created, request, orderName, order);
  else if (created->GetStrategyType() == 2)
    BugOutLog(1, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::StratgeyHost_ModifyStrategy( Strategy_MaxShow %s,  %s) is not supported.!!!!   please "
              "use a Go-Along type of strategy",
              request.pTemplate->GetName().c_str(), orderName.c_str());
  // Comes after the adjustments, so the strategy is moved to running with its final settings.
  AttachStrategy(*this, std::move(created), *parent, Strategy::kRunning);
  return true;
}

namespace {

// One item's number: the leading number of its value, read through the
// range-checked readers. Not a number or past its type: nullopt.
template <typename Number, typename Reader>
std::optional<Number> LeadingNumber(const std::string &value, const char *item, Reader read) {
  const dov::NumberOr<Number> number = read(value, item, dov::ReadMode::kPrefix);
  if (!number) {
    BugOutLog(2, kStrategyManagerAutoSource, __LINE__, "StrategyManager::StratgeyHost_ParseCustomerExtra() %s",
              number.error().Describe().c_str());
    return std::nullopt;
  }
  return *number;
}

std::optional<int32_t> LeadingInt(const std::string &value, const char *item) {
  return LeadingNumber<int32_t>(value, item, dov::ReadInt32);
}

std::optional<double> LeadingDouble(const std::string &value, const char *item) {
  return LeadingNumber<double>(value, item, dov::ReadPrice);
}

} // namespace

// Reads the items in a fixed order, because the end time is checked against the start time and the
// maximum percentage against the minimum. An item that is absent leaves its field at 0, which
// StratgeyHost_ModifyStrategy takes as "keep the template's value".
bool StrategyManager::StratgeyHost_ParseCustomerExtra(DotOrder &order, HostedStrategyRequest &request) {
  const auto refuse = [&](const std::string &text) {
    StratgeyHost_ReportError(order, text);
    return false;
  };

  // HS is preferred and FC is the fallback. With neither, the parse fails without reporting an
  // error through StratgeyHost_ReportError.
  std::string name = ExtraItem(order, "HS");
  if (name.empty())
    name = ExtraItem(order, "FC");
  if (name.empty())
    return false;

  const std::string style = ExtraItem(order, "ES");
  if (!style.empty()) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32(style, "ES", dov::ReadMode::kPrefix);
    // No number at all is the default style; a number past its type is no style.
    const bool noNumber = !read && (read.error().fault == dov::NumberFault::kNotANumber ||
                                    read.error().fault == dov::NumberFault::kEmpty);
    // ES="abc" and ES="0" both give style 1, ES="7" gives 7, and ES="99999999999" does not fit the
    // type and gives -1, which the range test refuses.
    const int32_t value = noNumber ? 1 : (read ? (*read == 0 ? 1 : *read) : -1);
    if (value < 1 || value > 20)
      return refuse(fmt::sprintf("ParseCustomerExtra() Execution Style invalid: ES=\"%s\" ", style));
    request.executionStyle = value;
  }

  if (!name.empty() && name.size() <= kHostedNameMax) {
    const std::string base = HostedTemplateBase(name);
    // HS="VWAP" with ES="9" looks for "Host_VWAP_Aggressive" first and then for "Host_VWAP".
    const std::string styled = base + StyleSuffix(request.executionStyle);
    const auto find = [&](const std::string &templateName) -> StrategyTemplate * {
      return m_pTemplates ? m_pTemplates->FindTemplate(templateName) : nullptr;
    };
    request.pTemplate = find(styled);
    // For styles 4 to 7 both names are the same, so a template that is found clears the style. In
    // the fallback to the plain template the style stays set, and StratgeyHost_ModifyStrategy
    // applies it later.
    if (request.executionStyle != 0) {
      if (request.pTemplate) {
        // The styled template carries the style already.
        request.executionStyle = 0;
      } else if ((request.pTemplate = find(base)) != nullptr) {
        BugOutLog(2, kStrategyManagerAutoSource, __LINE__,
                  "StrategyManager::StratgeyHost_ParseCustomerExtra( %s ) Strategy Template \"%s\" not found, so I'm "
                  "using \"%s\"",
                  order.GetOrderKey().c_str(), styled.c_str(), base.c_str());
      }
    }
    if (!request.pTemplate)
      return refuse(fmt::sprintf(
          "ParseCustomerExtra() Strategy Name not a known Strategy: HS=\"%s\"  strategyName=\"%s\"  or \"%s\" ", name,
          styled, base));
  }

  // Each item that is present is tested against its range; the first one
  // refused ends the parse.
  struct IntItem {
    const char *item;
    int32_t min;
    int32_t max;
    // A pointer to member, so that one reader can fill whichever field of the request the item
    // belongs to.
    int32_t HostedStrategyRequest::*field;
    // A format text with one %s, which receives the item's value as it was sent.
    const char *error;
  };
  // Returns true for an absent item as well; false means the error has been reported and the parse
  // must stop. The floor can raise the item's minimum but not lower it.
  const auto readInt = [&](const IntItem &rule, int32_t floor) {
    const std::string value = ExtraItem(order, rule.item);
    if (value.empty())
      return true;
    const std::optional<int32_t> number = LeadingInt(value, rule.item);
    if (!number || *number < std::max(rule.min, floor) || *number > rule.max) {
      StratgeyHost_ReportError(order, fmt::sprintf(rule.error, value));
      return false;
    }
    request.*rule.field = *number;
    return true;
  };
  const auto readPercent = [&](const char *item, double max, double floor, double HostedStrategyRequest::*field,
                               const char *error) {
    const std::string value = ExtraItem(order, item);
    if (value.empty())
      return true;
    const std::optional<double> number = LeadingDouble(value, item);
    // Written as "not above 0" so that a NaN is refused along with 0 and negative numbers.
    if (!number || !(*number > 0) || *number > max || *number < floor) {
      StratgeyHost_ReportError(order, fmt::sprintf(error, value));
      return false;
    }
    request.*field = *number;
    return true;
  };

  if (!readInt({"F", kEarliestHostedTime, kLatestHostedTime, &HostedStrategyRequest::startTime,
                "ParseCustomerExtra() Start Time invalid: F=\"%s\" "},
               0))
    return false;
  // The end may equal the start but not precede it: after F=93000, E=93000 passes and E=90000 is
  // refused. Without F the floor is 0 and the fixed minimum of 70000 decides.
  if (!readInt({"E", kEarliestHostedTime, kLatestHostedTime, &HostedStrategyRequest::endTime,
                "ParseCustomerExtra() End Time invalid: E=\"%s\" "},
               request.startTime))
    return false;
  if (!readPercent("PM", 100, 0, &HostedStrategyRequest::minPercentOfVolume,
                   "ParseCustomerExtra() Min Percent Of Volume invalid: PM=\"%s\" "))
    return false;
  // With PM=10, PN=10 is accepted and PN=5 is refused; without PM the floor is 0.
  if (!readPercent("PN", 100, request.minPercentOfVolume, &HostedStrategyRequest::maxPercentOfVolume,
                   "ParseCustomerExtra() Max Percent Of Volume invalid: PN=\"%s\" "))
    return false;
  // M=0 is accepted but changes nothing later, whereas MQ has to be at least 1.
  if (!readInt({"M", 0, kMaxHostedShares, &HostedStrategyRequest::displaySize,
                "ParseCustomerExtra() Display Size invalid: M=\"%s\" "},
               0))
    return false;
  if (!readInt({"MQ", 1, kMaxHostedShares, &HostedStrategyRequest::minQuantity,
                "ParseCustomerExtra() Minimum Quantity invalid: MQ=\"%s\" "},
               0))
    return false;
  if (!readPercent("PO", 99, 0, &HostedStrategyRequest::percentMarketOnOpen,
                   "ParseCustomerExtra() Percent Market on Open invalid: XXX=\"%s\" "))
    return false;
  // Asks the station about the symbol just when the order wants a share of its quantity at the
  // open.
  if (request.percentMarketOnOpen > 0 && !m_roles.station.IsExchangeListedSymbol(order.GetSymbol()))
    return refuse(fmt::sprintf(
        "ParseCustomerExtra() Percent Market on Open not usable because Symbol \"%s\" is not a 'Listed' symbol",
        order.GetSymbol()));

  // Scale items have no refusal of their own: one that holds no number
  // counts as absent.
  const auto optionalInt = [&](const char *item) {
    const std::string value = ExtraItem(order, item);
    return value.empty() ? 0 : LeadingInt(value, item).value_or(0);
  };
  const auto optionalDouble = [&](const char *item) {
    const std::string value = ExtraItem(order, item);
    return value.empty() ? 0.0 : LeadingDouble(value, item).value_or(0.0);
  };
  const int32_t tierCount = optionalInt("ST");
  const double priceIncrement = optionalDouble("SP");
  const double priceRange = optionalDouble("SR");
  // Scaling needs at least two tiers and either a price step or a range. ST=3 with SR=2 is taken;
  // ST=1 with SP=0.05 is ignored and all four scale fields stay 0, with no error reported.
  if (tierCount > 1 && (priceIncrement > 0 || priceRange > 0)) {
    request.scaleTierCount = tierCount;
    request.scaleTierAllocMethod = optionalInt("SM");
    request.scalePriceIncrement = priceIncrement;
    request.scalePriceRangePercent = priceRange;
  }

  if (HasLetter(ExtraItem(order, "Z"), 'X'))
    request.avoidRemovingLiquidity = true;
  return true;
}

// Writes the request over the template's settings. The steps run from the plain items to the
// execution style, so the style has the last word: M=500 with passive style 2 ends with
// MaxShowForSlaves at 100.
void StrategyManager::StratgeyHost_ModifyStrategy(Strategy &strategy, HostedStrategyRequest &request,
                                                  const std::string &orderName, DotOrder &order) {
  HostedSettings settings(strategy);
  std::string note;

  if (request.startTime > 0) {
    settings.SetInt("StartTimeMinimum_HHMMSS", request.startTime);
    note += fmt::sprintf("StartTime=%d  ", request.startTime);
  }
  if (request.endTime > 0) {
    settings.SetInt("FinishTimeMaximum_HHMMSS", request.endTime);
    note += fmt::sprintf("FinishTime=%d  ", request.endTime);
  }
  if (request.minPercentOfVolume > 0) {
    // A template that already goes along with the volume gets the minimum as its new rate; for any
    // other the minimum becomes the cap on its share of the volume.
    if (settings.Double("PercentGoAlong") > 0) {
      settings.SetDouble("PercentGoAlong", request.minPercentOfVolume);
      note += fmt::sprintf("PercentGoAlong=%.1f  ", request.minPercentOfVolume);
    } else {
      settings.SetDouble("MaxPercentOfMarketVolume", request.minPercentOfVolume);
      note += fmt::sprintf("MaxPercentOfMarketVolume=%.1f  ", request.minPercentOfVolume);
    }
  }
  // Comes after the minimum and overwrites it: PM=10 and PN=20 end with a cap of 20. A go-along
  // template ignores PN.
  if (request.maxPercentOfVolume > 0 && settings.Double("PercentGoAlong") == 0) {
    settings.SetDouble("MaxPercentOfMarketVolume", request.maxPercentOfVolume);
    note += fmt::sprintf("MaxPercentOfMarketVolume=%.1f  ", request.maxPercentOfVolume);
  }
  if (request.displaySize > 0) {
    settings.SetInt("MaxShowForSlaves", request.displaySize);
    note += fmt::sprintf("MaxShowForSlaves=%d  ", request.displaySize);
  }
  if (request.minQuantity > 0) {
    // The property and the announced setting have different names here, hence the third argument.
    settings.SetInt("QuantityMinimum", request.minQuantity, "QuantityMinimumPerOrder");
    note += fmt::sprintf("QuantityMinimum=%d  ", request.minQuantity);
  }
  if (request.scaleTierCount > 0) {
    settings.SetInt("Scale_TierCount", request.scaleTierCount);
    // Fills in 5 just where the template leaves this at 0; a template's own value is kept.
    if (settings.Double("PercentMaxShow") == 0)
      settings.SetDouble("PercentMaxShow", 5);
    note += fmt::sprintf("Scale_Tier_Count=%d  ", request.scaleTierCount);
  }
  if (request.scalePriceIncrement > 0) {
    settings.SetDouble("Scale_PriceIncrement", request.scalePriceIncrement);
    note += fmt::sprintf("Scale_PriceIncrement=%.2f  ", request.scalePriceIncrement);
  }
  if (request.scalePriceRangePercent > 0)
    settings.SetDouble("Scale_PriceRangePercent", request.scalePriceRangePercent);
  if (request.scaleTierAllocMethod > 0) {
    settings.SetInt("Scale_TierAllocMethod", request.scaleTierAllocMethod);
    note += fmt::sprintf("Scale_TierAllocMethod=%d  ", request.scaleTierAllocMethod);
  }
  if (request.percentMarketOnOpen > 0) {
    settings.SetDouble("PercentMarketOnOpen", request.percentMarketOnOpen);
    note += fmt::sprintf("PercentMarketOnOpen=%.1f  ", request.percentMarketOnOpen);
  }
  if (request.avoidRemovingLiquidity) {
    settings.SetYesNo("AvoidRemovingLiquidity", true);
    // 15:50:00. A passive style further down replaces it with a time taken from the finish time.
    settings.SetInt("AvoidRemovingLiquidityUntil_HHMMSS", 155000);
    note += "AvoidRemovingLiquidity=True  ";
  }

  // The hosted start waits a little, so that the order's other messages
  // arrive first; 1 second means no wait at all.
  int32_t delay = settings.Int("HostedStrategyStartupDelay");
  if (delay <= 0)
    delay = 20;
  if (delay != 1) {
    // At 34200 (09:30:00) with the default delay of 20, the start is 34220, or 09:30:20.
    const int32_t startAt = strategy.GetSecondsPastMidnight_Now(kUnknownSeconds) + delay;
    BugOutLog(4, kStrategyManagerAutoSource, __LINE__,
              "StrategyManager::StratgeyHost_ModifyStrategy[%s]() *-*-*-*-*-*-*-*-> Delayed start will be at %s",
              orderName.c_str(), FormatClock(startAt).c_str());
    // Stores the time on the strategy, without announcing it as a setting adjustment. The caller
    // still moves the strategy to running right away.
    strategy.Properties().GetProperty("HostedStartTime_secondsPastMidnight").SetInt(startAt);
  }

  // A style the plain template does not carry is applied here.
  const int32_t style = request.executionStyle;
  const bool passive = style >= 1 && style <= 3;
  const bool aggressive = style >= 8 && style <= 12;
  if (passive || aggressive) {
    // An empty text gives a zero letter that matches neither group, so the price step stays 0.
    const std::string letterText = strategy.Properties().GetProperty("Price_MoreOrLessAgressive").Value;
    const char letter = letterText.empty() ? '\0' : letterText[0];
    const bool towardsMarket = letter == 'M' || letter == 'U';
    const bool awayFromMarket = letter == 'D' || letter == 'L';
    int32_t step = 0;
    if (passive) {
      settings.SetYesNo("AvoidRemovingLiquidity", true);
      note += "AvoidRemovingLiquidity=True  ";
      const int32_t finish = settings.Int("FinishTimeMaximum_HHMMSS");
      if (finish > 0) {
        // Fifteen minutes before the finish, worked out in seconds: 160000 is 57600, less 900 is
        // 56700, or 154500. Subtracting 1500 from the HHMMSS number would give 158500, which is no
        // time of day. The max keeps a very early finish from going below midnight.
        const int32_t until = SecondsToHhmmss(std::max(0, HhmmssToSeconds(finish) - 15 * 60));
        settings.SetInt("AvoidRemovingLiquidityUntil_HHMMSS", until);
        note += fmt::sprintf("AvoidRemovingLiquidityUntil=%d  ", until);
      } else {
        settings.SetInt("AvoidRemovingLiquidityUntil_HHMMSS", 154500);
      }
      settings.SetInt("MaxShowForSlaves", 100);
      note += fmt::sprintf("MaxShowForSlaves=%d  ", 100);
      // One cent away from the market. The stored cents have no sign and the letter gives their
      // direction, so the same wish adds a cent under D or L and takes one off under M or U.
      step = awayFromMarket ? 1 : towardsMarket ? -1 : 0;
    } else {
      settings.SetYesNo("AvoidRemovingLiquidity", false);
      note += "AvoidRemovingLiquidity=False  ";
      // The mirror image of the passive case: one cent towards the market.
      step = awayFromMarket ? -1 : towardsMarket ? 1 : 0;
    }
    // The steps above are set for a side that starts with B; any other side turns them around.
    if (order.GetSide().rfind('B', 0) != 0)
      step = -step;
    // The cents do not go below 0: a stored 0 with a step of -1 stays 0 and no price adjustment is
    // noted, while 2 with a step of 1 becomes 3.
    double cents = settings.Double("Price_MoreOrLessAgressive_Cents") + step;
    if (cents < 0)
      cents = 0;
    else if (step != 0)
      note += fmt::sprintf("priceAdjustment=%d  ", step);
    settings.SetDouble("Price_MoreOrLessAgressive_Cents", cents);
  } else if (style >= 13 && style <= 20) {
    // The strongest styles drop the price offset altogether and price buys at the ask and sells at
    // the bid, as the note below records.
    settings.SetYesNo("AvoidRemovingLiquidity", false);
    note += "AvoidRemovingLiquidity=False  ";
    settings.SetDouble("Price_MoreOrLessAgressive_Cents", 0);
    note += "Price_MoreOrLessAgressive_Cents=0  ";
    settings.SetInt("Price_BidAskLastMid", 1);
    note += "Price=Ask4Buys_Bid4Sells  ";
  }

  if (!note.empty())
    BugOutLog(2, kStrategyManagerAutoSource, __LINE__, "StratgeyHost_ModifyStrategy( %s, %s ) ==> %s",
              strategy.m_TemplateName.c_str(), orderName.c_str(), note.c_str());
}

// Logs the refusal and sends it on as a notice of error level 4. It leaves the order alone; the
// parse that called it is what ends the hosted start.
void StrategyManager::StratgeyHost_ReportError(DotOrder &order, const std::string &text) {
  const std::string orderName = order.GetOrderKey();
  BugOutLog(1, kStrategyManagerAutoSource, __LINE__, "StrategyManager::Stratgey-Host !!ERROR!!  OrderName=%s   %s",
            orderName.c_str(), text.c_str());
  dov::NoticeMessage notice;
  notice.SetAttribute("Cust", order.GetAccount());
  notice.SetErrLvl(4);
  notice.SetAttribute("Ord", orderName);
  notice.SetQty(order.GetQuantity());
  notice.SetAttribute("Sd", order.GetSide());
  notice.SetAttribute("StaID", order.GetExtraItemS());
  notice.SetAttribute("Sym", order.GetSymbol());
  notice.SetAttribute("NoticeText", text);
  // Trader and branch are this station's own, while the customer and the station ID come from the
  // order, so the notice shows both who refused and whose order it was.
  notice.SetAttribute("Tr", m_roles.station.GetTrader());
  notice.SetAttribute("Br", m_roles.station.GetBranch());
  SendTypeXmsg("NOTICE", notice.Format());
}

} // namespace qel
