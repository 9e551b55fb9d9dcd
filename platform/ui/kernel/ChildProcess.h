#pragma once
// Runs a helper program a window needs the output of (the route tracer of
// the connection diagnostics): found on PATH, given its arguments directly
// (never through a shell), its standard output and error read together, and
// killed when it runs past its time.
#include <string>
#include <vector>

namespace plat {

// The full path of the first program of that name on PATH; empty when none.
std::string FindOnPath(const std::string &program);

struct ChildResult {
  bool started = false;
  bool timed_out = false;
  int exit_code = -1;
  std::string output;
};

// Runs path with the arguments (argv[0] is the path), waiting at most
// timeout_ms of real time.
ChildResult RunChildProcess(const std::string &path, const std::vector<std::string> &args, int timeout_ms);

} // namespace plat
