#pragma once
// The parent-order manager for those who look parents up apart from its
// module (the blotter's rows, the strategies' host): null before the
// "MasterSlaveManager" step makes it and after its close.
namespace qel {

class MasterSlaveManager;

class ParentOrderManagerSource {
public:
  virtual ~ParentOrderManagerSource() = default;
  virtual MasterSlaveManager *Manager() = 0;
};

} // namespace qel
