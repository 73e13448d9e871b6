/*
 * Draws the side panel in Dear ImGui's immediate mode: DrawPanel rebuilds the widgets from the
 * live world on each call, and a widget that reports a change writes it back at once. What must
 * last between frames sits outside these functions, in the PanelModel, the InspectorState or ImGui
 * itself. Reload and screenshot only raise flags for the caller to act on. Each ImGui push or
 * begin needs its matching pop or end on every path, which is why the early returns stand where
 * nothing is left open.
 */
#include "app/player/panel.h"

#include <fmt/format.h>
#include <imgui.h>

#include <cstdio>

#include "app/camera/camera_module.h"
#include "app/player/inspector.h"
#include "app/player/play_clock.h"
#include "app/player/simulated_gem.h"
#include "app/player/trace_tail.h"
#include "ar/marker_event_handler.h"
#include "platform/ar/image_target.h"
#include "platform/ar/tracker.h"
#include "platform/ar/virtual_button.h"
#include "platform/device/device.h"
#include "platform/reflect/type_info.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

namespace {

// Indexed by the value of TrackingStatus, so the order must match the enum; Gem also casts these
// indices back into statuses.
constexpr const char* kStatusNames[] = {"no_pose", "limited", "detected", "tracked", "extended_tracked"};

const char* StatusName(TrackingStatus s) { return kStatusNames[static_cast<int>(s)]; }

// Unformatted, so a percent sign in a path or log line is not read as a format.
void Text(const std::string& s) { ImGui::TextUnformatted(s.c_str()); }

void Scenes(PanelModel& m) {
  SceneManager& scenes = m.world.scenes();
  const SceneInfo& active = scenes.GetActiveScene();
  Text(fmt::format("{}  (index {})", active.name.empty() ? "no scene" : active.name, active.buildIndex));
  if (!ImGui::CollapsingHeader("Build list")) return;
  ImGui::BeginChild("build", ImVec2(0, 180), true);
  const auto& list = scenes.buildList();
  for (size_t i = 0; i < list.size(); ++i) {
    std::string label = fmt::format("{:2}  {}", i, list[i]);
    // A negative buildIndex equals no row, so a scene outside the list highlights nothing.
    if (ImGui::Selectable(label.c_str(), static_cast<int>(i) == active.buildIndex))
      scenes.LoadScene(static_cast<int>(i));
  }
  ImGui::EndChild();
}

void MarkerStatuses(PanelModel& m) {
  auto targets = m.world.FindObjectsOfType<ImageTarget>(true);
  if (targets.empty()) Text("This scene has no marker.");
  for (ImageTarget* t : targets) {
    auto* handler = t->gameObject().GetComponent<MarkerEventHandler>();
    // Shown or lost depends on each handler's own filter, so two markers with the same status can
    // differ here.
    std::string shown = handler ? (IsShown(handler->statusFilter, t->status()) ? "shown" : "lost") : "no handler";
    Text(fmt::format("{}: {}, {}", t->gameObject().Path(), StatusName(t->status()), shown));
  }
}

// A real source drives the tracker: what it sees, and nothing to steer by hand.
void SeenGem(PanelModel& m, const CameraView& camera) {
  ImGui::TextWrapped("The gem is seen through %s: the gem's keys and the mouse orbit are off.", camera.name().c_str());
  std::string status = StatusName(camera.status());
  if (!camera.why().empty()) status += " (" + camera.why() + ")";
  Text("Tracker: " + status);
  std::string frames = fmt::format("Frames read: {}", camera.framesRead());
  if (camera.loops() > 0) frames += fmt::format(", the video started again {} times", camera.loops());
  Text(frames);
  MarkerStatuses(m);
}

void Gem(PanelModel& m) {
  if (!ImGui::CollapsingHeader("Gem", ImGuiTreeNodeFlags_DefaultOpen)) return;
  if (m.camera) return SeenGem(m, *m.camera);
  SimulatedGem& gem = m.gem;
  bool seen = gem.status() != TrackingStatus::NoPose;
  if (ImGui::Button(seen ? "Lose the gem (G)" : "Find the gem (G)")) gem.ToggleTracked();
  // Read again after the button, so the radio buttons already show a toggle made in this frame.
  int status = static_cast<int>(gem.status());
  for (int i = 0; i < 5; ++i) {
    if (ImGui::RadioButton(fmt::format("{} {}", i + 1, kStatusNames[i]).c_str(), status == i))
      gem.SetStatus(static_cast<TrackingStatus>(i));
    // Breaks the row after the third and fifth buttons: 1 to 3 on one line, 4 and 5 on the next.
    if (i != 2 && i != 4) ImGui::SameLine();
  }
  // The sliders work on a copy, and SetOrbit then takes all three values together.
  GemOrbit o = gem.orbit();
  bool moved = ImGui::SliderFloat("around", &o.yaw, 0, 360, "%.0f deg");
  // The slider stands left of the || so that it is drawn even when an earlier one moved; the other
  // way round, short-circuiting would drop it for that frame.
  moved = ImGui::SliderFloat("above", &o.pitch, kMinPitch, kMaxPitch, "%.0f deg") || moved;
  moved = ImGui::SliderFloat("distance", &o.distance, kMinDistance, kMaxDistance, "%.2f m") || moved;
  if (moved) gem.SetOrbit(o);

  auto targets = m.world.FindObjectsOfType<ImageTarget>(true);
  // An empty target stands for every marker, here and in the list below.
  std::string drives = gem.target().empty() ? "every marker" : gem.target();
  if (ImGui::BeginCombo("drives", drives.c_str())) {
    if (ImGui::Selectable("every marker", gem.target().empty())) gem.SetTarget("");
    for (ImageTarget* t : targets) {
      std::string path = t->gameObject().Path();
      if (ImGui::Selectable(path.c_str(), gem.target() == path)) gem.SetTarget(path);
    }
    ImGui::EndCombo();
  }
  MarkerStatuses(m);
}

void Phone(PanelModel& m) {
  if (!ImGui::CollapsingHeader("Phone", ImGuiTreeNodeFlags_DefaultOpen)) return;
  Device& device = m.world.device();
  bool granted = device.HasUserAuthorizedPermission(kCameraPermission);
  Text(fmt::format("Camera permission: {}", granted ? "granted" : "not granted"));
  ImGui::SameLine();
  if (ImGui::SmallButton(granted ? "revoke" : "grant")) device.SetPermissionGranted(!granted);
  Text("A request is answered:");
  ImGui::SameLine();
  if (ImGui::RadioButton("grant", m.permissionAnswer)) m.permissionAnswer = true;
  ImGui::SameLine();
  if (ImGui::RadioButton("deny", !m.permissionAnswer)) m.permissionAnswer = false;
  // Sent on each draw of this section, not just on a click, so the device follows the model's
  // answer. It is apart from the current grant, which the small button above flips.
  device.SetPermissionAnswer(m.permissionAnswer);

  if (ImGui::Button(device.paused() ? "Resume the app" : "Pause the app")) device.SetPaused(!device.paused());
  float scale = m.world.time().timeScale;
  // Written only when the slider moves, so a time scale set by the app itself is left alone.
  if (ImGui::SliderFloat("time scale", &scale, 0, 4, "%.2f")) m.world.time().timeScale = scale;
  Text(m.sound);
}

// The scene's virtual buttons with their state. On the simulated gem a finger is
// simulated too: holding a button's "Press" reports it pressed until let go.
void VirtualButtons(PanelModel& m) {
  if (!ImGui::CollapsingHeader("Virtual buttons", ImGuiTreeNodeFlags_DefaultOpen)) return;
  auto buttons = m.world.FindObjectsOfType<VirtualButton>(true);
  if (buttons.empty()) return Text("This scene has no virtual buttons.");
  if (m.camera) ImGui::TextWrapped("Cover a button printed on the gem: the camera sees it pressed.");
  for (VirtualButton* b : buttons) {
    // The rows share the label "Press"; the pointer keeps their ImGui ids apart.
    ImGui::PushID(b);
    Text(fmt::format("{}: {}{}", b->buttonName, b->pressed() ? "pressed" : "released",
                     b->isActiveAndEnabled() ? "" : " (off)"));
    if (!m.camera) {
      ImGui::SameLine();
      ImGui::Button("Press");
      // Asks about the item just drawn, so it must directly follow the button. It stays true while
      // the mouse is held, whereas Button returns true only for the click.
      bool held = ImGui::IsItemActive();
      // Queues a report only while the finger and the button disagree: held with the button
      // released sends a press, nothing follows once both agree, and letting go sends the release.
      if (held != b->pressed() && b->isActiveAndEnabled()) {
        auto* marker = b->gameObject().GetComponentInParent<ImageTarget>();
        m.world.tracker().Queue(VirtualButtonReport{marker ? marker->gameObject().Path() : "", b->buttonName, held});
      }
    }
    ImGui::PopID();
  }
}

// One object of the tree and its children; inactive ones greyed.
void TreeNode(InspectorState& state, GameObject& obj) {
  // Selection compares whole paths. The "/" added in the test below keeps "Gem" closed when
  // "Gem2/Ring" is selected.
  std::string path = obj.Path();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (obj.transform().childCount() == 0) flags |= ImGuiTreeNodeFlags_Leaf;
  if (state.selected == path) flags |= ImGuiTreeNodeFlags_Selected;
  // The selected object's parents open, so that a pick in the view shows in the tree.
  if (state.selected.size() > path.size() && state.selected.starts_with(path + "/"))
    ImGui::SetNextItemOpen(true);
  if (!obj.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  bool open = ImGui::TreeNodeEx(&obj, flags, "%s", obj.name.c_str());
  // Tests the same condition as the push above; nothing in between may change the object's active
  // state, or the colour stack is left unbalanced.
  if (!obj.activeInHierarchy()) ImGui::PopStyleColor();
  // A click on the arrow only folds or unfolds the node; one on the name selects it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) state.selected = path;
  // TreePop belongs only to a node that reported itself open.
  if (!open) return;
  for (Transform* child : obj.transform().children()) TreeNode(state, child->gameObject());
  ImGui::TreePop();
}

// One bound field: a check box for a flag, a line of YAML for anything else,
// read into the component when Return is pressed.
void FieldRow(PanelModel& m, InspectorState& state, Component& c, const FieldInfo& field) {
  std::string live = FieldText(c, field);
  ImGui::PushID(field.name.c_str());
  constexpr size_t kLongest = 1023;  // longer values (long listener lists) are shown, not edited
  if (field.readOnly || live.size() > kLongest) {
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("%s: %s", field.name.c_str(), live.c_str());
    ImGui::PopTextWrapPos();
  } else if (live == "true" || live == "false") {
    // The flag is recognised by its text, not by a declared type.
    bool on = live == "true";
    // EditField runs only when the box was clicked. On success it leaves state.problem empty,
    // which also clears an older message.
    if (ImGui::Checkbox(field.name.c_str(), &on) && !EditField(m.world, c, field, on ? "true" : "false", state.problem))
      state.problem = field.name + ": " + state.problem;
  } else {
    // The component's address keeps fields of the same name on different components apart.
    std::string key = fmt::format("{}/{}", static_cast<const void*>(&c), field.name);
    bool editing = state.editing == key;
    // Room for 1023 characters and the terminating zero; longer values took the first branch, so
    // the copy is not cut short.
    char buffer[kLongest + 1];
    // The buffer lives for one call only, so an edit under way is refilled from state.text instead
    // of the live value.
    std::snprintf(buffer, sizeof buffer, "%s", (editing ? state.text : live).c_str());
    bool entered = ImGui::InputText(field.name.c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue);
    if (entered) {
      state.problem.clear();
      if (!EditField(m.world, c, field, buffer, state.problem)) state.problem = field.name + ": " + state.problem;
      // The edit ends whether or not it was taken: a refused text gives way to the live value, and
      // the message remains.
      state.editing.clear();
    } else if (ImGui::IsItemActive()) {
      state.editing = key;
      state.text = buffer;
    } else if (editing) {
      state.editing.clear();  // left without Return: the live value shows again
    }
  }
  ImGui::PopID();
}

// The scene's objects as a tree, and the selected one's components with every
// bound field, live. Alt + click in the view selects what is under the pointer.
void Hierarchy(PanelModel& m) {
  if (!ImGui::CollapsingHeader("Hierarchy")) return;
  InspectorState& state = *m.inspector;
  ImGui::BeginChild("tree", ImVec2(0, 160), true);
  for (GameObject* root : m.world.Roots()) TreeNode(state, *root);
  ImGui::EndChild();
  // Looked up afresh on each draw, so no pointer to an object is kept across a reload.
  GameObject* obj = state.selected.empty() ? nullptr : m.world.Find(state.selected, true);
  if (!obj) return Text("Select an object (or Alt + click it in the view).");
  bool active = obj->activeSelf();
  if (ImGui::Checkbox(state.selected.c_str(), &active)) obj->SetActive(active);
  ImGui::BeginChild("inspector", ImVec2(0, 220), true);
  for (auto& component : obj->components()) {
    Component& c = *component;
    // Two components of one type would otherwise share a tree node's id and fold together.
    ImGui::PushID(&c);
    if (ImGui::TreeNodeEx(c.type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
      for (const FieldInfo* field : c.type().AllFields()) FieldRow(m, state, c, *field);
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
  // Drawn outside the scrolling child, so the message stays in sight wherever the fields are
  // scrolled to.
  if (!state.problem.empty()) ImGui::TextColored(ImVec4(1, 0.55f, 0.45f, 1), "%s", state.problem.c_str());
}

// The player's own clock and the author's tools: reload, pause, step, speed, screenshot.
void Play(PanelModel& m) {
  if (!ImGui::CollapsingHeader("Play", ImGuiTreeNodeFlags_DefaultOpen)) return;
  PlayClock& clock = *m.clock;
  // Only a flag: reloading here would replace the scene while the rest of the panel still draws
  // from it.
  if (ImGui::Button("Reload (F5)")) m.reload = true;
  ImGui::SameLine();
  if (ImGui::Button(clock.paused() ? "Go on (F6)" : "Pause (F6)")) clock.TogglePause();
  ImGui::SameLine();
  // Step also pauses the clock, so a running game stops after that one frame.
  if (ImGui::Button("Step (F7)")) clock.Step();
  if (ImGui::Button("Slower (F9)")) clock.Slower();
  ImGui::SameLine();
  if (ImGui::Button("Faster (F10)")) clock.Faster();
  ImGui::SameLine();
  Text(fmt::format("{}x{}", clock.scale(), clock.paused() ? ", paused" : ""));
  if (ImGui::Button("Screenshot (F12)")) m.screenshot = true;
  ImGui::SameLine();
  Text(fmt::format("game time {:.2f} s", m.world.time().time));
}

void TraceLines(PanelModel& m) {
  if (!ImGui::CollapsingHeader("Trace", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::BeginChild("trace", ImVec2(0, 0), true);
  // Long lines wrap at the panel's edge: a log line is read whole.
  ImGui::PushTextWrapPos(0.0f);
  for (const auto& line : m.trace.lines()) Text(line);
  ImGui::PopTextWrapPos();
  // Follow the newest line unless the reader has scrolled up.
  if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 1) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

}  // namespace

void DrawPanel(PanelModel& m, float windowHeight) {
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(kPanelWidth, windowHeight));
  ImGui::Begin("gemar", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings);
  Text("F2 / Tab hides this panel");
  Scenes(m);
  // Play and Hierarchy dereference their pointers unchecked, so these tests must stay.
  if (m.clock) Play(m);
  Gem(m);
  Phone(m);
  VirtualButtons(m);
  if (m.inspector) Hierarchy(m);
  // Must come last, as its child window takes all the height that is left.
  TraceLines(m);
  ImGui::End();
}

void DrawProblems(const SceneLoad& load, float x, float y, float width, float height) {
  // The width is 0 when the panel covers a narrow window.
  if (load.problems.empty() || width <= 0) return;
  constexpr float kMargin = 12;
  ImGui::SetNextWindowPos(ImVec2(x + kMargin, y + kMargin));
  // Equal minimum and maximum widths fix the width, while the height follows the text up to half
  // the view: a 540 by 960 view gives 516 wide and at most 480 high.
  ImGui::SetNextWindowSizeConstraints(ImVec2(width - 2 * kMargin, 0), ImVec2(width - 2 * kMargin, height / 2));
  ImGui::SetNextWindowBgAlpha(0.92f);
  ImGui::Begin("problems", nullptr,
               ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoTitleBar |
                   ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 0.55f, 0.45f, 1));
  ImGui::TextWrapped("The scene \"%s\" did not load; the last good scene stays. Save a fix and it loads again.",
                     load.path.c_str());
  ImGui::PopStyleColor();
  ImGui::Separator();
  // Text does not wrap by itself; position 0 wraps it at the window's edge.
  ImGui::PushTextWrapPos(0.0f);
  for (const auto& p : load.problems) Text(p);
  ImGui::PopTextWrapPos();
  ImGui::End();
}

}  // namespace gemar
