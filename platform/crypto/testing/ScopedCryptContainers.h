#pragma once
// Tests: the provider's key containers start empty and are forgotten again
// at the end of the scope. ProbeCryptProviders shows the failure text of a
// missing provider.
#include "platform/crypto/CryptSeams.h"

namespace plat {

class ScopedCryptContainers {
public:
  ScopedCryptContainers() { ForgetCryptContainers(); }
  ~ScopedCryptContainers() { ForgetCryptContainers(); }
  ScopedCryptContainers(const ScopedCryptContainers &) = delete;
  ScopedCryptContainers &operator=(const ScopedCryptContainers &) = delete;
};

} // namespace plat
