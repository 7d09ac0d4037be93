// TEMPORARY test stand-in for the property tables until their real implementation lands; delete then.
#include "framework/Reflect.h"

namespace fw {

// Searches the table itself before its bases, so a derived property hides a base one of the same
// name.
const Property* PropertyTable::find(std::string_view name) const {
  for (const PropertyTable* t = this; t; t = t->base_)
    for (const Property& p : t->props_)
      if (p.name == name) return &p;
  return nullptr;
}

std::vector<std::string> PropertyTable::names() const { return {}; }

const PropertyTable& Reflectable::properties() const {
  static const PropertyTable empty;
  return empty;
}

Value Reflectable::getProperty(std::string_view name, bool* found) const {
  const Property* p = properties().find(name);
  // Lets the caller tell a missing property from one whose value is empty.
  if (found) *found = p != nullptr;
  return p ? p->get(*this) : Value();
}

bool Reflectable::setProperty(std::string_view name, const Value& value) {
  const Property* p = properties().find(name);
  // False for an unknown name, a property without a setter, or a setter that refuses the value.
  return p && p->set && p->set(*this, value);
}

}  // namespace fw
