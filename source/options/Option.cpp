#include "options/Option.h"

// A virtual call here would reach only this class's stub: each concrete entry sets display once its own
// constructor has run, so the row text reflects the settings at the moment the entry is built.
Option::Option() = default;

std::string Option::getValue() { throw Stub(); }
bool Option::press() { throw Stub(); }
std::string Option::updateDisplay() { throw Stub(); }
bool Option::left() { throw Stub(); }
bool Option::right() { throw Stub(); }
