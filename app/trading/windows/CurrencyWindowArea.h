#pragma once
// The currency windows' area: the currency order windows' station with the
// list of open ones (command 21025, the quote watch's pairs, the blotter's
// currency orders) and the foreign-currency stock ticket's station (command
// 21027), built at connect from the document's roles, the option spreads'
// views and the order bar's switch. The open windows close with the area,
// while the views they read are there.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class CFxTradeVector;
class ForeignCurrencyWindowStation;
class FxTradeWindowStation;

class CurrencyWindowArea final : public WindowArea {
public:
  CurrencyWindowArea();
  ~CurrencyWindowArea() override;

  const char *Name() const override { return "Currency"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The open currency order windows close, keeping the entries of those with
  // a pair; the foreign-currency ticket closes.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  // Freed in reverse: the list of open windows goes before the station they
  // read.
  std::unique_ptr<ForeignCurrencyWindowStation> m_foreign;
  std::unique_ptr<FxTradeWindowStation> m_fxTrade;
  std::unique_ptr<CFxTradeVector> m_fxWindows;
};

// The currency windows' kinds: the currency order and the foreign-currency
// stock ticket.
void RegisterCurrencyWindows(WindowKinds &kinds);

} // namespace qel
