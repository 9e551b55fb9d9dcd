/*
 * Serves the Help menu: six "About" texts, the command that ends startup mode, and the logon
 * troubleshooting window. Connect keeps the station and the router and registers a handler per
 * command. The About commands share ShowAbout, which picks or builds a text and passes it to the
 * station's notifier. The query for whether startup mode can be ended has a second job: each time
 * it is asked, it also takes over a changed refresh rate from the settings.
 */
#include "app/document/commands/HelpCommands.h"

#include <cmath>
#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/ui/context/ColorChoiceRequests.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

// The source name given to every log call here; the log texts themselves carry class and method
// names.
constexpr const char *kHelpSource = "BarDoc.cpp";

// The shortest refresh the windows are asked for, and the change that is
// worth taking over (seconds).
constexpr double kMinRefreshSeconds = 0.5;
// Differences up to this size are ignored: at a current 1.0 s a stored 1.05 changes nothing, while
// 1.5 is taken over.
constexpr double kRefreshStepSeconds = 0.1;
// The refresh period is kept in units of 100 nanoseconds, so half a second is 5,000,000.
constexpr double kUnitsPerSecond = 10'000'000.0;

// Rows of the code tables: code, tab, description, line end; a description
// that runs on continues on a line that begins with a tab. The misspellings
// and stray line ends are the ones traders have always seen.
constexpr const char *kLuldRows[] = {
    "(blank)\tLimit Up-Limit Down Not Applicable\n",
    "A\tNational Best Bid and or National Best Offer are Executable\n",
    "B\tNASDAQNational Best Bid below Lower Limit Price Band \u2013\r\n\tNational Best Bid is Non-Executable\n",
    "C\tNational Best Offer above Upper Limit Price Band \u2013\r\n\tNational Best Offer is Non-Executable\n",
    "D\tNational Best Bid below Lower Limit Price Band and\r\n\tNational Best Offer above Upper Limit Price Band "
    "\u2013\n\tNational Best Bid and National Best Offer are Non-Executable\n",
    "E\tNational Best Bid equals Upper Limit Price Band \u2013\r\n\tNational Best Bid is in Limit State\n",
    "F\tNational Best Offer equals Lower Limit Price Band \u2013\r\nN\tational Best Offer is in Limit State\n",
    "G\tNational Best Bid equals Upper Limit Price Band \u2013\r\n\tNational Best Bid is in Limit State "
    "and\r\n\tNational Best Offer above Upper Limit Price Band \u2013\r\n\tNational Best Offer is Non-Executable\n",
    "H\tNational Best Bid below Lower Limit Price Band \u2013\r\n\tNational Best Bid is Non-Executable "
    "and\r\n\tNational Best Offer equals Lower Limit Price Band \u2013\r\n\tNational Best Offer is in Limit State\n",
    "I\tNational Best Bid equals Upper Limit Price Band -\r\n\tNational Best Bid is in Limit State and\r\n\tNational "
    "Best Offer equals Lower Limit Price Band -\r\n\tNational Best Offer is in Limit State\n",
};
// Rows are shown in the order they stand here, as nothing sorts them. The row for 77 also carries
// the line for 110, so the text has one more code than the array has entries.
constexpr const char *kFixTagRows[] = {
    "6\tAverage Price\n",
    "11\tClient Order ID\n",
    "14\tCumulative Quantity\n",
    "30\tLast Market\n",
    "31\tLast Price\n",
    "32\tLast Shares\n",
    "35\tMessage Type (3=Reject, 8=Execution Report, D=Order-Single,\n\tE=Order-List, F=Order Cancel, G=Order "
    "Cancel/Replace)\n",
    "38\tOrder Quantity\n",
    "39\tOrder Status (0=New, 1=Partial, 2 = Filled, 3 = Done, 4 = Canceled\n\t5= Replaced, 6 = Pending Cancel, 8 = "
    "Rejected)\n",
    "40\tOrder Type (1=Market, 2=Limit, 3=Stop, 4=Stop Limit,\n\t5= Market on Close)\n",
    "44\tPrice\n",
    "47\tRule80A aka OrderCapacity (A=Agency, B=Short exempt, P=Principal)\n",
    "54\tSide (1=Buy, 2=Sell, 3=Buy Minus, 4=Sell Plus, 5=Sell Short,\n\t6=Sell Short Exempt, 8=Cross, 9=Cross "
    "Short)\n",
    "55\tSymbol\n",
    "58\tFree format text\n",
    "59\tTime In Force (0=Day, 1=GTC, 2=OPG, 3=IOC, 4=FOK, 5=GTX\n",
    "60\tTime of execution/order\n",
    "77\tOpen Close (O=Open, C=Close)\n110\tMinimum Quantity\n",
    "115\tOn Behalf of CompID\n",
    "116\tOn Behalf of SubID (Trader)\n",
    "128\tDeliver to CompID\n",
    "143\tTarget Location ID (Route)\n",
    "167\tSecurity Type (CS=Common Stock, PS=Preferred Stock, OPT=Option)\n",
    "150\tExecution Type (0=New, 1=Partial, 2 = Filled, 3 = Done, 4 = Canceled,\n\t5= Replaced, 6 = Pending Cancel, 8 "
    "= Rejected)\n",
    "200\tMaturity Month Year (Format YYYYMM)\n",
    "201\tPut or Call (0 = Put, 1 = Call)\n",
    "202\tStrike Price\n",
    "205\tMaturity Day\n",
    "210\tMax Show\n",
    "10006\tPrice String\n",
    "10033\tBranch\n",
    "10034\tSequence Number\n",
    "10043\tReport Flags\n",
    "11000\tCustomer Extra\n",
};

