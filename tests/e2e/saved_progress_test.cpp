// The player's progress on disk, tried as a player's machine tries it: the game killed at
// any moment, files damaged or edited by hand, two games on one folder, a folder that
// cannot be written. Each test runs the built `tarvolo` executable on a data folder of its
// own.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/device_id.h"
#include "engine/engine.h"
#include "engine/sqlite_store.h"
#include "engine/text_resources.h"
#include "profile/signed_prefs.h"
#include "support/scratch_dir.h"

namespace tarvolo::testing {
namespace {

struct GameRun {
  int exitCode = -1;
  std::string out;  // stdout: the summary or the profile
  std::string log;  // stderr
};

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

/// Runs `tarvolo <arguments>`, after `prefix` (environment or a change of user).
GameRun RunTarvolo(const std::string& arguments, const std::string& prefix = "") {
  ScratchDir logDir;
  const std::filesystem::path log = logDir / "stderr.log";
  const std::string command =
      prefix + " " + Quoted(TARVOLO_BINARY) + " " + arguments + " 2>" + Quoted(log) + " </dev/null";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.log = ReadTextFile(log).value_or("");
  return run;
}

/// Starts `tarvolo <arguments>` beside the test, its output thrown away; its process id.
pid_t StartTarvolo(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), TARVOLO_BINARY);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    execv(TARVOLO_BINARY, argv.data());
    _exit(127);
  }
  return child;
}

std::string DataDir(const std::filesystem::path& dir) { return " --data-dir " + Quoted(dir); }

nlohmann::json Summary(const GameRun& run) {
  nlohmann::json summary = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_TRUE(summary.is_object()) << run.out << run.log;
  return summary.is_object() ? summary : nlohmann::json::object();
}

/// Every file under `dir` with its bytes.
std::map<std::string, std::string> Files(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[std::filesystem::relative(entry.path(), dir).string()] = ReadTextFile(entry.path()).value_or("?");
    }
  }
  return files;
}

/// The files beside `file` named as moved-aside copies of it.
std::vector<std::string> KeptAside(const std::filesystem::path& file) {
  std::vector<std::string> kept;
  const std::string prefix = file.filename().string() + ".corrupt-";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      kept.push_back(ReadTextFile(entry.path()).value_or(""));
    }
  }
  return kept;
}

/// A data folder where two levels have been played: level 3, some coins, a best score, the
/// services' files.
class PlayedFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    const GameRun played = RunTarvolo("--headless --autoplay --levels 2 --seed 3" + DataDir(folder.path()));
    ASSERT_EQ(played.exitCode, 0) << played.log;
    const nlohmann::json summary = Summary(played);
    level = summary.value("level", 0);
    coins = summary.value("coins", 0);
    ASSERT_GE(level, 2);
  }

  ScratchDir folder;
  int level = 0;
  int coins = 0;
};

/// Takes the write permissions off `dir` and everything in it, leaving it readable by every
/// user (the game may run as another), or gives the owner's back.
void SetWritable(const std::filesystem::path& dir, bool writable) {
  using std::filesystem::perms;
  const auto set = [&](const std::filesystem::path& path, bool folder) {
    if (writable) {
      std::filesystem::permissions(path, perms::owner_write, std::filesystem::perm_options::add);
    } else {
      std::filesystem::permissions(path, perms::owner_write | perms::group_write | perms::others_write,
                                   std::filesystem::perm_options::remove);
      std::filesystem::permissions(path, folder ? perms::others_read | perms::others_exec : perms::others_read,
                                   std::filesystem::perm_options::add);
    }
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) set(entry.path(), entry.is_directory());
  set(dir, true);
}

// --- kills -----------------------------------------------------------------------------------

