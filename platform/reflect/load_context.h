// What a field reader needs while a scene file is being turned into objects:
// a place to report errors at a line, object paths and templates to resolve once
// the whole tree exists, and the asset folder.
#pragma once

#include <yaml-cpp/yaml.h>

#include <functional>
#include <map>
#include <string>

namespace gemar {

class GameObject;
class Object;
class World;

class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Reports a problem with the value at `at` (the file and line are added).
  virtual void Error(const YAML::Node& at, const std::string& message) = 0;
  // Runs `fn` once every object of the file exists (references resolve then).
  virtual void Defer(std::function<void()> fn) = 0;
  // An object by its path from the root of the file being read ("Canvas/Score");
  // inside a template, from the template's root ("." is the root itself).
  virtual GameObject* FindObject(const std::string& path) = 0;
  virtual GameObject* FindTemplate(const std::string& name) = 0;
  // The full path of an asset under assets/, or "" after reporting it missing.
  virtual std::string Asset(const YAML::Node& at, const std::string& relative) = 0;
  virtual World& world() = 0;
};

// Maps originals to their copies while an object tree is cloned, so references
// inside the copied tree point at the copies.
using Remap = std::map<const Object*, Object*>;

}  // namespace gemar
