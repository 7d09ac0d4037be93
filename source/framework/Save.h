#pragma once
// The save slot: a named JSON document in the user's data folder. Missing and null fields stay distinct.
// flush() writes only after a change, atomically, keeping the previous file as "<file>.bak". A file that
// does not parse is moved aside as "<file>.corrupt-<ms>" (never overwritten) and the slot starts from its
// backup when that parses, else empty (a damaged backup is moved aside too, so no flush replaces it).
#include <filesystem>
#include <string>

#include "framework/Value.h"

namespace fw {

class Save {
 public:
  // Binds to (name, path); the file is <data root>/<path>/<name>.sav. Loads it when present; binding the
  // slot already bound keeps the fields in memory. The name and each part of the path must be safe
  // names; anything else is refused (false, slot unbound).
  bool bind(const std::string& name, const std::string& path = "");
  bool isBound() const { return bound_; }
  const std::string& name() const { return name_; }
  // The fields; an object. Writes through data mark the slot changed on the next flush check.
  Value data = Value::object();
  // True when the slot is on disk as it is in memory. False when the write failed (the old file is left
  // intact) or when the slot is unbound or guards a file it could not move aside.
  bool flush();
  // Empties the slot and removes its file (the backup stays).
  bool erase();
  void close();  // flushes and unbinds

  // Where slots are kept (tests point it at a temporary folder). Defaults to the user data folder.
  static void setRoot(const std::filesystem::path& root);
  static std::filesystem::path root();
  std::filesystem::path file() const { return file_; }
  // Set when bind met an unreadable file; the message names the file it was moved to.
  const std::string& lastError() const { return lastError_; }

 private:
  void unbind();
  void restoreBackup();  // after a failed load
  bool bound_ = false;
  bool writable_ = false;  // false while a file we could not read or move aside sits at file_
  std::string name_;
  std::filesystem::path file_;
  std::string written_;  // the text last read or written, to skip unchanged flushes
  std::string lastError_;
};

}  // namespace fw