constexpr const char *kForeignExchangeRows[] = {
    "AS\tAmsterdam\n",   "BE\tBerlin\n",      "BR\tBruxelles\n", "CO\tDenmark\n",
    "DU\tDusseldorf\n",  "F\tXetra\n",        "FF\tFrankfurt\n", "HA\tHamburg\n",
    "HE\tHex\n",         "HV\tHannover\n",    "L\tSets\n",       "LS\tLisbon\n",
    "M\tMEXICO\n",       "MI\tMilan\n",       "MA\tSibe\n",      "MU\tMunich\n",
    "OL\tNorway\n",      "PA\tParis\n",       "SG\tStuttgart\n", "ST\tStockholm\n",
    "T\t TSX TORONTO\n", "V\t TSX VENTURE\n", "VI\tVienna\n",    "VX\tVirtx / SWX Europe\n",
    "Z\tZurich\n",
};

// Taking the array by reference lets the compiler deduce its length, so a row can be added to a
// table without a count to update. Nothing is put between rows; each must bring its own line end.
template <size_t N> void AppendRows(std::string &text, const char *const (&rows)[N]) {
  for (const char *row : rows)
    text += row;
}

} // namespace

std::string AboutCurrencyText() {
  return "Values that refer to a position are expressed in the currency of trade for the security.  \n"
         "Such values are shown with a currency column, and usually with an exchange rate column "
         "against your base currency.  \n"
         "\n"
         "In pairs trading the spread is expressed in your base currency.  The spread keeps its number "
         "when the base currency is changed, so pairs trading must not run during a change of base "
         "currency, and every spread must be checked before pairs trading resumes.  \n"
         "\n"
         "For stocks traded in another currency you choose the bid, ask, last, midpoint or a fixed "
         "conversion rate as the multiplier that turns the foreign currency value (price plus cash "
         "component) into your base currency, plus a positive or negative modifier that is added to "
         "that rate.  \n"
         "\n"
         "All other values are expressed in your base currency.  The main QEL window shows the base "
         "currency in its status bar; it is changed in the Settings.  \n"
         "\n"
         "The Currency Quote Watch window, under Quotes | Currency Quote Watch, shows the rates.  \n"
         "\n"
         "A rate is the foreign currency per unit of your base currency, unless it is marked with an "
         "asterisk (*), which means the inverse.  Divide a foreign value by an unmarked rate, or "
         "multiply it by a marked rate to get the value in terms of your base currency.  ";
}

std::string AboutLuldIndicatorsText() {
  std::string text;
  AppendRows(text, kLuldRows);
  return text;
}

std::string AboutForeignExchangesText() {
  std::string text;
  AppendRows(text, kForeignExchangeRows);
  return text;
}

std::string AboutFixTagsText() {
  std::string text;
  AppendRows(text, kFixTagRows);
  return text;
}

// The two offers listed here are the two interfaces that Connect provides; keep both places in
// step.
ModuleDeclaration HelpCommands::Declare() const {
  return {.needs = Interfaces<StationRole, DocumentRouter>(),
          .optional = {},
          .offers = Interfaces<HelpCommands, StartupModeEnd>()};
}

void HelpCommands::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_router = context.Find<DocumentRouter>();
  // The handler copies the command number, because the loop variable is gone by the time the user
  // picks the item. These commands are registered without a state callback.
  for (int command : {kCmdAboutCurrency, kCmdAboutLuldIndicators, kCmdAboutForeignExchanges, kCmdAboutExchangeCodes,
                      kCmdAboutNasdaqRouting, kCmdAboutFixTags})
    context.AddCommand(command, [this, command] { ShowAbout(command); }, {});
  context.AddCommand(
      kCmdEndStartupMode, [this] { OnHelpEndStartupMode(); }, [this] { return OnUpdateEndStartupMode(); });
  context.AddCommand(
      kCmdLogonTroubleshooting, [this] { OnLogonTroubleshooting(); }, [this] { return CanShowLogonTroubleshooting(); });
  context.Provide<HelpCommands>(*this);
  context.Provide<StartupModeEnd>(*this);
}

