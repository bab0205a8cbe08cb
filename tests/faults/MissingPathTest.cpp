/*
 * Checks that reading a share and writing a foil fail with the expected code and German message
 * when the path is unusable. The read test plants recognisable values in a store and compares them
 * after each failure. The write test inspects the folder instead, since a failed write must leave
 * nothing new on disk.
 */
#include "FaultSupport.h"
#include "ShareBuilder.h"
#include "ShareReader.h"

// Paths that lead nowhere, or to the wrong kind of thing.

namespace {

namespace fs = std::filesystem;

// Nonzero and unequal, so a cleared or swapped size shows up.
constexpr std::int32_t FormerWidth = 7;
constexpr std::int32_t FormerHeight = 9;

class MissingPath : public WorkingFolder { };

TEST_F(MissingPath, ReadFailsBeforeTouchingTheStore)
{
    struct Case {
        const char* name;
        const char* path;
        std::int32_t code;
        const char* message;
    };
    fs::create_directory(Faxe() / "crypt4_fax.pbm");
    WriteBytes(Root() / "not-a-folder", "P1\r\n1 1\r\n1\r\n");
    // Code 2 means only the last name is missing; 3 means a part before it is missing or no
    // folder. EISDIR is 21 on Linux, hence the number in its message.
    const Case cases[] = {
        {"missing file", "../faxe/crypt1_fax.pbm", 2, "Datei nicht gefunden"},
        {"missing folder", "../nowhere/crypt1_fax.pbm", 3, "Ungültiger Dateiname"},
        {"file where a folder should be", "../not-a-folder/crypt1_fax.pbm", 3, "Ungültiger Dateiname"},
        {"folder where the share should be", "../faxe/crypt4_fax.pbm", EISDIR, "E/A-Fehler 21"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store per case keeps one failure's damage out of the next.
        auto store = std::make_unique<FaxStore>();
        store->FaxWidth = FormerWidth;
        store->FaxHeight = FormerHeight;
        store->FaxPixels[1] = TestShare(1);
        std::string message;
        EXPECT_EQ(ErrorCodeOf([&] { ReadShareFile(*store, c.path, 1); }, &message), c.code);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(store->FaxWidth, FormerWidth);
        EXPECT_EQ(store->FaxHeight, FormerHeight);
        EXPECT_EQ(store->FaxPixels[1], TestShare(1));
    }
}

TEST_F(MissingPath, FoilWriteCreatesNothingWhereItFails)
{
    auto store = TestFoilStore(3);

    fs::remove_all(Faxe());
    std::string message;
    EXPECT_EQ(ErrorCodeOf([&] { WriteFolieFile(*store, "../faxe/folie3.pbm"); }, &message), 3);
    EXPECT_EQ(message, "Ungültiger Dateiname");
    EXPECT_FALSE(fs::exists(Faxe())) << "the folder is not created";

    // A folder in the foil's place is neither replaced nor emptied.
    fs::create_directories(Faxe() / "folie3.pbm");
    // With a file inside, emptying or recreating the folder would be noticed.
    WriteBytes(Faxe() / "folie3.pbm" / "keep", "kept");
    EXPECT_EQ(ErrorCodeOf([&] { WriteFolieFile(*store, "../faxe/folie3.pbm"); }, &message), EISDIR);
    EXPECT_EQ(message, "E/A-Fehler 21");
    EXPECT_EQ(ReadBytes(Faxe() / "folie3.pbm" / "keep"), "kept");
    // The exact set also catches a leftover temporary.
    EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"folie3.pbm"});
}

} // namespace
