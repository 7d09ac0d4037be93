#pragma once
// Small list helpers: trimmed lines of a text asset, difficulty names, ranges of frame indices.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CoolUtil {
 public:
  static std::vector<std::string> difficultyArray;  // "EASY", "NORMAL", "HARD"

  // The text asset's lines, each trimmed; blank lines inside stay as "". Throws fw::AssetError when the
  // asset is missing or unreadable.
  static std::vector<std::string> coolTextFile(const std::string& path);
  static std::vector<std::string> coolStringFile(std::string_view text);
  // The name of PlayState::storyDifficulty; none outside 0-2.
  static std::optional<std::string> difficultyString();
  static std::optional<std::string> difficultyString(int difficulty);
  // min, min + 1, …, max - 1.
  static std::vector<int> numberArray(int max, int min = 0);

  // Removes leading and trailing tab, line feed, vertical tab, form feed, carriage return and space.
  static std::string_view trim(std::string_view text);
};
