#pragma once
// The document's saved integrated quote watches (up to 15, each a settings
// section "IQW1".."IQW15" named by its "DisplayName") with their menu and
// commands, and the colour tables of the point-and-click windows and the
// option position analytics. A watch opens through the window port by its
// kind with its section and its command, the way the layout reopens it; the menu lists the named watches for the frame.
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/foundation/PointNClickColors.h"
#include "app/marketdata/IntegratedQuoteWatchMenu.h"

namespace qel {

class StationFactsRole;
class DocumentWindows;

// The label of a watch in the menu: its first 30 characters and "...".
std::string IntegratedQuoteWatchMenuLabel(const std::string &name);
// The named watches in slot order.
std::vector<IntegratedQuoteWatchMenuEntry> IntegratedQuoteWatchMenuEntries();
// The title of a saved watch's window.
std::string IntegratedQuoteWatchTitle(const std::string &name);

// "Display" "CenterForCloseout" is not 0 (the value read is written back).
bool IsCenterForCloseout();
// "News" "Provider" is exactly "NewsEdge".
bool IsNewsEdgeProvider();

class QuoteWatchColorCommands final : public DocumentModule,
                                      public IntegratedQuoteWatchMenuFill,
                                      public PointNClickColorSchemes {
public:
  QuoteWatchColorCommands();

  const char *Name() const override { return "Quote watch and colour commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  // "New...": a watch in the first free slot; true when one opened.
  bool OnIntegratedQuoteWatchNew();
  // Saved watch n = command - 20533: raised when its window is open, else
  // opened; true when one is shown.
  bool OnIntegratedQuoteWatchOpen(int command);
  // Greyed while the station has no integrated quote watch window.
  bool CanOpenIntegratedQuoteWatch() const;

  void FillIntegratedQuoteWatchMenu() override;
  void SetIntegratedQuoteWatchMenu(IntegratedQuoteWatchMenu *menu) override { m_menu = menu; }

  void LoadPointNClickColorScheme() override;
  void LoadOptionPointNClickColorScheme() override;
  int LoadOptionPositionColorScheme() override;
  const StockPointNClickColors &StockPointNClickColorScheme() const override { return m_stockColors; }
  const OptionPointNClickColors &OptionPointNClickColorScheme() const override { return m_optionColors; }
  const OptionPointNClickColors &OptionPositionColorScheme() const override { return m_positionColors; }

private:
  DocumentWindows *Windows() const;
  bool OpenWatch(int slot);
  void Box(const std::string &text);

  StationFactsRole *m_station = nullptr;
  IntegratedQuoteWatchMenu *m_menu = nullptr;
  StockPointNClickColors m_stockColors{};
  OptionPointNClickColors m_optionColors{};
  OptionPointNClickColors m_positionColors{};
};

} // namespace qel
