// faxkey loads the picture, PDF and netpbm libraries through modules of its
// own, only for the commands that need them, and only from
// ../lib/faxe/modules from its own folder.

#include "CliFixture.h"

#include <cstdlib>
#include <optional>
#include <dlfcn.h>
#include <spng.h>

namespace {

namespace fs = std::filesystem;

class ModuleTest : public CliTest { };

// The files the dynamic loader opened during a run, as it reports them.
std::string LoadedFiles(const FaxkeyRun& run)
{
    std::string files;
    for (const std::string& line : Lines(run.Err))
        if (const std::size_t at = line.find("file="); at != std::string::npos)
            files += line.substr(at) + "\n";
    return files;
}

void TellLoadedFiles()
{
    ::setenv("LD_DEBUG", "files", 1);
}

TEST_F(ModuleTest, EachCommandLoadsTheLibrariesItUsesAndNoOthers)
{
    WriteSamples();
    const std::string message = (Root() / "m.pbm").string();
    WriteBytes(message, "P1\n2 1\n10\n");
    // Share 1 as a bare print, three pixels a subpixel, in a grey map.
    const std::string picture = (Root() / "print.pgm").string();
    {
        constexpr int Scale = 3, Margin = 40;
        const int width = 152 * Scale + 2 * Margin, height = 112 * Scale + 2 * Margin;
        std::string grey(std::size_t(width) * std::size_t(height), '\xf0');
        for (int y = 0; y < 112 * Scale; ++y)
            for (int x = 0; x < 152 * Scale; ++x)
                if (Samples().Shares[1](x / Scale, y / Scale))
                    grey[std::size_t(y + Margin) * std::size_t(width) + std::size_t(x + Margin)] = '\x20';
        WriteBytes(picture, "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n" + grey);
    }
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        std::vector<std::string> Loaded, NotLoaded;
    };
    const std::vector<Case> cases{
        {"analyse", {"analyse", "--all"}, {}, {"faxkey-", "spng", "hpdf", "netpbm", "png16", "libz", "lept"}},
        {"pictures", {"analyse", "--png", "../pictures"}, {"faxkey-png.so", "libspng"}, {"hpdf", "netpbm"}},
        {"pdf", {"analyse", "--pdf", "../f.pdf"}, {"faxkey-pdf.so", "libhpdf"}, {"spng", "netpbm"}},
        {"encrypt a pbm",
         {"encrypt", "../made", message, "A", "B", "C", "D", "E", "--seed", "1"},
         {"faxkey-netpbm.so", "libnetpbm"},
         {"spng", "hpdf"}},
        {"import", {"import", "--faxe", "../got", picture}, {"faxkey-image.so", "liblept"}, {"hpdf", "netpbm", "spng"}},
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

// A module that is missing, cut short, no library or another's is refused
// with exit status 1 and a line saying what is wrong, before the foil is
// written; never a crash in the loader (a file cut short inside what the
// loader maps dies of SIGBUS there).
TEST_F(ModuleTest, MissingOrDamagedModulesAreRefusedBeforeAnythingIsWritten)
{
    WriteSamples();
    const fs::path bin = Root() / "bin";
    const fs::path modules = Root() / FAXKEY_MODULE_DIR;
    fs::create_directories(bin);
    fs::create_directories(modules);
    fs::copy_file(FAXKEY_PATH, bin / "faxkey");
    const fs::path builtModules = fs::path(FAXKEY_PATH).parent_path() / ".." / FAXKEY_MODULE_DIR;
    const std::string png = ReadBytes(builtModules / "faxkey-png.so");
    const std::string pdf = ReadBytes(builtModules / "faxkey-pdf.so");
    ASSERT_GT(png.size(), 8192u);
    // Another program's library: the PNG library itself.
    Dl_info library{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&spng_ctx_new), &library), 0);
    const std::string foreign = ReadBytes(library.dli_fname);
    ASSERT_TRUE(foreign.starts_with("\x7f"
                                    "ELF"));

    struct Case {
        const char* Name;
        std::optional<std::string> Module; // none: no file at all
        std::string Why;
    };
    const std::vector<Case> cases{
        {"missing", std::nullopt, "No such file or directory"},
        {"empty", std::string(), "not a shared library"},
        {"text", std::string("garbage\n"), "not a shared library"},
        {"cut in its header", png.substr(0, 40), "not a shared library"},
        {"cut in half", png.substr(0, png.size() / 2), "cut short"},
        {"cut by a byte", png.substr(0, png.size() - 1), "cut short"},
        {"cut to its first page", png.substr(0, 4096), "cut short"},
        {"another program's library", foreign, "not one of faxkey's modules"},
        {"the PDF module under its name", pdf, "names itself 'pdf "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove(modules / "faxkey-png.so");
        if (c.Module)
            WriteBytes(modules / "faxkey-png.so", *c.Module);
        fs::remove(Faxe() / "folie1.pbm");
        const FaxkeyRun run = RunProgram((bin / "faxkey").string(), {"analyse", "--png", "../pictures"}, Work());
        EXPECT_EQ(run.Status, 1) << run.Err;
        EXPECT_TRUE(run.Err.starts_with("faxkey: the module faxkey-png.so could not be loaded: ")) << run.Err;
        EXPECT_NE(run.Err.find(c.Why), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_FALSE(fs::exists(Faxe() / "folie1.pbm"));
        EXPECT_FALSE(fs::exists(Root() / "pictures"));
    }
    // The same checks for the PDF module, for recover's key and for the
    // answers of encrypt: nothing written.
    WriteBytes(modules / "faxkey-pdf.so", pdf.substr(0, pdf.size() / 2));
    const FaxkeyRun recover =
        RunProgram((bin / "faxkey").string(), {"recover", "--key", "../key.pbm", "--pdf", "../k.pdf"}, Work());
    EXPECT_EQ(recover.Status, 1) << recover.Err;
    EXPECT_NE(recover.Err.find("faxkey-pdf.so could not be loaded: it is cut short"), std::string::npos) << recover.Err;
    EXPECT_FALSE(fs::exists(Root() / "key.pbm"));
    const FaxkeyRun encrypt =
        RunProgram((bin / "faxkey").string(),
                   {"encrypt", "../made", "A", "B", "C", "D", "E", "F", "--answers", "../answers"}, Work());
    EXPECT_EQ(encrypt.Status, 1) << encrypt.Err;
    EXPECT_FALSE(fs::exists(Root() / "made"));

    // Whole again, the module is used.
    WriteBytes(modules / "faxkey-png.so", png);
    const FaxkeyRun whole = RunProgram((bin / "faxkey").string(), {"analyse", "--png", "../pictures"}, Work());
    EXPECT_EQ(whole.Status, 0) << whole.Err;
    EXPECT_TRUE(fs::exists(Root() / "pictures" / "crypt1_fax.png"));
}

} // namespace