// Returns whether the command is one of the six, not whether a box appeared: a known command
// without a station or notifier still gives true.
bool HelpCommands::ShowAbout(int command) {
  std::string text;
  const char *title = "";
  switch (command) {
  case kCmdAboutCurrency:
    text = AboutCurrencyText();
    title = "About Currency";
    break;
  case kCmdAboutLuldIndicators:
    text = AboutLuldIndicatorsText();
    title = "About LULD Indicators";
    break;
  case kCmdAboutForeignExchanges:
    text = AboutForeignExchangesText();
    title = "About Foreign Exchanges";
    break;
  case kCmdAboutExchangeCodes:
    // United States stocks, then options; no Canadian codes.
    text = BuildExchangeCodeHelpText(2, 0);
    title = "Exchange Codes";
    break;
  case kCmdAboutNasdaqRouting:
    text = AboutNasdaqRoutingText();
    title = "About NASDAQ Routing";
    break;
  case kCmdAboutFixTags:
    text = AboutFixTagsText();
    title = "About FIX Tags";
    break;
  default:
    // Leaves before the notifier is reached, so the empty initial title is never shown.
    return false;
  }
  UserNotifier *notifier = m_station ? m_station->Ports().notifier : nullptr;
  if (notifier)
    notifier->MessageBox(text, title, plat::kMbOk);
  return true;
}

void HelpCommands::OnHelpEndStartupMode() {
  BugOutLog(2, kHelpSource, __LINE__, "CBarDoc::OnHelpEndStartupMode User chose to end startup mode.");
  if (m_router)
    m_router->EndStartupMode();
}

// Asking for the state has a side effect: the refresh rate is read first, whether or not startup
// mode is on. Without a router the command is disabled.
bool HelpCommands::OnUpdateEndStartupMode() {
  TakeRefreshRate();
  return m_router != nullptr && m_router->IsStartupMode();
}

// Moves the stored refresh rate into m_reads.refreshPeriod. A missing reader, an unreadable text,
// a change too small to matter or a value out of range each leave the current period as it is; the
// unreadable and out-of-range cases are also logged.
void HelpCommands::TakeRefreshRate() {
  if (!m_reads.refreshRateText)
    return;
  const std::string stored = m_reads.refreshRateText();
  const dov::NumberOr<double> read = dov::ReadPrice(stored, "RefreshRateInSeconds");
  if (!read) {
    BugOutLog(1, kHelpSource, __LINE__, "CBarDoc::OnUpdateEndStartupMode() %s", read.error().Describe().c_str());
    return;
  }
  // Zero, negative and very small values become the minimum, so a stored 0.2 counts as 0.5. A NaN
  // passes this comparison and the next one unchanged and is stopped by the range check below.
  const double seconds = *read < kMinRefreshSeconds ? kMinRefreshSeconds : *read;
  // Converted back to seconds so that the comparison is made in the unit of the setting.
  const double current = static_cast<double>(m_reads.refreshPeriod) / kUnitsPerSecond;
  if (std::fabs(seconds - current) <= kRefreshStepSeconds)
    return;
  const double units = seconds * kUnitsPerSecond;
  // A rate past what the interval can hold is refused, not cut.
  if (!(units < 9.0e18)) {
    BugOutLog(1, kHelpSource, __LINE__, "CBarDoc::OnUpdateEndStartupMode() refresh rate '%s' refused: out of range",
              stored.c_str());
    return;
  }
  // Rounded, not truncated, so a product that falls a hair below a whole number does not lose a
  // unit; 1.5 s becomes 15,000,000.
  m_reads.refreshPeriod = std::llround(units);
}

// The windows port is fetched at each use and may be absent, in which case the command does
// nothing.
void HelpCommands::OnLogonTroubleshooting() {
  if (DocumentWindows *windows = m_station ? m_station->Ports().windows : nullptr)
    windows->Open(kLogonTroubleshootingKind);
}

// Enabled only when the windows port knows this kind of window, so the menu does not offer one
// that cannot be opened. The lookup goes by the kind's text, while Open takes the whole kind.
bool HelpCommands::CanShowLogonTroubleshooting() const {
  DocumentWindows *windows = m_station ? m_station->Ports().windows : nullptr;
  return windows && windows->HasKind(kLogonTroubleshootingKind.text);
}

} // namespace qel
