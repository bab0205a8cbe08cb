#include "BoundSocket.h"
#include "DevicesFolder.h"
#include "ShareBuilder.h"
#include "ShareReader.h"

#include <sys/stat.h>

// Share names that lead to something other than a regular file: a FIFO
// nobody writes to, a link to a zero device, a socket. Each must be refused
// at once; before, the FIFO blocked the open and /dev/zero never ended. The
// devices are the test's own, on a tmpfs of its own.

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t FormerWidth = 7;
constexpr std::int32_t FormerHeight = 9;
// Far more than a refusal takes, also on a loaded machine; a read that
// hangs is ended by SIGALRM.
constexpr unsigned HangSeconds = 30;

class SpecialFile : public DevicesFolder {
protected:
    // Zero and null devices of the test's own in Dev(); why not, or "".
    std::string MakeDevices()
    {
        std::string why = MountDev();
        if (why.empty())
            why = MakeDevice(Dev() / "zero", S_IFCHR, ZeroDevice, 0666);
        if (why.empty())
            why = MakeDevice(Dev() / "null", S_IFCHR, NullDevice, 0666);
        return why;
    }
};

TEST_F(SpecialFile, IsRefusedAtOnceWithoutTouchingTheStore)
{
    const std::string noDevices = MakeDevices();
    const fs::path fifo = Faxe() / "crypt1_fax.pbm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    if (noDevices.empty()) {
        fs::create_symlink(Dev() / "zero", Faxe() / "crypt2_fax.pbm");
        fs::create_symlink(Dev() / "null", Faxe() / "crypt3_fax.pbm");
    }
    const BoundSocket listener("../faxe/crypt4_fax.pbm");
    ASSERT_EQ(listener.Why(), "");

    for (const int share : {1, 2, 3, 4}) {
        if (!noDevices.empty() && (share == 2 || share == 3))
            continue;
        SCOPED_TRACE("share " + std::to_string(share));
        Shared<Outcome> outcome;
        Shared<bool> storeKept;
        const int status =
            RunInChild([] { return true; },
                       [&] {
                           ::alarm(HangSeconds);
                           auto store = std::make_unique<FaxStore>();
                           store->FaxWidth = FormerWidth;
                           store->FaxHeight = FormerHeight;
                           store->FaxPixels[share] = TestShare(share);
                           Record(*outcome, [&] {
                               ReadShareFile(*store, "../faxe/crypt" + std::to_string(share) + "_fax.pbm", share);
                           });
                           *storeKept = store->FaxWidth == FormerWidth && store->FaxHeight == FormerHeight &&
                                        store->FaxPixels[share] == TestShare(share);
                       });
        EXPECT_EQ(status, ChildDone) << "the read did not end (killed by signal " << status - 128 << ")";
        EXPECT_EQ(outcome->code, ESPIPE);
        EXPECT_EQ(outcome->Message(), "E/A-Fehler 29");
        EXPECT_TRUE(*storeKept);
    }
    if (!noDevices.empty())
        GTEST_SKIP() << "the FIFO and the socket were checked, the devices not: " << noDevices;
}

} // namespace
