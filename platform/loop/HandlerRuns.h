#pragma once
// Window procedures and socket callbacks that any loop of the process has
// run so far. A caller holding a copy of state that only handlers change
// (a box or a dialog runs the loop) reads the count twice: the same count
// means no handler ran in between, so the copy is still the state.
#include <cstdint>

namespace plat {

uint64_t HandlerRunCount();
// Counts one run; the loops call it for every procedure and callback.
void CountHandlerRun();

} // namespace plat
