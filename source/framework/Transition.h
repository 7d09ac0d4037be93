#pragma once
// Screen transitions: a fade over the game when a state opens or closes. A transition is a substate of the
// state it covers, so that state does not update under it unless its persistentUpdate is set.
#include <functional>
#include <memory>

#include "framework/Math.h"
#include "framework/State.h"

namespace fw {

enum class TransitionType { NONE, TILES, FADE };

struct TransitionData {
  TransitionType type = TransitionType::FADE;
  Color color = color::BLACK;
  float duration = 0.5f;
  Point direction;  // e.g. (0, -1): the fade moves up; (0, 0): the colour fades in place
  Rect region;      // the covered area in game pixels; width/height 0 = the whole game
  Point tileSize{32, 32};
  bool persist = false;
};

class Transition : public SubState {
 public:
  // Covering: the colour moves in until it covers the screen (a state leaving). Otherwise it starts
  // covering and moves off (a state arriving). onFinish runs once, when the movement is over; an arriving
  // transition then closes itself, a leaving one stays covering until the state is gone.
  Transition(const TransitionData& data, bool covering, std::function<void()> onFinish = {});

  void update(float elapsed) override;
  void draw() override;
  float progress() const;  // 0..1
  bool finished() const { return finished_; }
  bool covering() const { return covering_; }

 private:
  TransitionData data_;
  bool covering_;
  std::function<void()> onFinish_;
  float time_ = 0;
  bool finished_ = false;
};

}  // namespace fw
