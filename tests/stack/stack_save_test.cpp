// The Gem Stack save file: a round trip; every kind of damaged file is kept
// aside, logged and replaced by a fresh start; a folder that cannot be written
// is logged and play goes on; and a writer killed at any moment leaves a
// complete old or new file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

#include "app/lib/scenario.h"
#include "games/stack/stack_save.h"
#include "platform/device/device.h"
#include "platform/device/save_file.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The numbers are all different and none is zero, so a field that is swapped or dropped shows up.
// The damaged-file test looks for the 27 in the encoded text, so change the two together.
StackProgress Sample() {
  StackProgress p;
  p.bestHeight = 27;
  p.bestPoints = 41;
  p.totalRuns = 12;
  p.longestStreak = 6;
  p.unlockedSkins = {"Classic", "Candy", "Sky: \"blue\""};  // names survive quoting
  p.chosenSkin = "Candy";
  return p;
}

// Compares field by field without stopping, so one run lists every difference. A field added to
// StackProgress needs a line here, or its loss would go unnoticed.
void ExpectSame(const StackProgress& a, const StackProgress& b) {
  EXPECT_EQ(a.bestHeight, b.bestHeight);
  EXPECT_EQ(a.bestPoints, b.bestPoints);
  EXPECT_EQ(a.totalRuns, b.totalRuns);
  EXPECT_EQ(a.longestStreak, b.longestStreak);
  EXPECT_EQ(a.unlockedSkins, b.unlockedSkins);
  EXPECT_EQ(a.chosenSkin, b.chosenSkin);
}

// Binary mode returns the bytes exactly as stored. A file that cannot be opened gives an empty
// string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the bytes
// are in place before the next line runs. It does not create the folder, which callers must do
// first.
void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A world whose data folder is a subfolder that does not exist yet, so a first save has to create
// it. The options lambda reads folder, so folder must stay declared before w.
struct SaveWorld {
  TempFolder folder;
  TestWorld w{AppRegistry(), [this] {
                WorldOptions o = RepoOptions();
                o.dataFolder = (folder.path / "gemar").string();
                return o;
              }()};
  fs::path file() const { return folder.path / "gemar" / kStackSaveFile; }
};

TEST(StackSave, RoundTrip) {
  StackProgress back;
  // An empty string from DecodeProgress means success; anything else is the reason for the
  // failure.
  ASSERT_EQ(DecodeProgress(EncodeProgress(Sample()), back), "");
  ExpectSame(back, Sample());

  SaveWorld s;
  ASSERT_TRUE(SaveProgress(s.w.world, Sample()));  // makes the folder too
  ExpectSame(LoadProgress(s.w.world), Sample());
  EXPECT_EQ(s.w.Texts("save", "path"), std::vector<std::string>{kStackSaveFile});
  EXPECT_EQ(s.w.Texts("save", "result"), std::vector<std::string>{"ok"});
  EXPECT_EQ(s.w.Texts("save", "bytes"), std::vector<std::string>{std::to_string(EncodeProgress(Sample()).size())});
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(s.file().parent_path()), fs::directory_iterator()), 1);
}

// Having no file is the normal first start, not damage, so nothing is logged.
TEST(StackSave, AMissingFileStartsFreshQuietly) {
  SaveWorld s;
  StackProgress p = LoadProgress(s.w.world);
  EXPECT_EQ(p.totalRuns, 0);
  EXPECT_TRUE(p.unlockedSkins.empty());
  EXPECT_TRUE(s.w.Logs().empty());
}

TEST(StackSave, EveryCutOffFileIsToldApart) {
  std::string whole = EncodeProgress(Sample());
  // Tries each length from 0 up to one byte short of the whole, so even a missing last byte must
  // be noticed.
  for (size_t n = 0; n < whole.size(); ++n) {
    StackProgress out;
    EXPECT_NE(DecodeProgress(whole.substr(0, n), out), "") << "cut to " << n << " bytes";
  }
}

