#pragma once
// An after-image of a sprite: copies that repeat where it stood, which frame it showed and how it was
// turned and scaled a few updates ago, each fainter than the one before.
#include <string>
#include <vector>

#include "framework/Group.h"
#include "framework/Sprite.h"

namespace fw {

class Trail : public Group<Sprite> {
 public:
  // graphic empty: the copies share the target's frames. Every `delay` updates the oldest copy moves to
  // where the target stands; the first copy has `alpha`, each later one `diff` less (gone at 0).
  explicit Trail(const Ref<Sprite>& target, const std::string& graphic = "", int length = 10, int delay = 3,
                 float alpha = 0.4f, float diff = 0.05f);

  WeakRef<Sprite> target;  // the trail never keeps its target alive
  int delay = 3;
  bool xEnabled = true, yEnabled = true, rotationsEnabled = true, scalesEnabled = true, framesEnabled = true;

  void update(float elapsed) override;
  // Forgets the recorded positions; the copies hide until the next ones are taken.
  void resetTrail();
  int trailLength() const { return length_; }

 private:
  struct Record {
    Point position;
    float angle = 0;
    Point scale{1, 1};
    int frame = 0;
    bool flipX = false;
  };
  std::vector<Record> recent_;  // newest first
  int length_ = 0;
  int counter_ = 0;
};

}  // namespace fw
