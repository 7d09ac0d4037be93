/*
 * Calls the entry base class without overrides and checks how a category stores and removes
 * entries. Neither test needs a game or a save.
 */
#include "options/Option.h"

#include <gtest/gtest.h>

#include "options/OptionCategory.h"

namespace {

// An entry that overrides nothing: every operation must report the missing override.
class BareOption : public Option {};

class NamedOption : public Option {
 public:
  // The virtual call in the constructor body reaches this class's own updateDisplay, and text_ is
  // already initialised by then.
  explicit NamedOption(std::string text) : text_(std::move(text)) { display = updateDisplay(); }
  bool press() override { return false; }
  std::string updateDisplay() override { return text_; }

 private:
  std::string text_;
};

}  // namespace

TEST(Option, OperationsNotOverriddenThrowTheStubError) {
  BareOption option;
  EXPECT_EQ(option.getDisplay(), "");
  EXPECT_EQ(option.getDescription(), "");
  EXPECT_FALSE(option.getAccept());
  // Each call gets its own try block, so one that throws doesn't keep the others from running.
  for (const auto& call : std::vector<std::function<void()>>{[&] { option.getValue(); }, [&] { option.press(); },
                                                             [&] { option.updateDisplay(); }, [&] { option.left(); },
                                                             [&] { option.right(); }}) {
    try {
      call();
      // Reached only if the call returned normally. It records a failure and lets the loop go on.
      ADD_FAILURE() << "no error";
    } catch (const Option::Stub& error) {
      EXPECT_STREQ(error.what(), "stub!");
    }
  }
}

TEST(OptionCategory, KeepsItsEntriesInOrderAndRemovesOnlyTheSameObject) {
  auto a = std::make_shared<NamedOption>("a");
  auto b = std::make_shared<NamedOption>("b");
  OptionCategory category("Gameplay", {a, b});
  EXPECT_EQ(category.getName(), "Gameplay");
  ASSERT_EQ(category.getOptions().size(), 2u);
  EXPECT_EQ(category.getOptions()[0]->getDisplay(), "a");

  // An entry with the same text is another entry: nothing goes.
  category.removeOption(std::make_shared<NamedOption>("a"));
  EXPECT_EQ(category.getOptions().size(), 2u);

  // Removal goes by object identity, so passing the stored pointer itself takes out that entry and
  // b moves to the front.
  category.removeOption(a);
  ASSERT_EQ(category.getOptions().size(), 1u);
  EXPECT_EQ(category.getOptions()[0], b);

  auto c = std::make_shared<NamedOption>("c");
  category.addOption(c);
  EXPECT_EQ(category.getOptions().back(), c);

  OptionCategory empty("Misc", {});
  EXPECT_TRUE(empty.getOptions().empty());
}
