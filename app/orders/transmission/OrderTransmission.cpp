#include "app/orders/transmission/OrderTransmission.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <fmt/printf.h>

#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/OrderCapacity.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderNumberCheck.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kSource = "doc2.cpp";
constexpr const char *kTitle = "QEL";
constexpr uint64_t kRateWindowMs = 2000;
constexpr size_t kRateLimitCount = 4;

bool IEquals(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool IEndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && IEquals(text.substr(text.size() - tail.size()), tail);
}

bool Contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

} // namespace

// The leading decimal number of a price text; 0 when it does not begin with
// one ("MKT").
double LeadingPriceNumber(const std::string &text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ')
    ++i;
  double value = 0;
  bool digits = false;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    value = value * 10 + (text[i++] - '0');
    digits = true;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
      value += (text[i++] - '0') * scale;
      scale /= 10;
      digits = true;
    }
  }
  return digits ? value : 0;
}

char SideLetter(const std::string &side) { return side.empty() ? 0 : side[0]; }

std::string GetSymbolSuffix(const std::string &symbol) {
  const auto dash = symbol.rfind('-');
  if (dash == std::string::npos)
    return {};
  std::string suffix = symbol.substr(dash + 1);
  for (auto &c : suffix)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return suffix;
}

TransmissionSettings TransmissionSettings::Load() {
  TransmissionSettings s;
  const char *input = "Input";
  auto readFlag = [&](const char *key, bool def) {
    int value = dov::GetIniInt(input, key, def ? 1 : 0);
    if (value < 0)
      value = 0;
    dov::WriteIniInt(input, key, value);
    return value != 0;
  };
  auto readRange = [&](const char *key, const char *def, double high) {
    std::string text = dov::GetIniString(input, key, def);
    double value = LeadingPriceNumber(text);
    const bool negative = Trim(text).starts_with("-");
    if (negative || value > high || !std::isfinite(value)) {
      text = negative && high > 100 ? "0.00" : def;
      value = LeadingPriceNumber(text);
    }
    dov::WriteIniString(input, key, text);
    return value;
  };
  s.restrictStockTrading = readFlag("RestrictStockTrading", false);
  for (const auto &item : SplitText(dov::GetIniString(input, "ProhibitedSymbols", ""), "|", true)) {
    // The same test as a typed symbol, with wild cards allowed.
    bool ok = !item.empty() && item.size() < 256;
    for (char c : item) {
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '*' || c == '?' || c == '-' || c == '.' ||
            c == '&'))
        ok = false;
    }
    if (ok)
      s.prohibitedSymbols.push_back(item);
  }
  s.priceFilterOn = readFlag("PriceFilterOn", true);
  s.priceFilterRange = readRange("PriceFilterRange", "0.00", 1e300);
  s.priceFilterRangeOther = readRange("PriceFilterRangeOther", "0.00", 1e300);
  s.priceFilterRangePercent = readRange("PriceFilterRangePercent", "1.5", 100);
  s.priceFilterRangePercentOther = readRange("PriceFilterRangePercentOther", "2", 100);
  s.disallowAbovePriceFilter = readFlag("DisallowAbovePriceFilter", false);
  s.foreignStockInUsdQuery = readFlag("ForeignStockInUSDQuery", true);
  s.deskPhone = dov::GetIniString("Router", "DeskPhone", s.deskPhone);
  s.otcImprovementQueue = dov::GetIniString("PointNClick", "QueNameForOTCMarketImprovement", "INET");
  s.defaultCustomer = dov::GetIniString(input, "DefaultCustomer", "");
  s.defaultOptionCustomer = dov::GetIniString(input, "DefaultOptionCustomer", "");
  s.defaultFxCustomer = dov::GetIniString(input, "DefaultFXCustomer", "");
  s.defaultCustomerOverrides = dov::GetIniString(input, "DefaultCustomerOverrides", "");
  s.defaultRouteOverrides = dov::GetIniString(input, "DefaultRouteOverrides", "");
  s.customerExtraEntries = dov::GetIniString(input, "CustomerExtraEntries", "M,MaxShow,N|");
  s.messageToBooth = dov::GetIniInt("Route", "MessageToBooth", 1) != 0;
  return s;
}

