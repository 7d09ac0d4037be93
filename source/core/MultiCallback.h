#pragma once
// Hands out one-shot callbacks and calls a final callback once every one handed out has fired.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MultiCallback {
 public:
  explicit MultiCallback(std::function<void()> callback, std::optional<std::string> logId = std::nullopt);
  ~MultiCallback();
  MultiCallback(const MultiCallback&) = delete;
  MultiCallback& operator=(const MultiCallback&) = delete;

  std::function<void()> callback;
  std::optional<std::string> logId;  // prefix of the log lines; none writes none
  int length = 0;                    // handed out so far
  int numRemaining = 0;              // handed out and not fired yet

  // A callback with the id "<n>:<id>"; firing it again only logs.
  std::function<void()> add(const std::string& id = "untitled");
  void log(const std::string& msg) const;
  std::vector<std::string> getFired() const { return fired_; }
  std::vector<std::string> getUnfired() const;

 private:
  void fire(const std::string& id);
  // Shared with the handed-out callbacks, which may outlive this object (a late loader's completion).
  struct Shared {
    MultiCallback* owner = nullptr;
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  std::map<std::string, bool> unfired_;    // ids not yet fired (the value is unused)
  std::vector<std::string> unfiredOrder_;  // the same ids in the order they were handed out
  std::vector<std::string> fired_;
};
