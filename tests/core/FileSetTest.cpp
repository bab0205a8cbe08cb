#include "EInOutError.h"
#include "PixelFileWriter.h"
#include "ReplaceFile.h"
#include "SameFile.h"
#include "BoundSocket.h"
#include "TestSupport.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class SameFileTest : public WorkingFolder { };

TEST_F(SameFileTest, NamesOfOneFileAreTheSameFile)
{
    WriteBytes(Faxe() / "a.pbm", "a");
    WriteBytes(Faxe() / "b.pbm", "b");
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
    const auto code = ErrorCodeOf([] {
        ReplaceFiles({{"../faxe/one.pbm", "new one"},
                      {"../faxe/two.pbm", "new two"},
                      {"../faxe/missing/three.pbm", "new three"}});
    });
    EXPECT_EQ(code, InOutCode::PathNotFound);
    EXPECT_EQ(ReadBytes(Faxe() / "one.pbm"), "old one");
    EXPECT_EQ(ReadBytes(Faxe() / "two.pbm"), "old two");
    EXPECT_EQ(EntriesInFaxe(), 2u);
}

TEST_F(ReplaceFilesTest, EveryPlaceIsCheckedBeforeAnythingIsWritten)
{
    fs::create_directory(Faxe() / "folder.pbm");
    const BoundSocket listener("../faxe/socket.pbm");
    ASSERT_EQ(listener.Why(), "");
    // A FIFO of the set, with a reader that gets nothing.
    ASSERT_EQ(::mkfifo((Faxe() / "fifo.pbm").c_str(), 0644), 0);
    const int reader = ::open((Faxe() / "fifo.pbm").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    WriteBytes(Faxe() / "one.pbm", "old one");
    struct Case {
        const char* name;
        const char* path;
        std::int32_t code;
    } const cases[] = {
        {"folder", "../faxe/folder.pbm", EISDIR},
        {"socket", "../faxe/socket.pbm", ESPIPE},
        {"missing folder", "../faxe/missing/three.pbm", InOutCode::PathNotFound},
        {"file as folder", "../faxe/one.pbm/three.pbm", InOutCode::PathNotFound},
    };
    const auto listing = Listing(Faxe());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ErrorCodeOf([&] {
                      ReplaceFiles({{"../faxe/fifo.pbm", "stream"},
                                    {"../faxe/one.pbm", "new one"},
                                    {"../faxe/two.pbm", "new two"},
                                    {c.path, "bad"}});
                  }),
                  c.code);
        EXPECT_EQ(ReadBytes(Faxe() / "one.pbm"), "old one");
        EXPECT_EQ(Listing(Faxe()), listing);
        char byte;
        EXPECT_LT(::read(reader, &byte, 1), 1) << "the FIFO got something";
    }
    ::close(reader);
}

// A device or FIFO of the set gets its content once every file is in place:
// whoever reads it may look at the files. The reader looks while the writer
// waits for it, its pipe full.
TEST_F(ReplaceFilesTest, StreamsAreWrittenOnceEveryFileIsInPlace)
{
    ASSERT_EQ(::mkfifo((Faxe() / "fifo.pbm").c_str(), 0644), 0);
    WriteBytes(Faxe() / "one.pbm", "old one");
    const std::string stream(1 << 20, 's');
    std::string streamed;
    std::string oneWhileStreaming;
    bool twoWhileStreaming = false;
    std::thread reader([&] {
        const int fd = ::open((Faxe() / "fifo.pbm").c_str(), O_RDONLY);
        if (fd < 0)
            return;
        int queued = 0;
        while (::ioctl(fd, FIONREAD, &queued) == 0 && queued < ::fcntl(fd, F_GETPIPE_SZ))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        oneWhileStreaming = ReadBytes(Faxe() / "one.pbm");
        twoWhileStreaming = fs::exists(Faxe() / "two.pbm");
        char buffer[65536];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            streamed.append(buffer, std::size_t(n));
        ::close(fd);
    });
    ReplaceFiles({{"../faxe/fifo.pbm", stream}, {"../faxe/one.pbm", "new one"}, {"../faxe/two.pbm", "new two"}});
    reader.join();
    EXPECT_TRUE(streamed == stream) << streamed.size() << " bytes streamed";
    EXPECT_EQ(oneWhileStreaming, "new one");
    EXPECT_TRUE(twoWhileStreaming);
    EXPECT_EQ(Listing(Faxe()), (std::set<std::string>{"fifo.pbm", "one.pbm", "two.pbm"}));
}