/// Every signed key of the store at `file`, as the game reads it: false when a value is
/// stored with a check that does not match it (the game would read its default).
::testing::AssertionResult EverySignedKeyChecks(const std::filesystem::path& dataDir) {
  // Read and write, as the next start opens it: a kill may leave a log that only such a
  // connection may roll back or forward (a read-only one cannot even read the store then).
  sqlite3* database = nullptr;
  if (sqlite3_open_v2((dataDir / "profile.db").c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(database);
    return ::testing::AssertionFailure() << "the store does not open";
  }
  std::string integrity;
  sqlite3_exec(database, "PRAGMA integrity_check", [](void* out, int, char** values, char**) {
    *static_cast<std::string*>(out) = values[0] ? values[0] : "";
    return 0;
  }, &integrity, nullptr);
  std::vector<std::string> keys;
  sqlite3_exec(database, "SELECT key FROM prefs WHERE key LIKE '%_encryption_check'", [](void* out, int, char** values, char**) {
    static_cast<std::vector<std::string>*>(out)->push_back(values[0]);
    return 0;
  }, &keys, nullptr);
  sqlite3_close(database);
  if (integrity != "ok") return ::testing::AssertionFailure() << "integrity check: " << integrity;
  Engine engine(1);
  engine.SetStore(std::make_unique<SqliteStore>(dataDir / "profile.db", SqliteStore::Access::ReadOnly));
  engine.SetDeviceId(FindDeviceId(dataDir).value_or(""));
  const SignedPrefs::Installation prefs(engine);
  const KeyValueStore& store = engine.store();
  for (const std::string& checkKey : keys) {
    const std::string key = checkKey.substr(0, checkKey.size() - SignedPrefs::kCheckSuffix.size());
    const bool isText = !store.GetString(key, "\x01").starts_with("\x01");
    const std::string value = isText ? store.GetString(key) : std::to_string(store.GetInt(key));
    if (!prefs.CheckEncryption(key, isText ? SignedKind::Text : SignedKind::Int, value)) {
      return ::testing::AssertionFailure() << "'" << key << "' = '" << value << "' fails its check";
    }
  }
  return ::testing::AssertionSuccess() << keys.size() << " signed keys";
}

int StoredLevel(const std::filesystem::path& dataDir) {
  const GameRun shown = RunTarvolo("profile show" + DataDir(dataDir));
  return nlohmann::json::parse(shown.out, nullptr, false).value("user_level", 0);
}

// Writes ever larger profile values through the game's own signed store as fast as it can, a
// pair of them in one batch, until it is killed.
[[noreturn]] void WriteProfileValuesUntilKilled(const std::filesystem::path& dataDir) {
  Engine engine(7);
  engine.SetStore(std::make_unique<SqliteStore>(dataDir / "profile.db"));
  engine.SetDeviceId(LoadOrCreateDeviceId(dataDir));
  const SignedPrefs::Installation prefs(engine);
  for (int value = prefs.GetInt("user_coin") + 1;; ++value) {  // on from where the last writer stopped
    prefs.SetInt("user_coin", value);
    prefs.SetString("list_boss", std::to_string(value) + "_31_26");
    StoreBatch batch(engine.store());
    prefs.SetInt("pair_first", value);
    prefs.SetInt("pair_second", value);
  }
}

// A process writing profile values is killed at random moments: after each kill every key
// holds a value that passes its check (its old or its new value, never one that would read
// as the default), a batch is whole, and no value goes back.
TEST(SavedProgress, AWriterKilledAtAnyMomentLeavesEveryKeyOldOrNew) {
  ScratchDir dir;
  std::mt19937 random(1568);
  std::uniform_int_distribution<int> lifeMicroseconds(2'000, 60'000);
  int coinsBefore = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteProfileValuesUntilKilled(dir.path());
    std::this_thread::sleep_for(std::chrono::microseconds(lifeMicroseconds(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (!std::filesystem::exists(dir / "profile.db")) continue;
    ASSERT_TRUE(EverySignedKeyChecks(dir.path())) << "after kill " << round;
    SqliteStore store(dir / "profile.db", SqliteStore::Access::ReadOnly);
    EXPECT_EQ(store.GetInt("pair_first"), store.GetInt("pair_second")) << "after kill " << round;
    EXPECT_GE(store.GetInt("user_coin"), coinsBefore) << "after kill " << round;
    coinsBefore = store.GetInt("user_coin");
  }
  EXPECT_GT(coinsBefore, 0);
}

// The bot plays level after level while the test kills the game at random moments. After
// every kill the store is whole, every key holds a value that passes its check (an old one or
// a new one, never one that would read as its default), the level never goes back, and the
// next start works. Bounded: each run lives at most two levels' time.
TEST(SavedProgress, AKillAtAnyMomentLeavesEveryKeyOldOrNew) {
  ScratchDir dir;
  // The kills fall within twice what one level takes on this build (a sanitizer build
  // is slower), so that some land while a level ends and its values are written.
  ScratchDir measured;
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(RunTarvolo("--headless --autoplay --levels 1 --seed 1" + DataDir(measured.path())).exitCode, 0);
  const auto oneLevel = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  std::mt19937 random(20261224);
  std::uniform_int_distribution<long> lifeMilliseconds(5, std::max<long>(30, 2 * oneLevel.count()));
  constexpr int kKills = 20;
  constexpr int kMostKills = 40;  // on a machine busier than at the measurement, until a level was cleared
  int levelBefore = 0;
  for (int round = 0; round < kMostKills && (round < kKills || levelBefore <= 1); ++round) {
    const pid_t child = StartTarvolo({"--headless", "--autoplay", "--levels", "100000", "--seed",
                                      std::to_string(round + 1), "--data-dir", dir.path().string()});
    ASSERT_GE(child, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(lifeMilliseconds(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "run " << round << " ended by itself";
    if (!std::filesystem::exists(dir / "profile.db")) continue;  // killed before it made one
    ASSERT_TRUE(EverySignedKeyChecks(dir.path())) << "after kill " << round;
    const int level = StoredLevel(dir.path());
    ASSERT_GE(level, std::max(levelBefore, 1)) << "after kill " << round;
    levelBefore = level;
  }
  EXPECT_GT(levelBefore, 1) << "the bot cleared levels between the kills";
  const GameRun next = RunTarvolo("--headless --frames 60" + DataDir(dir.path()));
  ASSERT_EQ(next.exitCode, 0) << next.log;
  EXPECT_EQ(Summary(next).value("level", 0), levelBefore);
  EXPECT_TRUE(KeptAside(dir / "profile.db").empty()) << "no kill damaged the store";
}

// --- damaged files ---------------------------------------------------------------------------

struct Damage {
  const char* name;
  std::string (*content)(const std::string& valid);
};

std::string Garbage(const std::string&) {
  std::string bytes(3000, '\0');
  for (std::size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<char>(at * 131 + 7);
  return bytes;
}
std::string ZeroBytes(const std::string&) { return {}; }
std::string Truncated(const std::string& valid) { return valid.substr(0, valid.size() * 2 / 3); }
std::string WrongShape(const std::string&) { return "[1, 2, {\"notifications\": 3}]"; }

struct DamagedFile {
  const char* file;  // under the data folder
  bool database;
  const char* wrongKinds;   // valid JSON of the right shape with fields of the wrong kind
  const char* invalidUtf8;  // bytes that are not UTF-8 inside a text
};

const DamagedFile kDamagedFiles[] = {
    {"config/settings.json", false, R"({"player_name": 7, "advert_video_ready": "yes", "room_server_port": -1})",
     "{\"player_name\": \"\xff\xfe Ana\"}"},
    {"notifications.json", false,
     R"({"notifications": [{"fire_at": 99999999999, "title": 5, "small_icon": null, "large_icon_is_app_icon": "yes"}]})",
     "{\"notifications\": [{\"fire_at\": 99999999999, \"title\": \"\xc3\x28\"}]}"},
    {"remote_config.json", false, R"({"url": 42, "fetched_at": "yesterday", "values": [1]})",
     "{\"url\": \"\", \"fetched_at\": 1, \"values\": {\"a\": \"\xed\xa0\x80\"}}"},
    {"leaderboards.db", true, nullptr, nullptr},
    {"profile.db", true, nullptr, nullptr},
};

// Each damaged file, each kind of damage: the game starts and plays a level, keeps the rest of
// what was stored, and keeps the damaged file aside byte for byte.
TEST_F(PlayedFolder, ADamagedFileIsKeptAsideAndTheGamePlaysOn) {
  const std::string validCache = R"({"url": "", "fetched_at": 5, "values": {"time_show_rate_review": "3"}})";
  for (const DamagedFile& damaged : kDamagedFiles) {
    const std::string valid = damaged.database || std::string(damaged.file) != "remote_config.json"
                                  ? ReadTextFile(folder / damaged.file).value_or("")
                                  : validCache;
    ASSERT_FALSE(valid.empty()) << damaged.file;
    std::vector<std::pair<std::string, std::string>> damages = {
        {"garbage", Garbage(valid)}, {"zero bytes", ZeroBytes(valid)}, {"truncated", Truncated(valid)}};
    if (!damaged.database) {
      damages.insert(damages.end(), {{"wrong shape", WrongShape(valid)},
                                     {"wrong kinds", damaged.wrongKinds},
                                     {"invalid UTF-8", damaged.invalidUtf8}});
    }
    for (const auto& [damage, content] : damages) {
      SCOPED_TRACE(std::string(damaged.file) + ", " + damage);
      ScratchDir copy;
      std::filesystem::copy(folder.path(), copy.path(), std::filesystem::copy_options::recursive |
                                                            std::filesystem::copy_options::overwrite_existing);
      WriteFile(copy / damaged.file, content);
      const GameRun run = RunTarvolo("--headless --autoplay --levels 1 --seed 5" + DataDir(copy.path()));
      ASSERT_EQ(run.exitCode, 0) << run.log;
      const nlohmann::json summary = Summary(run);
      EXPECT_EQ(summary.value("stopped", ""), "1 level has ended");
      const bool profileLost = std::string(damaged.file) == "profile.db";
      if (!profileLost) EXPECT_GE(summary.value("level", 0), level) << "the stored progress stays";
      // An empty database is a valid empty one, with nothing in it to keep.
      if (damaged.database && content.empty()) continue;
      const std::vector<std::string> kept = KeptAside(copy / damaged.file);
      ASSERT_EQ(kept.size(), 1u) << run.log;
      EXPECT_EQ(kept.front(), content) << "kept byte for byte";
    }
  }
}

// A default start (no remote configuration set up) logs no error: an error line always means
// something is wrong.
TEST_F(PlayedFolder, ADefaultStartLogsNoError) {
  const GameRun run = RunTarvolo("--headless --frames 300" + DataDir(folder.path()));
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.log.find("[error]"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("remote configuration is not configured"), std::string::npos) << run.log;
}

// --- a look from outside --------------------------------------------------------------------

// `tarvolo profile show` changes nothing in any folder, and says on stderr when what it shows
// are defaults rather than a stored profile.
TEST_F(PlayedFolder, ProfileShowChangesNothingAndSaysWhenThereIsNoProfile) {
  struct Case {
    const char* name;
    std::string profile;  // written over profile.db; "-" for none, "" to leave it
    int exitCode;
    const char* said;
  };
  const Case cases[] = {
      {"stored profile", "", 0, nullptr},
      {"no profile", "-", 0, "no saved profile"},
      {"damaged store", std::string(4000, '\x5a'), 1, "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir copy;
    std::filesystem::copy(folder.path(), copy.path(), std::filesystem::copy_options::recursive |
                                                          std::filesystem::copy_options::overwrite_existing);
    if (c.profile == "-") std::filesystem::remove(copy / "profile.db");
    else if (!c.profile.empty()) WriteFile(copy / "profile.db", c.profile);
    const std::map<std::string, std::string> before = Files(copy.path());
    const GameRun shown = RunTarvolo("profile show" + DataDir(copy.path()));
    EXPECT_EQ(Files(copy.path()), before);
    EXPECT_EQ(shown.exitCode, c.exitCode) << shown.log;
    const nlohmann::json profile = nlohmann::json::parse(shown.out, nullptr, false);
    EXPECT_EQ(profile.value("user_level", 0), c.said ? 1 : level);
    if (c.said) EXPECT_NE(shown.log.find(c.said), std::string::npos) << shown.log;
    else EXPECT_TRUE(shown.log.empty()) << shown.log;
  }
}

// --- two games -------------------------------------------------------------------------------

TEST_F(PlayedFolder, ASecondGameOnTheFolderStopsAtOnceAndTheFirstKeepsItsProfile) {
  const pid_t first = StartTarvolo({"--headless", "--frames", "100000000", "--data-dir", folder.path().string()});
  ASSERT_GE(first, 0);
  // The first game holds the folder once its lock file is there; give it a moment more.
  for (int wait = 0; wait < 200 && !std::filesystem::exists(folder / "tarvolo.lock"); ++wait) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string profileBefore = RunTarvolo("profile show" + DataDir(folder.path())).out;

  const GameRun second = RunTarvolo("--headless --autoplay --levels 1" + DataDir(folder.path()));
  const std::string profileAfter = RunTarvolo("profile show" + DataDir(folder.path())).out;
  kill(first, SIGKILL);
  waitpid(first, nullptr, 0);

  EXPECT_NE(second.exitCode, 0);
  EXPECT_TRUE(second.out.empty()) << second.out;
  EXPECT_NE(second.log.find(folder.path().string()), std::string::npos) << second.log;
  EXPECT_NE(second.log.find("--data-dir"), std::string::npos) << second.log;
  EXPECT_EQ(profileAfter, profileBefore);
  EXPECT_EQ(nlohmann::json::parse(profileAfter, nullptr, false).value("user_level", 0), level);
}

// --- a folder that cannot be written ---------------------------------------------------------

// The game shows the progress on disk, says that it cannot save (the home screen's notice and
// the summary), and changes nothing on disk. A read-only folder is made read-only for an
// unprivileged user (root writes anywhere, so as root the game runs as "nobody"); a full disk
// is a small filesystem made for the test, where the test may mount one.
TEST_F(PlayedFolder, AFolderThatCannotBeWrittenShowsTheStoredProgressAndChangesNothing) {
  struct Case {
    const char* name;
    const char* fault;
  };
  for (const Case& c : {Case{"read-only folder", "read_only"}, Case{"full disk", "disk_full"}}) {
    SCOPED_TRACE(c.name);
    ScratchDir mountPoint;
    std::filesystem::path data = folder.path();
    std::string prefix;
    bool mounted = false;
    if (std::string(c.fault) == "read_only") {
      if (geteuid() == 0) {
        prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups";
        // The checkout may lie in a folder only root may enter (the game runs, its assets do not read).
        const std::string assets = std::string(TARVOLO_ASSET_DIR) + "/Scenes/Home.json";
        if (RunTarvolo("--version", prefix).exitCode != 0 ||
            std::system((prefix + " test -r '" + assets + "'").c_str()) != 0) {
          std::printf("[ SKIPPED  ] an unprivileged user cannot run the game from here\n");
          continue;
        }
      }
      SetWritable(data, false);
    } else {
      if (geteuid() != 0 || mount("tmpfs", mountPoint.path().c_str(), "tmpfs", 0, "size=512k") != 0) {
        std::printf("[ SKIPPED  ] no small filesystem can be made here\n");
        continue;
      }
      mounted = true;
      data = mountPoint / "data";
      std::filesystem::copy(folder.path(), data, std::filesystem::copy_options::recursive);
      WriteFile(mountPoint / "filler", std::string(1024 * 1024, 'x'));  // more than is left
    }
    const std::map<std::string, std::string> before = Files(data);
    const GameRun run = RunTarvolo("--headless --autoplay --levels 1 --seed 9" + DataDir(data), prefix);
    const std::map<std::string, std::string> after = Files(data);
    if (mounted) umount(mountPoint.path().c_str());
    else SetWritable(data, true);

    ASSERT_EQ(run.exitCode, 0) << run.log;
    const nlohmann::json summary = Summary(run);
    EXPECT_EQ(summary.value("stopped", ""), "1 level has ended");
    EXPECT_GE(summary.value("level", 0), level) << "the progress on disk is the player's";
    EXPECT_GE(summary.value("coins", 0), coins);
    EXPECT_EQ(summary.value("save_fault", nlohmann::json()), c.fault);
    // Event logs may take a last line into the disk's last block; every other file stays.
    for (const auto& [name, bytes] : before) {
      if (name.ends_with(".jsonl")) continue;
      EXPECT_EQ(after.count(name), 1u) << name;
      if (after.count(name)) EXPECT_EQ(after.at(name), bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) EXPECT_EQ(before.count(name), 1u) << name << " appeared";
  }
}

}  // namespace
}  // namespace tarvolo::testing