OrderTransmission::OrderTransmission(TransmissionHost &host, TransmissionSettings settings)
    : m_host(host), m_settings(std::move(settings)) {}

OrderTransmission::~OrderTransmission() = default;

void OrderTransmission::ErrBox(const std::string &text) {
  BugOutLog(1, kSource, __LINE__, "ErrBox Title[%s]message:%s", kTitle, text.c_str());
  m_host.MessageBox(text, kTitle, plat::kMbOk | plat::kMbIconError);
}

int OrderTransmission::SystemErrorBox(const std::string &text) {
  return m_host.MessageBox(text, kTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

void OrderTransmission::SendCheckNotice(const SendMessageArgs &args, const std::string &branch,
                                        const std::string &text) {
  OrderRouterLink *router = m_host.GetOrderRouter();
  if (!router)
    return;
  dov::NoticeMessage notice;
  notice.SetAttribute("Tr", m_host.GetTraderId());
  notice.SetAttribute("Br", branch);
  notice.SetAttribute("Cust", args.customer);
  notice.SetAttribute("Sd", args.side);
  notice.SetAttribute("Sym", args.symbol);
  notice.SetAttribute("Prc", args.priceText);
  notice.SetAttribute("Qty", fmt::sprintf("%d", args.quantity));
  notice.SetAttribute("NoticeText", text);
  notice.SetErrLvl(4);
  router->SendMsg("NOTICE", 'X', notice.Format());
}

std::optional<SecurityFacts> OrderTransmission::LookupSecurity(const std::string &symbol) {
  SecurityFactsSource *source = m_host.GetSecurityFacts();
  if (symbol.empty() || !source)
    return std::nullopt;
  return source->FindOrAdd(symbol, "QEL", 0);
}

template <typename Fn, typename... Args>
bool OrderTransmission::CallCheck(const char *name, Fn &fn, bool &result, Args &&...args) {
  if (!fn) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s is not installed; order refused", name);
    return false;
  }
  try {
    result = fn(std::forward<Args>(args)...);
    return true;
  } catch (const std::exception &e) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s failed: %s; order refused", name, e.what());
  } catch (...) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s failed; order refused", name);
  }
  return false;
}

bool OrderTransmission::IsRestrictedSymbol(const SendMessageArgs &args, const SecurityFacts &security) const {
  if (m_settings.restrictStockTrading && security.IsStock() && !m_host.IsRecentSymbol(args.symbol))
    return true;
  std::string a;
  if (security.IsStock())
    a = Trim(args.symbol);
  else if (security.IsOption())
    a = Trim(security.underlying);
  else
    return false;
  const auto blank = a.find(' ');
  const std::string b = blank == std::string::npos ? a : Trim(a.substr(0, blank));
  if (a.empty() || b.empty())
    return false;
  auto matches = [&](const std::vector<std::string> &patterns) {
    for (const auto &pattern : patterns) {
      if (!pattern.empty() && (WildcardMatch(pattern, a) || WildcardMatch(pattern, b)))
        return true;
    }
    return false;
  };
  return matches(m_settings.prohibitedSymbols) || matches(m_host.GetRouterProhibitedSymbols());
}

