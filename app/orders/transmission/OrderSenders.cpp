// The message text of the send path, the symbolic routes, the new-order and
// multi-route senders and the order-entry helpers.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fmt/printf.h>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/QvrBranch.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderNumberCheck.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/orders/transmission/steps/StepSupport.h"
#include "libdov/dialect/Notice.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"
#include "libdov/text/NumberText.h"
#include "platform/loop/HandlerRuns.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

double LeadingPriceNumber(const std::string &text);

namespace {

constexpr const char *kOrderSendersSource = "doc2.cpp";
constexpr size_t kCustomerExtraLimit = 255;
constexpr size_t kOtherItemsLimit = 95;

// The quote at the time of a child order.
namespace quote_tag {
inline constexpr int kBidPx = 132;
inline constexpr int kOfferPx = 133;
inline constexpr int kBidSize = 134;
inline constexpr int kOfferSize = 135;
inline constexpr int kTotalVolume = 387;
} // namespace quote_tag

using sendpath::Contains;
using sendpath::HasChildItem;

bool IStartsWith(const std::string &text, const char *head) {
  const size_t n = std::strlen(head);
  if (text.size() < n)
    return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::toupper(static_cast<unsigned char>(text[i])) != head[i])
      return false;
  }
  return true;
}

// The customer-extra text with the item set as the dialect would write it,
// to learn whether the item still fits.
std::string WithItem(const std::string &extra, const std::string &key, const std::string &value) {
  std::istringstream in(extra);
  std::string token;
  std::string out;
  const std::string prefix = key + "-";
  while (in >> token) {
    if (token.compare(0, prefix.size(), prefix) == 0)
      continue;
    out += (out.empty() ? "" : " ") + token;
  }
  if (!value.empty())
    out += (out.empty() ? "" : " ") + prefix + value;
  return out;
}

bool HasItemToken(const std::string &text, const char *item) {
  return text.starts_with(item) || text.find(std::string(" ") + item) != std::string::npos;
}

std::string TodayLocateCode(const std::string &symbol, const std::string &branch) {
  char alphabet[36];
  dov::InitOrderKeyAlphabet(alphabet);
  return dov::MakeTodayOrderKey(alphabet, symbol, branch);
}

std::vector<std::string> SplitPairs(const std::string &setting, const std::string &symbol) {
  for (const auto &item : SplitText(setting, "|", true)) {
    const auto comma = item.find(',');
    if (comma != std::string::npos && item.substr(0, comma) == symbol)
      return {item.substr(comma + 1)};
  }
  return {};
}

} // namespace

// --- message text

