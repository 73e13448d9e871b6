// Reloading a scene after an edit: the files a load read are watched, a change
// reloads the scene from its file, the simulated gem's status and pose reach
// the new scene's markers, and a file with problems keeps the last good scene
// while its problems are kept for the player to show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/player/file_watch.h"
#include "app/player/simulated_gem.h"
#include "platform/ar/image_target.h"
#include "tests/support/expect_vec.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

namespace fs = std::filesystem;

// A scratch directory that lives as long as the test. The process id and the test's name are part
// of its path, so tests running side by side do not touch each other's files.
struct Folder {
  fs::path dir = fs::temp_directory_path() /
                 ("gemar-reload-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
  Folder() { fs::create_directories(dir); }
  ~Folder() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    fs::remove_all(dir, ec);
  }
  // Replaces the file if it is already there. The temporary stream closes at the end of its
  // statement, so the text is written out before the caller gets the path.
  std::string Write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

// Label is the object the reload tests rename or look for, and GemHint makes the load read a
// prefab besides the scene file.
constexpr const char* kScene = R"(objects:
  - name: ImageTarget
    components:
      - {type: ImageTarget}
    children:
      - name: Label
  - name: Hint
    template: GemHint
)";

TEST(FileWatch, ReportsEachChangeOnceAndAFileThatGoes) {
  Folder f;
  std::string file = f.Write("a.yaml", "one\n");
  FileWatch watch;
  // A path may be watched before its file exists; its absence is the starting state, not a change.
  watch.Watch({file, (f.dir / "later.yaml").string()});
  EXPECT_FALSE(watch.Changed());
  f.Write("a.yaml", "one two\n");
  EXPECT_TRUE(watch.Changed());
  EXPECT_FALSE(watch.Changed());
  f.Write("later.yaml", "new\n");  // a prefab the scene named before it existed
  EXPECT_TRUE(watch.Changed());
  fs::remove(file);
  EXPECT_TRUE(watch.Changed());
}

TEST(Reload, TheLoadRecordsTheSceneFileAndThePrefabsItUses) {
  Folder f;
  TestWorld t(AppRegistry(), RepoOptions());
  std::string file = f.Write("Draft.yaml", kScene);
  ASSERT_TRUE(t.world.scenes().LoadFileNow(file));
  const SceneLoad& load = t.world.scenes().lastLoad();
  EXPECT_TRUE(load.problems.empty());
  ASSERT_FALSE(load.files.empty());
  EXPECT_EQ(file, load.files.front());
  // The scene file must come first in the list, while the prefab may stand anywhere in it.
  EXPECT_NE(std::find(load.files.begin(), load.files.end(), t.world.options().assetsDir + "/prefabs/GemHint.yaml"),
            load.files.end());
}

TEST(Reload, AnEditReloadsTheSceneAndTheGemIsSeenAsBefore) {
  Folder f;
  TestWorld t(AppRegistry(), RepoOptions());
  std::string file = f.Write("Draft.yaml", kScene);
  ASSERT_TRUE(t.world.scenes().LoadFileNow(file));
  SimulatedGem gem;
  gem.SetOrbit({90, 30, 0.5f});
  gem.SetStatus(TrackingStatus::Limited);
  gem.QueueIfChanged(t.world.tracker());
  // The queued report reaches the marker only as the world steps, so its position is read after
  // these frames.
  t.Step(2);
  Vec3 before = t.world.Find("ImageTarget")->transform().position();

  FileWatch watch;
  // Watching starts before the edit is written, so the old content is what Changed compares with.
  watch.Watch(t.world.scenes().lastLoad().files);
  std::string edited = kScene;
  // Title is as long as Label, so the edited file keeps its size and the change has to be noticed
  // by something else.
  edited.replace(edited.find("Label"), 5, "Title");
  f.Write("Draft.yaml", edited);
  ASSERT_TRUE(watch.Changed());
  ASSERT_TRUE(t.world.scenes().Reload());
  // The gem itself has not moved since its last report, so without this mark QueueIfChanged would
  // have nothing to send and the new scene's marker would not hear of it.
  gem.MarkChanged();  // as the player does when a scene line reaches the trace
  gem.QueueIfChanged(t.world.tracker());
  t.Step(2);

  EXPECT_EQ(nullptr, t.world.Find("ImageTarget/Label", true));
  // Looked up again after the reload, which builds the scene's objects anew.
  GameObject* marker = t.world.Find("ImageTarget");
  ASSERT_NE(nullptr, t.world.Find("ImageTarget/Title", true));
  EXPECT_EQ(TrackingStatus::Limited, marker->GetComponent<ImageTarget>()->status());
  ExpectVec(before, marker->transform().position(), "the marker where the gem was");
  // The scene takes its name from the file, without folder or extension.
  EXPECT_EQ("Draft", t.world.scenes().GetActiveScene().name);
}

TEST(Reload, AFileWithProblemsKeepsTheLastGoodSceneUntilItIsMended) {
  Folder f;
  TestWorld t(AppRegistry(), RepoOptions());
  std::string file = f.Write("Draft.yaml", kScene);
  ASSERT_TRUE(t.world.scenes().LoadFileNow(file));
  // The misspelt type stands on the fourth line of this text, the line the message has to name.
  f.Write("Draft.yaml", "objects:\n  - name: Box\n    components:\n      - {type: Rigidbdy}\n");
  EXPECT_FALSE(t.world.scenes().Reload());
  // After a refused reload lastLoad describes the failed attempt, while the world still holds the
  // objects of the load before it.
  const SceneLoad& load = t.world.scenes().lastLoad();
  ASSERT_FALSE(load.problems.empty());
  EXPECT_NE(std::string::npos, load.problems[0].find(file + ":4:")) << load.problems[0];
  EXPECT_NE(std::string::npos, load.problems[0].find("Rigidbody")) << load.problems[0];  // did you mean
  EXPECT_NE(nullptr, t.world.Find("ImageTarget/Label", true));

  f.Write("Draft.yaml", "objects:\n  - name: Box\n    components:\n      - {type: Rigidbody}\n");
  // Reload still goes to the same file after a failure, so mending that file is enough to recover.
  EXPECT_TRUE(t.world.scenes().Reload());
  EXPECT_TRUE(t.world.scenes().lastLoad().problems.empty());
  EXPECT_NE(nullptr, t.world.Find("Box"));
  EXPECT_EQ(nullptr, t.world.Find("ImageTarget", true));
}

}  // namespace
}  // namespace gemar::testing