bool OrderTransmission::RunPriceFilter(SendMessageArgs &args, const SecurityFacts &security) {
  const bool stock = security.IsStock();
  const double range = stock ? m_settings.priceFilterRange : m_settings.priceFilterRangeOther;
  double percent = stock ? m_settings.priceFilterRangePercent : m_settings.priceFilterRangePercentOther;
  double rate = m_host.GetCurrencyConversionRate(security.currency, m_host.GetBaseCurrency());
  if (rate == 0)
    rate = 1;
  const double price = LeadingPriceNumber(args.priceText) * rate;
  const char side = SideLetter(args.side);
  const double reference = security.GetReferencePriceForSide(side);
  auto ask = [&](const std::string &text, const char *accepted, const char *declined) {
    BugOutLog(2, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s", text.c_str());
    OrderEntryDialogs *dialogs = m_host.GetOrderEntryDialogs();
    const bool ok = dialogs && dialogs->RunPriceFilter(text, m_settings.disallowAbovePriceFilter).Ok() &&
                    !m_settings.disallowAbovePriceFilter;
    SendCheckNotice(args, m_host.GetUserBranch(), ok ? accepted : declined);
    return ok;
  };
  if (!std::isfinite(price) || !std::isfinite(reference) || !std::isfinite(rate)) {
    // A price that is no number cannot be filtered; it never goes out.
    const std::string text = fmt::sprintf("%s %ld %s at %s exceeds price filter of %s.", args.side,
                                          static_cast<long>(args.quantity), args.symbol, args.priceText, "");
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s (price not a number)", text.c_str());
    SendCheckNotice(args, m_host.GetUserBranch(), "QEL Price Filter Exceeded, order declined");
    ErrBox(text + "  Order discarded.");
    return false;
  }
  if (reference == 0) {
    BugOutLog(4, kSource, __LINE__, "CBarDoc::SendMessageToRouter-Price Filter: No Price for '%s %ld %s'.",
              args.side.c_str(), static_cast<long>(args.quantity), args.symbol.c_str());
    const std::string text =
        fmt::sprintf("%s %ld %s at %s QEL price filter couldn't be checked because we don't have a quote", args.side,
                     static_cast<long>(args.quantity), args.symbol, args.priceText);
    return ask(text, "QEL Price Filter Missing Quote, order accepted",
               "QEL Price Filter Missing Quote, order declined");
  }
  bool overRange = false;
  bool overPercent = false;
  if (side == 'B') {
    if (reference <= 0)
      percent = -percent;
    overRange = range != 0 && price > (reference + range) * rate;
    overPercent = percent != 0 && price > (percent / 100 + 1) * reference * rate;
  } else if (side == 'S') {
    if (reference <= 0)
      percent = -percent;
    overRange = range != 0 && price < (reference - range) * rate;
    overPercent = percent != 0 && price < (1 - percent / 100) * reference * rate;
  }
  if (!overRange && !overPercent)
    return true;
  std::string limit;
  if (overRange)
    limit = "'$" + dov::FormatPriceText(range) + "' ";
  if (overPercent) {
    if (!limit.empty())
      limit += " and ";
    limit += "'" + dov::FormatPriceText(std::fabs(percent)) + "%' ";
  }
  if (limit.size() > 31)
    limit.resize(31);
  const std::string text = fmt::sprintf("%s %ld %s at %s exceeds price filter of %s.", args.side,
                                        static_cast<long>(args.quantity), args.symbol, args.priceText, limit);
  return ask(text, "QEL Price Filter Exceeded, order accepted", "QEL Price Filter Exceeded, order declined");
}

bool OrderTransmission::CheckForeignSuffix(const SendMessageArgs &args, const std::string &destination) {
  const bool isMaster = args.route.size() >= 6 && IEndsWith(args.route, "MASTER");
  if (args.modification || args.symbol.find('-') == std::string::npos || Contains(args.route, "AUTOEX") ||
      Contains(args.route, "RUZA") || isMaster || args.route == "AWY" || destination.starts_with("MAN"))
    return true;
  const std::string suffix = GetSymbolSuffix(args.symbol);
  if (suffix.empty() || m_host.IsRouteAllowedForSuffix(suffix, args.route))
    return true;
  std::vector<std::string> allowed;
  if (const auto routes = m_host.GetSuffixRoutes(suffix)) {
    for (const auto &route : m_host.GetRouteList()) {
      if (routes->count(route))
        allowed.push_back(route);
    }
  }
  std::string text;
  if (allowed.empty())
    text = fmt::sprintf("New route needed to handle foreign suffix '%s'. Order discarded.", suffix) + " Call KTW @ " +
           m_settings.deskPhone;
  else
    text = fmt::sprintf("Symbols with the foreign suffix '%s' may only be sent to: %s.  Order discarded.", suffix,
                        JoinTrimmedStrings(allowed, ",", true, 1024));
  ErrBox(text);
  return false;
}

int OrderTransmission::SendMessageToRouter(SendMessageArgs args) {
  const bool isMaster = args.route.size() >= 6 && IEndsWith(args.route, "MASTER");
  const std::string userBranch = m_host.GetUserBranch();
  const bool desk = m_host.IsHouseDeskBranch();
  const std::string originalKey = args.original ? args.original->GetOrderKey() : std::string();
  // Boxes and dialogs run the loop: router messages may change or replace
  // what we hold, so both are found again by key afterwards.
  auto refreshOriginal = [&] {
    if (originalKey.empty())
      return;
    DotOrderCollection *orders = m_host.GetOrders();
    args.original = orders ? orders->FindOrderByKey(originalKey.c_str()) : nullptr;
  };
  std::optional<SecurityFacts> security = LookupSecurity(args.symbol);
  auto refreshSecurity = [&] {
    if (security)
      security = LookupSecurity(args.symbol);
    refreshOriginal();
  };
  const std::optional<CustomerFacts> customer = m_host.FindOrAddKtwCustomer(args.customer);
  char openClose = 0;
  if (security && security->IsOption()) {
    dov::ZovevOrder record;
    if (dov::ParseZovevOrder(args.orderText, record) == 0)
      openClose = (record.flags & dov::kOrdOpen) ? 'O' : (record.flags & dov::kOrdClose) ? 'C' : 0;
  }

  // 0. The order's numbers: a price text that is no number (two points) and
  // an order without a quantity never reach the checks that read them
  // leniently.
  if (const std::optional<std::string> refused = CheckOrderNumbers(args.quantity, args.priceText)) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() %s %ld %s: %s", args.side.c_str(),
              static_cast<long>(args.quantity), args.symbol.c_str(), refused->c_str());
    ErrBox(*refused + "  Order discarded.");
    return 0;
  }
  // 1. Restricted symbol.
  if (security && IsRestrictedSymbol(args, *security)) {
    ErrBox("You are not allowed to trade this symbol.  Order discarded");
    SendCheckNotice(args, userBranch, "Restricted Stock");
    return 0;
  }
  // 2. Options.
  if (!desk && security && security->IsOption()) {
    if (!m_host.IsOptionEntitled()) {
      ErrBox("You must be permissioned for and subscribed to trade options.  Order NOT SENT");
      return 0;
    }
    if (m_host.IsTraderBarredFromOptions()) {
      ErrBox("Trader is not permissioned to trade options.  Order NOT SENT");
      return 0;
    }
    if (customer && !customer->mayTradeOptions) {
      const std::string text =
          fmt::sprintf("Customer account '%s' is not permissioned to trade options.  Order NOT SENT", args.customer);
      m_host.SendNotice(
          {text, 4, args.branch, "", "", args.customer, "", false, args.symbol, args.priceText, args.quantity});
      m_host.MessageBox(text, kTitle, plat::kMbOk);
      return 0;
    }
  }
  // 3. OTC restriction.
  if (security && security->otcRestricted) {
    if (OrderEntryDialogs *dialogs = m_host.GetOrderEntryDialogs())
      dialogs->RunOtcbbRestricted(args.symbol);
    std::string text = "OTC Market restriction.  Disclosure status: " + security->disclosureStatus;
    if (!desk) {
      text += "\r\nOrder NOT SENT.";
      m_host.SendNotice({text, 1, userBranch, m_host.GetStationId(), "", args.customer, "", false, args.symbol,
                         args.priceText, args.quantity});
      return 0;
    }
    const int answer = m_host.MessageBox(
        "Please verify status of this OTC Market stock before placing this order.\r\nDo you wish to continue?", kTitle,
        plat::kMbYesNo | plat::kMbDefButton2 | plat::kMbIconQuestion);
    if (answer != plat::kIdYes)
      return 0;
    text += "\r\nSent by Dov Desk.";
    m_host.SendNotice({text, 1, userBranch, m_host.GetStationId(), "", args.customer, "", false, args.symbol,
                       args.priceText, args.quantity});
    refreshSecurity();
  }
  // 4. GTC after hours, modifications included.
  if (args.timeInForce == "GTC" && dov::IsAfterMarketClose()) {
    SystemErrorBox("GTCs may not be entered or modified after market hours.");
    return 0;
  }
  // 5. GTC master.
  if (isMaster && args.timeInForce == "GTC") {
    ErrBox("GTC not allowed for Master orders.  Order discarded");
    return 0;
  }
  // 6. Customer permission.
  bool permitted = false;
  if (!CallCheck("CheckPermissionToTrade", m_checks.CheckPermissionToTrade, permitted, args.customer, false, false) ||
      !permitted) {
    SendCheckNotice(args, userBranch, "Account not permissioned");
    return 0;
  }
  refreshSecurity();
  // 7. Register the account with the credit session.
  if (m_checks.AddCustomerToLists) {
    try {
      m_checks.AddCustomerToLists(args.customer, false);
    } catch (...) {
      BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() AddCustomerToLists failed for '%s'",
                args.customer.c_str());
    }
  }
  // 8. Branch authority.
  if (!desk && args.branch != userBranch) {
    bool allowed = false;
    if (!CallCheck("CanTradeBranch", m_checks.CanTradeBranch, allowed, args.branch) || !allowed) {
      const std::string text = "You are not authorized to send orders on this Branch. Order discarded.";
      SendCheckNotice(args, args.branch, text);
      SystemErrorBox(text);
      return 0;
    }
  }
  // 9. Restriction rules.
  if (m_host.IsRestrictedBranchCustomerSymbol(args.branch, args.customer, args.symbol)) {
    const std::string text =
        "You are not permissioned to send orders for this Branch, Customer, and/or Symbol. Order discarded.";
    SendCheckNotice(args, args.branch, text);
    SystemErrorBox(text);
    return 0;
  }
  // 10. Execution-only branch.
  if (m_host.IsExecutionOnlyAccount(args.branch)) {
    const std::string text = "Order entry not allowed for Execution-only Branches.";
    m_host.SendNotice(
        {text, 4, args.branch, m_host.GetStationId(), "", args.customer, "", false, args.symbol, args.priceText, 0});
    m_host.MessageBox(text, kTitle, plat::kMbOk);
    return 0;
  }
  // 11. Share and money limits.
  if (args.limitCheck && !args.modification) {
    bool overridden = false;
    bool within = false;
    if (!CallCheck("CheckShareLimit", m_checks.CheckShareLimit, within, args.quantity, overridden, args.side,
                   args.symbol, args.priceText, args.route, std::string(), false) ||
        !within) {
      SendCheckNotice(args, userBranch, "QEL Quantity limit exceeded");
      return 0;
    }
    refreshSecurity();
    if (!overridden) {
      double amount = static_cast<double>(args.quantity) * args.priceNumber;
      if (security) {
        const double rate = m_host.GetCurrencyConversionRate(security->currency, m_host.GetBaseCurrency());
        if (rate != 0)
          amount *= rate;
      }
      within = false;
      if (!std::isfinite(amount)) {
        BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter() amount of '%s %ld %s' is not a number",
                  args.side.c_str(), static_cast<long>(args.quantity), args.symbol.c_str());
      } else {
        CallCheck("CheckDollarLimits", m_checks.CheckDollarLimits, within, amount, args.side, args.quantity,
                  args.symbol, args.priceText, std::string(), false, args.customer);
      }
      if (!within) {
        SendCheckNotice(args, userBranch, "QEL Dollar limit exceeded");
        return 0;
      }
      refreshSecurity();
    }
  }
  // 12. Price filter.
  if (m_settings.priceFilterOn && !args.priceText.empty() && !Contains(args.priceText, "OB") &&
      !Contains(args.priceText, "MKT") && !Contains(args.priceText, "STP") && !Contains(args.priceText, "SPREAD") &&
      !Contains(args.priceText, "EXCZ") && args.side != "CROSS" && security) {
    if (!RunPriceFilter(args, *security))
      return 0;
    refreshSecurity();
  }
  // 13. Destination.
  const std::string destination = TranslateCmsRoute(args.route);
  // 14. Foreign suffix.
  if (!CheckForeignSuffix(args, destination))
    return 0;
  // 15. Foreign ordinary quoted in dollars.
  if (args.symbol.size() == 5 && args.symbol[4] == 'F' && args.symbol[3] != '-' && m_settings.foreignStockInUsdQuery) {
    OrderEntryDialogs *dialogs = m_host.GetOrderEntryDialogs();
    UserInputResult answer;
    if (dialogs)
      answer = dialogs->RunUserInput(
          "Foreign Stock", "Foreign stock quoted by a USA market maker in USD.  We may need to clear in the local "
                           "market, and these clearing fees can be costly.  Feel free to contact us to verify if this "
                           "may be the case.  Do you wish to continue?");
    m_settings.foreignStockInUsdQuery = !answer.dontAskAgain;
    dov::WriteIniInt("Input", "ForeignStockInUSDQuery", answer.dontAskAgain ? 0 : 1);
    if (!answer.Ok())
      return 0;
    refreshSecurity();
  }
  // 16. Stopped account.
  bool stopped = true;
  if (!CallCheck("CheckAccountStopped", m_checks.CheckAccountStopped, stopped, args.customer) || stopped)
    return 0;
  // 17. Credit-limit server state.
  if (!m_host.IsTarv6Available()) {
    m_host.ReportTarv6Down(fmt::sprintf("Tarv6 connection is down - %s %ld %s %s for %s to %s NOT SENT.", args.side,
                                        static_cast<long>(args.quantity), args.symbol, args.priceText, args.customer,
                                        args.route));
    return 0;
  }
  // 18. Average daily volume.
  if (security && security->IsStock() && IsQvBranch(args.branch) && security->averageDailyVolume != 0 &&
      static_cast<double>(args.quantity) > 0.1 * static_cast<double>(security->averageDailyVolume)) {
    ErrBox(fmt::sprintf("Order quantity %s is greater than 10 percent of ADV (%s shares).  Order discarded.",
                        dov::FormatInteger(args.quantity, false),
                        dov::FormatWholeNumber(static_cast<double>(security->averageDailyVolume), false)));
    return 0;
  }
  // 19. Credit step.
  const bool sideResolution = !args.modification && (args.creditCheck || args.sideCheck);
  if (sideResolution || args.creditCheck) {
    CreditStepRequest request;
    request.orderText = &args.orderText;
    request.side = args.side;
    request.quantity = args.quantity;
    request.symbol = args.symbol;
    request.priceText = args.priceText;
    request.customer = args.customer;
    request.route = args.route;
    request.branch = args.branch;
    request.timeInForce = args.timeInForce;
    request.destination = destination;
    request.priceNumber = args.priceNumber;
    request.isMaster = isMaster;
    request.isSpread = IEquals(args.priceText, "SPREAD");
    request.runSideResolution = sideResolution;
    request.runCreditChecks = args.creditCheck;
    request.modification = args.modification;
    request.openClose = openClose;
    request.original = args.original;
    bool passed = false;
    if (!CallCheck("the credit step", m_checks.CreditStep, passed, request) || !passed)
      return 0;
    refreshSecurity();
  }
  // 20. Send.
  return SendStep(args, destination);
}

