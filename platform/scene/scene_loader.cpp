/*
 * Builds game objects and templates from a scene's YAML and gathers errors with their place
 * instead of stopping at the first. Load builds the templates, then the objects, and last runs the
 * deferred steps that resolve references, since a reference may name an object further down the
 * file. BuildObject, BuildInstance and ReadContents call one another down the children. They share
 * scope_, which supplies the file, object and field for messages and the root for path lookups, so
 * each method that changes it puts the old one back. The caller receives objects only when no
 * error was recorded.
 */
#include "platform/scene/scene_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/suggest.h"
#include "platform/reflect/codec.h"
#include "platform/run/world.h"
#include "platform/scene/parsed_files.h"
#include "platform/scene/yaml_text.h"

namespace gemar {

namespace {
// Shared by plain objects and template instances, and the source of the spelling suggestions.
// BuildObject refuses "set" separately, because only an instance has something to override.
const std::set<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active", "position", "rotation",
                                           "scale", "components", "children", "template", "set"};
std::vector<std::string> ObjectKeys() { return {kObjectKeys.begin(), kObjectKeys.end()}; }
}

// Objects, templates and their instances all count: a few lines of nested YAML
// aliases or instances could otherwise build millions.
bool SceneLoader::TooManyObjects(const YAML::Node& at) {
  size_t count = templates_.size() + (objects_ ? objects_->size() : 0);
  if (count < kMaxSceneObjects) return false;
  // Reported once; otherwise each further object in the file would add the same line.
  if (!tooMany_) Error(at, fmt::format("more than {} objects in one scene (templates and instances included)", kMaxSceneObjects));
  tooMany_ = true;
  return true;
}

SceneLoader::SceneLoader(World& world, std::string file, std::string shownAs, std::string assetsDir)
    : world_(world), file_(std::move(file)), assetsDir_(std::move(assetsDir)) {
  // Messages show this name, while file_ is the path that is opened.
  scope_.file = std::move(shownAs);
}

void SceneLoader::Error(const YAML::Node& at, const std::string& message) {
  std::string where = fmt::format("{}:{}: ", scope_.file, at.Mark().is_null() ? 0 : at.Mark().line + 1);
  if (!scope_.object.empty()) where += fmt::format("object \"{}\": ", scope_.object);
  if (!scope_.field.empty()) where += scope_.field + ": ";
  errors_.push_back(where + message);
}

// The scope is stored by value with the step, so an error raised much later still names the object
// and field that asked for it.
void SceneLoader::Defer(std::function<void()> fn) { deferred_->push_back({std::move(fn), scope_}); }

void SceneLoader::RunDeferred(std::vector<Deferred>& list) {
  Scope saved = scope_;
  // Entries may add more (an argument that is itself a reference).
  for (size_t i = 0; i < list.size(); ++i) {
    scope_ = list[i].scope;
    // Moved out before the call: a step that defers another may reallocate the list, which would
    // otherwise move the function while it runs.
    auto fn = std::move(list[i].fn);
    fn();
  }
  scope_ = saved;
}

void SceneLoader::RepeatedKeys(const YAML::Node& map) {
  ForEachRepeatedKey(map, [&](const YAML::Node& key, int firstLine) {
    Error(key, fmt::format("\"{}\" is given twice (first on line {})", key.Scalar(), firstLine));
  });
}

