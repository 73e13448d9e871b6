// The side panel's hierarchy and inspector, apart from their drawing: which
// object is under a point of the screen, every bound field of a component as
// text, and an edit typed in the panel read into the running component (the
// scene file is not touched).
#pragma once

#include <string>

#include "platform/core/math.h"

namespace gemar {

class World;
class Component;
class GameObject;
struct FieldInfo;

// The object whose renderer's world bounds the main camera's ray through
// `screen` (the app's screen points) meets first; null when none.
GameObject* PickObject(const World& world, Vec2 screen);
// A field's value as one line of YAML (flow style), as a scene file writes it.
std::string FieldText(const Component& c, const FieldInfo& field);
// Reads `text` (YAML) into the field as a scene file's value would be read;
// false with the reader's message when it does not fit the field.
bool EditField(World& world, Component& c, const FieldInfo& field, const std::string& text, std::string& error);

// What the panel is looking at, kept across frames by path (an object that is
// gone selects nothing), and the field being typed in.
struct InspectorState {
  std::string selected;  // the selected object's path
  std::string editing;   // the key of the field being edited, "" when none
  std::string text;      // its text while edited
  std::string problem;   // why the last edit was not taken
};

}  // namespace gemar
