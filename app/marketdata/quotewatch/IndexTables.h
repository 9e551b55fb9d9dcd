#pragma once
// What the index and integrated quote watches build from the index tables:
// the symbol behind a description the trader picked, the drop-down lists and
// the "Index" menus. The tables themselves and the index tests
// (IsIndexSymbol...) are the ones the securities use.
#include <optional>
#include <string>
#include <string_view>

namespace plat {
class ControlSurface;
}

namespace qel {

// The first command id of each index menu; an item's id is this plus its
// position.
inline constexpr int kNasdaqIndexMenuFirstId = 20653;
inline constexpr int kNasdaqIndexMenuLastId = 20752;
inline constexpr int kOtherIndexMenuFirstId = 20753;
inline constexpr int kOtherIndexMenuLastId = 20952;

// The menu an index menu filler writes into (a plain string item, state 0,
// at the position).
class IndexMenu {
public:
  virtual ~IndexMenu() = default;
  virtual void InsertItem(int position, int commandId, const std::string &text) = 0;
};

// The symbol of a description or drop-down text: the three or four
// characters between its first "(" and first ")" when a table holds them
// ("DJS" and "DJT" standing for DOWJONES and DOWDTX), else the row whose
// whole description is the text (the ISE table is not searched); empty when
// none.
std::string GetIndexSymbolFromText(std::string_view text);

// Every description of the NASDAQ or CBOE table, in table order, added to
// the combo box; nothing without a surface.
void FillNasdaqIndexCombo(plat::ControlSurface *surface, int comboId);
void FillOtherIndexCombo(plat::ControlSurface *surface, int comboId);

// One item per row of the NASDAQ or CBOE table: the description with every
// "&" doubled (so the ampersand is drawn), cut to 120 characters; nothing
// without a menu.
void FillNasdaqIndexMenu(IndexMenu *menu);
void FillOtherIndexMenu(IndexMenu *menu);
std::string IndexMenuItemText(std::string_view description);

// The symbol an index menu's command stands for; none for an id of no item.
std::optional<std::string> IndexSymbolOfMenuCommand(int commandId);

} // namespace qel
