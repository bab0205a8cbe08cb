#include "CliFixture.h"

#include "PixelFileWriter.h"

namespace {

// A share that is no picture, or of another size than the rest of its set,
// is named in a warning by every command that analyses the set; the result
// and the exit status stay as they were.
class ShareWarningTest : public CliTest { };

struct Damage {
    const char* Name;
    int Share;
    std::function<void(const std::string& path, const PixelGrid& pixels)> Write;
    const char* Says; // what the warning line names besides the file
};

TEST_F(ShareWarningTest, ABrokenOrOddSizedShareIsNamedByEveryCommandThatReadsTheSet)
{
    const std::vector<Damage> damages{
        {"text instead of a picture", 2,
         [](const std::string& path, const PixelGrid&) { WriteBytes(path, "garbage\n"); }, "0 x 0"},
        {"narrower than the rest", 3,
         [](const std::string& path, const PixelGrid& pixels) { WritePixelFile(path, pixels, 150, 112); }, "150 x 112"},
        {"the last share lower", 6,
         [](const std::string& path, const PixelGrid& pixels) { WritePixelFile(path, pixels, 152, 110); }, "152 x 110"},
    };
    const std::vector<std::vector<std::string>> commands{
        {"analyse"},
        {"recover", "--key", "../key.pbm", "--foil", "../foil.pbm"},
        {"compare", "../faxe/crypt1_fax.pbm", "--true", "../faxe/crypt1_fax.pbm"},
    };
    for (const Damage& damage : damages) {
        WriteSamples();
        damage.Write(SharePath(damage.Share), Samples().Shares[damage.Share]);
        for (const auto& command : commands) {
            SCOPED_TRACE(std::string(damage.Name) + ", " + command.front());
            const FaxkeyRun run = Run(command);
            EXPECT_EQ(run.Status, 0) << run.Err;
            const std::vector<std::string> lines = Lines(run.Err);
            ASSERT_EQ(lines.size(), 1u) << run.Err;
            EXPECT_NE(lines[0].find("crypt" + std::to_string(damage.Share) + "_fax.pbm"), std::string::npos)
                << lines[0];
            EXPECT_NE(lines[0].find(damage.Says), std::string::npos) << lines[0];
        }
    }
}

TEST_F(ShareWarningTest, AWholeSetGivesNoWarning)
{
    WriteSamples();
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"analyse", "--all"}, {"recover", "--key", "../key.pbm"}}) {
        const FaxkeyRun run = Run(command);
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Err, "") << command.front();
    }
}

} // namespace
