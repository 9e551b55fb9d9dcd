// The single-instance channel over the platform's local socket.
#include <memory>

#include "app/ui/frame/BarApp.h"

#include "libdov/log/BugOut.h"
#include "platform/net/InstanceChannel.h"

namespace qel {

namespace {

// Activating and listening must use the same name, or a second start would not find the first.
constexpr const char kChannelName[] = "ZRVBAR32";

class ChannelInstance : public SingleInstance {
public:
  bool ActivatePreviousInstance() override { return plat::InstanceChannel::ActivatePreviousInstance(kChannelName); }
  bool Listen(Handler handler) override {
    m_channel.SetLogger([](int level, const std::string &text) {
      BugOutLog(level, "QEL", __LINE__, "InstanceChannel %s", text.c_str());
    });
    // The callback keeps this object's address, so the object must stay in place while the channel
    // listens.
    return m_channel.Listen(kChannelName, [this, handler = std::move(handler)](const plat::InstanceRecord &record) {
      if (record.message == plat::kInstanceCopyData) {
        // Copy-data records never reach the general handler; with no copy-data handler set they
        // are dropped.
        if (m_copyData)
          m_copyData(record.wparam, record.data);
        return;
      }
      handler(record.message, record.wparam, record.lparam);
    });
  }
  void SetCopyDataHandler(std::function<bool()> gate,
                          std::function<void(uint32_t kind, const std::string &text)> handler) override {
    // The gate goes to the channel, but the handler stays here and is read as each record arrives,
    // so it may be set before or after Listen.
    m_channel.SetCopyDataGate(std::move(gate));
    m_copyData = std::move(handler);
  }
  void Close() override { m_channel.Close(); }

private:
  plat::InstanceChannel m_channel;
  std::function<void(uint32_t kind, const std::string &text)> m_copyData;
};

} // namespace

std::unique_ptr<SingleInstance> MakePlatformSingleInstance() { return std::make_unique<ChannelInstance>(); }

} // namespace qel
