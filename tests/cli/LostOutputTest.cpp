#include "CliFixture.h"
#include "OwnDevices.h"

#include <fcntl.h>

// Standard output that cannot take what faxkey prints: a full device, or
// closed from the start. The output is lost, so faxkey must not report
// success; what it writes to files it still writes.

namespace {

namespace fs = std::filesystem;

class LostOutputTest : public CliTest { };

// A full device of the child's own, never the machine's /dev/full. The child
// runs in the working folder.
void OutputToFullDevice()
{
    const int full = OpenOwnFullDevice("dev");
    if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0)
        ::_exit(126);
    ::close(full);
}

void OutputClosed()
{
    ::close(STDOUT_FILENO);
}

TEST_F(LostOutputTest, ExitsOneWithOneLineAndStillWritesTheFoils)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        void (*output)();
        int foils;
    };
    const Case cases[]{
        {"analyse > /dev/full", {"analyse"}, OutputToFullDevice, 1},
        {"analyse --all >&-", {"analyse", "--all"}, OutputClosed, FaxCount},
        {"--help > /dev/full", {"--help"}, OutputToFullDevice, 0},
        {"--help >&-", {"--help"}, OutputClosed, 0},
    };
    const bool fullDevice = OwnDevicesAllowed(Root() / "probe");
    for (const Case& c : cases) {
        if (c.output == OutputToFullDevice && !fullDevice)
            continue;
        SCOPED_TRACE(c.name);
        fs::remove_all(Faxe());
        fs::create_directories(Faxe());
        WriteSamples();
        const FaxkeyRun run = Run(c.args, c.output);
        EXPECT_EQ(run.Status, 1);
        EXPECT_EQ(run.Err, "faxkey: standard output could not be written\n");
        for (int reference = 1; reference <= FaxCount; ++reference)
            EXPECT_EQ(fs::exists(Faxe() / ("folie" + std::to_string(reference) + ".pbm")), reference <= c.foils)
                << reference;
        EXPECT_EQ(std::distance(fs::directory_iterator(Faxe()), fs::directory_iterator()), FaxCount + c.foils)
            << "nothing else written";
    }
    if (!fullDevice)
        GTEST_SKIP() << "closed output checked; a full device of the test's own is not allowed here";
}

// With nothing to print, an unwritable output loses nothing.
TEST_F(LostOutputTest, CleanCheckWithNothingToPrintSucceeds)
{
    if (!OwnDevicesAllowed(Root() / "probe"))
        GTEST_SKIP() << "a full device of the test's own is not allowed here";
    WriteSamples();
    const FaxkeyRun run = Run({"check"}, OutputToFullDevice);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "");
}

} // namespace
