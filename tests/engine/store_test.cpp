/*
 * Exercises a key-value store kept in an SQLite file, one scratch folder per test. A typical test
 * writes through one store, lets it close, and reads the same path through a new one, so that what
 * is checked comes from the file and not from the first store's memory. The kill test goes
 * further: a forked child writes until SIGKILL ends it, and a pipe tells the parent which writes
 * had returned. Other tests put damaged bytes, a foreign lock or a plain file in the store's way,
 * then check both what it reports and what is left on disk.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sqlite_store.h"
#include "engine/text_resources.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

using testing::ScratchDir;
using testing::WriteFile;

// Key and text follow from the index alone, so the parent can work out what the killed child
// stored from the bare number it reported: 7 gives "key_7" and "text 7 of the stream".
std::string KeyOf(std::int32_t index) { return "key_" + std::to_string(index); }
std::string TextOf(std::int32_t index) { return "text " + std::to_string(index) + " of the stream"; }

// Collects one whole number from the pipe, looping because read may hand over fewer bytes than
// asked. End of stream and errors both give false, and index may then be partly overwritten, so
// callers use it only after true.
bool ReadReport(int fd, std::int32_t& index) {
  auto* bytes = reinterpret_cast<char*>(&index);
  std::size_t got = 0;
  while (got < sizeof index) {
    const ssize_t n = read(fd, bytes + got, sizeof index - got);
    // Tested before the cast below: an error's -1 would turn into a huge unsigned count.
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes keys one after the other and reports each one through the pipe once its call has
// returned. Never returns: it is killed long before it runs out.
[[noreturn]] void WriteStreamAndReport(const std::filesystem::path& file, int reportFd) {
  // Opened here, after the fork, because an SQLite connection must not be carried from a parent
  // into its child.
  SqliteStore store(file);
  for (std::int32_t index = 0; index < 10'000'000; ++index) {
    // Even indexes hold numbers and odd ones text, so both kinds are under way when the kill
    // comes. The parent's check picks its getter by the same parity.
    if (index % 2 == 0) {
      store.SetInt(KeyOf(index), index);
    } else {
      store.SetString(KeyOf(index), TextOf(index));
    }
    // Stored before the report is sent, so the file's progress can be ahead of the last reported
    // index but not behind it.
    store.SetInt("progress", index);
    // _exit leaves at once, without running the exit handlers the child inherited from the test
    // program. An exit by this path also shows up in the parent as a normal end, not as a signal.
    if (write(reportFd, &index, sizeof index) != sizeof index) _exit(2);
  }
  _exit(0);
}

// The parent takes 500 reports, kills the writer at whatever point it has reached, and then
// demands every reported write back from the file.
TEST(SqliteStore, KeepsEveryReportedWriteOfAKilledProcess) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "profile.db";
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    WriteStreamAndReport(file, pipeFds[1]);
  }
  // The parent's copy of the write end has to go: while it is open, the second reading loop below
  // would wait forever instead of seeing the end of the stream.
  close(pipeFds[1]);

  std::vector<std::int32_t> reported;
  std::int32_t index = 0;
  while (reported.size() < 500 && ReadReport(pipeFds[0], index)) reported.push_back(index);
  // SIGKILL cannot be caught, so the child gets no chance to close its store or finish a write.
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone, so the file is not reopened while the writer still has
  // it open.
  waitpid(child, &status, 0);
  // Reports still in the pipe were sent before the kill: their writes are complete too.
  while (ReadReport(pipeFds[0], index)) reported.push_back(index);
  close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, not mid-stream";
  // Keeps the test from passing on a handful of writes, and makes reported.back() below valid.
  ASSERT_GE(reported.size(), 500u);

  SqliteStore reopened(file);
  ASSERT_TRUE(reopened.persistent());
  // An interrupted write must not make the file count as unreadable; a store that started afresh
  // would be empty.
  EXPECT_TRUE(reopened.movedAsideTo().empty());
  for (std::int32_t done : reported) {
    // The fallback is -1 because index 0 stores the number 0: a fallback of 0 would hide the loss
    // of key_0.
    if (done % 2 == 0) {
      ASSERT_EQ(reopened.GetInt(KeyOf(done), -1), done);
    } else {
      ASSERT_EQ(reopened.GetString(KeyOf(done)), TextOf(done));
    }
  }
  // At least, not equal: if the kill falls between storing progress 613 and reporting it, the last
  // report is 612 while the file says 613.
  EXPECT_GE(reopened.GetInt("progress", -1), reported.back());
}

// Fills a real store, closes it by ending the scope, and returns its bytes with every seventh one
// from offset 4096 on overwritten. The pattern is the same on each run: offset 4096 becomes 0 and
// offset 4103 becomes 217, the low byte of 4103 * 31. The first 4096 bytes stay intact, so the
// file still begins like a database.
std::string DamagedDatabase(const std::filesystem::path& file) {
  {
    SqliteStore store(file);
    for (int index = 0; index < 2000; ++index) store.SetString(KeyOf(index), TextOf(index));
  }
  std::string bytes = ReadTextFile(file).value();
  // Past the header page, where the table's pages are.
  for (std::size_t at = 4096; at < bytes.size(); at += 7) bytes[at] = static_cast<char>(at * 31);
  return bytes;
}

// One kind of file the store cannot read. content returns the bytes to put in place; it is given
// the path because a case may first build a real store there.
struct UnreadableCase {
  const char* name;
  std::string (*content)(const std::filesystem::path& file);
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's raw
// bytes.
void PrintTo(const UnreadableCase& unreadable, std::ostream* out) { *out << unreadable.name; }

class SqliteStoreUnreadableFile : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(SqliteStoreUnreadableFile, IsMovedAsideUntouchedAndAFreshStoreStarts) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "profile.db";
  const std::string original = GetParam().content(file);
  // Written again even where content has already made a file at this path, so the disk holds
  // exactly the bytes compared at the end.
  WriteFile(file, original);

  std::filesystem::path movedTo;
  {
    SqliteStore store(file);
    movedTo = store.movedAsideTo();
    EXPECT_TRUE(store.persistent());
    // The DamagedPages case did store key_1 before the damage, so this shows that the new store
    // took over none of the old rows.
    EXPECT_FALSE(store.HasKey(KeyOf(1)));
    store.SetInt("fresh", 5);
  }
  ASSERT_FALSE(movedTo.empty());
  EXPECT_EQ(movedTo.parent_path(), dir.path());
  // rfind with start position 0 can match at the very beginning only, which makes this a
  // starts-with test.
  EXPECT_EQ(movedTo.filename().string().rfind("profile.db.corrupt-", 0), 0u) << movedTo;
  EXPECT_EQ(ReadTextFile(movedTo), original);

  // The second opening must find an ordinary store: nothing is moved this time, and the value
  // written after the move is there.
  SqliteStore reopened(file);
  EXPECT_TRUE(reopened.movedAsideTo().empty());
  EXPECT_EQ(reopened.GetInt("fresh"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SqliteStoreUnreadableFile,
    ::testing::Values(
        UnreadableCase{"Garbage",
                       [](const std::filesystem::path&) {
                         // The bytes follow from their position: 7, then 138, and so on. The first
                         // one already differs from the 'S' that opens an SQLite file.
                         std::string bytes(5000, '\0');
                         for (std::size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<char>(at * 131 + 7);
                         return bytes;
                       }},
        UnreadableCase{"HeaderThenGarbage",
                       [](const std::filesystem::path&) {
                         // The explicit length of 16 keeps the closing NUL, which belongs to the
                         // SQLite signature. With the 4080 filler bytes the file comes to 4096, so
                         // it passes a look at the signature and fails after it.
                         return std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a');
                       }},
        UnreadableCase{"DamagedPages", DamagedDatabase}),
    [](const auto& info) { return std::string(info.param.name); });

// Each temporary store lives until the end of its statement, and the path is copied out before
// that. The different fillings show that the second move did not overwrite the first file. Should
// the clock tick over between the two, the names differ anyway and the test still holds.
TEST(SqliteStore, TwoUnreadableFilesInOneSecondGetTheirOwnNames) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "profile.db";
  WriteFile(file, std::string(3000, 'x'));
  const std::filesystem::path first = SqliteStore(file).movedAsideTo();
  WriteFile(file, std::string(3000, 'y'));
  const std::filesystem::path second = SqliteStore(file).movedAsideTo();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(ReadTextFile(first), std::string(3000, 'x'));
  EXPECT_EQ(ReadTextFile(second), std::string(3000, 'y'));
}

TEST(SqliteStore, KeepsEachValueWithItsKindAcrossReopening) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "profile.db";
  // The length is given because the constructor without it would stop at the NUL and leave just
  // "a".
  const std::string withNul("a\0b", 3);
  {
    SqliteStore store(file);
    store.SetInt("number", 7);
    store.SetString("digits", "12");
    store.SetInt("lowest", INT32_MIN);
    store.SetInt("highest", INT32_MAX);
    store.SetString("empty", "");
    store.SetString("unicode", "Münze ✓");
    store.SetString("nul", withNul);
    store.SetInt("changes kind", 3);
    // The later write replaces value and kind together: after reopening, the number 3 is gone and
    // asking for a number gives the fallback.
    store.SetString("changes kind", "three");
  }
  SqliteStore store(file);
  EXPECT_EQ(store.GetInt("number", -1), 7);
  // Kinds are not converted on reading: a number asked for as text gives the fallback, and so does
  // the text "12" asked for as a number.
  EXPECT_EQ(store.GetString("number", "fallback"), "fallback");
  EXPECT_EQ(store.GetString("digits"), "12");
  EXPECT_EQ(store.GetInt("digits", -1), -1);
  EXPECT_EQ(store.GetInt("lowest"), INT32_MIN);
  EXPECT_EQ(store.GetInt("highest"), INT32_MAX);
  EXPECT_TRUE(store.HasKey("empty"));
  // A stored empty text is a value of its own, so it wins over the fallback.
  EXPECT_EQ(store.GetString("empty", "fallback"), "");
  EXPECT_EQ(store.GetString("unicode"), "Münze ✓");
  EXPECT_EQ(store.GetString("nul"), withNul);
  EXPECT_EQ(store.GetInt("changes kind", -1), -1);
  EXPECT_EQ(store.GetString("changes kind"), "three");
  EXPECT_FALSE(store.HasKey("missing"));
  EXPECT_EQ(store.GetInt("missing", 42), 42);
  EXPECT_EQ(store.GetString("missing", "none"), "none");
}

TEST(SqliteStore, DeletesOneKeyOrAll) {
  ScratchDir dir;
  SqliteStore store(dir / "profile.db");
  store.SetInt("a", 1);
  store.SetString("b", "two");
  store.SetInt("c", 3);
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(store.HasKey("b"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  store.SetInt("a", 9);
  // Read by a second store while the first is still open, so the write made after DeleteAll must
  // have reached the file by then.
  EXPECT_EQ(SqliteStore(dir / "profile.db").GetInt("a"), 9);
}

// 4294967296 is 2 to the power of 32, whose low 32 bits are all zero. Cut down to 32 bits it would
// read as 0, so the fallback of -1 tells a refusal from a truncation. The row goes in through
// plain SQLite because SetInt's other uses here stay within 32 bits.
TEST(SqliteStore, NumberTooWideForThirtyTwoBitsReadsAsFallback) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "profile.db";
  { SqliteStore store(file); }
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &database), SQLITE_OK);
  // Relies on the table the store has just created: it must be called prefs and take a key and a
  // value, in that order.
  ASSERT_EQ(sqlite3_exec(database, "INSERT INTO prefs VALUES ('wide', 4294967296)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(database);
  EXPECT_EQ(SqliteStore(file).GetInt("wide", -1), -1);
}

// "occupied" is a plain file, so no folder of that name can be made to hold the database. The
// store still serves values for this run, and the file in the way keeps its content.
TEST(SqliteStore, FolderThatCannotHoldAStoreFallsBackToMemory) {
  ScratchDir dir;
  WriteFile(dir / "occupied", "a file, not a folder");
  SqliteStore store(dir / "occupied" / "profile.db");
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(store.movedAsideTo().empty());
  store.SetInt("coins", 10);
  EXPECT_EQ(store.GetInt("coins"), 10);
  EXPECT_EQ(ReadTextFile(dir / "occupied"), "a file, not a folder");
}

TEST(SqliteStore, WriteThatSQLiteRefusesIsLoggedAndTheStoreGoesOn) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "profile.db";
  // The short timeout makes a write blocked by another connection give up after about 20 ms
  // instead of holding up the test.
  SqliteStore store(file, SqliteStore::Access::ReadWrite, /*busyTimeoutMilliseconds=*/20);
  store.SetInt("coins", 1);

  auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
  auto previous = spdlog::default_logger();
  // Log lines now go to the ring buffer, where the test can count them. The previous logger is
  // kept and put back once the refused write is over.
  spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // IMMEDIATE takes the write lock at once; a plain BEGIN would take no lock until its first
  // statement needed one.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  store.SetInt("coins", 2);  // the other connection holds the write lock
  EXPECT_EQ(store.saveFault(), SaveFault::Other);
  EXPECT_EQ(store.GetInt("coins"), 2) << "this run reads back what it wrote, kept in memory";
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  spdlog::set_default_logger(previous);

  const std::vector<std::string> logged = sink->last_formatted();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("'coins'"), std::string::npos) << logged[0];
  // With the lock gone the next write goes through, and its success also clears the reported
  // fault.
  store.SetInt("coins", 3);
  EXPECT_EQ(store.saveFault(), SaveFault::None);
  EXPECT_EQ(SqliteStore(file).GetInt("coins"), 3);
}

