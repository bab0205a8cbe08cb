#include "FaultSupport.h"
#include "ProcessWaits.h"
#include "StoppedWriter.h"

#include "ReplaceFile.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

// A program ended while it replaces a file: whatever the signal and the
// moment, the folder afterwards holds the previous or the new file, complete,
// and nothing else; after SIGKILL, once the same file is written again.

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class KilledWrite : public WorkingFolder {
protected:
    fs::path Target() const { return Faxe() / "folie1.pbm"; }
};

// The moment between naming the temporary and renaming it, taken for certain:
// an end signal that comes then waits until the name is gone.
class EndSignal : public KilledWrite, public ::testing::WithParamInterface<int> { };

TEST_P(EndSignal, BetweenNamingAndRenamingLeavesTheNewFileAndNoTemporary)
{
    WriteBytes(Target(), "previous");
    StoppedWriter writer(Faxe(), [] { ReplaceFile("../faxe/folie1.pbm", "new content"); });
    if (writer.ExitCode() == ChildCannotSwitch)
        GTEST_SKIP() << "this process may not trace its children (ptrace)";
    ASSERT_TRUE(writer.Stopped()) << "no temporary name showed; exit code " << writer.ExitCode();

    EXPECT_EQ(writer.EndWith(GetParam()), GetParam());
    EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"folie1.pbm"}) << "left: " << writer.Temporary();
    EXPECT_EQ(ReadBytes(Target()), "new content");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(KilledWrite, SigkillLeftoverIsRemovedByTheNextWriteOfTheFile)
{
    WriteBytes(Target(), "previous");
    StoppedWriter writer(Faxe(), [] { ReplaceFile("../faxe/folie1.pbm", "lost"); });
    if (writer.ExitCode() == ChildCannotSwitch)
        GTEST_SKIP() << "this process may not trace its children (ptrace)";
    ASSERT_TRUE(writer.Stopped());
    ASSERT_EQ(writer.EndWith(SIGKILL), SIGKILL);
    ASSERT_EQ(Listing(Faxe()), (std::set<std::string>{"folie1.pbm", writer.Temporary()}));
    EXPECT_EQ(ReadBytes(Target()), "previous");

    // Another file's write leaves it alone; the same file's removes it.
    ReplaceFile("../faxe/folie2.pbm", "other");
    EXPECT_TRUE(fs::exists(Faxe() / writer.Temporary()));
    ReplaceFile("../faxe/folie1.pbm", "next");
    EXPECT_EQ(Listing(Faxe()), (std::set<std::string>{"folie1.pbm", "folie2.pbm"}));
    EXPECT_EQ(ReadBytes(Target()), "next");
}

TEST_F(KilledWrite, TemporaryOfAWriterStillAtWorkIsLeftAlone)
{
    WriteBytes(Target(), "previous");
    StoppedWriter writer(Faxe(), [] { ReplaceFile("../faxe/folie1.pbm", "first"); });
    if (writer.ExitCode() == ChildCannotSwitch)
        GTEST_SKIP() << "this process may not trace its children (ptrace)";
    ASSERT_TRUE(writer.Stopped());
    const fs::path temporary = Faxe() / writer.Temporary();
    const std::string itsContent = ReadBytes(temporary);

    // The stopped writer never finishes, so the second one gives up.
    const auto start = std::chrono::steady_clock::now();
    std::string message;
    EXPECT_EQ(ErrorCodeOf([] { ReplaceFile("../faxe/folie1.pbm", "second"); }, &message), EAGAIN);
    EXPECT_EQ(message, "E/A-Fehler 11");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_EQ(ReadBytes(temporary), itsContent);
    EXPECT_EQ(ReadBytes(Target()), "previous");

    ASSERT_EQ(writer.EndWith(SIGKILL), SIGKILL);
    ReplaceFile("../faxe/folie1.pbm", "third");
    EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"folie1.pbm"});
    EXPECT_EQ(ReadBytes(Target()), "third");
}

// A file that does not exist yet is named once, complete: there is no moment
// with a temporary name, so no signal can leave one.
TEST_F(KilledWrite, NewFileNeverHasATemporaryName)
{
    StoppedWriter writer(Faxe(), [] { ReplaceFile("../faxe/folie1.pbm", "new content"); });
    if (writer.ExitCode() == ChildCannotSwitch)
        GTEST_SKIP() << "this process may not trace its children (ptrace)";
    EXPECT_FALSE(writer.Stopped()) << writer.Temporary();
    EXPECT_EQ(writer.ExitCode(), ChildDone);
    EXPECT_EQ(ReadBytes(Target()), "new content");
}

// The bytes process `pid` has handed to write calls so far ("wchar" of
// /proc/PID/io), or nothing once it cannot be read.
std::optional<std::uint64_t> BytesWrittenBy(pid_t pid)
{
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    std::uint64_t value = 0;
    while (io >> name >> value)
        if (name == "wchar:")
            return value;
    return std::nullopt;
}

