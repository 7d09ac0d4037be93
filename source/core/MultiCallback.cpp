/*
 * Counts handed-out callbacks down to zero, then runs the final one. Each closure from add leads
 * back to fire, which moves its id from the unfired records to the fired list.
 */
#include "core/MultiCallback.h"

#include <algorithm>

#include "framework/Trace.h"

MultiCallback::MultiCallback(std::function<void()> callback, std::optional<std::string> logId)
    : callback(std::move(callback)), logId(std::move(logId)) {
  shared_->owner = this;
}

MultiCallback::~MultiCallback() { shared_->owner = nullptr; }

std::function<void()> MultiCallback::add(const std::string& id) {
  // The running number keeps ids apart when names repeat: two adds of "img" give "0:img" and
  // "1:img".
  const std::string fullId = std::to_string(length) + ":" + id;
  ++length;
  ++numRemaining;
  unfired_[fullId] = true;
  unfiredOrder_.push_back(fullId);
  std::weak_ptr<Shared> weak = shared_;
  return [weak, fullId] {
    // A callback that fires after its owner is gone does nothing.
    if (const auto shared = weak.lock(); shared && shared->owner) shared->owner->fire(fullId);
  };
}

void MultiCallback::fire(const std::string& id) {
  if (unfired_.erase(id) == 0) {
    log("already fired " + id);
    return;
  }
  unfiredOrder_.erase(std::find(unfiredOrder_.begin(), unfiredOrder_.end(), id));
  fired_.push_back(id);
  --numRemaining;
  log("fired " + id + ", " + std::to_string(numRemaining) + " remaining");
  // Add every callback before the first can fire: if one is added and fired before the next add,
  // the count is already 0 and the final callback runs early.
  if (numRemaining == 0) {
    log("all callbacks fired");
    if (callback) callback();
  }
}

void MultiCallback::log(const std::string& msg) const {
  if (logId) FW_TRACE(*logId, ": ", msg);
}

std::vector<std::string> MultiCallback::getUnfired() const { return unfiredOrder_; }