bool OrderTransmission::FormatMessageToRouter(const std::string &orderText, const std::string &branch,
                                              const std::string &symbol, const std::string &destination,
                                              const std::optional<SecurityFacts> &security, bool modification,
                                              std::string &message, char &type, DotOrder *original, bool stingy,
                                              std::optional<MessageCapacities> *capacities) {
  (void)destination;
  if (capacities)
    capacities->reset();
  auto keepCapacities = [capacities](const dov::CZovevFIX &written) {
    if (capacities)
      *capacities = MessageCapacities{.order = written.GetFieldText(dov::tag::kRule80A),
                                      .change = written.GetFieldText(dov::tag::kChangedRule80A)};
  };
  if (symbol.empty()) {
    BugOutLog(1, kOrderSendersSource, __LINE__, "CBarDoc::FormatMessageToRouter(): Symbol not specified");
    ErrBox("Symbol not specified not specified");
    return false;
  }
  const std::string userBranch = m_roles.identity.GetUserBranch();
  const bool child = HasChildItem(orderText);
  const bool dialect = IStartsWith(orderText, "<DOVFIX");
  const bool originalIsDialect = original && original->IsFromOrderMessage();
  const bool branchDiffers = branch != userBranch;
  const bool currencyWanted = security && !IsCurrencySymbol(symbol.c_str()) && !security->currency.empty() &&
                              (security->currency != "USD" || symbol.find('-') != std::string::npos);
  const bool isinWanted = security && symbol.find('-') != std::string::npos && !security->isin.empty();
  const bool shortSale = dialect ? Contains(orderText, "54=\"5\"") : Contains(orderText, "SSHRT");
  const std::optional<int64_t> easyToBorrow = m_roles.locates.GetEasyToBorrowQuantity(symbol);
  const bool locateCandidate = shortSale && easyToBorrow.has_value();
  auto locateAllowed = [&](int64_t quantity, const std::string &existing) {
    return locateCandidate && existing.empty() &&
           *easyToBorrow >= quantity + m_roles.locates.GetShortQuantitySent(symbol);
  };
  auto addChildQuote = [&](dov::CZovevFIX &msg) {
    msg.SetField(quote_tag::kBidPx, dov::FormatPriceText(security->bid));
    msg.SetField(quote_tag::kOfferPx, dov::FormatPriceText(security->ask));
    msg.SetField(quote_tag::kBidSize, fmt::sprintf("%lld", static_cast<long long>(security->bidSize)));
    msg.SetField(quote_tag::kOfferSize, fmt::sprintf("%lld", static_cast<long long>(security->askSize)));
    msg.SetField(quote_tag::kTotalVolume, fmt::sprintf("%lld", static_cast<long long>(security->totalVolume)));
  };
  // Items only go in whole: an item the customer-extra text cannot hold
  // refuses the order instead of leaving cut.
  auto setItem = [&](dov::CZovevFIX &msg, const char *key, const std::string &value) {
    if (WithItem(msg.GetCustomerExtra(), key, value).size() > kCustomerExtraLimit)
      return false;
    msg.SetCustomerExtraItem(key, value.c_str());
    return true;
  };
  auto refuseText = [&] {
    ErrBox("Cannot create order text.  Order discarded.");
    return false;
  };

  // The text goes on as given unless a step writes it again.
  std::string rewritten;
  std::string_view text = orderText;
  enum class Path { kUnchanged, kDialect, kText, kConvert } path;
  if (modification || !security) {
    if (dialect)
      path = Path::kDialect;
    else if (modification && (!original || !originalIsDialect))
      path = Path::kUnchanged;
    else
      path = Path::kConvert;
  } else {
    path = dialect ? Path::kDialect : Path::kText;
  }

  if (path == Path::kUnchanged) {
    message.assign(text);
    type = 'O';
    return true;
  }

  if (path == Path::kDialect) {
    const bool rewrite = currencyWanted || isinWanted || branchDiffers || Contains(text, "HB-") ||
                         (child && security) || stingy || locateCandidate;
    if (rewrite) {
      dov::CZovevFIX msg(dov::CZovevFIX::kOrder);
      if (msg.Parse(text, false) > 0) {
        const char *ordType = msg.GetField(dov::tag::kOrdType);
        if (ordType && *ordType && msg.PriceType().SetFromFixOrdType(*ordType))
          msg.StoreField(dov::tag::kOrdType, ordType);
        msg.SetPrice(msg.GetFieldDouble(dov::tag::kPrice));
        msg.SetStopPrice(msg.GetFieldDouble(dov::tag::kStopPx));
        if (currencyWanted && msg.GetCustomerExtraItem("O").empty() && !setItem(msg, "O", security->currency))
          return refuseText();
        if (isinWanted && msg.GetCustomerExtraItem("IS").empty() && !setItem(msg, "IS", security->isin))
          return refuseText();
        if (branchDiffers || Contains(text, "HB-")) {
          const std::string value = !msg.GetCustomerExtraItem("HB").empty() && !branchDiffers ? "" : userBranch;
          if (!setItem(msg, "HB", value))
            return refuseText();
        }
        if (stingy)
          msg.SetField(dov::tag::kTag10072, "1");
        if (child && security)
          addChildQuote(msg);
        if (locateCandidate && locateAllowed(msg.GetFieldInt(dov::tag::kOrderQty), msg.GetCustomerExtraItem("A"))) {
          std::string locateBranch = msg.GetFieldText(dov::tag::kBranch);
          const std::string id = msg.GetFieldText(dov::tag::kClOrdID);
          const auto first = id.find('-');
          const auto second = first == std::string::npos ? first : id.find('-', first + 1);
          if (second != std::string::npos) {
            const std::string middle = id.substr(first + 1, second - first - 1);
            if (middle.size() >= 2 && middle.size() <= 7 && middle[0] != ' ')
              locateBranch = middle;
          }
          if (!setItem(msg, "A", TodayLocateCode(symbol, locateBranch)))
            return refuseText();
        }
        std::string formatted;
        if (msg.Format(formatted, false) > 0) {
          rewritten = std::move(formatted);
          text = rewritten;
          keepCapacities(msg);
        }
      }
    }
    message.assign(text);
    type = 'X';
    return true;
  }

  if (path == Path::kText) {
    if (currencyWanted || isinWanted || branchDiffers || locateCandidate) {
      dov::ZovevOrder record;
      if (dov::ParseZovevOrder(text, record) != 0) {
        ErrBox("Error re-generating message for Currency or ISIN update.  Order NOT MODIFIED.");
        BugOutLog(4, kOrderSendersSource, __LINE__,
                  "Error re-generating message for Currency or ISIN update.  Order '%s' NOT MODIFIED.",
                  std::string(text).c_str());
      } else {
        NewOrderRequest request;
        request.FromZovevOrder(
            record, {.traderId = m_roles.identity.GetTraderId(), .station = m_roles.identity.GetStationId()});
        const std::string written = request.FormatCustomerExtra(m_roles.identity.GetStationId());
        std::string others = request.GetOtherItems();
        if (currencyWanted && request.Fields().itemO[0] == 0)
          request.SetOtherItems(others), others = request.GetOtherItems();
        auto appendOther = [&](const std::string &item) {
          const std::string grown = others.empty() ? item : others + " " + item;
          if (grown.size() > kOtherItemsLimit)
            return false;
          others = grown;
          return true;
        };
        NewOrderRequest::Image image = request.ToImage();
        auto put = [&image](size_t offset, size_t width, const std::string &value) {
          std::memset(image.data() + offset, 0, width);
          std::memcpy(image.data() + offset, value.data(), std::min(value.size(), width - 1));
        };
        if (currencyWanted && request.Fields().itemO[0] == 0)
          put(offsetof(NewOrderRequestFields, itemO), sizeof(NewOrderRequestFields::itemO), security->currency);
        if (isinWanted && !HasItemToken(written, "IS-") && !HasItemToken(others, "IS-")) {
          if (security->isin.size() >= sizeof(NewOrderRequestFields::itemIS))
            return refuseText();
          put(offsetof(NewOrderRequestFields, itemIS), sizeof(NewOrderRequestFields::itemIS), security->isin);
        }
        if (branchDiffers && !HasItemToken(written, "HB-") && !HasItemToken(others, "HB-") &&
            !appendOther("HB-" + userBranch))
          return refuseText();
        const std::string textMember = request.GetTextMember();
        request.FromImage(image.data(), image.size());
        request.SetTextMember(textMember);
        request.SetOtherItems(others);
        if (locateAllowed(request.GetQuantity(), request.Fields().itemA))
          request.SetLocate(TodayLocateCode(symbol, record.branch));
        if (request.FormatCustomerExtra(m_roles.identity.GetStationId()).size() > 127)
          return refuseText();
        rewritten = request.ToText(m_roles.identity.GetStationId());
        text = rewritten;
      }
    }
    path = Path::kConvert;
  }

  // Conversion to the dialect.
  dov::ZovevOrder record;
  if (dov::ParseZovevOrder(text, record) != 0) {
    ErrBox("Cannot parse from CMS.  Order discarded.");
    return false;
  }
  if (!modification) {
    // A new order's message is written straight from the record, as its
    // load into the message and the message's format would write it; what
    // that way cannot write the same is loaded and formatted below.
    std::string quote[5];
    // The child quote, the stingy mark, the type and the text: at most eight.
    std::array<dov::CDovFix::FieldValue, 8> after;
    size_t stored = 0;
    if (child && security) {
      quote[0] = dov::FormatPriceText(security->bid);
      quote[1] = dov::FormatPriceText(security->ask);
      quote[2] = fmt::sprintf("%lld", static_cast<long long>(security->bidSize));
      quote[3] = fmt::sprintf("%lld", static_cast<long long>(security->askSize));
      quote[4] = fmt::sprintf("%lld", static_cast<long long>(security->totalVolume));
      for (const dov::CDovFix::FieldValue &field : {dov::CDovFix::FieldValue{quote_tag::kBidPx, quote[0]},
                                                    dov::CDovFix::FieldValue{quote_tag::kOfferPx, quote[1]},
                                                    dov::CDovFix::FieldValue{quote_tag::kBidSize, quote[2]},
                                                    dov::CDovFix::FieldValue{quote_tag::kOfferSize, quote[3]},
                                                    dov::CDovFix::FieldValue{quote_tag::kTotalVolume, quote[4]}})
        after[stored++] = field;
    }
    if (stingy)
      after[stored++] = {dov::tag::kTag10072, "1"};
    after[stored++] = {dov::tag::kMsgType, "D"};
    after[stored++] = {dov::tag::kText, "Pending"};
    static constexpr int kRemoved[] = {dov::tag::kBranch, dov::tag::kSequence};
    dov::CZovevFIX direct(dov::CZovevFIX::kOrder);
    std::vector<dov::CDovFix::FieldValue> fields;
    std::string formatted;
    if (direct.FormatOrderFromRecord(record, std::span(after.data(), stored), kRemoved, formatted, fields) > 0) {
      if (capacities) {
        MessageCapacities written;
        for (const auto &field : fields) {
          if (field.tag == dov::tag::kRule80A)
            written.order = field.value;
          else if (field.tag == dov::tag::kChangedRule80A)
            written.change = field.value;
        }
        *capacities = std::move(written);
      }
      message = std::move(formatted);
      type = 'X';
      return true;
    }
  }
  dov::CZovevFIX msg(dov::CZovevFIX::kOrder);
  msg.LoadFromZovevOrder(record);
  if (child && security)
    addChildQuote(msg);
  if (stingy)
    msg.SetField(dov::tag::kTag10072, "1");
  if (!modification) {
    msg.SetField(dov::tag::kMsgType, "D");
    msg.SetField(dov::tag::kText, "Pending");
  } else {
    if (!setItem(msg, "HB", branchDiffers ? userBranch : ""))
      return refuseText();
    const std::string originalId = msg.GetFieldText(dov::tag::kOrigClOrdID);
    if (originalId.empty()) {
      BugOutLog(1, kOrderSendersSource, __LINE__,
                "CBarDoc::FormatMessageToRouter(): Original order for Cancel/Replace not specified");
      ErrBox("Original order for Cancel/Replace not specified");
      return false;
    }
    DotOrderCollection *orders = m_roles.links.GetOrders();
    DotOrder *found = orders ? orders->FindOrderByKey(originalId.c_str()) : nullptr;
    if (!found) {
      BugOutLog(1, kOrderSendersSource, __LINE__,
                "CBarDoc::FormatMessageToRouter(): Couldn't retrieve original order '%s' while doing Cancel/Replace",
                originalId.c_str());
      ErrBox("Couldn't retrieve original order while doing Cancel/Replace");
      return false;
    }
    DotOrder *last = found;
    for (int guard = 0; guard < 10000 && last->GetReplacingOrder() && last->GetReplacingOrder() != found; ++guard)
      last = last->GetReplacingOrder();
    int64_t quantity = found->GetChainQuantity();
    const char *newType = msg.GetField(dov::tag::kOrdType);
    const std::string lastType = last->GetOrdTypeText().substr(0, 1);
    if (newType && !lastType.empty() && lastType[0] == *newType &&
        std::fabs(last->GetLimitPrice() - msg.GetFieldDouble(dov::tag::kPrice)) < 0.0000001)
      quantity -= msg.GetFieldInt(dov::tag::kOrderQty);
    msg.SetOrderQty(static_cast<long>(quantity));
    msg.SetField(dov::tag::kMsgType, "G");
    msg.SetField(dov::tag::kText, "Order Cancel/Replace Request");
  }
  msg.RemoveField(dov::tag::kBranch);
  msg.RemoveField(dov::tag::kSequence);
  std::string formatted;
  if (msg.Format(formatted, false) <= 0 || formatted.empty())
    return refuseText();
  message = std::move(formatted);
  type = 'X';
  keepCapacities(msg);
  return true;
}

