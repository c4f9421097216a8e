// The best-score file on its own: what start-up reads from the bytes found
// on disk, and that a save leaves either the old four bytes or the new ones.
#include "score_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "kit/kit_fixture.h"
#include "score_files.h"

namespace game_test {
namespace {

namespace fs = std::filesystem;

class ScoreFileTest : public ::testing::Test {
  protected:
    kit_test::ScratchDir scratch_;
};

struct LoadCase {
    const char* name;
    Bytes bytes;
    std::int32_t expected;
};

TEST_F(ScoreFileTest, ReadsUpToFourBytesLittleEndian) {
    const LoadCase cases[] = {
        {"empty", {}, 0},
        {"one byte", {0x2A}, 42},
        {"two bytes", {0x58, 0x02}, 600},
        {"three bytes stay unsigned", {0xFF, 0xFF, 0xFF}, 16777215},
        {"four bytes", {0x58, 0x02, 0x00, 0x00}, 600},
        {"bytes past the fourth ignored", {0x01, 0x02, 0x03, 0x04, 0x05}, 0x04030201},
        {"minus one", {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {"lowest value", {0x00, 0x00, 0x00, 0x80}, INT_MIN},
        {"line feed", {0x0A, 0x00, 0x00, 0x00}, 10},
        {"carriage return", {0x0D, 0x00, 0x00, 0x00}, 13},
        {"end-of-file character", {0x1A, 0x00, 0x00, 0x00}, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(kScoreFile, c.bytes);
        GameState state;
        EXPECT_TRUE(LoadHighScore(state));
        EXPECT_EQ(state.highScore, c.expected);
        EXPECT_EQ(ReadBytes(kScoreFile), c.bytes) << "reading must not change the file";
    }
}

TEST_F(ScoreFileTest, ReportsAFileThatCannotBeOpenedForReading) {
    struct Case {
        const char* name;
        void (*make)();
    };
    const Case cases[] = {
        {"missing", [] {}},
        {"a folder of that name", [] { fs::create_directory(kScoreFile); }},
        // A FIFO would block an ordinary open until someone writes to it.
        {"a FIFO of that name", [] { ASSERT_EQ(mkfifo(kScoreFile.c_str(), 0666), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(kScoreFile);
        c.make();
        GameState state;
        EXPECT_FALSE(LoadHighScore(state));
        EXPECT_EQ(state.highScore, 0);
    }
}

TEST_F(ScoreFileTest, SavesFourBytesThatReadBackUnchanged) {
    const std::int32_t scores[] = {0, 10, 13, 26, 600, -1, INT_MIN, INT_MAX};
    for (std::int32_t score : scores) {
        SCOPED_TRACE(score);
        GameState state;
        state.highScore = score;
        SaveHighScore(state);
        EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(score));
        GameState loaded;
        ASSERT_TRUE(LoadHighScore(loaded));
        EXPECT_EQ(loaded.highScore, score);
        EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"save.save"}) << "no temporary file";
    }
}

TEST_F(ScoreFileTest, SaveCutsALongerFileToFourBytes) {
    WriteBytes(kScoreFile, {1, 2, 3, 4, 5, 6, 7});
    GameState state;
    state.highScore = 600;
    SaveHighScore(state);
    EXPECT_EQ(ReadBytes(kScoreFile), (Bytes{0x58, 0x02, 0x00, 0x00}));
}

TEST_F(ScoreFileTest, SaveReplacesALeftoverTemporaryFile) {
    WriteBytes("save.save.tmp", {9, 9, 9, 9, 9, 9});
    GameState state;
    state.highScore = 7;
    SaveHighScore(state);
    EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(7));
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"save.save"});
}

// The player's way of keeping a score: a file without write bits is left
// as it is, even for root, whom the system would let write it.
TEST_F(ScoreFileTest, SaveLeavesAReadOnlyFileAndAFolderAlone) {
    struct Case {
        const char* name;
        fs::perms mode;
    };
    const Case cases[] = {
        {"read-only for all",
         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
        {"owner read only", fs::perms::owner_read},
        {"no access at all", fs::perms::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(kScoreFile);
        WriteBytes(kScoreFile, ScoreBytes(5));
        fs::permissions(kScoreFile, c.mode);
        GameState state;
        state.highScore = 9;
        SaveHighScore(state);
        fs::permissions(kScoreFile, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(5));
        EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"save.save"});
    }

    fs::remove_all(kScoreFile);
    fs::create_directory(kScoreFile);
    GameState state;
    SaveHighScore(state);
    EXPECT_TRUE(fs::is_directory(kScoreFile));
    EXPECT_TRUE(fs::is_empty(kScoreFile));
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"save.save"});
}

// A write that fails part-way, as on a full disk: the file size limit lets
// the temporary file take only two of the four bytes, even for root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    sighandler_t previousHandler_;
};

TEST_F(ScoreFileTest, AFailingWriteKeepsTheOldBytesAndLeavesNoTemporaryFile) {
    WriteBytes(kScoreFile, ScoreBytes(77));
    GameState state;
    state.highScore = 600;
    {
        FileSizeLimit limit(2);
        SaveHighScore(state);
    }
    EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(77));
    EXPECT_EQ(DirectoryNames(), std::vector<std::string>{"save.save"});

    fs::remove(kScoreFile);
    {
        FileSizeLimit limit(2);
        SaveHighScore(state);
    }
    EXPECT_TRUE(DirectoryNames().empty()) << "no half-written file appears";
}

// Where no new file can be made beside it, a writable score file is still
// kept up to date, in place, and never left shorter than four bytes.
TEST_F(ScoreFileTest, SavesInPlaceWhenNoTemporaryFileCanBeMade) {
    fs::create_directories("save.save.tmp/blocked");  // neither removable nor creatable
    WriteBytes(kScoreFile, {1, 2, 3, 4, 5, 6});
    GameState state;
    state.highScore = 600;
    SaveHighScore(state);
    EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(600));

    fs::remove(kScoreFile);
    SaveHighScore(state);
    EXPECT_FALSE(fs::exists(kScoreFile));
}

TEST_F(ScoreFileTest, ANewFileGetsTheOrdinaryModeAndAReplacedOneKeepsItsMode) {
    struct Case {
        const char* name;
        std::optional<mode_t> existingMode;
        mode_t umaskBits;
        mode_t expected;
    };
    const Case cases[] = {
        {"new, umask 022", std::nullopt, 022, 0644},
        {"new, umask 002", std::nullopt, 002, 0664},
        {"new, umask 077", std::nullopt, 077, 0600},
        {"replaced 0640 under umask 022", 0640, 022, 0640},
        {"replaced 0666 under umask 077", 0666, 077, 0666},
        {"replaced write-only 0200", 0200, 022, 0200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(kScoreFile);
        if (c.existingMode) {
            WriteBytes(kScoreFile, ScoreBytes(1));
            ASSERT_EQ(chmod(kScoreFile.c_str(), *c.existingMode), 0);
        }
        const mode_t previousUmask = umask(c.umaskBits);
        GameState state;
        state.highScore = 2;
        SaveHighScore(state);
        umask(previousUmask);
        struct stat info {};
        ASSERT_EQ(stat(kScoreFile.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.expected);
        chmod(kScoreFile.c_str(), 0600);
        EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(2));
    }
}

}  // namespace
}  // namespace game_test
