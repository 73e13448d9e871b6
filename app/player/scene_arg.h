// The start scene of `gemar play SCENE`: a build index (digits only), a scene
// path or a bare name, as a scenario's `start` takes them.
#pragma once

#include <string>

namespace gemar {

class SceneManager;

// The build index, or -1 with `error` saying why there is none.
int ResolveStartScene(const SceneManager& scenes, const std::string& arg, std::string& error);

}  // namespace gemar