// A batch that cannot be kept is not kept in part, and what it held is kept with the next
// write that the file takes.
TEST(SqliteStore, ABatchThatCannotBeKeptIsKeptWholeWithTheNextWrite) {
  ScratchDir dir;
  const std::filesystem::path file = dir / "profile.db";
  SqliteStore store(file, SqliteStore::Access::ReadWrite, /*busyTimeoutMilliseconds=*/20);
  store.SetInt("level", 1);
  store.SetInt("map", 10);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    // The batch ends with this scope, while the other connection still holds the lock, so both
    // values fail to reach the file together.
    StoreBatch batch(store);
    store.SetInt("level", 2);
    store.SetInt("map", 11);
    EXPECT_EQ(store.GetInt("level"), 2) << "a batch reads its own writes";
  }
  EXPECT_NE(store.saveFault(), SaveFault::None);
  // Opens the file anew on each call, so it shows what is on disk and not what the writing store
  // remembers. The other connection's lock keeps out writers, not readers.
  const auto stored = [&](const char* key) {
    return SqliteStore(file, SqliteStore::Access::ReadOnly).GetInt(key);
  };
  EXPECT_EQ(stored("level"), 1);
  EXPECT_EQ(stored("map"), 10);
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // A write to an unrelated key is enough to carry the held level and map into the file.
  store.SetString("name", "Ana");
  EXPECT_EQ(store.saveFault(), SaveFault::None);
  EXPECT_EQ(stored("level"), 2);
  EXPECT_EQ(stored("map"), 11);
}

