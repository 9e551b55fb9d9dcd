#pragma once
// Reading the text files the local peers are given: users, updates,
// entitlements, day files.
#include <string>
#include <utility>
#include <vector>

namespace qel::tools {

// The file's text without its trailing line ends; false when it cannot be
// read.
bool ReadWholeFile(const std::string &path, std::string &out);

// A line of a file and its number (from 1).
using NumberedLine = std::pair<int, std::string>;

// The file's lines with their numbers, each without its line end (a carriage
// return before it too); empty lines and lines starting '#' are left out.
// False with "cannot read <path>" in error.
bool ReadFileLines(const std::string &path, std::vector<NumberedLine> &lines, std::string &error);

} // namespace qel::tools