// Forks a writer that calls `write` again and again, its content of `size`
// bytes differing each time in its first and last byte, until `signal`
// comes: once `first` is there and the writer has written a number of bytes
// more taken at random, up to four contents' worth, so that the moment is one
// in its work, however slowly a loaded machine lets it run. The writer must
// end by that signal.
void KillAWriterAtRandom(std::size_t size, int signal, const fs::path& first,
                         const std::function<void(const std::string&)>& write, std::mt19937& random)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            std::string content(size, 'a');
            for (char letter = 'a';; letter = letter == 'z' ? 'a' : char(letter + 1)) {
                content.front() = content.back() = letter;
                write(content);
            }
        } catch (...) {
            ::_exit(ChildFailed);
        }
    }
    // The first write under way, then a moment at random within the writes.
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(first) || HasEnded(child); }));
    ASSERT_FALSE(HasEnded(child)) << "the writer failed before its first file";
    const std::optional<std::uint64_t> start = BytesWrittenBy(child);
    ASSERT_TRUE(start) << "no count of the writer's bytes in /proc";
    const std::uint64_t moment = *start + std::uniform_int_distribution<std::uint64_t>(0, 4 * size)(random);
    ASSERT_TRUE(WaitUntil([&] {
        const std::optional<std::uint64_t> written = BytesWrittenBy(child);
        return !written || *written >= moment || HasEnded(child);
    }));
    ASSERT_EQ(::kill(child, signal), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
}

// Any moment at all, taken at random: the content is large so that the
// signal often lands in the middle of a write.
class KilledAnyTime : public KilledWrite, public ::testing::WithParamInterface<int> { };

TEST_P(KilledAnyTime, LeavesOneCompleteFile)
{
    constexpr std::size_t ContentSize = 8 << 20;
    constexpr int Kills = 4;
    const int signal = GetParam();
    std::mt19937 random(std::random_device{}());
    for (int kill = 0; kill < Kills; ++kill) {
        ASSERT_NO_FATAL_FAILURE(KillAWriterAtRandom(
            ContentSize, signal, Target(),
            [](const std::string& content) { ReplaceFile("../faxe/folie1.pbm", content); }, random));
        const std::string left = ReadBytes(Target());
        EXPECT_EQ(left.size(), ContentSize);
        EXPECT_EQ(left.front(), left.back()) << "a file of two writes";
        if (signal == SIGKILL)
            ReplaceFile("../faxe/folie1.pbm", "next");
        EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"folie1.pbm"}) << "after kill " << kill;
        fs::remove(Target());
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledAnyTime, ::testing::Values(SIGTERM, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// Pictures written together (ReplaceEach): an end signal at the first
// temporary name waits until every file is in place; SIGKILL then leaves the
// old files complete and a temporary that the next write of its file removes.
class KilledBatch : public KilledWrite, public ::testing::WithParamInterface<int> {
protected:
    static std::vector<FileToWrite> Batch(const std::string& content)
    {
        std::vector<FileToWrite> files;
        for (const char* name : {"a.png", "b.png", "c.png"})
            files.push_back({std::string("../faxe/") + name, content + " " + name, NameFrom::Program});
        return files;
    }
    const std::set<std::string> names_{"a.png", "b.png", "c.png"};
};

TEST_P(KilledBatch, AtTheFirstTemporaryNameLeavesOneWholeBatch)
{
    const int signal = GetParam();
    for (const FileToWrite& file : Batch("previous"))
        WriteBytes(Faxe() / fs::path(file.Path).filename(), file.Bytes);
    StoppedWriter writer(Faxe(), [] { ReplaceEach(Batch("new")); });
    if (writer.ExitCode() == ChildCannotSwitch)
        GTEST_SKIP() << "this process may not trace its children (ptrace)";
    ASSERT_TRUE(writer.Stopped()) << "no temporary name showed; exit code " << writer.ExitCode();
    EXPECT_EQ(writer.EndWith(signal), signal);

    const std::string expected = signal == SIGKILL ? "previous" : "new";
    for (const std::string& name : names_)
        EXPECT_EQ(ReadBytes(Faxe() / name), expected + " " + name);
    if (signal == SIGKILL) {
        EXPECT_EQ(Listing(Faxe()).size(), names_.size() + 1);
        ReplaceEach(Batch("next"));
        EXPECT_EQ(ReadBytes(Faxe() / "a.png"), "next a.png");
    }
    EXPECT_EQ(Listing(Faxe()), names_) << "left: " << writer.Temporary();
}

// Any moment at all: every file of the batch is complete, of one write.
TEST_P(KilledBatch, AnyTimeLeavesEveryFileComplete)
{
    constexpr std::size_t ContentSize = 2 << 20;
    const int signal = GetParam();
    std::mt19937 random(std::random_device{}());
    for (int kill = 0; kill < 4; ++kill) {
        ASSERT_NO_FATAL_FAILURE(KillAWriterAtRandom(
            ContentSize, signal, Faxe() / "c.png",
            [](const std::string& content) {
                std::vector<FileToWrite> files = Batch("");
                for (FileToWrite& file : files)
                    file.Bytes = content;
                ReplaceEach(files);
            },
            random));
        for (const std::string& name : names_) {
            const std::string left = ReadBytes(Faxe() / name);
            EXPECT_EQ(left.size(), ContentSize) << name;
            EXPECT_EQ(left.front(), left.back()) << name << ": a file of two writes";
        }
        if (signal == SIGKILL)
            ReplaceEach(Batch("next"));
        EXPECT_EQ(Listing(Faxe()), names_) << "after kill " << kill;
        for (const std::string& name : names_)
            fs::remove(Faxe() / name);
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledBatch, ::testing::Values(SIGTERM, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
