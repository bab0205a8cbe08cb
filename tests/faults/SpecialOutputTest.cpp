#include "BoundSocket.h"
#include "DevicesFolder.h"
#include "ProcessWaits.h"

#include "PixelFileWriter.h"
#include "ReplaceFile.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <fstream>
#include <sys/ioctl.h>
#include <thread>

// Outputs named at something other than a regular file: a device, a FIFO, a
// socket, /dev/stdout. None is ever replaced by a regular file. Devices and
// FIFOs are written into as `cat > path` would; the window's way never waits
// on them. The devices are the test's own, made on its own tmpfs.

namespace {

namespace fs = std::filesystem;

// Far more than a refusal takes, also on a loaded machine; a write that
// hangs is ended by SIGALRM.
constexpr unsigned HangSeconds = 30;

const char* NameOf(Waiting waiting)
{
    return waiting == Waiting::Allowed ? "waiting allowed" : "never waiting";
}

class SpecialOutput : public DevicesFolder {
protected:
    void SetUp() override
    {
        DevicesFolder::SetUp();
        if (const std::string why = MountDev(); !why.empty())
            GTEST_SKIP() << why;
        for (const auto& [name, numbers] : {std::pair{"null", NullDevice}, std::pair{"full", FullDevice}})
            if (const std::string why = MakeDevice(Dev() / name, S_IFCHR, numbers, 0666); !why.empty())
                GTEST_SKIP() << why;
        // The test's folders reach the unprivileged user as /tmp would.
        for (const fs::path& folder : {Root().parent_path(), Root(), Root() / "work", Faxe()})
            fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
};

TEST_F(SpecialOutput, DevicesAreWrittenIntoAndOtherKindsRefusedNeverReplaced)
{
    const bool block = FreeBlockMajor() && MakeDevice(Dev() / "block", S_IFBLK, UnusedBlockDevice, 0600).empty();
    fs::create_symlink("../dev/null", Faxe() / "link-to-null.pbm");
    fs::create_directory(Faxe() / "folder.pbm");
    const BoundSocket listener("../faxe/socket.pbm");
    ASSERT_EQ(listener.Why(), "");

    struct Case {
        const char* name;
        fs::path path; // as the program is given it
        fs::path node; // what must keep its type, mode and owner
        std::int32_t code; // 0: written
    };
    std::vector<Case> cases = {
        {"null device", Dev() / "null", Dev() / "null", 0},
        {"link to the null device", Faxe() / "link-to-null.pbm", Dev() / "null", 0},
        {"full device", Dev() / "full", Dev() / "full", ENOSPC},
        {"socket", Faxe() / "socket.pbm", Faxe() / "socket.pbm", ESPIPE},
        {"folder", Faxe() / "folder.pbm", Faxe() / "folder.pbm", EISDIR},
    };
    if (block)
        cases.push_back({"block device", Dev() / "block", Dev() / "block", ESPIPE});
    for (const Waiting waiting : {Waiting::Allowed, Waiting::Never}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + NameOf(waiting));
            const NodeState node = StateOf(c.node);
            const NodeState named = StateOf(c.path);
            const auto listing = Listing(Faxe());
            EXPECT_EQ(ErrorCodeOf([&] { ReplaceFile(c.path.string(), std::string(20000, '1'), waiting); }), c.code);
            EXPECT_EQ(StateOf(c.node), node);
            EXPECT_EQ(StateOf(c.path), named);
            EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";
        }
    }
    if (!block)
        GTEST_SKIP() << "no block device number free for local use here; the other kinds were checked";
}

