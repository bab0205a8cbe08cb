#include "FaultSupport.h"
#include "ShareBuilder.h"
#include "ShareReader.h"
#include "TemporaryFile.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>

// A full file system, made for real: a tiny tmpfs over the share folder.
// Mounting needs root; the test's own mount namespace keeps the mount from
// outliving the test process, even when the test dies half-way.

namespace {

namespace fs = std::filesystem;

struct FullCase {
    const char* name;
    const char* mountOptions;
    bool fillInodes; // else fill the blocks
};

void PrintTo(const FullCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiskFull : public WorkingFolder, public ::testing::WithParamInterface<FullCase> {
protected:
    void SetUp() override
    {
        WorkingFolder::SetUp();
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
        if (::mount("tmpfs", Faxe().c_str(), "tmpfs", 0, GetParam().mountOptions) != 0)
            GTEST_SKIP() << "mounting a tmpfs is not permitted: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override
    {
        if (mounted_)
            ::umount2(Faxe().c_str(), MNT_DETACH);
        WorkingFolder::TearDown();
    }

    // Takes what space is left, blocks or inodes, until the OS says ENOSPC.
    void Fill(bool inodes)
    {
        if (inodes) {
            for (int i = 0;; ++i) {
                const int fd = ::open((Faxe() / ("filler" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY, 0644);
                if (fd < 0) {
                    ASSERT_EQ(errno, ENOSPC);
                    return;
                }
                ::close(fd);
            }
        }
        const int fd = ::open((Faxe() / "filler").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        const std::string block(4096, 'x');
        ssize_t written;
        while ((written = ::write(fd, block.data(), block.size())) > 0) { }
        EXPECT_EQ(errno, ENOSPC);
        ::close(fd);
    }

    void RemoveFillers()
    {
        for (const std::string& name : Listing(Faxe()))
            if (name.starts_with("filler"))
                fs::remove(Faxe() / name);
    }

private:
    bool mounted_ = false;
};

TEST_P(DiskFull, FoilWriteFailsWithTheOsNumberAndThePreviousFoilStays)
{
    auto store = TestFoilStore(1);
    WriteFolieFile(*store, "../faxe/folie2.pbm");
    const std::string previous = ReadBytes(Faxe() / "folie2.pbm");
    ASSERT_EQ(previous.size(), 17709u);

    ASSERT_NO_FATAL_FAILURE(Fill(GetParam().fillInodes));
    const auto listing = Listing(Faxe());
    store->FoliePixels = TestShare(2);
    std::string message;
    EXPECT_EQ(ErrorCodeOf([&] { WriteFolieFile(*store, "../faxe/folie2.pbm"); }, &message), ENOSPC);
    EXPECT_EQ(message, "E/A-Fehler 28");
    EXPECT_EQ(ReadBytes(Faxe() / "folie2.pbm"), previous);
    EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";

    // Once there is room again the same command succeeds.
    RemoveFillers();
    WriteFolieFile(*store, "../faxe/folie2.pbm");
    auto read = std::make_unique<FaxStore>();
    ReadShareFile(*read, "../faxe/folie2.pbm", 1);
    EXPECT_EQ(read->FaxPixels[1], TestShare(2));
}

// The way taken where the file system has no unnamed files: the temporary
// has its name from the start, and a failed write must not leave it.
TEST_P(DiskFull, NamedTemporaryThatCannotBeWrittenIsRemoved)
{
    ASSERT_NO_FATAL_FAILURE(Fill(GetParam().fillInodes));
    const auto listing = Listing(Faxe());
    const EndSignalsHeld held;
    std::string message;
    EXPECT_EQ(
        ErrorCodeOf([] { TemporaryFile::WriteNamed("../faxe/folie2.pbm", std::string(100000, '1'), 0644); }, &message),
        ENOSPC);
    EXPECT_EQ(message, "E/A-Fehler 28");
    EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";
}

INSTANTIATE_TEST_SUITE_P(Tmpfs, DiskFull,
                         ::testing::Values(FullCase{"NoBlockLeft", "size=64k", false},
                                           FullCase{"NoInodeLeft", "size=1m,nr_inodes=8", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
