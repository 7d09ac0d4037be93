#pragma once
// A named, ordered list of option entries: one of the options screen's categories.
#include <memory>
#include <string>
#include <vector>

#include "options/Option.h"

class OptionCategory {
 public:
  using Options = std::vector<std::shared_ptr<Option>>;

  OptionCategory(std::string catName, Options options);

  const std::string& getName() const { return _name; }
  Options& getOptions() { return _options; }
  const Options& getOptions() const { return _options; }
  void addOption(std::shared_ptr<Option> opt);
  // Removes the first entry that is this very object; nothing when it is not listed.
  void removeOption(const std::shared_ptr<Option>& opt);

 private:
  std::string _name = "New Category";
  Options _options;
};
