#pragma once
// A small asset tree in a temporary folder, in the content pack's manifest format, registered with
// fw::Assets for one test.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "framework/Assets.h"
#include "framework/Value.h"
#include "support/TempDir.h"

namespace testsupport {

class TestAssets {
 public:
  TestAssets() : previousBase_(fw::Assets::basePath()) {}
  ~TestAssets() {
    fw::Assets::unloadAll();
    fw::Assets::libraryPaths().clear();
    fw::Assets::setBasePath(previousBase_);
  }
  TestAssets(const TestAssets&) = delete;
  TestAssets& operator=(const TestAssets&) = delete;

  // Adds a file to a library ("default" for the default one); type as the manifest names it.
  TestAssets& add(const std::string& library, const std::string& path, const std::string& type,
                  const std::string& content = "x") {
    const std::filesystem::path file = dir_.path() / root(library) / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
    manifests_[library]["assets"].push_back({{"path", path}, {"type", type}});
    return *this;
  }
  // An empty library (its manifest lists nothing).
  TestAssets& library(const std::string& name) {
    manifests_[name]["assets"] = fw::Value::array();
    return *this;
  }
  // Writes the manifests and loads every library but those only to be registered.
  void load(const std::set<std::string>& registerOnly = {}) {
    std::filesystem::create_directories(dir_.path() / "manifest");
    fw::Assets::setBasePath(dir_.path());
    for (auto& [name, manifest] : manifests_) {
      manifest["name"] = name;
      manifest["root"] = root(name);
      std::ofstream(dir_.path() / "manifest" / (name + ".json")) << manifest.dump();
      fw::Assets::libraryPaths()[name] = "manifest/" + name + ".json";
      if (!registerOnly.count(name)) fw::Assets::loadLibrary(name);
    }
  }
  const std::filesystem::path& base() const { return dir_.path(); }

 private:
  static std::string root(const std::string& library) {
    return library == "default" ? "assets/" : "assets/" + library + "/";
  }
  TempDir dir_;
  std::filesystem::path previousBase_;
  std::map<std::string, fw::Value> manifests_;
};

}  // namespace testsupport
