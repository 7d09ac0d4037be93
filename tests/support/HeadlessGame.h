/*
 * Runs a real fw::Game without screen, sound or clock: HeadlessGame resets the shared fw::G state,
 * points saves at its own temporary folder, then builds the game on null devices. Time passes only
 * when a test calls steps(). The recording states count their calls and append names to a log
 * owned by the test, which shows the order across several states.
 */
#pragma once
// A game object on the null window, renderer and audio device, stepped by hand.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/G.h"
#include "framework/Game.h"
#include "platform/Window.h"
#include "support/TempDir.h"

namespace testsupport {

// A state that records what happens to it, in order, into a shared log.
class RecordingState : public fw::State {
 public:
  RecordingState(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  std::string name;
  // Held by reference, so the log must outlive the state, including its destroy() call.
  std::vector<std::string>& log;
  // Optional hooks that run after the log entry but before the base class's own work.
  std::function<void()> onCreate, onUpdate;
  int updates = 0, draws = 0;
  void create() override {
    log.push_back(name + ".create");
    if (onCreate) onCreate();
    fw::State::create();
  }
  void update(float elapsed) override {
    // Counted before the hook runs, so onUpdate sees 1 during the first update.
    ++updates;
    log.push_back(name + ".update");
    if (onUpdate) onUpdate();
    fw::State::update(elapsed);
  }
  void draw() override {
    ++draws;
    fw::State::draw();
  }
  void destroy() override {
    log.push_back(name + ".destroy");
    fw::State::destroy();
  }
};

class RecordingSubState : public fw::SubState {
 public:
  RecordingSubState(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
  std::string name;
  std::vector<std::string>& log;
  int updates = 0, draws = 0, creates = 0;
  void create() override {
    ++creates;
    log.push_back(name + ".create");
  }
  void update(float elapsed) override {
    ++updates;
    log.push_back(name + ".update");
    fw::SubState::update(elapsed);
  }
  void draw() override {
    ++draws;
    fw::SubState::draw();
  }
  void destroy() override {
    log.push_back(name + ".destroy");
    fw::SubState::destroy();
  }
};

struct HeadlessGame {
  TempDir data{"brev-game"};
  std::unique_ptr<fw::Game> game;
  explicit HeadlessGame(fw::StateFactory initial, int windowWidth = 1280, int windowHeight = 720,
                        fw::GameConfig config = {}) {
    // Must come before the game is built, so that nothing left by an earlier test reaches its
    // constructor.
    fw::G::resetForTests();
    fw::Save::setRoot(data.path());
    platform::WindowAttributes attrs;
    attrs.width = windowWidth;
    attrs.height = windowHeight;
    game = std::make_unique<fw::Game>(config, std::move(initial), platform::createNullWindow(attrs),
                                      platform::createNullRenderer(), platform::createNullAudioDevice());
  }
  ~HeadlessGame() {
    // The game goes first, while the fw::G state and the save folder it may use still exist; data
    // is removed after this body.
    game.reset();
    fw::G::resetForTests();
  }
  // With the default step, steps(120) plays about one second.
  void steps(int n, float elapsed = 1.0f / 120) {
    for (int i = 0; i < n; ++i) game->step(elapsed);
  }
  void key(platform::EventType type, fw::Key k) {
    platform::Event e;
    e.type = type;
    e.key = k;
    game->pushEvent(e);
  }
};

}  // namespace testsupport
