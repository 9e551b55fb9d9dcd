#pragma once
// The spreadsheet server's clients as the main frame sees them: whether the
// manager is there (made during the document's start-up, gone at its
// close), how many spreadsheets are connected, and the close that tells
// them to go; and, for the windows letting a symbol's quotes go, whether a
// spreadsheet's topic still follows it.
#include <string>

namespace qel {

class RtdConnections {
public:
  virtual ~RtdConnections() = default;
  virtual bool Exists() const = 0;
  virtual int ConnectionCount() const = 0;
  virtual void Disconnect() = 0;
  virtual bool IsSymbolWatched(const std::string &symbol) const = 0;
};

} // namespace qel
