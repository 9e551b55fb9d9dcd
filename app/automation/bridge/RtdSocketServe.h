#pragma once
// The local socket of spreadsheets and scripts, served once the program
// asks (after the document's initialisation).
#include <string>

namespace qel {

class RtdSocketServe {
public:
  virtual ~RtdSocketServe() = default;
  // path: the socket's name (empty: the default one). False (logged) when it
  // cannot be served; the station runs on.
  virtual bool Listen(const std::string &path) = 0;
};

} // namespace qel
