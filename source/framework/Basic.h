#pragma once
// The root of everything the game object updates and draws.
#include <memory>
#include <vector>

#include "framework/Reflect.h"

namespace fw {

template <typename T>
using Ref = std::shared_ptr<T>;
template <typename T>
using WeakRef = std::weak_ptr<T>;

class Camera;

class Basic : public Reflectable, public std::enable_shared_from_this<Basic> {
 public:
  Basic();
  ~Basic() override;

  int ID = -1;
  bool active = true;   // update() runs
  bool visible = true;  // draw() runs
  bool alive = true;    // kill() clears it
  bool exists = true;   // neither updated nor drawn when false

  virtual void update(float elapsed);
  virtual void draw();
  // Releases what the object holds; it must not be used afterwards (groups drop destroyed members).
  virtual void destroy();
  virtual void kill();    // alive = exists = false
  virtual void revive();  // alive = exists = true

  // The cameras this object draws on; empty means the default draw targets (G::cameras.defaults()).
  std::vector<Ref<Camera>> cameras;
  const std::vector<Ref<Camera>>& drawCameras() const;
  void setCamera(const Ref<Camera>& camera) { cameras = {camera}; }

  bool destroyed() const { return destroyed_; }

  static const PropertyTable& propertyTable();
  const PropertyTable& properties() const override { return propertyTable(); }

 protected:
  bool destroyed_ = false;
};

}  // namespace fw
