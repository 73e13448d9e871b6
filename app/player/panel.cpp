#include "app/player/panel.h"

#include <fmt/format.h>
#include <imgui.h>

#include "app/camera/camera_module.h"
#include "app/player/simulated_gem.h"
#include "app/player/trace_tail.h"
#include "ar/marker_event_handler.h"
#include "platform/ar/image_target.h"
#include "platform/ar/tracker.h"
#include "platform/ar/virtual_button.h"
#include "platform/device/device.h"
#include "platform/run/world.h"
#include "platform/scene/scene_manager.h"

namespace gemar {

namespace {

constexpr const char* kStatusNames[] = {"no_pose", "limited", "detected", "tracked", "extended_tracked"};

const char* StatusName(TrackingStatus s) { return kStatusNames[static_cast<int>(s)]; }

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
  int status = static_cast<int>(gem.status());
  for (int i = 0; i < 5; ++i) {
    if (ImGui::RadioButton(fmt::format("{} {}", i + 1, kStatusNames[i]).c_str(), status == i))
      gem.SetStatus(static_cast<TrackingStatus>(i));
    if (i != 2 && i != 4) ImGui::SameLine();
  }
  GemOrbit o = gem.orbit();
  bool moved = ImGui::SliderFloat("around", &o.yaw, 0, 360, "%.0f deg");
  moved = ImGui::SliderFloat("above", &o.pitch, kMinPitch, kMaxPitch, "%.0f deg") || moved;
  moved = ImGui::SliderFloat("distance", &o.distance, kMinDistance, kMaxDistance, "%.2f m") || moved;
  if (moved) gem.SetOrbit(o);

  auto targets = m.world.FindObjectsOfType<ImageTarget>(true);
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
  device.SetPermissionAnswer(m.permissionAnswer);

  if (ImGui::Button(device.paused() ? "Resume the app" : "Pause the app")) device.SetPaused(!device.paused());
  float scale = m.world.time().timeScale;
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
    ImGui::PushID(b);
    Text(fmt::format("{}: {}{}", b->buttonName, b->pressed() ? "pressed" : "released",
                     b->isActiveAndEnabled() ? "" : " (off)"));
    if (!m.camera) {
      ImGui::SameLine();
      ImGui::Button("Press");
      bool held = ImGui::IsItemActive();
      if (held != b->pressed() && b->isActiveAndEnabled()) {
        auto* marker = b->gameObject().GetComponentInParent<ImageTarget>();
        m.world.tracker().Queue(VirtualButtonReport{marker ? marker->gameObject().Path() : "", b->buttonName, held});
      }
    }
    ImGui::PopID();
  }
}

void TraceLines(PanelModel& m) {
  if (!ImGui::CollapsingHeader("Trace", ImGuiTreeNodeFlags_DefaultOpen)) return;
  ImGui::BeginChild("trace", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  for (const auto& line : m.trace.lines()) Text(line);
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
  Gem(m);
  Phone(m);
  VirtualButtons(m);
  TraceLines(m);
  ImGui::End();
}

}  // namespace gemar
