/*
 * Keeps entries in the order they were given or added and shares ownership of them; nothing
 * prevents an entry from being listed twice.
 */
#include "options/OptionCategory.h"

#include <algorithm>

OptionCategory::OptionCategory(std::string catName, Options options)
    : _name(std::move(catName)), _options(std::move(options)) {}

void OptionCategory::addOption(std::shared_ptr<Option> opt) { _options.push_back(std::move(opt)); }

void OptionCategory::removeOption(const std::shared_ptr<Option>& opt) {
  const auto it = std::find(_options.begin(), _options.end(), opt);
  if (it != _options.end()) _options.erase(it);
}
