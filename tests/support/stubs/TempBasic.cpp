// TEMPORARY test stand-in for fw::Basic until its real implementation lands; delete then.
#include "framework/Basic.h"

#include "framework/G.h"

namespace fw {

Basic::Basic() = default;
Basic::~Basic() = default;
void Basic::update(float) {}
void Basic::draw() {}
void Basic::destroy() { destroyed_ = true; }
void Basic::kill() { alive = exists = false; }
void Basic::revive() { alive = exists = true; }
const std::vector<Ref<Camera>>& Basic::drawCameras() const { return cameras; }
const PropertyTable& Basic::propertyTable() {
  static const PropertyTable table;
  return table;
}

}  // namespace fw
