#pragma once
// Replaces a file in one step: the bytes go to a fresh file beside it, which
// is flushed and then renamed over the old one, so that a reader (or a crash
// halfway) sees either the old file or the whole new one.
#include <string>
#include <string_view>

namespace qel {

// False (and the old file untouched) when the new one cannot be written.
bool WriteFileAtomically(const std::string &path, std::string_view bytes);

} // namespace qel
