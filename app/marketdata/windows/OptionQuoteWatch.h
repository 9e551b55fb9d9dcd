#pragma once
// The one "Option Quote Watch": the option series the trader chose, one row
// each, with last, change, volume, bid and ask with their market centres,
// sizes, open interest and previous close, kept live from the option feed.
// The rows are stored in "Input"/"OptionQuoteWatchList". A double click
// opens the option point-and-click window of the series' underlying.
#include <set>
#include <string>

#include "app/marketdata/windows/QuoteWatchKindsDialog.h"
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class COptionQuoteWatch : public CQuoteWatchKindsDialog {
public:
  enum : int {
    kIdd = 178,
    kGroup = 1761,
    kList = 1760,
    kAdd = 1318,
    kDelete = 1320,
    kTimer = 449,
  };
  enum Column : int {
    kColSymbol,
    kColLast,
    kColNetChange,
    kColVolume,
    kColBid,
    kColBidCenter,
    kColAsk,
    kColAskCenter,
    kColSize,
    kColOpenInterest,
    kColPrevClose,
    kColPrevCloseCenter,
    kColumnCount,
  };
  static constexpr const char *kKind = kOptionQuoteWatchKind.text;
  static constexpr const char *kCaption = "Option Quote Watch";
  static constexpr const char *kSection = "OptionQuoteWatch";
  static constexpr plat::ColorRef kDefaultBackground = 0xE1FFFF;

  // `open` (may be null) holds the window while it lives.
  COptionQuoteWatch(plat::WindowServices &services, QuoteWatchKindsStation &station, QuoteWatchKindsDialogs *dialogs,
                    std::shared_ptr<QuoteWatchKindsOpen> open = {});
  ~COptionQuoteWatch() override;

  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // Whether a row for the symbol was added since the window opened (rows
  // deleted since included).
  bool ContainsSymbol(const std::string &symbol) const { return m_symbols.count(symbol) > 0; }
  // The security of a series as typed (blanks as "_"), found or added under
  // the window's caption; null when none.
  Security *FindSecurity(const std::string &symbol);
  // The option feed came back: every row listens again and is redrawn.
  void OnOptionQuotesRenewed();
  void RefreshRows();

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnTimer(uintptr_t id) override;
  void OnSetColor() override;
  bool HasCopyCommands() const override { return true; }
  void OnDeleteKey() override { OnDelete(); }

private:
  void LoadList();
  void SaveList();
  void OnAdd();
  void OnDelete();
  void OnDoubleClick(int row);

  std::shared_ptr<QuoteWatchKindsOpen> m_open;
  std::string m_caption;
  std::set<std::string> m_symbols;
  plat::ColorRef m_backColor = kDefaultBackground;
};

} // namespace qel
