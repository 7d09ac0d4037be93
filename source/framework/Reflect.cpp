/*
 * Finds properties by name along a chain of tables, from the most derived class to its base, and
 * reads or writes them through the entry's own functions.
 */
#include "framework/Reflect.h"

namespace fw {

// The first match wins, so a subclass entry hides a base entry of the same name. The pointer
// refers into the table's vector and may dangle if entries are added later.
const Property* PropertyTable::find(std::string_view name) const {
  for (const PropertyTable* table = this; table; table = table->base_) {
    for (const Property& p : table->props_)
      if (p.name == name) return &p;
  }
  return nullptr;
}

std::vector<std::string> PropertyTable::names() const {
  std::vector<const PropertyTable*> chain;
  for (const PropertyTable* table = this; table; table = table->base_) chain.push_back(table);
  std::vector<std::string> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const Property& p : (*it)->props_) {
      // A subclass may re-declare a base entry (a setter with side effects); list each name once.
      bool seen = false;
      // A re-declared name keeps the place its base gave it.
      for (const std::string& n : out) seen = seen || n == p.name;
      if (!seen) out.push_back(p.name);
    }
  }
  return out;
}

const PropertyTable& Reflectable::properties() const {
  static const PropertyTable empty;
  return empty;
}

Value Reflectable::getProperty(std::string_view name, bool* found) const {
  const Property* p = properties().find(name);
  if (found) *found = p != nullptr;
  if (!p) return Value();
  return p->get(*this);
}

bool Reflectable::setProperty(std::string_view name, const Value& value) {
  const Property* p = properties().find(name);
  // An empty set function marks a read-only entry; calling it would throw.
  if (!p || !p->set) return false;
  return p->set(*this, value);
}

}  // namespace fw
