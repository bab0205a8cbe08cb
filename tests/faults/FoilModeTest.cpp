#include "FaultSupport.h"
#include "ShareBuilder.h"

#include <sys/stat.h>

// The mode of a replaced foil. Only a regular file hands its read and write
// bits on; a foil that is a link to /dev/null (mode 0666) or to a setuid
// program must not make the new foil world-writable or setuid.

namespace {

namespace fs = std::filesystem;

class FoilMode : public WorkingFolder {
protected:
    mode_t WriteFoilWithUmask(mode_t mask)
    {
        auto store = std::make_unique<FaxStore>();
        store->FaxWidth = MaxPixelCols;
        store->FaxHeight = MaxPixelRows;
        store->FoliePixels = TestShare(1);
        const mode_t previous = ::umask(mask);
        WriteFolieFile(*store, "../faxe/folie1.pbm");
        ::umask(previous);
        struct stat info {};
        EXPECT_EQ(::lstat((Faxe() / "folie1.pbm").c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        return info.st_mode & 07777;
    }
};

TEST_F(FoilMode, ComesFromARegularFileOnlyWithoutSpecialBits)
{
    const fs::path program = Root() / "program";
    WriteBytes(program, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(program.c_str(), 06775), 0);
    struct Case {
        const char* name;
        fs::path target;  // what folie1.pbm is a link to; empty: a regular file of mode `mode`
        mode_t mode;
        mode_t mask;
        mode_t expected;
    };
    const Case cases[] = {
        {"link to /dev/null", "/dev/null", 0, 022, 0644},
        {"link to /dev/null, other umask", "/dev/null", 0, 077, 0600},
        {"link to a setuid program", program, 0, 022, 0664},
        {"regular file 0640", {}, 0640, 022, 0640},
        {"regular file 0666 kept against the umask", {}, 0666, 077, 0666},
        {"setuid executable file", {}, 06755, 022, 0644},
        {"no foil yet", {}, 0, 027, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Faxe() / "folie1.pbm");
        if (!c.target.empty()) {
            fs::create_symlink(c.target, Faxe() / "folie1.pbm");
        } else if (c.mode != 0) {
            WriteBytes(Faxe() / "folie1.pbm", "old");
            ASSERT_EQ(::chmod((Faxe() / "folie1.pbm").c_str(), c.mode), 0);
        }
        const mode_t mode = WriteFoilWithUmask(c.mask);
        EXPECT_EQ(mode, c.expected) << std::oct << mode;
    }
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/null itself is left alone";
    ASSERT_EQ(::stat(program.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(06775));
    EXPECT_EQ(ReadBytes(program), "#!/bin/sh\n");
}

}