// As an unprivileged user: /dev/null may be written, and its folder's
// rights, which forbid replacing it, do not count.
TEST_F(SpecialOutput, UnprivilegedUserWritesIntoADeviceInAFolderItMayNotWrite)
{
    for (const Waiting waiting : {Waiting::Allowed, Waiting::Never}) {
        SCOPED_TRACE(NameOf(waiting));
        Shared<Outcome> outcome;
        const std::string null = (Dev() / "null").string();
        const int status =
            RunInChild(BecomeUnprivileged, [&] { Record(*outcome, [&] { ReplaceFile(null, "x", waiting); }); });
        if (status == ChildCannotSwitch)
            GTEST_SKIP() << "cannot switch to an unprivileged user";
        ASSERT_EQ(status, ChildDone);
        EXPECT_EQ(outcome->code, 0) << outcome->Message();
        EXPECT_EQ(StateOf(Dev() / "null"), (NodeState{S_IFCHR | 0666, 0, 0, makedev(1, 3)}));
    }
}

class FifoOutput : public WorkingFolder {
protected:
    void SetUp() override
    {
        WorkingFolder::SetUp();
        for (const fs::path& folder : {Root().parent_path(), Root(), Root() / "work", Faxe()})
            fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        ASSERT_EQ(::mkfifo(Fifo().c_str(), 0666), 0);
        ASSERT_EQ(::chmod(Fifo().c_str(), 0666), 0);
    }
    fs::path Fifo() const { return Faxe() / "fifo.png"; }

    // Reads everything there is in the pipe of `fd` now, without waiting.
    static std::string Drain(int fd)
    {
        std::string got;
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            got.append(buffer, std::size_t(n));
        return got;
    }
};

TEST_F(FifoOutput, CommandLineWaitsForAReaderAndHandsItEverything)
{
    const std::string content(1 << 20, 'p');
    Shared<Outcome> outcome;
    std::fflush(nullptr);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::alarm(HangSeconds * 4);
        Record(*outcome, [&] { ReplaceFile(Fifo().string(), content, Waiting::Allowed); });
        ::_exit(ChildDone);
    }
    // With no reader yet, the writer waits in the FIFO's open, and has not
    // ended (looked at without taking its exit status).
    WaitUntil([writer] { return SleepsInOpen(writer) || HasEnded(writer); }, std::chrono::seconds(HangSeconds));
    // A writer that did not wait leaves no writer for the reader's open below.
    ASSERT_FALSE(HasEnded(writer)) << "the writer did not wait for a reader";
    EXPECT_TRUE(SleepsInOpen(writer)) << "the writer did not wait for a reader";

    const int reader = ::open(Fifo().c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    std::string got;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(reader, buffer, sizeof buffer)) > 0)
        got.append(buffer, std::size_t(n));
    ::close(reader);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ChildDone) << status;
    EXPECT_EQ(outcome->code, 0) << outcome->Message();
    EXPECT_TRUE(got == content) << got.size() << " bytes arrived";
    EXPECT_TRUE(fs::is_fifo(Fifo()));
    EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"fifo.png"});
}

// The window's writes never wait for a reader; its foil, a name the program
// picks, is not written into a FIFO at all.
TEST_F(FifoOutput, WindowRefusesAFifoWithoutAReaderAtOnce)
{
    auto store = std::make_unique<FaxStore>();
    store->FaxWidth = 8;
    store->FaxHeight = 2;
    const std::string fifo = Fifo().string();
    struct Write {
        const char* name;
        std::function<void()> write;
        std::int32_t code;
        const char* message;
    };
    const Write writes[] = {
        {"ReplaceFile without waiting", [&] { ReplaceFile(fifo, "picture", Waiting::Never); }, ENXIO, "E/A-Fehler 6"},
        {"the window's foil", [&] { WriteFolieFile(*store, fifo); }, InOutCode::NotARegularFile,
         "Keine gewöhnliche Datei, wird nicht beschrieben"},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.name);
        Shared<Outcome> outcome;
        const int status = RunInChild([] { return true; },
                                      [&] {
                                          ::alarm(HangSeconds);
                                          Record(*outcome, write.write);
                                      });
        EXPECT_EQ(status, ChildDone) << "the write did not end (killed by signal " << status - 128 << ")";
        EXPECT_EQ(outcome->code, write.code);
        EXPECT_EQ(outcome->Message(), write.message);
        EXPECT_TRUE(fs::is_fifo(Fifo()));
        EXPECT_EQ(Listing(Faxe()), std::set<std::string>{"fifo.png"});
    }
}

