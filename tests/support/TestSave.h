#pragma once
// The game's save slot bound to a file in a temporary folder for one test, starting empty.
#include <fstream>
#include <sstream>

#include "framework/G.h"
#include "support/TempDir.h"

namespace testsupport {

class TestSave {
 public:
  TestSave() : previousRoot_(fw::Save::root()) {
    fw::Save::setRoot(dir_.path());
    fw::G::save.bind("bopple", "gorblefinch42");
    fw::G::save.data = fw::Value::object();
  }
  ~TestSave() {
    fw::G::save.data = fw::Value::object();
    fw::Save::setRoot(previousRoot_);
  }
  TestSave(const TestSave&) = delete;
  TestSave& operator=(const TestSave&) = delete;

  fw::Value& data() { return fw::G::save.data; }
  // What the slot's file holds now (null when nothing was written).
  fw::Value onDisk() const {
    std::ifstream in(fw::G::save.file(), std::ios::binary);
    if (!in) return fw::Value();
    std::ostringstream text;
    text << in.rdbuf();
    return fw::Value::parse(text.str(), nullptr, false);
  }

 private:
  TempDir dir_;
  std::filesystem::path previousRoot_;
};

}  // namespace testsupport