// Inside a template, paths start at its root and "." names the root itself. In the scene, the
// first segment picks a parentless object and the rest is searched below it: "Canvas/Panel/Button"
// gives "Canvas" and then "Panel/Button".
GameObject* SceneLoader::FindObject(const std::string& path) {
  if (scope_.root) {
    if (path == ".") return scope_.root;
    Transform* t = scope_.root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto& o : *objects_) {
    // Several roots may share a name. If one lacks the rest of the path, the search goes on with
    // the next.
    if (o->transform().parent() || o->name != first) continue;
    if (slash == std::string::npos) return o.get();
    if (Transform* t = o->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

std::string SceneLoader::Asset(const YAML::Node& at, const std::string& relative) {
  std::filesystem::path rel(relative);
  bool inside = !relative.empty() && rel.is_relative();
  // Any ".." part is refused, even where the path would end inside the folder, as in "a/../b.png".
  for (auto& part : rel)
    if (part == "..") inside = false;
  if (!inside) {
    Error(at, "asset \"" + relative + "\" must be a path inside assets/");
    return "";
  }
  std::string full = assetsDir_ + "/" + relative;
  // Recorded before the existence check, so a missing asset is listed among the used files too.
  Used(full);
  // The non-throwing form: a name too long for the file system is just not there.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    Error(at, "missing asset \"" + relative + "\"");
    return "";
  }
  return full;
}

GameObject* SceneLoader::FindTemplate(const std::string& name) {
  // Templates already built come first, then those of the scene, then prefab files, so a scene
  // template hides a prefab of the same name. A template that failed to build is kept as null and
  // not tried again.
  if (auto it = built_.find(name); it != built_.end()) return it->second;
  // Ends the recursion of a template that contains itself. If A holds an instance of B and B one
  // of A, the inner lookup finds A still in building_ and returns null.
  if (building_.count(name)) return nullptr;  // the caller reports it where the file says so
  if (auto it = templateNodes_.find(name); it != templateNodes_.end()) return BuildTemplate(name, it->second, scope_.file);
  std::string prefab = assetsDir_ + "/prefabs/" + name + ".yaml";
  std::error_code ec;
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
      !std::filesystem::is_regular_file(prefab, ec))
    return nullptr;
  Used(prefab);
  try {
    return BuildTemplate(name, ParsedFile(prefab), prefab);
  } catch (const YAML::Exception& e) {
    errors_.push_back(YamlErrorText(prefab, e));
    return nullptr;
  }
}

// Gives the template its own scope and its own deferred list, so that its references are resolved
// against its root before this call returns, rather than along with those of the scene. The
// caller's scope and list are put back afterwards, which lets one template be built in the middle
// of another.
GameObject* SceneLoader::BuildTemplate(const std::string& name, const YAML::Node& n, const std::string& file) {
  building_.insert(name);
  Scope saved = scope_;
  auto* savedDeferred = deferred_;
  std::vector<Deferred> deferred;
  deferred_ = &deferred;
  scope_ = Scope{file, nullptr, "", ""};
  GameObject* root = nullptr;
  if (!n.IsMap()) Error(n, "expected a template object");
  else root = BuildObject(n, nullptr, templates_);
  // Known before its references resolve: a field may name its own template
  // (that is no containment; only an instance inside itself is).
  built_[name] = root;
  // The steps were queued with a null root, so it has to be filled in before they run. Steps added
  // during the run copy it from the scope then in force.
  if (root) {
    // Paths inside a template start at its root.
    for (auto& d : deferred) d.scope.root = root;
    RunDeferred(deferred);
  }
  deferred_ = savedDeferred;
  scope_ = saved;
  building_.erase(name);
  return root;
}

void SceneLoader::Used(const std::string& file) {
  // Keeps each file once, in the order of first use.
  if (std::find(files_.begin(), files_.end(), file) == files_.end()) files_.push_back(file);
}

bool SceneLoader::Load(LoadedScene& out) {
  Used(file_);
  // Shared with every later load of the same file: read only.
  YAML::Node parsed;
  try {
    parsed = ParsedFile(file_);
  } catch (const YAML::BadFile&) {
    errors_.push_back(scope_.file + ": cannot read the scene file");
    return false;
  } catch (const YAML::Exception& e) {
    errors_.push_back(YamlErrorText(scope_.file, e));
    return false;
  }
  const YAML::Node& doc = parsed;
  std::vector<std::unique_ptr<GameObject>> objects;
  // objects_ and deferred_ point at locals of this call, so FindObject and Defer depend on it
  // still running.
  objects_ = &objects;
  std::vector<Deferred> deferred;
  deferred_ = &deferred;
  if (!doc.IsMap()) {
    Error(doc, "expected a map with \"objects:\" and \"templates:\"");
    return false;
  }
  for (auto kv : doc) {
    // The fallback turns a key that is not text into an empty string, which is reported as unknown
    // instead of throwing.
    std::string key = kv.first.as<std::string>("");
    if (key != "objects" && key != "templates") Error(kv.first, "unknown key \"" + key + "\" (expected objects, templates)");
  }
  if (YAML::Node list = doc["templates"]) {
    if (!list.IsSequence()) Error(list, "expected a list of template objects");
    else
      for (const YAML::Node& t : list) {
        // All names are gathered before anything is built, so a template may hold an instance of
        // one that stands later in the list.
        std::string name = t.IsMap() && t["name"] && t["name"].IsScalar() ? t["name"].Scalar() : "";
        if (name.empty()) Error(t, "a template needs a name");
        else if (templateNodes_.count(name)) Error(t, "two templates named \"" + name + "\"");
        else templateNodes_[name] = t;
      }
    // A template already built as part of an earlier one is simply found again here.
    for (auto& [name, node] : templateNodes_) FindTemplate(name);
  }
  if (YAML::Node list = doc["objects"]) {
    if (!list.IsSequence()) Error(list, "expected a list of objects");
    else
      for (auto o : list) BuildObject(o, nullptr, objects);
  }
  // Has to come before the error check, as unresolved references are only discovered in these
  // steps.
  RunDeferred(deferred);
  if (!errors_.empty()) return false;
  // From here on the caller owns both lists. On the failing paths above, out is left untouched.
  out.objects = std::move(objects);
  out.templates = std::move(templates_);
  return true;
}

// Returns false both for a key that is no placement and for a value that cannot be read; only the
// latter records an error here.
bool SceneLoader::ReadPlacement(GameObject& obj, const std::string& key, const YAML::Node& v) {
  Scope saved = scope_;
  scope_.field = key;
  bool ok = true;
  Vec3 vec;
  if (key == "name") ok = Codec<std::string>::Read(v, obj.name, *this);
  else if (key == "tag") ok = Codec<std::string>::Read(v, obj.tag, *this);
  else if (key == "layer") ok = Codec<int>::Read(v, obj.layer, *this);
  else if (key == "active") {
    bool active = true;
    // Goes through SetActive rather than the flag, so that the children an instance was cloned
    // with follow the change.
    if ((ok = Codec<bool>::Read(v, active, *this))) obj.SetActive(active);
  } else if (key == "position") {
    // Only a vector that was read successfully is stored; a faulty one leaves the transform as it
    // was.
    if ((ok = Codec<Vec3>::Read(v, vec, *this))) obj.transform().localPosition = vec;
  } else if (key == "rotation") {
    if ((ok = Codec<Vec3>::Read(v, vec, *this))) obj.transform().localRotation = math::Euler(vec);
  } else if (key == "scale") {
    if ((ok = Codec<Vec3>::Read(v, vec, *this))) obj.transform().localScale = vec;
  } else {
    scope_ = saved;
    return false;
  }
  scope_ = saved;
  return ok;
}

// The store owns the objects as a flat list, and the tree exists only in the transforms. An object
// is pushed before its children are built, and its raw pointer stays valid as the store grows,
// because the vector moves only the unique_ptrs.
GameObject* SceneLoader::BuildObject(const YAML::Node& n, Transform* parent,
                                     std::vector<std::unique_ptr<GameObject>>& store) {
  if (!n.IsMap()) {
    Error(n, "expected an object (a map with name, components, children...)");
    return nullptr;
  }
  if (TooManyObjects(n)) return nullptr;
  if (n["template"]) return BuildInstance(n, parent, store);
  // Taken early so that the path shown in errors is right from the start; ReadPlacement reads the
  // key again through its codec.
  std::string name = n["name"] && n["name"].IsScalar() ? n["name"].Scalar() : "GameObject";
  store.push_back(std::make_unique<GameObject>(world_, name));
  GameObject* obj = store.back().get();
  // Done before Path() is asked for, so that error messages include the ancestors.
  if (parent) obj->transform().SetParent(parent, false);
  Scope saved = scope_;
  scope_.object = obj->Path();
  RepeatedKeys(n);
  for (auto kv : n) {
    std::string key = kv.first.as<std::string>("");
    if (!kObjectKeys.count(key)) Error(kv.first, "unknown key \"" + key + "\"" + DidYouMean(key, ObjectKeys()));
    else if (key == "set") Error(kv.first, "\"set\" belongs to a template instance");
    else if (key != "components" && key != "children") ReadPlacement(*obj, key, kv.second);
  }
  // Called after the loop so that the object's own keys are in place whatever their order in the
  // file.
  ReadContents(*obj, n, false, store);
  scope_ = saved;
  return obj;
}

// With mayOverride set, which BuildInstance does, a listed component may change one that the
// object already has, and "set" is applied. Otherwise each listed component is added as a new one.
void SceneLoader::ReadContents(GameObject& obj, const YAML::Node& n, bool mayOverride,
                               std::vector<std::unique_ptr<GameObject>>& store) {
  if (YAML::Node comps = n["components"]) {
    if (!comps.IsSequence()) Error(comps, "expected a list of components");
    else
      for (auto c : comps) ReadComponent(obj, c, mayOverride);
  }
  // A template instance's overrides apply before children are added to it.
  if (YAML::Node set = n["set"]; set && mayOverride) ReadOverrides(obj, set);
  if (YAML::Node children = n["children"]) {
    if (!children.IsSequence()) Error(children, "expected a list of child objects");
    else
      for (auto c : children) BuildObject(c, &obj.transform(), store);
  }
}

GameObject* SceneLoader::BuildInstance(const YAML::Node& n, Transform* parent,
                                       std::vector<std::unique_ptr<GameObject>>& store) {
  std::string name;
  if (!Codec<std::string>::Read(n["template"], name, *this)) return nullptr;
  GameObject* tpl = FindTemplate(name);
  if (!tpl) {
    // The name is still in building_ only when this instance lies within the template being built,
    // which tells containment from a template that could not be found or built.
    Error(n["template"], building_.count(name) ? "template \"" + name + "\" contains itself"
                                               : "no template named \"" + name + "\"");
    return nullptr;
  }
  // The clone starts with the template's values; the keys of this node are then applied over them.
  GameObject* obj = world_.CloneInto(*tpl, parent, store);
  Scope saved = scope_;
  scope_.object = obj->Path();
  RepeatedKeys(n);
  for (auto kv : n) {
    std::string key = kv.first.as<std::string>("");
    if (!kObjectKeys.count(key)) Error(kv.first, "unknown key \"" + key + "\"" + DidYouMean(key, ObjectKeys()));
    else if (key == "name") {
      ReadPlacement(*obj, key, kv.second);
      // The new name changes the path, so later messages must use the updated one.
      scope_.object = obj->Path();
    } else if (key != "components" && key != "children" && key != "set" && key != "template")
      ReadPlacement(*obj, key, kv.second);
  }
  ReadContents(*obj, n, true, store);
  scope_ = saved;
  return obj;
}

void SceneLoader::ReadComponent(GameObject& obj, const YAML::Node& n, bool mayOverride) {
  if (!n.IsMap() || !n["type"] || !n["type"].IsScalar()) {
    Error(n, "expected a component: {type: Name, field: value, ...}");
    return;
  }
  std::string typeName = n["type"].Scalar();
  const TypeInfo* type = world_.registry().Find(typeName);
  if (!type)
    return Error(n["type"], "unknown component type \"" + typeName + "\"" +
                                DidYouMean(typeName, world_.registry().AddableNames()));
  if (!type->create) return Error(n["type"], "\"" + typeName + "\" cannot be added to an object");
  Component* c = nullptr;
  // The match is on the exact type, not on a base type, and the last such component wins. Entries
  // added earlier from the same list count as existing, so a second entry of that type changes the
  // same component.
  if (mayOverride)
    for (auto& existing : obj.components())
      if (&existing->type() == type) c = existing.get();
  if (!c) c = obj.AddComponent(*type);
  RepeatedKeys(n);
  for (auto kv : n) {
    std::string field = kv.first.as<std::string>("");
    // `fields:` holds fields by name too: the way to set a field that is itself called `type`.
    if (field == "fields" && kv.second.IsMap() && !type->FindField("fields")) {
      RepeatedKeys(kv.second);
      for (auto inner : kv.second) ReadField(*c, inner.first.as<std::string>(""), inner.second);
    } else if (field != "type") {
      ReadField(*c, field, kv.second);
    }
  }
}

void SceneLoader::ReadField(Component& c, const std::string& field, const YAML::Node& value) {
  Scope saved = scope_;
  // Set before the field is read, since a reference field defers its lookup and the step copies
  // the scope as it stands then.
  scope_.field = c.type().name + "." + field;
  const FieldInfo* f = c.type().FindField(field);
  if (!f) Error(value, "unknown field" + DidYouMean(field, c.type().SettableFieldNames()));
  else if (f->readOnly) Error(value, "working state, not a field a scene can set");
  else f->read(c, value, *this);
  scope_ = saved;
}

// Each key is split at its last slash, then at the first dot of what remains.
// "Panel/Button/Image.color" gives the path "Panel/Button", the type "Image" and the field
// "color"; without a slash, the key addresses the root. A faulty key is reported and the remaining
// ones are still applied.
void SceneLoader::ReadOverrides(GameObject& root, const YAML::Node& set) {
  if (!set.IsMap()) return Error(set, "expected a map of \"[child/path/]Type.field\": value");
  for (auto kv : set) {
    std::string key = kv.first.as<std::string>("");
    size_t slash = key.rfind('/');
    std::string path = slash == std::string::npos ? "" : key.substr(0, slash);
    std::string typeField = slash == std::string::npos ? key : key.substr(slash + 1);
    size_t dot = typeField.find('.');
    Transform* t = path.empty() ? &root.transform() : root.transform().Find(path);
    if (!t || dot == std::string::npos) {
      Error(kv.first, "\"" + key + "\" names no child and Type.field of the template");
      continue;
    }
    std::string typeName = typeField.substr(0, dot);
    Component* target = nullptr;
    // Compares exact type names and keeps the last match, as ReadComponent does for overrides.
    for (auto& c : t->gameObject().components())
      if (c->type().name == typeName) target = c.get();
    if (!target) {
      Error(kv.first, "\"" + (path.empty() ? root.name : path) + "\" has no " + typeName);
      continue;
    }
    // ReadField checks the field name and reports unknown or read-only ones.
    ReadField(*target, typeField.substr(dot + 1), kv.second);
  }
}

}  // namespace gemar
