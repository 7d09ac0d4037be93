#include "framework/State.h"

#include "framework/Camera.h"
#include "framework/G.h"
#include "framework/Transition.h"

namespace fw {

State::State(std::shared_ptr<TransitionData> in, std::shared_ptr<TransitionData> out)
    : transIn(in ? std::move(in) : defaultTransIn), transOut(out ? std::move(out) : defaultTransOut) {}

State::~State() = default;

void State::create() { transitionIn(); }

void State::transitionIn() {
  if (skipNextTransIn) {
    skipNextTransIn = false;
    return;
  }
  if (!transIn || transIn->type == TransitionType::NONE) return;
  openSubState(std::make_shared<Transition>(*transIn, false));
}

bool State::switchTo(const Ref<State>&) {
  if (outroDone_) return true;
  if (outroStarted_) return false;
  if (skipNextTransOut) {
    skipNextTransOut = false;
    return true;
  }
  if (!transOut || transOut->type == TransitionType::NONE) return true;
  outroStarted_ = true;
  // The cover replaces whatever overlay is open; it stays until this state is gone.
  openSubState(std::make_shared<Transition>(*transOut, true, [this] { outroDone_ = true; }));
  resetSubState();
  return false;
}

Color State::bgColor() const { return G::cameras.bgColor(); }
void State::setBgColor(Color c) { G::cameras.setBgColor(c); }

void State::openSubState(Ref<SubState> sub) {
  requestedSubState_ = std::move(sub);
  requestSubStateReset_ = true;
}

void State::closeSubState() {
  requestedSubState_ = nullptr;
  requestSubStateReset_ = true;
}

void State::resetSubState() {
  requestSubStateReset_ = false;
  if (subState) {
    Ref<SubState> old = std::move(subState);
    subState = nullptr;
    old->parent_ = nullptr;
    if (old->closeCallback) old->closeCallback();
    if (destroySubStates) old->destroy();
  }
  subState = std::move(requestedSubState_);
  requestedSubState_ = nullptr;
  if (!subState) return;
  Ref<SubState> opened = subState;  // create() may close or replace it
  opened->parent_ = this;
  if (!opened->created_) {
    opened->created_ = true;
    opened->create();
  }
  if (opened->openCallback) opened->openCallback();
}

void State::onResize(int, int) {}

void State::tryUpdate(float elapsed) {
  if (persistentUpdate || !subState) update(elapsed);
  if (requestSubStateReset_) resetSubState();
  // Held, so the substate survives closing itself during its own update.
  if (Ref<SubState> sub = subState) sub->tryUpdate(elapsed);
}

void State::drawAll() {
  if (persistentDraw || !subState) draw();
  if (Ref<SubState> sub = subState) sub->drawAll();
}

void State::destroy() {
  if (subState) {
    Ref<SubState> sub = std::move(subState);
    subState = nullptr;
    sub->parent_ = nullptr;
    // teardown() may have destroyed it already: each overlay is destroyed once.
    if (!sub->destroyed()) sub->destroy();
  }
  requestedSubState_ = nullptr;
  requestSubStateReset_ = false;
  Group<Basic>::destroy();
}

void State::teardown() {
  // The overlay (and its own overlays) first; this state's destroy then only lets it go.
  if (Ref<SubState> sub = subState) sub->teardown();
  destroy();
}

SubState::SubState(Color bgColor) : State(nullptr, nullptr), bg_(bgColor) {
  // Overlays open without screen transitions of their own.
  transIn = nullptr;
  transOut = nullptr;
}

void SubState::close() {
  if (parent_ && parent_->subState.get() == this) parent_->closeSubState();
}

void SubState::draw() {
  if (color::alpha(bg_) > 0) {
    for (const Ref<Camera>& camera : drawCameras()) {
      // The whole view of this camera, whatever its zoom.
      const float cx = camera->width * 0.5f, cy = camera->height * 0.5f;
      const float z = camera->zoom() > 0 ? camera->zoom() : 1;
      camera->drawQuad(solidQuad(Rect(cx - cx / z, cy - cy / z, camera->width / z, camera->height / z), bg_),
                       Point(0, 0));
    }
  }
  Group<Basic>::draw();
}

DrawQuad solidQuad(const Rect& r, Color c, float alphaTop, float alphaBottom) {
  DrawQuad quad;
  const float xs[4] = {r.x, r.right(), r.right(), r.x}, ys[4] = {r.y, r.y, r.bottom(), r.bottom()};
  const float base = color::alpha(c) / 255.0f;
  for (int i = 0; i < 4; ++i) {
    platform::Vertex& v = quad.v[i];
    v.x = xs[i];
    v.y = ys[i];
    v.u = i == 1 || i == 2 ? 1.0f : 0.0f;
    v.v = i >= 2 ? 1.0f : 0.0f;
    // Premultiplied: the tint carries the alpha.
    const float a = base * (i >= 2 ? alphaBottom : alphaTop);
    v.r = color::red(c) / 255.0f * a;
    v.g = color::green(c) / 255.0f * a;
    v.b = color::blue(c) / 255.0f * a;
    v.a = a;
  }
  return quad;
}

}  // namespace fw
