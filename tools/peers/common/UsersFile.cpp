/*
 * Collects the pairs in a local list and hands it over after the last line has passed, so a
 * failure leaves the caller's users as they were.
 */
#include "tools/peers/common/UsersFile.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace qel::tools {

bool ReadUsersFile(const std::string &path, std::vector<UserEntry> &users, std::string &error, size_t max_length) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    error = "cannot read " + path;
    return false;
  }
  // Refuses on write and execute bits too: 0640 and 0601 fail, 0600 and 0400 pass.
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    error = path + " must be readable by its owner only (chmod 600)";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::vector<UserEntry> read;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == '#')
      continue;
    std::istringstream fields(line);
    std::string user, password, extra;
    // A third word is refused like a missing second one, so a password cannot hold blanks. The
    // error gives the line's number but not its text, which may hold a password.
    if (!(fields >> user >> password) || (fields >> extra) ||
        (max_length > 0 && (user.size() > max_length || password.size() > max_length))) {
      error = "bad line " + std::to_string(number) + " in " + path + " (\"user password\"";
      if (max_length > 0)
        error += ", each at most " + std::to_string(max_length) + " characters";
      error += ")";
      return false;
    }
    read.emplace_back(std::move(user), std::move(password));
  }
  users = std::move(read);
  return true;
}

} // namespace qel::tools
