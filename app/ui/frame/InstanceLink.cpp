// The single-instance channel over the platform's local socket, when the
// build has it.
#include <memory>

#include "app/ui/frame/BarApp.h"

#if __has_include("platform/net/InstanceChannel.h")
#include "platform/net/InstanceChannel.h"
#define QEL_HAVE_INSTANCE_CHANNEL 1
#endif

namespace qel {

#ifdef QEL_HAVE_INSTANCE_CHANNEL
namespace {

constexpr const char kChannelName[] = "ZRVBAR32";

class ChannelInstance : public SingleInstance {
public:
  bool ActivatePreviousInstance() override { return plat::InstanceChannel::ActivatePreviousInstance(kChannelName); }
  bool Listen(Handler handler) override {
    return channel_.Listen(kChannelName, [handler = std::move(handler)](const plat::InstanceRecord &record) {
      handler(record.message, record.wparam, record.lparam);
    });
  }
  void Close() override { channel_.Close(); }

private:
  plat::InstanceChannel channel_;
};

} // namespace

std::unique_ptr<SingleInstance> MakePlatformSingleInstance() { return std::make_unique<ChannelInstance>(); }
#else
std::unique_ptr<SingleInstance> MakePlatformSingleInstance() { return nullptr; }
#endif

} // namespace qel