TEST(StackSave, DamagedFilesAreKeptAsideAndLogged) {
  std::string whole = EncodeProgress(Sample());
  std::string flipped = whole;
  // The length stays the same and the digit is still a digit, so the checksum is what gives the
  // change away.
  flipped[flipped.find("27")] = '9';  // best height 97: the checksum no longer matches
  // Encoded in full under the next version number, so it is refused for its version and not as
  // damage. The expected text names versions 2 and 1 and has to follow when kStackSaveVersion
  // changes.
  std::string newer = EncodeProgress(Sample(), kStackSaveVersion + 1);
  // The reason is the part of the log message that tells one kind of damage from another. The
  // non-text case passes its length of 10, because a plain literal would end at its first zero
  // byte.
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "the file is empty"},
      {"truncated", whole.substr(0, whole.size() / 2), "cut off"},
      {"without its last line end", whole.substr(0, whole.size() - 1), "cut off"},
      {"altered", flipped, "checksum does not match"},
      {"of a newer version", newer, "newer version (2; this app reads up to 1)"},
      {"not text", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "cut off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SaveWorld s;
    fs::create_directories(s.file().parent_path());
    Write(s.file(), c.bytes);
    StackProgress p = LoadProgress(s.w.world);
    EXPECT_EQ(p.totalRuns, 0);  // a fresh start
    fs::path aside = s.file().string() + ".damaged-1";
    // The damaged file is moved and not copied, so its old name is free for the next save.
    EXPECT_FALSE(fs::exists(s.file()));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(Slurp(aside), c.bytes);  // kept as it was
    ASSERT_EQ(s.w.Logs().size(), 1u);
    EXPECT_THAT(s.w.Logs()[0], HasSubstr(s.file().string()));
    EXPECT_THAT(s.w.Logs()[0], HasSubstr(c.reason));
    EXPECT_THAT(s.w.Logs()[0], HasSubstr("kept as " + aside.string()));
  }
}

// Neither text is a valid save. The first load moves its file aside as number 1, so the second
// finds that name taken and uses 2.
TEST(StackSave, ASecondDamagedFileDoesNotReplaceTheFirst) {
  SaveWorld s;
  fs::create_directories(s.file().parent_path());
  Write(s.file(), "first");
  LoadProgress(s.w.world);
  Write(s.file(), "second");
  LoadProgress(s.w.world);
  EXPECT_EQ(Slurp(s.file().string() + ".damaged-1"), "first");
  EXPECT_EQ(Slurp(s.file().string() + ".damaged-2"), "second");
}

TEST(StackSave, AFolderThatCannotBeWrittenIsLoggedAndPlayGoesOn) {
  TempFolder tmp;
  Write(tmp.path / "not-a-folder", "x");
  // One path runs through an ordinary file and the other lies in /proc, where no folder can be
  // made. Both fail even for the superuser, which permission bits would not ensure.
  const std::string folders[] = {(tmp.path / "not-a-folder" / "gemar").string(), "/proc/gemar-save"};
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    WorldOptions o = RepoOptions();
    o.dataFolder = folder;
    TestWorld w(AppRegistry(), o);
    EXPECT_FALSE(SaveProgress(w.world, Sample()));
    ASSERT_EQ(w.Texts("save", "result").size(), 1u);
    EXPECT_THAT(w.Texts("save", "result")[0], HasSubstr("failed: cannot create the folder"));
    ASSERT_EQ(w.Logs().size(), 1u);
    EXPECT_THAT(w.Logs()[0], HasSubstr("Not saved " + folder));
    EXPECT_THAT(w.Logs()[0], HasSubstr("playing on unsaved"));
    // The failed save left nothing behind, so loading gives 0 runs and not the sample's 12.
    EXPECT_EQ(LoadProgress(w.world).totalRuns, 0);
  }
}

