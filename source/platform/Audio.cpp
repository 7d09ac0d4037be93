#include "platform/Audio.h"

#include <cstdlib>
#include <string_view>

#include "framework/Trace.h"

namespace platform {

std::unique_ptr<AudioDevice> createAudioDevice() {
  if (const char* forced = std::getenv("BREV_NULL_AUDIO"); forced && std::string_view(forced) == "1") {
    FW_TRACE("BREV_NULL_AUDIO=1: running with the null audio device");
    return createNullAudioDevice();
  }
  FW_TRACE("No audio device: running with the null audio device");
  return createNullAudioDevice();
}

}  // namespace platform
