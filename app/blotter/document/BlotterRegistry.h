#pragma once
// The registry of the blotter's rows as the document's other blotter parts
// reach a group's row (the basket row's own price steps). The blotter rows'
// module offers it.
namespace qel {

class olvItemManager;

class BlotterRegistry {
public:
  virtual ~BlotterRegistry() = default;
  // Null before the rows are built and after they go.
  virtual olvItemManager *Manager() const = 0;
};

} // namespace qel
