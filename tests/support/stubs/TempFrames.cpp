// TEMPORARY test stand-in for fw::Frames until its real implementation lands; delete then.
#include "framework/Frames.h"

namespace fw {

Ref<Frames> Frames::loadSparrow(const std::string&, const std::string&) { return nullptr; }
Ref<Frames> Frames::loadPacker(const std::string&, const std::string&) { return nullptr; }

}  // namespace fw
