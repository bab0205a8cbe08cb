#include "FaultSupport.h"
#include "ShareBuilder.h"
#include "ShareReader.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

// Share names that lead to something other than a regular file: a FIFO
// nobody writes to, a link to /dev/zero, a socket. Each must be refused at
// once; before, the FIFO blocked the open and /dev/zero never ended.

namespace {

namespace fs = std::filesystem;

constexpr std::int32_t FormerWidth = 7;
constexpr std::int32_t FormerHeight = 9;
// Far more than a refusal takes; a read that hangs is ended by SIGALRM.
constexpr unsigned HangSeconds = 5;

class SpecialFile : public WorkingFolder {};

TEST_F(SpecialFile, IsRefusedAtOnceWithoutTouchingTheStore)
{
    const fs::path fifo = Faxe() / "crypt1_fax.pbm";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", Faxe() / "crypt2_fax.pbm");
    fs::create_symlink("/dev/null", Faxe() / "crypt3_fax.pbm");
    const fs::path socketPath = Faxe() / "crypt4_fax.pbm";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    for (const int share : {1, 2, 3, 4}) {
        SCOPED_TRACE("share " + std::to_string(share));
        Shared<Outcome> outcome;
        Shared<bool> storeKept;
        const int status = RunInChild([] { return true; }, [&] {
            ::alarm(HangSeconds);
            auto store = std::make_unique<FaxStore>();
            store->FaxWidth = FormerWidth;
            store->FaxHeight = FormerHeight;
            store->FaxPixels[share] = TestShare(share);
            Record(*outcome, [&] { ReadShareFile(*store, "../faxe/crypt" + std::to_string(share) + "_fax.pbm", share); });
            *storeKept = store->FaxWidth == FormerWidth && store->FaxHeight == FormerHeight
                && store->FaxPixels[share] == TestShare(share);
        });
        EXPECT_EQ(status, ChildDone) << "the read did not end (killed by signal " << status - 128 << ")";
        EXPECT_EQ(outcome->code, ESPIPE);
        EXPECT_EQ(outcome->Message(), "E/A-Fehler 29");
        EXPECT_TRUE(*storeKept);
    }
    ::close(listener);
}

}
