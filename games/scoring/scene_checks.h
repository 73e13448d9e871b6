// Scene-check rules of the scoring behaviours that look across the scene:
// a Timer or ScoreWin needs the scene's ScoreManager, a ScoreManager whose
// scene uses lives needs its lives text.
#pragma once

#include <string_view>

namespace gemar {

class CheckContext;
class Component;
class TypeInfo;

// Whether the checked scene holds a component of `type` (true when the
// checker cannot say).
bool SceneHas(const CheckContext& ctx, const TypeInfo& type);
// Whether a button click of the checked scene calls operation `op` of `target`.
bool SceneClicksCall(const CheckContext& ctx, const Component& target, std::string_view op);

}  // namespace gemar
