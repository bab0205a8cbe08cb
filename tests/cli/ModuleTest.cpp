// faxkey loads the picture, PDF and netpbm libraries through modules of its
// own, only for the commands that need them, and only from
// ../lib/faxe/modules from its own folder.

#include "CliFixture.h"

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

class ModuleTest : public CliTest {};

// The files the dynamic loader opened during a run, as it reports them.
std::string LoadedFiles(const FaxkeyRun& run)
{
    std::string files;
    for (const std::string& line : Lines(run.Err))
        if (const std::size_t at = line.find("file="); at != std::string::npos)
            files += line.substr(at) + "\n";
    return files;
}

void TellLoadedFiles() { ::setenv("LD_DEBUG", "files", 1); }

TEST_F(ModuleTest, EachCommandLoadsTheLibrariesItUsesAndNoOthers)
{
    WriteSamples();
    const std::string message = (Root() / "m.pbm").string();
    WriteBytes(message, "P1\n2 1\n10\n");
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::vector<std::string> Loaded, NotLoaded;
    };
    const std::vector<Case> cases{
        {"analyse", {"analyse", "--all"}, {}, {"faxkey-", "spng", "hpdf", "netpbm", "png16", "libz"}},
        {"pictures", {"analyse", "--png", "../pictures"}, {"faxkey-png.so", "libspng"}, {"hpdf", "netpbm"}},
        {"pdf", {"analyse", "--pdf", "../f.pdf"}, {"faxkey-pdf.so", "libhpdf"}, {"spng", "netpbm"}},
        {"encrypt a pbm", {"encrypt", "../made", message, "A", "B", "C", "D", "E", "--seed", "1"},
         {"faxkey-netpbm.so", "libnetpbm"}, {"spng", "hpdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FaxkeyRun run = Run(c.Args, TellLoadedFiles);
        ASSERT_EQ(run.Status, 0) << run.Err;
        const std::string files = LoadedFiles(run);
        ASSERT_NE(files.find("libc.so"), std::string::npos) << "the loader said nothing:\n" << run.Err;
        for (const std::string& name : c.Loaded)
            EXPECT_NE(files.find(name), std::string::npos) << name << " not loaded:\n" << files;
        for (const std::string& name : c.NotLoaded)
            EXPECT_EQ(files.find(name), std::string::npos) << name << " loaded:\n" << files;
    }
}

// A faxkey without its modules beside it still analyses; a command that needs
// one says which is missing, even with a module in the working folder and on
// the library path, which are never searched.
TEST_F(ModuleTest, ModulesComeOnlyFromBesideFaxkey)
{
    WriteSamples();
    const fs::path bin = Root() / "bin";
    fs::create_directories(bin);
    fs::copy_file(FAXKEY_PATH, bin / "faxkey");
    const fs::path built = fs::path(FAXKEY_PATH).parent_path() / ".." / FAXKEY_MODULE_DIR / "faxkey-png.so";
    ASSERT_TRUE(fs::exists(built));
    fs::copy_file(built, Work() / "faxkey-png.so");
    const std::string program = (bin / "faxkey").string();
    const std::string work = Work().string();
    const auto searchWork = [&work] { ::setenv("LD_LIBRARY_PATH", work.c_str(), 1); };

    const FaxkeyRun plain = RunProgram(program, {"analyse"}, Work(), searchWork);
    EXPECT_EQ(plain.Status, 0) << plain.Err;
    EXPECT_EQ(plain.Out, "folie1.pbm 342\n");

    const FaxkeyRun pictures = RunProgram(program, {"analyse", "--png", "../pictures"}, Work(), searchWork);
    EXPECT_EQ(pictures.Status, 1);
    EXPECT_TRUE(pictures.Err.starts_with("faxkey: the module faxkey-png.so could not be loaded: ")) << pictures.Err;
    EXPECT_FALSE(fs::exists(Root() / "pictures" / "crypt1_fax.png"));

    // Put where faxkey looks, the same module is used.
    fs::create_directories(Root() / FAXKEY_MODULE_DIR);
    fs::copy_file(built, Root() / FAXKEY_MODULE_DIR / "faxkey-png.so");
    const FaxkeyRun found = RunProgram(program, {"analyse", "--png", "../pictures"}, Work());
    EXPECT_EQ(found.Status, 0) << found.Err;
    EXPECT_TRUE(fs::exists(Root() / "pictures" / "crypt1_fax.png"));
}

} // namespace
