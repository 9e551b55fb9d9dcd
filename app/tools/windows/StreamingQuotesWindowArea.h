#pragma once
// The streaming quotes windows' area: their station over the baskets
// module's desks and templates and the base currency, built at connect. Its
// own small area beside the baskets' windows, as the desks and templates
// are the baskets module's.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class StreamingQuotesWindowsStation;

class StreamingQuotesWindowArea final : public WindowArea {
public:
  StreamingQuotesWindowArea();
  ~StreamingQuotesWindowArea() override;

  const char *Name() const override { return "StreamingQuotes"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The open windows close without a question, their floating orders
  // cancelled, and the base currency stops reaching them.
  void Close() override;

private:
  AreaWindows *m_windows = nullptr;
  std::unique_ptr<StreamingQuotesWindowsStation> m_station;
};

// The streaming quotes window's and the quote manager's kinds.
void RegisterStreamingQuotesWindows(WindowKinds &kinds);

} // namespace qel
