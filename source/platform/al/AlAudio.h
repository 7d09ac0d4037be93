#pragma once
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace platform {

// Null, with the reason, when no OpenAL device opens.
std::unique_ptr<AudioDevice> createOpenAlDevice(std::string& error);

}  // namespace platform
