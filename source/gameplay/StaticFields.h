#pragma once
// By-name access to a class's static fields: a property table whose entries ignore the object they are
// given, and the one object that answers with it.
#include "framework/Reflect.h"

namespace gameplay {

template <typename F>
void addStatic(fw::PropertyTable& table, const char* name, F* storage, bool writable = true) {
  table.staticField(name, storage, writable);
}

class StaticScope : public fw::Reflectable {
 public:
  explicit StaticScope(const fw::PropertyTable& table) : table_(table) {}
  const fw::PropertyTable& properties() const override { return table_; }

 private:
  const fw::PropertyTable& table_;
};

}  // namespace gameplay
