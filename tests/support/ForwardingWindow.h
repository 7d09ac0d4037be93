/*
 * Wraps an owned window and passes calls straight through to it, so a subclass changes only the
 * calls it overrides. The wrapped window is a separate object and knows nothing of its wrapper: an
 * override of size() is seen by callers of the wrapper, not by code inside the wrapped window. An
 * override that still wants the normal effect has to call the base version itself.
 */
#pragma once
// A window that hands every call to another (the null window by default), so a test or benchmark
// overrides only the calls it watches or changes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Window.h"

namespace testsupport {

class ForwardingWindow : public platform::Window {
 public:
  // Takes ownership of inner, which must not be null because the forwarding calls dereference it
  // unchecked.
  explicit ForwardingWindow(std::unique_ptr<platform::Window> inner = platform::createNullWindow({}))
      : inner_(std::move(inner)) {}
  bool isNull() const override { return inner_->isNull(); }
  std::string title() const override { return inner_->title(); }
  void setTitle(const std::string& title) override { inner_->setTitle(title); }
  void size(int& width, int& height) const override { inner_->size(width, height); }
  void drawableSize(int& width, int& height) const override { inner_->drawableSize(width, height); }
  void resize(int width, int height) override { inner_->resize(width, height); }
  void position(int& x, int& y) const override { inner_->position(x, y); }
  void move(int x, int y) override { inner_->move(x, y); }
  bool fullscreen() const override { return inner_->fullscreen(); }
  void setFullscreen(bool on) override { inner_->setFullscreen(on); }
  int displayRefreshRate() const override { return inner_->displayRefreshRate(); }
  void displaySize(int& width, int& height) const override { inner_->displaySize(width, height); }
  std::vector<platform::DisplayArea> displayAreas() const override { return inner_->displayAreas(); }
  int titleBarHeight() const override { return inner_->titleBarHeight(); }
  void pollEvents(std::vector<platform::Event>& out) override { inner_->pollEvents(out); }
  void swapBuffers() override { inner_->swapBuffers(); }
  void startTextInput() override { inner_->startTextInput(); }
  void stopTextInput() override { inner_->stopTextInput(); }
  void pushEvent(const platform::Event& event) override { inner_->pushEvent(event); }

 private:
  // Private, so subclasses reach the wrapped window through the base class's methods.
  std::unique_ptr<platform::Window> inner_;
};

}  // namespace testsupport
