// The users file of the local peers: one "user password" pair per line,
// blank lines and lines starting with '#' skipped. It holds passwords, so a
// file that its group or others may read is refused.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qel::tools {

using UserEntry = std::pair<std::string, std::string>; // user, password

// False with a one-line reason in `error` when the file is missing, readable
// by others, or has a line that is not two words (or, with max_length above
// 0, a word longer than that).
bool ReadUsersFile(const std::string &path, std::vector<UserEntry> &users, std::string &error, size_t max_length = 0);

} // namespace qel::tools