// A reader that is there but does not read: the window writes what the pipe
// takes at once (made larger where needed), and refuses, before a byte goes,
// what it cannot take.
TEST_F(FifoOutput, WindowWritesOnlyWhatThePipeTakesAtOnce)
{
    long pipeMax = 1 << 20;
    std::ifstream("/proc/sys/fs/pipe-max-size") >> pipeMax;
    struct Case {
        const char* name;
        std::size_t size;
        std::int32_t code;
    } const cases[] = {
        {"fits the pipe as it is", 1000, 0},
        {"fits once the pipe is made larger", 200000, 0},
        {"beyond the largest pipe the user may have", std::size_t(pipeMax) + 4096, EAGAIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int reader = ::open(Fifo().c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const std::string content(c.size, 'w');
        Shared<Outcome> outcome;
        const int status = RunInChild(BecomeUnprivileged, [&] {
            ::alarm(HangSeconds);
            Record(*outcome, [&] { ReplaceFile(Fifo().string(), content, Waiting::Never); });
        });
        if (status == ChildCannotSwitch)
            GTEST_SKIP() << "cannot switch to an unprivileged user";
        EXPECT_EQ(status, ChildDone) << "the write did not end (killed by signal " << status - 128 << ")";
        EXPECT_EQ(outcome->code, c.code) << outcome->Message();
        const std::string got = Drain(reader);
        EXPECT_EQ(got.size(), c.code == 0 ? c.size : 0u);
        ::close(reader);
    }
}

// /dev/stdout is a link through the program's open standard output. Written
// as cat would: into the pipe or file that standard output is. The link is a
// system path, so the child writes through a /dev of its own, made in its
// own mount namespace, and the machine's /dev/stdout is checked as well.
TEST_F(FifoOutput, StdoutIsWrittenIntoAsTheOpenFileItNames)
{
    const NodeState systemStdout = StateOf("/dev/stdout");
    const std::string content = "%PDF-1.4 the pages";
    enum class Output { Pipe, File };
    for (const Output output : {Output::Pipe, Output::File}) {
        for (const Waiting waiting : {Waiting::Allowed, Waiting::Never}) {
            SCOPED_TRACE(std::string(output == Output::Pipe ? "into a pipe" : "into a file") + ", " + NameOf(waiting));
            const fs::path file = Faxe() / "out.pdf";
            WriteBytes(file, std::string(100000, 'o'));
            int pipeFds[2];
            ASSERT_EQ(::pipe(pipeFds), 0);
            Shared<Outcome> outcome;
            Shared<NodeState> linkAfter;
            const int status = RunInChild(
                [&] {
                    if (!MountOwnTmpfs("/dev").empty())
                        return false;
                    fs::create_symlink("/proc/self/fd/1", "/dev/stdout");
                    const int out = output == Output::Pipe ? pipeFds[1] : ::open(file.c_str(), O_WRONLY);
                    return out >= 0 && ::dup2(out, STDOUT_FILENO) == STDOUT_FILENO;
                },
                [&] {
                    ::alarm(HangSeconds);
                    Record(*outcome, [&] { ReplaceFile("/dev/stdout", content, waiting); });
                    *linkAfter = StateOf("/dev/stdout");
                });
            ::close(pipeFds[1]);
            if (status == ChildCannotSwitch)
                GTEST_SKIP() << "no /dev of the test's own: no mount namespace or tmpfs";
            ASSERT_EQ(status, ChildDone);
            EXPECT_EQ(outcome->code, 0) << outcome->Message();
            EXPECT_TRUE(S_ISLNK(linkAfter->Mode)) << "the link was replaced";
            ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
            EXPECT_EQ(Drain(pipeFds[0]), output == Output::Pipe ? content : "");
            EXPECT_EQ(ReadBytes(file), output == Output::File ? content : std::string(100000, 'o'));
            ::close(pipeFds[0]);
            fs::remove(file);
        }
    }
    EXPECT_EQ(StateOf("/dev/stdout"), systemStdout);
}

} // namespace
