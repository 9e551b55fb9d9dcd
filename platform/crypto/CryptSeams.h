#pragma once
// Private to platform/crypto and its testing header: what tests may do to the
// provider's store that the program never does.
#include <string>

namespace plat {

// Forgets every key container.
void ForgetCryptContainers();

// Loads the providers into a throw-away library context whose module folder
// is the given one, and says what failed ("" when both loaded).
std::string ProbeCryptProviders(const std::string &module_folder);

} // namespace plat