// --- symbolic routes

std::string OrderTransmission::TranslateCmsRoute(const std::string &route) const {
  if (route == "CMS") {
    const std::string def = m_roles.routes.GetDefaultStockDestination();
    if (def == "X25" || def == "CMS")
      return def;
  }
  return route;
}

std::string OrderTransmission::GetBestExchangeRoute(const std::string &side, const std::string &symbol) {
  const char letter = SideLetter(side);
  if (letter != 'B' && letter != 'S')
    return {};
  const std::optional<SecurityFacts> security = LookupSecurity(symbol);
  if (!security)
    return {};
  if (security->IsStock()) {
    const int code = letter == 'B' ? security->askExchangeCode : security->bidExchangeCode;
    const std::string name = letter == 'B' ? security->askExchangeName : security->bidExchangeName;
    if (!name.empty()) {
      const std::string alias = m_roles.routes.FindStockRouteAlias("XX" + name);
      if (!alias.empty())
        return alias;
    }
    switch (code) {
    case 0:
      return "AMEX";
    case 1:
      return "BSE";
    case 2:
      return "DATK";
    case 4:
    case 7:
      return "TAL";
    case 5:
      return "CHX";
    case 6:
      return "NYSE";
    case 8:
      return m_roles.routes.IsNasdaqSymbol(symbol) ? "SOES" : "TAL";
    case 11:
      return "PHLX";
    default:
      return {};
    }
  }
  if (security->IsOption()) {
    const std::string exchange = letter == 'B' ? security->optionAskExchange : security->optionBidExchange;
    const std::string code = GetExchangeLetter(exchange.c_str());
    static const std::map<std::string, std::string> kOptionRoutes = {{"A", "AMXOPT"}, {"C", "ORS"},    {"X", "AUTOM"},
                                                                     {"P", "PCXOPT"}, {"I", "ISP"},    {"B", "BOX"},
                                                                     {"Q", "NASOPT"}, {"Z", "BATSOP"}, {"W", "C2"}};
    const auto found = kOptionRoutes.find(code);
    return found == kOptionRoutes.end() ? std::string() : found->second;
  }
  return {};
}