// Walks through the three things a read-only store can find: no file, an unreadable one and a real
// store. The write in the last case must leave the stored 7 as it was.
TEST(SqliteStore, ReadOnlyAccessCreatesMovesAndWritesNothing) {
  ScratchDir dir;
  EXPECT_EQ(SqliteStore(dir / "none.db", SqliteStore::Access::ReadOnly).found(), SqliteStore::Found::Missing);
  WriteFile(dir / "garbage.db", std::string(3000, 'x'));
  EXPECT_EQ(SqliteStore(dir / "garbage.db", SqliteStore::Access::ReadOnly).found(), SqliteStore::Found::Unreadable);
  { SqliteStore(dir / "kept.db").SetInt("coins", 7); }
  {
    SqliteStore store(dir / "kept.db", SqliteStore::Access::ReadOnly);
    EXPECT_EQ(store.found(), SqliteStore::Found::Store);
    EXPECT_EQ(store.GetInt("coins"), 7);
    store.SetInt("coins", 8);
  }
  std::vector<std::string> names;
  // Listing the whole folder catches a created none.db, a garbage file moved aside and leftover
  // side files in one comparison. The names are sorted because directory iteration has no fixed
  // order.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"garbage.db", "kept.db"}));
  EXPECT_EQ(ReadTextFile(dir / "garbage.db"), std::string(3000, 'x'));
  EXPECT_EQ(SqliteStore(dir / "kept.db").GetInt("coins"), 7);
}

}  // namespace
}  // namespace tarvolo
