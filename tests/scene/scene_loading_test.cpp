// Scene loading through the scene manager: targets by path, bare name and build
// index, background loads, templates and prefabs, and scene files with problems
// (each one reported at its line, nothing loaded, the current scene kept).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/probe.h"
#include "tests/support/test_world.h"
#include "tests/support/expect_vec.h"

namespace gemar::testing {
namespace {

// This absolute path also begins the problem messages that the tests below expect, so it has to
// match how the loader spells file names.
const std::string kFixture = std::string(GEMAR_SOURCE_DIR) + "/tests/fixtures/engine";

// The assets folder is pointed into the fixture as well, so prefabs such as the broken one come
// from there.
WorldOptions EngineFixture() {
  WorldOptions o = RepoOptions("tests/fixtures/engine");
  o.assetsDir = kFixture + "/assets";
  return o;
}

class SceneLoading : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running. The load leaves one "scene" event in
  // the trace, which later counts build on.
  void SetUp() override {
    Probe::Reset();
    ASSERT_TRUE(t.Load("First"));
    t.Step();
  }
  void TearDown() override { Probe::Reset(); }
  SceneManager& scenes() { return t.world.scenes(); }
  TestWorld t{ProbeRegistry(), EngineFixture()};
};

TEST_F(SceneLoading, TargetsByPathBareNameAndIndex) {
  // Each request is stored as a callable, so loads by name and by index go through the same
  // checks.
  struct Case {
    std::function<void(SceneManager&)> ask;
    std::string path;
    int index;
    std::string object;
  } cases[] = {
      {[](SceneManager& s) { s.LoadScene("Scenes/Extra/Second"); }, "Scenes/Extra/Second", 2, "ExtraThing"},
      {[](SceneManager& s) { s.LoadScene("Second"); }, "Scenes/Load/Second", 1, "SecondThing"},  // first of the list
      {[](SceneManager& s) { s.LoadScene(0); }, "Scenes/Load/First", 0, "FirstThing"},
      {[](SceneManager& s) { s.LoadScene(2); }, "Scenes/Extra/Second", 2, "ExtraThing"},
      {[](SceneManager& s) { s.LoadScene("First"); }, "Scenes/Load/First", 0, "FirstThing"},
  };
  // The cases share one world and each starts from the scene the previous one left. The first
  // leaves Scenes/Extra/Second (index 2) active, and the bare name "Second" still gives index 1:
  // list order decides, not the current scene.
  for (auto& c : cases) {
    SCOPED_TRACE(c.path);
    c.ask(scenes());
    t.Step();
    EXPECT_EQ(c.path, scenes().GetActiveScene().path);
    EXPECT_EQ(c.index, scenes().GetActiveScene().buildIndex);
    EXPECT_EQ(SceneManager::NameOf(c.path), t.ActiveScene());
    EXPECT_NE(nullptr, t.world.Find(c.object));
    EXPECT_EQ(1u, t.world.Roots().size()) << "the old scene is gone";
    // The load is expected to be the newest trace entry. Its values are read as text, hence the
    // conversion of the index below.
    auto& last = t.world.trace().events().back();
    EXPECT_EQ("scene", last.kind);
    EXPECT_EQ(c.path, last.Get("path"));
    EXPECT_EQ(std::to_string(c.index), last.Get("index"));
  }
  EXPECT_TRUE(t.Logs().empty());
}

TEST_F(SceneLoading, LoadCompletesAtTheStartOfTheNextFrame) {
  Probe* first = t.world.FindObjectOfType<Probe>();
  first->on["Update"] = [](Probe& p) {
    p.on.erase("Update");
    p.world().scenes().LoadScene("Second");
  };
  // Update asks for the load during this step, after the point where loads complete, so First is
  // still active when the step ends. The next step begins with the switch.
  t.Step();
  EXPECT_EQ("First", t.ActiveScene()) << "not in the frame that asked";
  t.Step();
  EXPECT_EQ("Second", t.ActiveScene());
}

TEST_F(SceneLoading, UnknownTargetsLogAndKeepTheScene) {
  scenes().LoadScene("Nowhere");
  scenes().LoadScene("Scenes/Load/Nowhere");
  scenes().LoadScene(99);
  scenes().LoadScene(-1);
  scenes().LoadSceneAsync("Nowhere");
  // Four frames are one more than a background load takes, so a wrongly accepted LoadSceneAsync
  // would have switched scenes by now.
  t.Step(4);
  EXPECT_EQ("First", t.ActiveScene());
  EXPECT_NE(nullptr, t.world.Find("FirstThing"));
  auto logs = t.Logs();
  // Five requests give five lines: each refusal is reported once, the background one included.
  ASSERT_EQ(5u, logs.size());
  EXPECT_EQ("Scene \"Nowhere\" is not in the build list; nothing is loaded", logs[0]);
  EXPECT_EQ("Scene \"Scenes/Load/Nowhere\" is not in the build list; nothing is loaded", logs[1]);
  EXPECT_NE(std::string::npos, logs[2].find("No scene at build index 99")) << logs[2];
  EXPECT_NE(std::string::npos, logs[3].find("No scene at build index -1")) << logs[3];
  // The single event is the load of First in SetUp; a refused request adds none.
  EXPECT_EQ(1, t.Count("scene"));
}

TEST_F(SceneLoading, BackgroundLoadCompletesThreeFramesLater) {
  // The second pass starts where the first ended: by name it goes from First to Second, then by
  // index from Second back to First.
  for (bool byIndex : {false, true}) {
    SCOPED_TRACE(byIndex ? "by index" : "by name");
    std::string from = t.ActiveScene();
    std::string to = from == "First" ? "Second" : "First";
    if (byIndex) scenes().LoadSceneAsync(scenes().IndexOf(to));
    else scenes().LoadSceneAsync(to);
    // Two frames must leave the old scene active; the switch belongs to the third.
    t.Step(2);
    EXPECT_EQ(from, t.ActiveScene());
    t.Step();
    EXPECT_EQ(to, t.ActiveScene());
  }
}

TEST_F(SceneLoading, TemplatesInstancesAndPrefabs) {
  ASSERT_TRUE(t.Load("Templates"));
  // A missing object is recorded as a failure and returned as null, so the caller has to check
  // before using it. ASSERT macros cannot be used in here, because they return without a value and
  // this lambda returns a pointer.
  auto probeAt = [&](const char* path) {
    GameObject* o = t.world.Find(path);
    EXPECT_NE(nullptr, o) << path;
    return o ? o->GetComponent<Probe>() : nullptr;
  };
  // An instance: its own placement and `set` values over the template's.
  Probe* red = probeAt("Red");
  Probe* redShine = probeAt("Red/Shine");
  ASSERT_TRUE(red && redShine);
  ExpectVec({1, 0, 0}, red->transform().position());
  EXPECT_EQ(5, red->pings);
  EXPECT_EQ(7, redShine->pings);
  EXPECT_NE(nullptr, probeAt("Red/Extra")) << "children added to the instance";
  // References inside the template land on the instance's own parts.
  EXPECT_EQ(&redShine->gameObject(), red->other.get());
  EXPECT_EQ(&red->gameObject(), redShine->other.get());
  // Pinging Red sets lastArg on Shine, so the link between the two works inside this instance. It
  // comes after the checks of pings, which expect the values as loaded.
  red->Ping();
  EXPECT_EQ(4, redShine->lastArg);

  // A template holding another; a prefab from the assets folder.
  Probe* inner = probeAt("Basket/Inner");
  ASSERT_TRUE(inner);
  ExpectVec({0, 0, 3}, inner->transform().position());
  EXPECT_EQ(1, inner->pings);
  // The reference is resolved inside the nested instance, two levels below the scene root.
  EXPECT_EQ(t.world.Find("Basket/Inner/Shine"), inner->other.get());
  Probe* basket = probeAt("Basket");
  ASSERT_TRUE(basket);
  EXPECT_EQ(&basket->gameObject(), basket->other.get()) << "its own template, in a copy: the copy itself";
  Probe* box = probeAt("Box");
  ASSERT_TRUE(box);
  EXPECT_EQ(9, box->pings);
  ExpectVec({2, 2, 2}, box->transform().localScale);

  // Template references name the models, which never run.
  Probe* spawner = probeAt("Spawner");
  ASSERT_TRUE(spawner);
  GameObject* ball = spawner->other.get();
  ASSERT_NE(nullptr, ball);
  EXPECT_TRUE(ball->isTemplate());
  EXPECT_EQ("Ball", ball->name);
  // One list holds both kinds of reference: the first entry is a template and the second an object
  // of the scene.
  ASSERT_EQ(2u, spawner->items.size());
  ASSERT_TRUE(spawner->items[0]);
  EXPECT_EQ("Crate", spawner->items[0]->name);
  EXPECT_TRUE(spawner->items[0]->isTemplate());
  EXPECT_EQ(t.world.Find("Red/Shine"), spawner->items[1].get());
  // Checked before and after a step: loading the scene does not start the model, and a running
  // frame does not update it.
  EXPECT_FALSE(ball->GetComponent<Probe>()->started());
  t.Step();
  EXPECT_EQ(0, ball->GetComponent<Probe>()->steps);
  EXPECT_TRUE(Probe::StepsOf("Ball").empty());
  EXPECT_TRUE(Probe::StepsOf("Crate").empty());
  // The query includes inactive objects. Ball carries a Probe of its own, so listing the models
  // would push the count past eight.
  EXPECT_EQ(8u, t.world.FindObjectsOfType<Probe>(true).size()) << "templates are not scene objects";

  // A copy of a template: at the template's placement, pointing at its own parts.
  GameObject* copy = t.world.Instantiate(*ball);
  ExpectVec({0, 2, 0}, copy->transform().position());
  Probe* cp = copy->GetComponent<Probe>();
  // Both steps have run by the time Instantiate returns, since no frame is stepped in between.
  // Start is not among them yet.
  EXPECT_EQ("Awake OnEnable", Joined(Probe::StepsOf("Ball(Clone)")));
  EXPECT_EQ(&copy->transform().Find("Shine")->gameObject(), cp->other.get());
  EXPECT_EQ(1, cp->pings);
}

// The expected line is the fixture path, a slash, `where` and `says` joined together. An empty
// `says` checks the location alone and leaves the wording open.
struct BadScene {
  const char* scene;
  const char* where;    // "file:line: " as the message starts (file relative to the fixture)
  const char* says;     // the rest, from the object on
};

TEST_F(SceneLoading, ProblemsAreReportedAtTheirLineAndLoadNothing) {
  const BadScene cases[] = {
      {"BadYaml", "Bad/BadYaml.yaml:4: ", ""},
      {"UnknownComponent", "Bad/UnknownComponent.yaml:5: ",
       "object \"BadThing\": unknown component type \"NoSuchType\""},
      {"UnknownField", "Bad/UnknownField.yaml:8: ", "object \"BadThing/Kid\": Probe.nope: unknown field"},
      {"ReadOnlyField", "Bad/ReadOnlyField.yaml:4: ",
       "object \"BadThing\": Probe.steps: working state, not a field a scene can set"},
      {"WrongType", "Bad/WrongType.yaml:5: ",
       "object \"BadThing\": Probe.pings: expected a whole number, found \"many\""},
      {"RefNothing", "Bad/RefNothing.yaml:5: ", "object \"BadThing\": Probe.other: no object at \"Nowhere/Thing\""},
      {"TemplateFieldNothing", "Bad/TemplateFieldNothing.yaml:6: ",
       "object \"BadThing\": Probe.other: no template named \"NoSuchTemplate\""},
      {"InstanceNothing", "Bad/InstanceNothing.yaml:3: ", "no template named \"NoSuchTemplate\""},
      {"SelfTemplate", "Bad/SelfTemplate.yaml:5: ", "object \"Loop\": template \"Loop\" contains itself"},
      {"MutualTemplates", "Bad/MutualTemplates.yaml:7: ", "object \"Pong\": template \"Ping\" contains itself"},
      {"BrokenPrefab", "assets/prefabs/Broken.yaml:5: ", "object \"Broken\": Probe.bogus: unknown field"},
      {"ListenerNothing", "Bad/ListenerNothing.yaml:5: ",
       "object \"BadThing\": Probe.onPing: no component of \"BadThing\" has the operation \"NoSuchOperation\""},
      {"Missing", "Bad/Missing.yaml: ", "cannot read the scene file"},
  };
  // First stays loaded through the whole loop, so logs and load events are compared with their
  // state at the start of each round.
  for (auto& c : cases) {
    SCOPED_TRACE(c.scene);
    size_t logsBefore = t.Logs().size();
    int loadsBefore = t.Count("scene");
    // Cleared so that the journal check below sees this round's single frame.
    Probe::Journal().clear();
    scenes().LoadScene(c.scene);
    t.Step();

    auto logs = t.Logs();
    // At least two new lines are needed: the problem itself and the closing summary. There may be
    // more, so the problem is searched for while the summary has to come last.
    ASSERT_GE(logs.size(), logsBefore + 2);
    std::vector<std::string> added(logs.begin() + static_cast<long>(logsBefore), logs.end());
    std::string expected = kFixture + "/" + c.where + c.says;
    // Matching the start is enough, so a message may carry more detail at its end.
    bool found = std::any_of(added.begin(), added.end(), [&](const std::string& l) { return l.starts_with(expected); });
    EXPECT_TRUE(found) << "expected a line starting " << expected << "\n got:\n" << ::testing::PrintToString(added);
    EXPECT_EQ("Scene \"Scenes/Bad/" + std::string(c.scene) + "\" has problems; nothing is loaded", added.back());

    EXPECT_EQ("First", t.ActiveScene());
    EXPECT_EQ(loadsBefore, t.Count("scene"));
    EXPECT_NE(nullptr, t.world.Find("FirstThing"));
    // Inactive objects are searched too, so a half-built object left switched off would also be
    // found.
    EXPECT_EQ(nullptr, t.world.Find("BadThing", true));
    // FixedUpdate entries are dropped, so the check does not depend on how many fixed steps fall
    // into one frame. std::remove moves the kept entries forward without shrinking the journal;
    // the range ends at the iterator it returns, and the clear at the top of the loop discards the
    // tail.
    EXPECT_EQ((std::vector<std::string>{"FirstThing.Update", "FirstThing.LateUpdate", "FirstThing.OnGUI"}),
              std::vector<std::string>(Probe::Journal().begin(),
                                       std::remove(Probe::Journal().begin(), Probe::Journal().end(),
                                                   "FirstThing.FixedUpdate")))
        << "nothing of the bad scene ran and the current one went on";
  }
  // The scene manager still works afterwards.
  scenes().LoadScene("Second");
  t.Step();
  EXPECT_EQ("Second", t.ActiveScene());
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

// Parsed scene files are kept across loads; an edited file is read again at its
// next load, also when the edit breaks it and when it mends it.
TEST(SceneFileCache, AnEditedSceneIsReadAgain) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("gemar-scene-cache-" + std::to_string(::getpid()));
  fs::create_directories(dir / "Edit");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything reads it.
  std::ofstream(dir / "build.yaml") << "scenes: [\"Scenes/Edit/Page\", \"Scenes/Edit/Other\"]\n";
  std::ofstream(dir / "Edit" / "Other.yaml") << "objects: [{name: Elsewhere}]\n";
  fs::path page = dir / "Edit" / "Page.yaml";
  int edits = 0;
  auto write = [&](const std::string& text) {
    // The stream has to be closed before the time is set, or the later flush would overwrite it.
    // The offset grows with each edit: the first is stamped one second ahead, the second two, so
    // edits made within the same instant still differ.
    std::ofstream(page) << text;
    // A new modification time even within the file system's clock tick.
    fs::last_write_time(page, fs::file_time_type::clock::now() + std::chrono::seconds(++edits));
  };
  WorldOptions options;
  // One folder serves as both scenes and assets; the listed path Scenes/Edit/Page is the file
  // Edit/Page.yaml inside it.
  options.scenesDir = dir.string();
  options.assetsDir = dir.string();
  TestWorld t(AppRegistry(), options);
  // The order matters, as each visit builds on what the earlier ones left cached: load, reuse,
  // replace, break, mend.
  struct Visit {
    const char* text;
    bool loads;
    const char* object;  // what the scene then holds
  } visits[] = {
      {"objects: [{name: First}]\n", true, "First"},
      {nullptr, true, "First"},  // visited again, unchanged
      {"objects: [{name: Second}]\n", true, "Second"},
      {"objects: [{name: Broken\n", false, "Elsewhere"},
      {"objects: [{name: Mended}]\n", true, "Mended"},
  };
  for (const auto& v : visits) {
    SCOPED_TRACE(v.object);
    if (v.text) write(v.text);
    // Going to Other first makes each load of Page a real return. It also explains the broken
    // visit: the failed load keeps Other, so "Elsewhere" is what can be found.
    ASSERT_TRUE(t.Load("Other"));
    EXPECT_EQ(v.loads, t.Load("Page"));
    EXPECT_NE(nullptr, t.world.Find(v.object));
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gemar::testing