TEST(StackSave, AReadOnlyFolderKeepsTheOldFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  SaveWorld s;
  ASSERT_TRUE(SaveProgress(s.w.world, Sample()));
  // Without write permission no file can be created or renamed in the folder, but the old save can
  // still be opened and read.
  fs::permissions(s.file().parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  StackProgress more = Sample();
  more.totalRuns = 99;
  EXPECT_FALSE(SaveProgress(s.w.world, more));
  EXPECT_THAT(s.w.Logs().back(), HasSubstr("playing on unsaved"));
  ExpectSame(LoadProgress(s.w.world), Sample());
}

TEST(StackSave, TheDataFolderComesFromTheSettingElseTheEnvironment) {
  WorldOptions o = RepoOptions();
  o.dataFolder = "/somewhere/saves";
  TestWorld set(AppRegistry(), o);
  EXPECT_EQ(set.world.device().DataFolder(), fs::path("/somewhere/saves"));

  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards xdg serves only to
  // tell whether the variable was set.
  std::string keep = xdg ? xdg : "";
  ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
  EXPECT_EQ(DefaultDataFolder(), fs::path("/xdg/data/gemar"));
  ::setenv("XDG_DATA_HOME", "", 1);
  // An empty XDG_DATA_HOME counts as unset, so the folder falls back to the one under HOME.
  // Without a usable HOME there is nothing to compare with.
  if (const char* home = std::getenv("HOME"); home && *home) {
    EXPECT_EQ(DefaultDataFolder(), fs::path(home) / ".local/share/gemar");
  }
  // Puts the environment back for later tests in this process. A variable that was unset is unset
  // again, not left empty.
  if (xdg) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

// A child process saves in a loop, each save one more run than the last, and
// is killed at a random moment; whatever is on disk afterwards is a complete
// save, never older than one already seen.
TEST(StackSave, AKillWhileSavingLeavesTheOldOrTheNewFile) {
  TempFolder tmp;
  fs::path file = tmp.path / kStackSaveFile;
  // The fixed seed repeats the same delays, from 3 to just under 23 ms, though where in a save the
  // kill lands still depends on scheduling.
  std::mt19937 random(7);
  int seen = -1;
  for (int round = 0; round < 20; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      StackProgress p = Sample();
      // 200 names of 45 characters make about 9000 bytes, which widens the time in which a kill
      // can hit a save half done.
      p.unlockedSkins.assign(200, "Padding so that a save is several writes long");
      // Starts one above the last count seen: after a save with 40 runs the next child begins at
      // 41, so a lower number on disk would mean an old file came back. The loop has no end, so
      // the child never returns into the test runner.
      for (int n = std::max(seen, 0) + 1;; ++n) {
        p.totalRuns = n;
        WriteFileAtomically(file, EncodeProgress(p));
      }
    }
    ::usleep(3000 + random() % 20000);
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone, and can write no more, before the file is read.
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!fs::exists(file)) continue;  // killed before its first save
    StackProgress back;
    ASSERT_EQ(DecodeProgress(Slurp(file), back), "") << "round " << round;
    EXPECT_GE(back.totalRuns, seen);
    seen = back.totalRuns;
  }
  // At least one round must have found a save, or the test would pass without having checked
  // anything.
  EXPECT_GT(seen, 0);
}

}  // namespace
}  // namespace gemar::testing

namespace gemar::testing {
namespace {

TEST(SaveFolderOfARun, TheSettingWinsThenTheScenarioThenTheAppsFolder) {
  ScenarioHeader named, fresh, none;
  named.saveFolder = "saves/here";
  fresh.saveFolder = "fresh";
  std::optional<ScratchFolder> made;
  bool ok = false;
  // A folder set by hand wins over the scenario's wish for a fresh one, and no scratch folder is
  // made for it.
  EXPECT_EQ(SaveFolderOf("/set/by/hand", fresh, made, ok), "/set/by/hand");
  EXPECT_TRUE(ok);
  EXPECT_FALSE(made);
  EXPECT_EQ(SaveFolderOf("", named, made, ok), "saves/here");
  EXPECT_EQ(SaveFolderOf("", none, made, ok), "");
  // The word fresh is not taken as a path: it asks for a new, empty folder. That folder is owned
  // by made, which must therefore live as long as the run.
  std::string folder = SaveFolderOf("", fresh, made, ok);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  made.reset();  // the run is over
  EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace gemar::testing
