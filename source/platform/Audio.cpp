/*
 * Chooses the audio device at run time: OpenAL when it opens, otherwise the null device, with a
 * log line giving the reason.
 */
#include "platform/Audio.h"

#include <cstdlib>
#include <string_view>

#include "platform/Trace.h"
#include "platform/al/AlAudio.h"

namespace platform {

std::unique_ptr<AudioDevice> createAudioDevice() {
  // The null test must come first, since a string_view cannot be built from a null pointer. Values
  // other than exactly "1" do not force the null device.
  if (const char* forced = std::getenv("BREV_NULL_AUDIO"); forced && std::string_view(forced) == "1") {
    FW_TRACE("BREV_NULL_AUDIO=1: running with the null audio device");
    return createNullAudioDevice();
  }
  std::string error;
  if (std::unique_ptr<AudioDevice> device = createOpenAlDevice(error)) return device;
  FW_TRACE("No audio device (", error, "): running with the null audio device");
  return createNullAudioDevice();
}

}  // namespace platform
