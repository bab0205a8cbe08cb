/*
 * Checks when two paths count as one file, that a set of files is replaced as a whole or not at
 * all, and that the text built for a pixel file equals the bytes written to disk. Files are
 * prepared and read back through Faxe(), while the code under test gets "../faxe/..." names, so
 * the working directory must be a sibling of that folder.
 */
#include "EInOutError.h"
#include "PixelFileWriter.h"
#include "ReplaceFile.h"
#include "SameFile.h"
#include "TestSupport.h"

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SameFileTest : public WorkingFolder {};

TEST_F(SameFileTest, NamesOfOneFileAreTheSameFile)
{
    WriteBytes(Faxe() / "a.pbm", "a");
    WriteBytes(Faxe() / "b.pbm", "b");
    // Both links reach a.pbm under names that differ in spelling, so comparing the path text alone
    // would fail their rows.
    fs::create_hard_link(Faxe() / "a.pbm", Faxe() / "hard.pbm");
    fs::create_symlink(Faxe() / "a.pbm", Faxe() / "soft.pbm");
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } const cases[] = {
        {"../faxe/a.pbm", "../faxe/a.pbm", true},
        {"../faxe/a.pbm", "../work/../faxe/./a.pbm", true},
        {"../faxe/a.pbm", "../faxe/hard.pbm", true},
        {"../faxe/a.pbm", "../faxe/soft.pbm", true},
        {"../faxe/a.pbm", "../faxe/b.pbm", false},
        {"../faxe/a.pbm", "../faxe/missing.pbm", false},
        // Two outputs that do not exist yet are the same once spelled alike.
        {"../faxe/new.png", "../faxe//new.png", true},
        {"../faxe/new.png", "../faxe/other.png", false},
        {"../faxe/soft-to-nothing.png", "../faxe/new.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
}

class ReplaceFilesTest : public WorkingFolder {
protected:
    // Counts whatever lies in the folder, so a leftover temporary shows under any name.
    std::size_t EntriesInFaxe() const
    {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(Faxe()))
            ++count;
        return count;
    }
};

TEST_F(ReplaceFilesTest, ReplacesEveryFileOfTheSet)
{
    // Only one.pbm exists beforehand, so the call has to overwrite one file and create the other.
    WriteBytes(Faxe() / "one.pbm", "old one");
    ReplaceFiles({{"../faxe/one.pbm", "new one"}, {"../faxe/two.pbm", "new two"}});
    EXPECT_EQ(ReadBytes(Faxe() / "one.pbm"), "new one");
    EXPECT_EQ(ReadBytes(Faxe() / "two.pbm"), "new two");
    EXPECT_EQ(EntriesInFaxe(), 2u);
}

TEST_F(ReplaceFilesTest, AFailingFileLeavesTheWholeOldSetAndNoTemporary)
{
    WriteBytes(Faxe() / "one.pbm", "old one");
    WriteBytes(Faxe() / "two.pbm", "old two");
    // The bad target comes last: replacing files one by one would already have changed the first
    // two.
    const auto code = ErrorCodeOf([] {
        ReplaceFiles({{"../faxe/one.pbm", "new one"}, {"../faxe/two.pbm", "new two"},
                      {"../faxe/missing/three.pbm", "new three"}});
    });
    EXPECT_EQ(code, InOutCode::PathNotFound);
    EXPECT_EQ(ReadBytes(Faxe() / "one.pbm"), "old one");
    EXPECT_EQ(ReadBytes(Faxe() / "two.pbm"), "old two");
    EXPECT_EQ(EntriesInFaxe(), 2u);
}

TEST_F(ReplaceFilesTest, PixelFileTextIsWhatWritePixelFileWrites)
{
    auto pixels = std::make_unique<PixelGrid>();
    for (int x = 0; x < MaxPixelCols; ++x)
        for (int y = 0; y < MaxPixelRows; ++y)
            (*pixels)(x, y) = (x * 5 + y) % 3 == 0;
    WritePixelFile("../faxe/written.pbm", *pixels, 151, 7);
    EXPECT_EQ(PixelFileText(*pixels, 151, 7), ReadBytes(Faxe() / "written.pbm"));
}

}
