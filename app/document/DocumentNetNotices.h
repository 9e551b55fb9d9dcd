#pragma once
// The socket layer's warnings (a listener that cannot bind) as the program's
// boxes. Headless there is no notifier: the socket layer's own log line is
// all that is left of them.
#include <string>

#include "app/document/DocumentPorts.h"
#include "libdov/net/NetNotices.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

class DocumentNetNotices final : public dov::NetNotices {
public:
  // The ports are read when a warning comes, so they may be set later.
  explicit DocumentNetNotices(const DocumentPorts &ports) : m_ports(ports) {}
  void ShowWarning(const std::string &text, const std::string &caption) override {
    if (m_ports.notifier)
      m_ports.notifier->MessageBox(text, caption, plat::kMbOk | plat::kMbIconWarning);
  }

private:
  const DocumentPorts &m_ports;
};

} // namespace qel
