#pragma once
// Screens and overlays. A state is a group of everything on one screen; a substate opens over it.
#include <functional>
#include <memory>

#include "framework/Group.h"
#include "framework/Math.h"

namespace fw {

class SubState;
struct TransitionData;

class State : public Group<Basic> {
 public:
  State();
  ~State() override;

  // Runs once when the state becomes current (after the previous one is destroyed).
  virtual void create() {}

  // Whether this state updates / draws while a substate is open over it.
  bool persistentUpdate = false;
  bool persistentDraw = true;
  bool destroySubStates = true;
  Color bgColor() const;
  void setBgColor(Color c);

  Ref<SubState> subState;
  void openSubState(Ref<SubState> subState);
  void closeSubState();
  void resetSubState();  // opens a requested substate; called by the game object between steps

  // Called by the game when another state was asked for; return false to delay the switch
  // (a transition out runs first and calls onOutroComplete when done).
  virtual bool switchTo(const Ref<State>& next);
  // A fresh state of the same kind, for G::resetState.
  virtual Ref<State> recreate() const { return nullptr; }
  virtual void onFocusLost() {}
  virtual void onFocus() {}
  virtual void onResize(int width, int height);

  // Transitions in and out (the title screen sets the defaults).
  std::shared_ptr<TransitionData> transIn, transOut;
  static std::shared_ptr<TransitionData> defaultTransIn, defaultTransOut;
  static bool skipNextTransIn, skipNextTransOut;

  // Game-loop entry points: update/draw the state and its open substate chain.
  void tryUpdate(float elapsed);
  void drawAll();

  void destroy() override;

 protected:
  Ref<SubState> requestedSubState_;
  bool requestSubStateReset_ = false;
};

class SubState : public State {
 public:
  explicit SubState(Color bgColor = color::TRANSPARENT);
  std::function<void()> openCallback, closeCallback;
  // Closes this substate (it is removed from its parent at the next step).
  void close();
  State* parentState() const { return parent_; }
  void draw() override;  // draws its background colour, then the members

 private:
  friend class State;
  State* parent_ = nullptr;
  Color bg_;
};

}  // namespace fw
