#include "FaultSupport.h"

#include "ReplaceFile.h"

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

// A program killed while it replaces a file: whatever the signal, the folder
// afterwards holds the previous or the new file, complete, and nothing else.
// The content is large so that the signal lands in the middle of a write.

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t ContentSize = 8 << 20;
constexpr int KillsPerSignal = 4;

class KilledWrite : public WorkingFolder, public ::testing::WithParamInterface<int> {};

TEST_P(KilledWrite, LeavesNoTemporaryFile)
{
    const int signal = GetParam();
    const fs::path target = Faxe() / "folie1.pbm";
    std::mt19937 random(std::random_device{}());
    for (int kill = 0; kill < KillsPerSignal; ++kill) {
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Replaces the file again and again, with content that differs
            // each time, until the signal comes.
            try {
                std::string content(ContentSize, 'a');
                for (char letter = 'a';; letter = letter == 'z' ? 'a' : char(letter + 1)) {
                    content.front() = content.back() = letter;
                    ReplaceFile("../faxe/folie1.pbm", content);
                }
            } catch (...) {
                ::_exit(ChildFailed);
            }
        }
        // The first replacement is complete; the next ones are under way.
        while (!fs::exists(target))
            std::this_thread::sleep_for(1ms);
        // The signal comes when a temporary file shows up beside the target,
        // the moment a named temporary is being written, or else at a random
        // moment.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 20000);
        while (std::chrono::steady_clock::now() < deadline && Listing(Faxe()).size() == 1) {
        }
        ASSERT_EQ(::kill(child, signal), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;

        const std::string left = ReadBytes(target);
        EXPECT_EQ(left.size(), ContentSize);
        EXPECT_EQ(left.front(), left.back()) << "a file of two writes";
        // SIGKILL may strike in the instant a temporary has a name; the next
        // write removes what it left.
        if (signal == SIGKILL)
            ReplaceFile("../faxe/folie1.pbm", "next");
        EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"folie1.pbm"}) << "after kill " << kill;
        fs::remove(target);
        for (const std::string& name : Listing(Faxe()))
            fs::remove(Faxe() / name);
    }
}

TEST_F(KilledWrite, TemporariesOfWritersThatAreGoneAreRemovedOnTheNextWrite)
{
    std::fflush(nullptr);
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string goneId = std::to_string(gone);
    const std::string liveId = std::to_string(::getppid());
    const std::set<std::string> kept{
        ".folie1.pbm." + liveId + ".Ab12Cd",  // its writer may still be at work
        ".folie2.pbm." + goneId + ".Ab12Cd",  // another file's: tidied when that one is written
        ".folie1.pbm.Ab12Cd",                 // no writer named
        ".folie1.pbm." + goneId + ".notes",   // not ours: no six-character tail
        "folie1.pbm." + goneId + ".Ab12Cd",
    };
    for (const std::string& name : kept)
        WriteBytes(Faxe() / name, "x");
    WriteBytes(Faxe() / (".folie1.pbm." + goneId + ".Ab12Cd"), "left by SIGKILL");
    WriteBytes(Faxe() / (".folie1.pbm." + goneId + ".zzzzzz"), "");

    ReplaceFile("../faxe/folie1.pbm", "new");
    std::set<std::string> expected = kept;
    expected.insert("folie1.pbm");
    EXPECT_EQ(Listing(Faxe()), expected);
}

INSTANTIATE_TEST_SUITE_P(Signals, KilledWrite, ::testing::Values(SIGTERM, SIGINT, SIGKILL),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}
