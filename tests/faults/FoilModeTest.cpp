#include "DevicesFolder.h"
#include "ShareBuilder.h"

#include <sys/stat.h>

// The mode of a replaced foil. Only a regular file hands its read and write
// bits on; a foil that is a link to a setuid program must not make the new
// foil setuid. A foil name that is a link to a null device (mode 0666) is
// refused: the name is the program's, and the device keeps its mode and the
// link stays whatever the umask. The device is the test's own: a slip here
// would otherwise change the machine's /dev/null.

namespace {

namespace fs = std::filesystem;

class FoilMode : public DevicesFolder {
protected:
    // A null device of the test's own at Dev()/null; why not, or "".
    std::string MakeNullDevice()
    {
        const std::string why = MountDev();
        return why.empty() ? MakeDevice(Dev() / "null", S_IFCHR, NullDevice, 0666) : why;
    }

    void WriteFoilWithUmask(mode_t mask)
    {
        auto store = TestFoilStore(1);
        const mode_t previous = ::umask(mask);
        try {
            WriteFolieFile(*store, "../faxe/folie1.pbm");
        } catch (...) {
            ::umask(previous);
            throw;
        }
        ::umask(previous);
    }
};

TEST_F(FoilMode, ComesFromARegularFileOnlyWithoutSpecialBits)
{
    const fs::path program = Root() / "program";
    WriteBytes(program, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(program.c_str(), 06775), 0);
    struct Case {
        const char* name;
        bool linkToProgram; // else a regular file of mode `mode`, none for 0
        mode_t mode;
        mode_t mask;
        mode_t expected;
    };
    const Case cases[] = {
        {"link to a setuid program", true, 0, 022, 0664},
        {"regular file 0640", false, 0640, 022, 0640},
        {"regular file 0666 kept against the umask", false, 0666, 077, 0666},
        {"setuid executable file", false, 06755, 022, 0644},
        {"no foil yet", false, 0, 027, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Faxe() / "folie1.pbm");
        if (c.linkToProgram) {
            fs::create_symlink(program, Faxe() / "folie1.pbm");
        } else if (c.mode != 0) {
            WriteBytes(Faxe() / "folie1.pbm", "old");
            ASSERT_EQ(::chmod((Faxe() / "folie1.pbm").c_str(), c.mode), 0);
        }
        WriteFoilWithUmask(c.mask);
        const NodeState foil = StateOf(Faxe() / "folie1.pbm");
        EXPECT_TRUE(S_ISREG(foil.Mode));
        EXPECT_EQ(foil.Mode & 07777, c.expected) << std::oct << foil.Mode;
    }
    struct stat info { };
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(06775));
    EXPECT_EQ(ReadBytes(program), "#!/bin/sh\n");
}

TEST_F(FoilMode, LinkToADeviceIsRefusedAndTheDeviceKeepsItsMode)
{
    if (const std::string why = MakeNullDevice(); !why.empty())
        GTEST_SKIP() << why;
    fs::create_symlink(Dev() / "null", Faxe() / "folie1.pbm");
    const NodeState null = StateOf(Dev() / "null");
    ASSERT_EQ(null.Mode, S_IFCHR | 0666);
    for (const mode_t mask : {mode_t(022), mode_t(077)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        EXPECT_EQ(ErrorCodeOf([&] { WriteFoilWithUmask(mask); }), InOutCode::NotARegularFile);
        EXPECT_TRUE(S_ISLNK(StateOf(Faxe() / "folie1.pbm").Mode)) << "the link was replaced";
        EXPECT_EQ(StateOf(Dev() / "null"), null) << "the device itself is left alone";
    }
}

} // namespace