int OrderTransmission::SendStep(SendMessageArgs &args, std::string destination) {
  OrderRouterLink *router = m_host.GetOrderRouter();
  if (!router) {
    ErrBox("Error Sending This Order to the Router.  Order Discarded");
    return 0;
  }
  const int64_t now = dov::GetLocalNewYorkFileTime();
  // The window runs on the monotonic tick: a step of the wall clock neither
  // opens nor closes it.
  const uint64_t tick = plat::GetTickCount64();
  if (args.rateLimitFlag == 1 && !m_sendTicks.empty()) {
    while (!m_sendTicks.empty() && tick - m_sendTicks.front() > kRateWindowMs)
      m_sendTicks.pop_front();
    if (m_sendTicks.size() >= kRateLimitCount) {
      m_host.MessageBox("You can't send more than 4 orders every 2 seconds.\r\nOrder discarded.",
                        "Message Rate Exceeded", plat::kMbOk);
      NoticeArgs notice;
      notice.text = "You can't send more than 4 orders every 2 seconds.  Order discarded.";
      notice.errorLevel = 4;
      m_host.SendNotice(notice);
      return 0;
    }
  }
  bool stingy = false;
  struct Failure {
    const char *box;
    const char *log;
    const char *notice;
  };
  std::optional<Failure> failure;
  if (destination == "BEST") {
    destination = GetBestExchangeRoute(args.side, args.symbol);
    if (destination.empty())
      failure = Failure{"Error resolving BEST route.  Order NOT SENT.",
                        "Error resolving BEST route.  Order '%s %ld %s' NOT SENT.",
                        "Error resolving BEST route.  Order NOT SENT."};
  } else if (destination == "STINGY") {
    destination = GetStingyRoute(args.side, args.symbol, args.priceText, args.timeInForce);
    stingy = true;
    if (destination.empty())
      failure = Failure{"Error resolving STINGY route.  Order NOT SENT.",
                        "Error resolving STINGY route.  Order '%s %ld %s' NOT SENT.",
                        "Error resolving route.  Order NOT SENT."};
  } else if (destination == "PRIMARY") {
    destination = GetPrimaryExchangeRoute(args.side, args.symbol);
    if (destination.empty())
      failure = Failure{"Error resolving Primary route.  Order NOT SENT.",
                        "Error resolving Primary route.  Order '%s %ld %s' NOT SENT.",
                        "Error resolving Primary route.  Order NOT SENT."};
  } else if (destination.empty()) {
    failure = Failure{"Error resolving route.  Order NOT SENT.", "Error resolving route.  Order '%s %ld %s' NOT SENT.",
                      "Error resolving route.  Order NOT SENT."};
  }
  if (failure) {
    ErrBox(failure->box);
    BugOutLog(4, kSource, __LINE__, "%s",
              fmt::sprintf(failure->log, args.side, static_cast<long>(args.quantity), args.symbol).c_str());
    NoticeArgs notice;
    notice.text = failure->notice;
    notice.errorLevel = 2;
    m_host.SendNotice(notice);
    return 0;
  }
  // The boxes above may have run the loop; take the security afresh.
  const std::optional<SecurityFacts> security = LookupSecurity(args.symbol);
  std::string message;
  char type = 'X';
  if (!FormatMessageToRouter(args.orderText, args.branch, args.symbol, destination, security, args.modification,
                             message, type, args.original, stingy)) {
    BugOutLog(1, kSource, __LINE__, "CBarDoc::SendMessageToRouter(): Format of Order Text %s failed. Order discarded.",
              args.orderText.c_str());
    ErrBox("Format of Order Text failed. Order discarded.");
    return 0;
  }
  if (const std::optional<std::string> capacity = FindUnknownCapacity(message, type)) {
    const std::string shown = ShowCapacity(*capacity);
    BugOutLog(1, kSource, __LINE__,
              "CBarDoc::SendMessageToRouter(): capacity '%s' is not an order capacity. Order '%s %ld %s' NOT SENT.",
              shown.c_str(), args.side.c_str(), static_cast<long>(args.quantity), args.symbol.c_str());
    ErrBox(fmt::sprintf("The order's capacity '%s' is not a known order capacity.  Order NOT SENT.", shown));
    return 0;
  }
  router = m_host.GetOrderRouter();
  const int result = router ? router->SendMsg(destination, type, message) : 2;
  if (result == 0) {
    if (!Contains(args.orderText, "ADMIN"))
      m_lastSendTime = now;
    if (args.rateLimitFlag == 1)
      m_sendTicks.push_back(tick);
    return 1;
  }
  BugOutLog(2, kSource, __LINE__, "CBarDoc::SendMessageToRouter('%s', '%c', %s) Error=%d", destination.c_str(), 'N',
            args.orderText.c_str(), result);
  if (router)
    router->RunTimerDuty();
  ErrBox("Error Sending This Order to the Router.  Order Discarded");
  return 0;
}

} // namespace qel
