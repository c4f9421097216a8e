// The best-score file on its own: what start-up reads from the bytes found
// on disk, and that a save leaves either the old four bytes or the new ones.
#include "score_file.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// Every entry under the working directory, a link shown with what it names.
std::vector<std::string> Tree() {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        std::string line = entry.path().lexically_relative(".").string();
        if (entry.is_symlink()) line += " -> " + fs::read_symlink(entry.path()).string();
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

void EmptyWorkingDirectory() {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
}

struct Link {
    std::string at;
    std::string names;
};

// Players keep save.save in a synced folder through a symbolic link: the
// start reads the file at the end of the links, a save replaces that file and
// leaves every link in place. A file "best" in the working folder stands
// where a link read against the wrong folder would lead.
TEST_F(ScoreFileTest, ReadsAndReplacesTheFileALinkedSaveNames) {
    const std::string here = scratch_.path().string();
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::vector<Link> links;
        std::string target;  // where the links lead, from the working folder
        bool exists = true;
    };
    const Case cases[] = {
        {"a relative link beside it", {}, {{"save.save", "mine.save"}}, "mine.save"},
        {"a relative link into another folder",
         {"sync"},
         {{"save.save", "sync/best"}},
         "sync/best"},
        {"an absolute link", {"sync"}, {{"save.save", here + "/sync/best"}}, "sync/best"},
        {"a chain, each link read against its own folder",
         {"sync/deep"},
         {{"save.save", "sync/hop"}, {"sync/hop", "deep/hop"}, {"sync/deep/hop", "../best"}},
         "sync/best"},
        {"a link through a linked folder",
         {"far/away/sync"},
         {{"sync", "far/away/sync"}, {"save.save", "sync/best"}},
         "far/away/sync/best"},
        {"a relative link in a linked folder climbs from where that folder is",
         {"far/away/sync"},
         {{"sync", "far/away/sync"}, {"save.save", "sync/hop"}, {"far/away/sync/hop", "../best"}},
         "far/away/best"},
        {"a dangling link", {"sync"}, {{"save.save", "sync/best"}}, "sync/best", false},
        {"a dangling chain",
         {"sync"},
         {{"save.save", "sync/hop"}, {"sync/hop", "new"}},
         "sync/new",
         false},
    };
    const mode_t previousUmask = umask(022);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyWorkingDirectory();
        WriteBytes("best", ScoreBytes(111));
        for (const auto& folder : c.folders) fs::create_directories(folder);
        if (c.exists) {
            WriteBytes(c.target, ScoreBytes(5));
            fs::permissions(c.target, fs::perms(0640));
        }
        for (const auto& link : c.links) fs::create_symlink(link.names, link.at);
        std::vector<std::string> tree = Tree();

        GameState state;
        EXPECT_EQ(LoadHighScore(state), c.exists);
        EXPECT_EQ(state.highScore, c.exists ? 5 : 0);
        state.highScore = 600;
        EXPECT_TRUE(SaveHighScore(state));

        EXPECT_EQ(ReadBytes(c.target), ScoreBytes(600));
        EXPECT_EQ(fs::status(c.target).permissions(), fs::perms(c.exists ? 0640 : 0644));
        if (!c.exists) {
            tree.push_back(c.target);
            std::sort(tree.begin(), tree.end());
        }
        EXPECT_EQ(Tree(), tree) << "the links stay, and no temporary file is left";
        EXPECT_EQ(ReadBytes("best"), ScoreBytes(111));
        GameState next;
        EXPECT_TRUE(LoadHighScore(next));
        EXPECT_EQ(next.highScore, 600);
    }
    umask(previousUmask);
}

