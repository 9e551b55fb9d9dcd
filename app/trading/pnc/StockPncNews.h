#pragma once
// The "News" button of a stock point-and-click window without the window:
// the symbol as a news site names it (a foreign symbol's market suffix
// mapped for the provider), the provider's address template checked, and
// the address to open.
#include <string>

namespace qel {

constexpr const char *kStockPncNewsSection = "News";
constexpr const char *kStockPncNewsDefaultProvider = "Yahoo";
constexpr const char *kStockPncNewsPlaceholder = "##SYMB##";
constexpr const char *kStockPncNewsClientMissing = "You must open your NewsEdge client to get News Update.";
constexpr const char *kStockPncNewsBadTemplate = "%s URL symbol has not been set properly.";

// The provider and the symbol text the address takes: "RY-T" with "Yahoo"
// gives "RY.TO"; with another provider "Google" and "TSE%3ARY". The symbol
// is percent-encoded; a plain symbol keeps the provider.
struct StockPncNewsSymbol {
  std::string provider;
  std::string text;
  bool operator==(const StockPncNewsSymbol &) const = default;
};
StockPncNewsSymbol MapStockPncNewsSymbol(const std::string &provider, const std::string &symbol);

// Letters, digits and "-._~" stay; every other byte becomes "%XX".
std::string StockPncPercentEncode(const std::string &text);

// What the button does.
struct StockPncNewsAction {
  enum class Kind {
    kNothing,     // no symbol
    kOpen,        // open the address
    kBadTemplate, // the template has no placeholder: message, nothing opened
  };
  Kind kind = Kind::kNothing;
  std::string address;  // kOpen
  std::string provider; // kBadTemplate: the provider named in the message
  bool operator==(const StockPncNewsAction &) const = default;
};

// The address for the symbol from the provider's template ("News"/
// "<provider>URL"): "http://" put in front unless it begins with "http://"
// or "https://" (any case); refused without the placeholder. newsAddress is
// the window's last accepted template, replaced when a new one passes.
StockPncNewsAction BuildStockPncNews(const std::string &provider, const std::string &symbol,
                                     const std::string &urlTemplate, std::string &newsAddress);

// Reads the provider and its template from section "News" and builds the
// action; an empty template stays empty (the station has no built-in news
// address).
StockPncNewsAction ReadStockPncNews(const std::string &symbol, std::string &newsAddress);
std::string ReadStockPncNewsProvider();

} // namespace qel
