#pragma once
// Whether a symbol is still shown somewhere in the station, asked by a
// window about to let the symbol's quotes go: while another window (or the
// current security, a spreadsheet topic, a pair, a multileg) shows it, the
// subscription stays. The document answers it over the window kinds; the
// frame hands the answer to the option windows' views.
#include <string>
#include <string_view>

namespace qel {

class ShownSymbols {
public:
  virtual ~ShownSymbols() = default;
  // True when something other than the asker shows the symbol. The asker is
  // the asking window's kind (empty: no window asks); the option windows
  // count the windows of their own kind themselves, so a window of the
  // asker's kind is not counted here.
  virtual bool IsSymbolShownElsewhere(const std::string &symbol, std::string_view askerKind) = 0;
};

} // namespace qel
