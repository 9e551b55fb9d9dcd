#pragma once
// The one "Index Quote Watch": indexes with their description, last, bid,
// ask, net change in points and percent, high and low, an arrow for the
// last tick and a text colour for the direction. Indexes are added from the
// NASDAQ and the other indexes' drop-down lists; the rows are stored in
// "Input"/"IndexQuoteWatchList".
#include <string>

#include "app/marketdata/windows/SymbolQuoteWatch.h"
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class CIndexQuoteWatch : public CSymbolQuoteWatch {
public:
  enum : int {
    kIdd = 221,
    kGroup = 1761,
    kList = 1760,
    kNasdaqCaption = 2031,
    kNasdaqList = 2028,
    kNasdaqAdd = 2034,
    kOtherCaption = 2033,
    kOtherList = 2087,
    kOtherAdd = 2038,
    kAmexCaption = 2089,
    kAmexList = 2086,
    kAmexAdd = 2035,
    kDelete = 1320,
    kDeleteAll = 2641,
    kTimer = 453,
  };
  enum Column : int {
    kColSymbol,
    kColDesc,
    kColLast,
    kColBid,
    kColAsk,
    kColNetChange,
    kColNetChangePercent,
    kColHigh,
    kColLow,
    kColumnCount,
  };
  // The state images of the last tick.
  enum TickImage : int { kIndexTickBlank = 1, kIndexTickDown = 2, kIndexTickUp = 3, kIndexTickLeft = 4 };
  static constexpr const char *kKind = kIndexQuoteWatchKind.text;
  static constexpr const char *kCaption = "Index Quote Watch";
  static constexpr const char *kSection = "IndexQuoteWatch";

  // `open` (may be null) holds the window while it lives.
  CIndexQuoteWatch(plat::WindowServices &services, QuoteWatchKindsStation &station, QuoteWatchKindsDialogs *dialogs,
                   std::shared_ptr<QuoteWatchKindsOpen> open = {});

  static const plat::DialogTemplate &Template();
  std::string Kind() const override { return kKind; }

  const QuoteWatchColors &Colors() const { return m_colors; }
  // An index's security (the option feed quotes the indexes).
  Security *FindSecurity(const std::string &symbol) override;
  void RefreshRows() override;

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnSetColor() override;
  void OnDeleteKey() override { OnDelete(); }

private:
  void LoadList();
  void SaveList();
  // Add from the drop-down list of the pressed button.
  void OnAdd(int listId);
  void OnDelete();
  void OnDeleteAll();

  QuoteWatchOpenEntry<CIndexQuoteWatch> m_open;
  QuoteWatchColors m_colors;
  bool m_closed = false;
};

} // namespace qel