std::string OrderTransmission::GetStingyRoute(const std::string &side, const std::string &symbol,
                                              const std::string &priceText, const std::string &timeInForce) {
  const char letter = SideLetter(side);
  const std::optional<SecurityFacts> security = LookupSecurity(symbol);
  if (!security || (letter != 'B' && letter != 'S'))
    return {};
  if (!security->IsStock() && !security->IsOption()) {
    m_roles.notices.MessageBox("Stingy route only available for Stocks and Options.", "QEL",
                               plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return {};
  }
  const double price = LeadingPriceNumber(priceText);
  const bool market = priceText == "MKT";
  // A buy at or above the offer, or a sell at or below the bid, takes
  // liquidity.
  const bool removes = market || (letter == 'B' ? price >= security->ask : price <= security->bid);
  if (security->IsOption())
    return m_roles.routes.GetLiquidityRoute(removes ? "LIQREMO" : "LIQADDO");
  if (timeInForce == "DAY" && !Contains(priceText, "CLO")) {
    const std::string route = m_roles.routes.GetLiquidityRoute(removes ? "LIQREM" : "LIQADD");
    if (!route.empty())
      return route;
  }
  if (m_roles.routes.IsNasdaqSymbol(symbol))
    return "DATK";
  if (price == 0)
    return "CMS";
  if (timeInForce == "OC" || timeInForce == "FOK")
    return "DATK";
  if (timeInForce == "OPG" || timeInForce == "GTC")
    return "CMS";
  const bool rests = letter == 'B' ? price < security->ask : price > security->bid;
  return rests ? "DATK" : "CMS";
}

std::string OrderTransmission::GetPrimaryExchangeRoute(const std::string &side, const std::string &symbol) {
  const char letter = SideLetter(side);
  if (letter != 'B' && letter != 'S')
    return {};
  SecurityFactsSource *source = m_roles.links.GetSecurityFacts();
  const std::optional<SecurityFacts> security = source ? source->Find(symbol) : std::nullopt;
  if (!security || !security->IsStock())
    return {};
  if (security->primaryExchangeName == "NSDQ")
    return m_roles.routes.IsNasdaqSymbol(symbol) ? "SOES" : "TAL";
  return security->primaryExchangeName;
}

// --- senders

bool OrderTransmission::SendNewOrder(NewOrderRequest *request, const NewOrderArgs &newOrder) {
  const std::string &givenRoute = newOrder.route;
  const int rateLimitFlag = newOrder.rateLimitFlag;
  const bool creditCheck = newOrder.creditCheck;
  const bool limitCheck = newOrder.limitCheck;
  const std::string &mtText = newOrder.infoTime;
  const std::string &msText = newOrder.infoSource;
  // The price as it was typed, taken before anything asks the request for
  // its price text (which it rebuilds from what it could read: "12.5.3"
  // would leave as a limit of 12.5).
  const std::string typedPrice =
      request ? std::string(request->Fields().priceText,
                            strnlen(request->Fields().priceText, sizeof request->Fields().priceText))
              : std::string();
  // Rebuilt from the price fields, which nothing below changes: built once,
  // it is also the text the send path gets.
  std::string priceText;
  const char *invalid = nullptr;
  if (!request)
    invalid = "Invalid New Order.";
  else if (request->GetSideText().empty())
    invalid = "Instruction not specified.";
  else if (request->GetQuantity() < 0)
    invalid = "Quantity not specified.";
  else if (request->GetSymbol().empty())
    invalid = "Symbol not specified.";
  else if ((priceText = request->GetPriceText()).empty())
    invalid = "Price not specified.";
  else if (request->GetCustomer().empty())
    invalid = "Customer not specified.";
  if (invalid) {
    ErrBox(std::string(invalid) + "  Order discarded.");
    return false;
  }
  if (const std::optional<std::string> refused = CheckOrderNumbers(request->GetQuantity(), typedPrice)) {
    BugOutLog(1, kOrderSendersSource, __LINE__, "CBarDoc::SendNewOrder() %s", refused->c_str());
    ErrBox(*refused + "  Order discarded.");
    return false;
  }
  const std::string symbol = request->GetSymbol();
  std::string route = givenRoute;
  if (route.empty())
    route = m_roles.routes.IsNasdaqSymbol(symbol) ? m_settings.otcImprovementQueue : "DEFAULT";
  const bool optionBit = request->HasFlag(kReqCall) || request->HasFlag(kReqPut);
  const bool child = request->Fields().childOrderText[0] != 0;
  const bool basket = request->Fields().basketId[0] != 0;
  if (route.find(';') != std::string::npos)
    return SendNewMultiOrder(*request, route, creditCheck, limitCheck);
  if (route.starts_with("Spray-")) {
    route = m_roles.routes.ResolveDestination(route, symbol, optionBit, false, child, 0, 0);
    return SendNewMultiOrder(*request, route, creditCheck, limitCheck);
  }
  const std::string key = request->GetSecurityKey(nullptr);
  const bool option = optionBit || (request->HasFlag(0x80) && key.find('_') == std::string::npos);
  std::string destination = m_roles.routes.ResolveDestination(route, symbol, option, basket, child, 0, 0);
  if (destination.empty())
    destination = route;
  request->SetRoute(destination.substr(0, 11));
  request->SetOtherItems(RemoveTokenValue(request->GetOtherItems(), "OT"));
  std::string text = request->ToText(m_roles.identity.GetStationId());

  const std::string listId = request->GetOrderTextField16();
  const bool qvr = CompareQvrBranch(m_roles.identity.GetUserBranch());
  if (!listId.empty() || qvr) {
    dov::CZovevFIX msg(dov::CZovevFIX::kOrder);
    if (dov::ParseZovevText(msg, text) != 0) {
      BugOutLog(4, kOrderSendersSource, __LINE__, "CBarDoc::SendNewOrder parse failed for '%s'\n", text.c_str());
    } else {
      msg.RemoveField(dov::tag::kBranch);
      msg.RemoveField(dov::tag::kSequence);
      if (qvr) {
        if (!mtText.empty()) {
          msg.SetField(dov::tag::kExtraItemMT, mtText);
          msg.SetCustomerExtraItem("MT", mtText.c_str());
        }
        if (!msText.empty()) {
          msg.SetField(dov::tag::kExtraItemMS, msText);
          msg.SetCustomerExtraItem("MS", msText.c_str());
        }
      }
      if (!listId.empty()) {
        msg.SetField(dov::tag::kMsgType, "E");
        msg.SetField(dov::tag::kListID, listId);
      }
      std::string formatted;
      if (msg.Format(formatted, false) > 0 && !formatted.empty())
        text = formatted;
    }
  }
  double price = 0;
  TakenSecurity taken{.facts = std::nullopt, .takenAt = plat::HandlerRunCount()};
  taken.facts = LookupSecurity(key);
  if (taken.facts) {
    price = taken.facts->GetMarketPrice();
    if (price == 0)
      price = LeadingPriceNumber(priceText);
  }
  const bool sideCheck = basket || child || !request->GetPingID().empty();
  bool modification = false;
  DotOrder *original = nullptr;
  const NewOrderRequestFields &f = request->Fields();
  const std::string originalBranch(f.originalBranch, strnlen(f.originalBranch, sizeof(f.originalBranch)));
  if (f.originalSequence != 0 && !originalBranch.empty()) {
    modification = true;
    if (DotOrderCollection *orders = m_roles.links.GetOrders())
      original = orders->FindOrderByDateKey(f.originalDate, originalBranch.c_str(), f.originalSequence);
    if (original)
      request->SetRoute(original->GetRoute());
  }
  std::string side = request->GetSideText();
  const std::string ping = request->GetPingID();
  if (!ping.empty() && ping[0] == 'C' && side.find("CROSS", 1) == std::string::npos) {
    while (!side.empty() && side.back() == ' ')
      side.pop_back();
    side += " CROSS SWEEP";
  }
  SendRequest args;
  args.orderText = std::move(text);
  args.side = side;
  args.quantity = request->GetQuantity();
  args.symbol = key;
  args.priceText = std::move(priceText);
  args.customer = request->GetCustomer();
  args.route = request->GetRoute();
  args.timeInForce = request->GetTimeInForce();
  args.branch = std::string(f.branch, strnlen(f.branch, sizeof(f.branch)));
  args.rateLimitFlag = rateLimitFlag;
  args.priceNumber = price;
  args.creditCheck = creditCheck;
  args.limitCheck = limitCheck;
  args.sideCheck = sideCheck;
  args.modification = modification;
  args.original = original;
  return SendMessageToRouter(std::move(args), &taken) == 1;
}

std::vector<int32_t> SplitMultiRouteQuantity(int32_t quantity, int32_t roundLot, size_t routes) {
  std::vector<int32_t> out;
  if (routes == 0)
    return out;
  const int64_t q = quantity;
  const int64_t lot = roundLot > 0 ? roundLot : 100;
  const int64_t n = static_cast<int64_t>(routes);
  const int64_t lots = (q / n) / lot;
  const int64_t base = lots * lot;
  const int64_t odd = q % lot;
  const int64_t extra = q / lot - n * lots;
  for (int64_t i = 0; i < n; ++i) {
    int64_t child = base;
    if (i < extra)
      child = base + lot;
    else if ((i == extra && base == 0) || (i == n - 1 && base != 0))
      child = base + odd;
    out.push_back(static_cast<int32_t>(child));
  }
  return out;
}

bool OrderTransmission::SendNewMultiOrder(NewOrderRequest &request, const std::string &routeList, bool creditCheck,
                                          bool limitCheck) {
  std::vector<std::string> names = SplitText(routeList, ";", true);
  const std::string key = request.GetSecurityKey(nullptr);
  const std::optional<SecurityFacts> security = LookupSecurity(key);
  double price = 0;
  if (security) {
    price = security->GetMarketPrice();
    if (price == 0)
      price = LeadingPriceNumber(request.GetPriceText());
  }
  const std::vector<std::string> known = m_roles.routes.GetRouteList();
  std::vector<std::string> routes;
  for (const auto &name : names) {
    if (std::find(known.begin(), known.end(), name) == known.end()) {
      BugOutLog(1, kOrderSendersSource, __LINE__, "CBarDoc::SendNewMultiOrder could not find route %s", name.c_str());
      continue;
    }
    routes.push_back(name);
  }
  if (routes.empty()) {
    BugOutLog(1, kOrderSendersSource, __LINE__, "ErrBox Title[%s]message:%s", "Spray Order Failed",
              "No valid routes to send to.");
    m_roles.notices.MessageBox("No valid routes to send to.", "Spray Order Failed", plat::kMbOk | plat::kMbIconError);
    return false;
  }
  const std::vector<int32_t> quantities =
      SplitMultiRouteQuantity(request.GetQuantity(), security ? security->roundLot : 0, routes.size());
  const bool optionBit = request.HasFlag(kReqCall) || request.HasFlag(kReqPut);
  const NewOrderRequestFields &f = request.Fields();
  const bool basket = f.basketId[0] != 0;
  const bool child = f.childOrderText[0] != 0;
  int64_t unsent = request.GetQuantity();
  bool sent = false;
  for (size_t i = 0; i < routes.size() && unsent != 0; ++i) {
    request.SetQuantity(quantities[i]);
    unsent -= quantities[i];
    std::string destination =
        m_roles.routes.ResolveDestination(routes[i], request.GetSymbol(), optionBit, basket, child, 0, 0);
    if (destination.empty())
      destination = routes[i];
    request.SetRoute(destination.substr(0, 11));
    request.SetOtherItems(RemoveTokenValue(request.GetOtherItems(), "OT"));
    SendRequest args;
    args.orderText = request.ToText(m_roles.identity.GetStationId());
    args.side = request.GetSideText();
    args.quantity = quantities[i];
    args.symbol = key;
    args.priceText = request.GetPriceText();
    args.customer = request.GetCustomer();
    args.route = request.GetRoute();
    args.timeInForce = request.GetTimeInForce();
    args.branch = std::string(f.branch, strnlen(f.branch, sizeof(f.branch)));
    args.rateLimitFlag = 0;
    args.priceNumber = price;
    args.creditCheck = creditCheck;
    args.limitCheck = limitCheck;
    args.sideCheck = basket || child || !request.GetPingID().empty();
    sent = SendMessageToRouter(std::move(args)) == 1;
    if (!sent)
      return false;
  }
  return sent;
}

// --- order-entry helpers

std::string OrderTransmission::GetDefaultCustomerForSymbol(const std::string &symbol, bool option) const {
  const auto overridden = SplitPairs(m_settings.defaultCustomerOverrides, symbol);
  if (!overridden.empty())
    return overridden.front();
  if (option)
    return m_settings.defaultOptionCustomer.empty() ? m_settings.defaultCustomer : m_settings.defaultOptionCustomer;
  if (IsCurrencySymbol(symbol.c_str()))
    return m_settings.defaultFxCustomer;
  return m_settings.defaultCustomer;
}

std::string OrderTransmission::GetDefaultRouteOverride(const std::string &symbol) const {
  const auto overridden = SplitPairs(m_settings.defaultRouteOverrides, symbol);
  return overridden.empty() ? std::string() : overridden.front();
}

std::string OrderTransmission::GetCustomerExtraEntryCode(const std::string &displayName) const {
  for (const auto &item : SplitText(m_settings.customerExtraEntries, "|", true)) {
    const std::vector<std::string> parts = SplitText(item, ",", false);
    if (parts.size() >= 2 && parts[1] == displayName)
      return parts[0];
  }
  return {};
}

std::string OrderTransmission::AskBoothRouting(const std::string &route, bool exchangeWord, std::string &exchange,
                                               std::string &boothMessage) {
  std::string code;
  exchange.clear();
  boothMessage.clear();
  OrderEntryDialogs *dialogs = m_roles.links.GetOrderEntryDialogs();
  if (route.empty() || !m_roles.routes.FindBoothEntry(route, code, exchange)) {
    code.clear();
    exchange.clear();
    if (dialogs) {
      const RoutingCodeResult answer = dialogs->RunRoutingCode();
      if (answer.Ok() && !answer.code.empty() && std::isalnum(static_cast<unsigned char>(answer.code[0])) &&
          !answer.exchange.empty()) {
        code = answer.code;
        exchange = answer.exchange;
      }
    }
  }
  if (m_settings.messageToBooth && !code.empty() && dialogs) {
    const BoothMessageResult answer = dialogs->RunBoothMessage();
    if (answer.Ok())
      boothMessage = answer.message;
  }
  if (exchangeWord) {
    std::string word = exchange;
    TrimText(word);
    for (auto &c : word)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    exchange = word.starts_with("A") ? "AM" : word.starts_with("N") ? "NY" : "";
  }
  return code;
}

std::string NormalizeInstructionText(std::string &text, bool add) {
  if (text.size() > 255)
    text.resize(255);
  // Words split at the C locale's blanks, as a stream reads them; an order's
  // entry normalises its instructions twice, so no stream is made for it.
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
  std::string out;
  bool three = false;
  const std::string_view all = text;
  size_t at = 0;
  while (at < all.size()) {
    while (at < all.size() && blank(all[at]))
      ++at;
    const size_t start = at;
    while (at < all.size() && !blank(all[at]))
      ++at;
    if (at == start)
      break;
    const std::string_view token = all.substr(start, at - start);
    if (token == "3") {
      three = true;
      continue;
    }
    out.append(token);
    out += ' ';
  }
  if (three || add)
    out += "3";
  text = out;
  return text;
}

void OrderTransmission::AddPreassignedStrategyReference(int32_t number,
                                                        std::shared_ptr<const PreassignedStrategy> strategy,
                                                        const std::string &branch, const std::string &customer) {
  if (!strategy) {
    BugOutLog(4, kOrderSendersSource, __LINE__,
              "CBarDoc::AddPreassignedStrategyReference() Missing strategy template, exiting.");
    return;
  }
  const std::string name = strategy->GetName();
  m_preassigned[number] = std::move(strategy);
  RouterOutbox &outbox = m_roles.links.Outbox();
  if (!outbox.HasSession())
    return;
  dov::NoticeMessage notice;
  notice.SetAttribute("Tr", m_roles.identity.GetTraderId());
  notice.SetAttribute("StaID", m_roles.identity.GetStationId());
  notice.SetAttribute("Br", branch);
  notice.SetAttribute("Cust", customer);
  notice.SetAttribute("NoticeText", fmt::sprintf("AddPreassignedStrategyReference('%ld' - '%s', Branch '%s'",
                                                 static_cast<long>(number), name, branch));
  notice.SetErrLvl(1);
  outbox.Notice(notice);
}

std::shared_ptr<const PreassignedStrategy> OrderTransmission::TakePreassignedStrategy(int32_t number) {
  const auto found = m_preassigned.find(number);
  if (found == m_preassigned.end())
    return nullptr;
  auto strategy = found->second;
  m_preassigned.erase(found);
  return strategy;
}

} // namespace qel
