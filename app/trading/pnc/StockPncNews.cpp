/*
 * Builds the address a stock window's news button opens. ReadStockPncNews runs the whole path: it
 * reads the provider, has MapStockPncNewsSymbol turn the symbol into the provider's form, reads
 * the template of the provider that mapping returned, and passes both to BuildStockPncNews. The
 * only state kept between calls is the caller's newsAddress, the last template that passed the
 * check.
 */
#include "app/trading/pnc/StockPncNews.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "app/foundation/SettingsTable.h"

namespace qel {

namespace {

constexpr TextSettingRow kStockPncNewsProviderRow = TextRow("News", "Provider", "Yahoo");
// ReadStockPncNews passes the key at read time, the mapped provider's name plus "URL".
constexpr TextSettingRow kStockPncNewsUrlRow = TextRow("News", "", "");

// A foreign symbol's suffix and the exchange the other provider names.
constexpr std::array<std::pair<const char *, const char *>, 24> kStockPncNewsExchanges = {{
    {"T", "TSE"},  {"L", "LON"},  {"VI", "VIE"}, {"v", "CVE"},  {"LS", "ELI"}, {"VX", "VTX"},
    {"AS", "AMS"}, {"M", "BMV"},  {"Z", "SWX"},  {"BR", "EBR"}, {"MA", "MCE"}, {"BE", "BER"},
    {"CO", "EBR"}, {"MI", "BIT"}, {"FF", "FRA"}, {"HE", "HEL"}, {"OL", "OSL"}, {"SG", "SIN"},
    {"HK", "HKG"}, {"PA", "EPA"}, {"AX", "ASX"}, {"ST", "STO"}, {"JP", "TYO"}, {"", ""},
}};

bool StockPncNewsSameText(const std::string &a, const std::string &b) {
  // The sizes are compared first because std::equal reads b for as long as a lasts. The characters
  // are taken as unsigned char since std::tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

bool StockPncNewsStartsWith(const std::string &text, const std::string &head) {
  return text.size() >= head.size() && StockPncNewsSameText(text.substr(0, head.size()), head);
}

} // namespace

std::string StockPncPercentEncode(const std::string &text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, so that c >> 4 stays within 0 to 15 as an index into kHex: '&' is 0x26 and becomes
  // "%26".
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

StockPncNewsSymbol MapStockPncNewsSymbol(const std::string &provider, const std::string &symbol) {
  // The search starts at index 1, so "-X" has no suffix and is encoded whole.
  const size_t dash = symbol.find('-', 1);
  if (dash == std::string::npos || dash == 0)
    return {.provider = provider, .text = StockPncPercentEncode(symbol)};
  const std::string suffix = symbol.substr(dash + 1);
  const std::string base = symbol.substr(0, dash);
  if (StockPncNewsSameText(provider, "Yahoo")) {
    // A suffix without a Yahoo form of its own passes unchanged: "ABC-L" gives "ABC.L".
    std::string mapped = suffix;
    if (suffix == "T")
      mapped = "TO";
    else if (suffix == "M")
      mapped = "MX";
    else if (suffix == "SG")
      mapped = "SI";
    return {.provider = provider, .text = StockPncPercentEncode(base + "." + mapped)};
  }
  std::string exchange = suffix;
  for (const auto &[from, to] : kStockPncNewsExchanges)
    if (*from != '\0' && suffix == from) {
      exchange = to;
      break;
    }
  // The colon is written already encoded and the two parts are encoded separately; encoding the
  // joined text would turn "%3A" into "%253A".
  return {.provider = "Google", .text = StockPncPercentEncode(exchange) + "%3A" + StockPncPercentEncode(base)};
}

StockPncNewsAction BuildStockPncNews(const std::string &provider, const std::string &symbol,
                                     const std::string &urlTemplate, std::string &newsAddress) {
  if (symbol.empty())
    return {};
  // A template equal to the kept one has already passed the check. A template without a scheme
  // differs from its kept form, so it is completed and checked again on each call.
  if (urlTemplate != newsAddress) {
    std::string address = urlTemplate;
    if (!StockPncNewsStartsWith(address, "http://") && !StockPncNewsStartsWith(address, "https://"))
      address = "http://" + address;
    if (address.find(kStockPncNewsPlaceholder) == std::string::npos)
      return {.kind = StockPncNewsAction::Kind::kBadTemplate, .address = {}, .provider = provider};
    newsAddress = address;
  }
  if (newsAddress.empty())
    return {.kind = StockPncNewsAction::Kind::kBadTemplate, .address = {}, .provider = provider};
  std::string address = newsAddress;
  const std::string placeholder = kStockPncNewsPlaceholder;
  // The search resumes behind the inserted symbol, so a symbol that itself contained the
  // placeholder could not make the loop run forever.
  for (size_t at = address.find(placeholder); at != std::string::npos;
       at = address.find(placeholder, at + symbol.size()))
    address.replace(at, placeholder.size(), symbol);
  return {.kind = StockPncNewsAction::Kind::kOpen, .address = address, .provider = provider};
}

std::string ReadStockPncNewsProvider() { return ReadSetting(kStockPncNewsProviderRow); }

StockPncNewsAction ReadStockPncNews(const std::string &symbol, std::string &newsAddress) {
  if (symbol.empty())
    return {};
  const StockPncNewsSymbol mapped = MapStockPncNewsSymbol(ReadStockPncNewsProvider(), symbol);
  // The key follows the mapped provider, not the configured one: with "Bing", "IBM" reads
  // "BingURL" but "VOD-L" reads "GoogleURL".
  const std::string urlTemplate = ReadSetting(kStockPncNewsUrlRow, mapped.provider + "URL");
  return BuildStockPncNews(mapped.provider, mapped.text, urlTemplate, newsAddress);
}

} // namespace qel
