/*
 * Gives game objects their default life cycle, camera choice and base property table, which
 * Camera's table extends.
 */
#include "framework/Basic.h"

#include "framework/G.h"

namespace fw {

Basic::Basic() = default;
Basic::~Basic() = default;

void Basic::update(float) {}
void Basic::draw() {}

// alive keeps its value, and a later revive() sets exists again but leaves destroyed_ true.
void Basic::destroy() {
  destroyed_ = true;
  exists = false;
  cameras.clear();
}

void Basic::kill() {
  alive = false;
  exists = false;
}

void Basic::revive() {
  alive = true;
  exists = true;
}

const std::vector<Ref<Camera>>& Basic::drawCameras() const { return cameras.empty() ? G::cameras.defaults() : cameras; }

const PropertyTable& Basic::propertyTable() {
  static const PropertyTable table = [] {
    PropertyTable t;
    t.field("ID", &Basic::ID)
        .field("active", &Basic::active)
        .field("visible", &Basic::visible)
        .field("alive", &Basic::alive)
        .field("exists", &Basic::exists);
    return t;
  }();
  return table;
}

}  // namespace fw
