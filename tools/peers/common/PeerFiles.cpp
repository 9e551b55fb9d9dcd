/*
 * Reads a text file either whole or as numbered lines, reporting a path that cannot be opened by
 * returning false.
 */
#include "tools/peers/common/PeerFiles.h"

#include <fstream>
#include <sstream>

namespace qel::tools {

bool ReadWholeFile(const std::string &path, std::string &out) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::stringstream text;
  text << in.rdbuf();
  out = text.str();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
    out.pop_back();
  return true;
}

bool ReadFileLines(const std::string &path, std::vector<NumberedLine> &lines, std::string &error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == '#')
      continue;
    lines.emplace_back(number, line);
  }
  return true;
}

} // namespace qel::tools
