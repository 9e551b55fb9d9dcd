#pragma once
// A cross that a window swept for and handed to the document, kept under its
// cross key (station, "_" and cross id) until it is done or halted.
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace qel {

class MasterOrder;

struct PendingCross {
  std::string buyCustomer;
  std::string sellCustomer;
  std::string buyBranch;
  std::string sellBranch;
  std::string priceText;
  std::string route;
  std::string locateCode;
  bool isShort = false;
  int quantity = 0;
  int count = 0;
  MasterOrder *masterOrder = nullptr; // not owned; the parent of a child cross
};

// The crosses handed over by the windows and not yet done, by cross key.
class PendingCrossBook {
public:
  void Add(const std::string &crossKey, std::unique_ptr<PendingCross> cross) { m_crosses[crossKey] = std::move(cross); }
  PendingCross *Find(const std::string &crossKey) const {
    auto found = m_crosses.find(crossKey);
    return found == m_crosses.end() ? nullptr : found->second.get();
  }
  void Remove(const std::string &crossKey) { m_crosses.erase(crossKey); }
  bool IsEmpty() const { return m_crosses.empty(); }

private:
  std::map<std::string, std::unique_ptr<PendingCross>> m_crosses;
};

} // namespace qel