// What holds for a plain save.save holds for the file a link leads to. The
// temporary file goes beside that file, under a name taken from it.
TEST_F(ScoreFileTest, TheFileALinkLeadsToKeepsThePlainFilesRules) {
    struct Case {
        const char* name;
        void (*make)();
        bool stored;
        std::map<std::string, std::optional<Bytes>> files;  // afterwards
    };
    const Case cases[] = {
        {"a read-only target is left alone",
         [] {
             WriteBytes("sync/best", ScoreBytes(5));
             fs::permissions("sync/best", fs::perms::owner_read);
         },
         false,
         {{"sync/best", ScoreBytes(5)}}},
        {"a target whose folder takes no new file is written in place",
         [] {
             WriteBytes("sync/best", {1, 2, 3, 4, 5, 6});
             fs::create_directories("sync/best.tmp/blocked");
         },
         true,
         {{"sync/best", ScoreBytes(600)}}},
        {"a leftover beside the target is replaced",
         [] {
             WriteBytes("sync/best", ScoreBytes(5));
             WriteBytes("sync/best.tmp", {9, 9, 9, 9, 9, 9});
         },
         true,
         {{"sync/best", ScoreBytes(600)}, {"sync/best.tmp", std::nullopt}}},
        {"a link planted at the temporary name is not written through",
         [] {
             WriteBytes("sync/best", ScoreBytes(5));
             WriteBytes("victim", ScoreBytes(7));
             fs::create_symlink("../victim", "sync/best.tmp");
         },
         true,
         {{"sync/best", ScoreBytes(600)},
          {"sync/best.tmp", std::nullopt},
          {"victim", ScoreBytes(7)}}},
        {"a dangling link into a missing folder creates nothing",
         [] { fs::remove("sync"); },
         false,
         {{"sync", std::nullopt}}},
        {"a loop of links is left alone",
         [] { fs::create_symlink("../save.save", "sync/best"); },
         false,
         {{"sync/best", std::nullopt}, {"sync/best.tmp", std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyWorkingDirectory();
        fs::create_directory("sync");
        fs::create_symlink("sync/best", kScoreFile);
        c.make();
        GameState state;
        state.highScore = 600;
        EXPECT_EQ(SaveHighScore(state), c.stored);
        EXPECT_TRUE(fs::is_symlink(kScoreFile));
        for (const auto& [path, bytes] : c.files) {
            SCOPED_TRACE(path);
            std::error_code loop;
            if (fs::exists(path, loop))
                fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
            EXPECT_EQ(fs::is_directory(path, loop) ? std::nullopt : ReadBytes(path), bytes);
        }
    }
}

// No replacement keeps a hard link: the other name keeps the old score.
TEST_F(ScoreFileTest, AHardLinkedSaveBecomesAFileOfItsOwn) {
    WriteBytes("elsewhere", ScoreBytes(5));
    fs::create_hard_link("elsewhere", kScoreFile);
    GameState state;
    state.highScore = 600;
    EXPECT_TRUE(SaveHighScore(state));
    EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(600));
    EXPECT_EQ(ReadBytes("elsewhere"), ScoreBytes(5));
}

// What one attempt at a save.save that cannot be read came to.
struct Attempt {
    bool opened = false;
    std::int32_t loaded = -1;
    bool unreadable = false;
    bool stored = true;
};

// Start-up, then the file turns readable with a best score of 500 on it,
// then a result screen renews the best score to 10.
Attempt LoadThenSave(void (*readable)()) {
    Attempt attempt;
    GameState state;
    attempt.opened = LoadHighScore(state);
    attempt.loaded = state.highScore;
    attempt.unreadable = state.scoreFileUnreadable;
    readable();
    state.highScore = 10;
    attempt.stored = SaveHighScore(state);
    return attempt;
}

// Root reads any file whatever its mode; a player does not. So this runs as
// nobody in a child process, with the working folder made over to it.
Attempt LoadThenSaveAsOrdinaryUser(void (*readable)()) {
    if (geteuid() != 0) return LoadThenSave(readable);
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        lchown(entry.path().c_str(), kNobody, kNobody);
    }
    chown(".", kNobody, kNobody);
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
            setresuid(kNobody, kNobody, kNobody) != 0) {
            _exit(1);
        }
        const Attempt attempt = LoadThenSave(readable);
        _exit(write(fds[1], &attempt, sizeof attempt) == sizeof attempt ? 0 : 1);
    }
    close(fds[1]);
    Attempt attempt;
    const bool complete = read(fds[0], &attempt, sizeof attempt) == sizeof attempt;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(complete && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return attempt;
}

// A save.save that is there but could not be read holds a score nobody
// knows, perhaps far above this run's: the start shows the notice where it
// could not open the file, runs from 0, and no save replaces that file, not
// even once it can be read again during the run.
TEST_F(ScoreFileTest, AFileThatCouldNotBeReadIsNeverReplaced) {
    struct Case {
        const char* name;
        void (*make)();
        void (*readable)();
        bool opens;
        bool asOrdinaryUser = false;
    };
    const Case cases[] = {
        {"no read permission",
         [] {
             WriteBytes(kScoreFile, ScoreBytes(500));
             fs::permissions(kScoreFile, fs::perms::owner_write);
         },
         [] { fs::permissions(kScoreFile, fs::perms::owner_read | fs::perms::owner_write); }, false,
         true},
        // The process's own memory at address 0 opens as a regular file and
        // fails to read: a disk's read error at the first byte.
        {"a read error", [] { fs::create_symlink("/proc/self/mem", kScoreFile); },
         [] {
             fs::remove(kScoreFile);
             WriteBytes(kScoreFile, ScoreBytes(500));
         },
         true},
        {"a loop of links",
         [] {
             fs::create_symlink("loop", kScoreFile);
             fs::create_symlink(kScoreFile, "loop");
         },
         [] {
             fs::remove(kScoreFile);
             WriteBytes(kScoreFile, ScoreBytes(500));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EmptyWorkingDirectory();
        c.make();
        const Attempt attempt =
            c.asOrdinaryUser ? LoadThenSaveAsOrdinaryUser(c.readable) : LoadThenSave(c.readable);
        EXPECT_EQ(attempt.opened, c.opens);
        EXPECT_EQ(attempt.loaded, 0);
        EXPECT_TRUE(attempt.unreadable);
        EXPECT_FALSE(attempt.stored);
        EXPECT_EQ(ReadBytes(kScoreFile), ScoreBytes(500));
    }
}

}  // namespace
}  // namespace game_test
