#pragma once
// Screens and overlays. A state is a group of everything on one screen; a substate opens over it.
#include <functional>
#include <memory>

#include "framework/Group.h"
#include "framework/Math.h"

namespace fw {

class SubState;
struct TransitionData;
struct DrawQuad;

// A solid quad of the colour on the white texture; the alphas scale the colour's own alpha at the top
// and bottom edge (a vertical gradient when they differ).
DrawQuad solidQuad(const Rect& rect, Color color, float alphaTop = 1, float alphaBottom = 1);

class State : public Group<Basic> {
 public:
  // Takes the default transitions (State::defaultTransIn/Out) unless given its own.
  State(std::shared_ptr<TransitionData> transIn = nullptr, std::shared_ptr<TransitionData> transOut = nullptr);
  ~State() override;

  // Runs once when the state becomes current (after the previous one is destroyed). Derived states call
  // this base version (usually last): it starts the transition in.
  virtual void create();

  // Whether this state updates / draws while a substate is open over it.
  bool persistentUpdate = false;
  bool persistentDraw = true;
  bool destroySubStates = true;
  Color bgColor() const;
  void setBgColor(Color c);

  // Opening and closing take effect within the next update of this state, after its own update.
  Ref<SubState> subState;
  virtual void openSubState(Ref<SubState> subState);
  virtual void closeSubState();
  void resetSubState();  // applies a requested open or close now

  // Called by the game when another state was asked for; false delays the switch while the transition
  // out runs (the game asks again every step until it says true).
  virtual bool switchTo(const Ref<State>& next);
  // A fresh state of the same kind, for G::resetState.
  virtual Ref<State> recreate() const { return nullptr; }
  virtual void onFocusLost() {}
  virtual void onFocus() {}
  virtual void onResize(int width, int height);

  // Transitions in and out (the title screen sets the defaults).
  std::shared_ptr<TransitionData> transIn, transOut;
  static inline std::shared_ptr<TransitionData> defaultTransIn, defaultTransOut;
  static inline bool skipNextTransIn = false, skipNextTransOut = false;
  bool transitioningOut() const { return outroStarted_; }

  // Game-loop entry points: update/draw the state and its open substate chain.
  void tryUpdate(float elapsed);
  void drawAll();

  void destroy() override;
  // How the game lets a screen go: the open overlays first, innermost first, then this state's own
  // destroy, so no overlay is torn down after what its parent's destroy released.
  void teardown();

 protected:
  void transitionIn();
  Ref<SubState> requestedSubState_;
  bool requestSubStateReset_ = false;

 private:
  bool outroStarted_ = false, outroDone_ = false;
};

class SubState : public State {
 public:
  explicit SubState(Color bgColor = color::TRANSPARENT);
  std::function<void()> openCallback, closeCallback;
  // Closes this substate (it is removed from its parent within the parent's next update).
  void close();
  State* parentState() const { return parent_; }
  void draw() override;  // draws its background colour, then the members
  Color background() const { return bg_; }
  void setBackground(Color c) { bg_ = c; }

 private:
  friend class State;
  State* parent_ = nullptr;
  bool created_ = false;
  Color bg_;
};

}  // namespace fw
