#pragma once
// The one "Option Quote Watch": the option series the trader chose, one row
// each, with last, change, volume, bid and ask with their market centres,
// sizes, open interest and previous close, kept live from the option feed.
// The rows are stored in "Input"/"OptionQuoteWatchList". A double click
// opens the option point-and-click window of the series' underlying.
#include <string>

#include "app/marketdata/windows/SymbolQuoteWatch.h"
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class COptionQuoteWatch : public CSymbolQuoteWatch {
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

  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  // The security of a series as typed (blanks as "_"), found or added under
  // the window's caption; null when none.
  Security *FindSecurity(const std::string &symbol) override;
  void RefreshRows() override;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnSetColor() override;
  bool HasCopyCommands() const override { return true; }
  void OnDeleteKey() override { OnDelete(); }

private:
  void LoadList();
  void SaveList();
  void OnAdd();
  void OnDelete();
  void OnDoubleClick(int row);

  QuoteWatchOpenEntry<COptionQuoteWatch> m_open;
  plat::ColorRef m_backColor = kDefaultBackground;
};

} // namespace qel