// However the path spells it, one place is written once, with the later
// content, as writing the files one after the other would leave it: as a set
// and as files written together, over an old file and where there was none.
TEST_F(ReplaceFilesTest, APlaceNamedTwiceGetsTheLaterContent)
{
    const struct {
        const char* name;
        void (*replace)(const std::vector<FileToWrite>&);
    } ways[] = {{"ReplaceFiles", ReplaceFiles}, {"ReplaceEach", ReplaceEach}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        WriteBytes(Faxe() / "one.pbm", "old one");
        fs::remove(Faxe() / "two.pbm");
        way.replace({{"../faxe/one.pbm", "first"},
                     {"../faxe/two.pbm", "two"},
                     {"../work/../faxe//one.pbm", "second"},
                     {"../faxe/./two.pbm", "two again"}});
        EXPECT_EQ(ReadBytes(Faxe() / "one.pbm"), "second");
        EXPECT_EQ(ReadBytes(Faxe() / "two.pbm"), "two again");
        EXPECT_EQ(Listing(Faxe()), (std::set<std::string>{"one.pbm", "two.pbm"}));
    }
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

// Many files written with one flush: each as ReplaceFile would write it on
// its own, a file that already holds its content left as it is (the same
// inode), and a failure leaving every file not yet in place as it was.
TEST_F(ReplaceFilesTest, EachFileOfABatchIsReplacedOrLeftWhereItHoldsItsContent)
{
    WriteBytes(Faxe() / "changed.png", "old");
    WriteBytes(Faxe() / "same.png", "same");
    WriteBytes(Faxe() / "executable.png", "same");
    fs::permissions(Faxe() / "executable.png", fs::perms::owner_exec, fs::perm_options::add);
    WriteBytes(Faxe() / "linked.png", "same");
    fs::create_hard_link(Faxe() / "linked.png", Faxe() / "second-name.png");
    WriteBytes(Faxe() / "longer.png", "same and more");
    struct Case {
        const char* name;
        const char* content;
        bool sameInode; // left as it is
    } const cases[] = {
        {"new.png", "new", false},
        {"changed.png", "changed", false},
        {"same.png", "same", true},
        // A replacement takes read and write bits only, and a name of its own.
        {"executable.png", "same", false},
        {"linked.png", "same", false},
        {"longer.png", "same", false},
    };
    std::map<std::string, ino_t> before;
    std::vector<FileToWrite> files;
    for (const Case& c : cases) {
        struct stat info { };
        before[c.name] = ::stat((Faxe() / c.name).c_str(), &info) == 0 ? info.st_ino : 0;
        files.push_back({std::string("../faxe/") + c.name, c.content, NameFrom::Program});
    }
    ReplaceEach(files);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct stat info { };
        ASSERT_EQ(::stat((Faxe() / c.name).c_str(), &info), 0);
        EXPECT_EQ(ReadBytes(Faxe() / c.name), c.content);
        EXPECT_EQ(info.st_ino == before[c.name], c.sameInode);
        EXPECT_EQ(info.st_mode & 0111, std::string(c.name) == "executable.png" && c.sameInode ? 0100u : 0u);
    }
    EXPECT_EQ(ReadBytes(Faxe() / "second-name.png"), "same");
    EXPECT_EQ(Listing(Faxe()).size(), std::size(cases) + 1) << "a temporary left";

    // The second file cannot be written: the first keeps its content too,
    // and no temporary is left.
    EXPECT_EQ(ErrorCodeOf([] {
                  ReplaceEach({{"../faxe/changed.png", "lost", NameFrom::Program},
                               {"../faxe/missing/a.png", "a", NameFrom::Program}});
              }),
              3); // an invalid file name
    EXPECT_EQ(ReadBytes(Faxe() / "changed.png"), "changed");
    EXPECT_EQ(Listing(Faxe()).size(), std::size(cases) + 1);
}

} // namespace
