#include "FaultSupport.h"
#include "ReplaceFile.h"
#include "ShareBuilder.h"
#include "ShareLoading.h"
#include "ShareReader.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <vector>

// Too many open files, made for real: a child lowers its descriptor limit and
// takes every descriptor left before the file steps run.

namespace {

namespace fs = std::filesystem;

constexpr rlim_t DescriptorLimit = 32;

// Takes descriptors until the OS refuses with EMFILE; returns those taken,
// lowest first, or none when the limit could not be reached. A test frees
// some of these, never a number next to them: that may be a descriptor the
// test inherited.
std::vector<int> TakeAllDescriptors()
{
    // The undefined-behaviour sanitizer checks an object's type the first time
    // it meets it, through a pipe of its own; with no descriptor left that
    // check fails and reports a false type error. Raising the error once
    // beforehand lets it know the type.
    Outcome warmUp;
    Record(warmUp, [] { throw EInOutError(InOutCode::TooManyOpenFiles); });

    const rlimit limit{DescriptorLimit, DescriptorLimit};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return {};
    std::vector<int> taken;
    taken.reserve(DescriptorLimit);
    for (;;) {
        // The working folder, the test's own: no system path.
        const int fd = ::open(".", O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return errno == EMFILE ? taken : std::vector<int>{};
        taken.push_back(fd);
    }
}

struct Outcomes {
    Outcome read, write, load;
    int redraws = 0;
    bool limitReached = false;
};

class TooManyOpenFiles : public WorkingFolder {
protected:
    fs::path Share(int share) const { return Faxe() / ShareName(share); }

    // A foil for a failed write to leave alone; returns its bytes.
    std::string WriteOldFoil() const
    {
        WriteFolieFile(*TestFoilStore(7), "../faxe/folie1.pbm");
        return ReadBytes(Faxe() / "folie1.pbm");
    }
};

TEST_F(TooManyOpenFiles, EveryFileStepFailsWith4AndChangesNothing)
{
    for (int share = 1; share <= FaxCount; ++share)
        WriteTestShare(Share(share).string(), share);
    const std::string previous = WriteOldFoil();
    const auto listing = Listing(Faxe());

    Shared<FaxStore> store;
    store->FaxWidth = 7;
    store->FaxHeight = 9;
    store->FaxPixels[1] = TestShare(9);
    store->FoliePixels = TestShare(8);
    Shared<Outcomes> outcomes;
    const int status =
        RunInChild([] { return true; },
                   [&] {
                       outcomes->limitReached = !TakeAllDescriptors().empty();
                       Record(outcomes->read, [&] { ReadShareFile(*store, "../faxe/crypt1_fax.pbm", 1); });
                       Record(outcomes->write, [&] { WriteFolieFile(*store, "../faxe/folie1.pbm"); });
                       Record(outcomes->load, [&] { LoadShares(*store, [&] { ++outcomes->redraws; }); });
                   });
    ASSERT_EQ(status, ChildDone);
    ASSERT_TRUE(outcomes->limitReached);

    for (const Outcome* outcome : {&outcomes->read, &outcomes->write, &outcomes->load}) {
        EXPECT_EQ(outcome->code, 4);
        EXPECT_EQ(outcome->Message(), "Zu viele geöffnete Dateien");
    }
    EXPECT_EQ(outcomes->redraws, 0);
    EXPECT_EQ(store->FaxWidth, 7);
    EXPECT_EQ(store->FaxHeight, 9);
    EXPECT_EQ(store->BlockCols, 0);
    EXPECT_EQ(store->FaxPixels[1], TestShare(9));
    EXPECT_EQ(ReadBytes(Faxe() / "folie1.pbm"), previous);
    EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";
}

// A write that cannot ask the file system whether its content was taken
// (that asks for a second descriptor on the content) fails rather than
// report a success it does not know, and leaves the old file.
TEST_F(TooManyOpenFiles, AWriteWithOneFreeDescriptorFailsWith4AndKeepsTheOldFile)
{
    const std::string previous = WriteOldFoil();
    const auto listing = Listing(Faxe());

    Shared<FaxStore> store;
    store->FaxWidth = MaxPixelCols;
    store->FaxHeight = MaxPixelRows;
    store->FoliePixels = TestShare(8);
    Shared<Outcomes> outcomes;
    const int status = RunInChild([] { return true; },
                                  [&] {
                                      const std::vector<int> taken = TakeAllDescriptors();
                                      outcomes->limitReached = !taken.empty();
                                      if (!taken.empty())
                                          ::close(taken.back());
                                      Record(outcomes->write, [&] { WriteFolieFile(*store, "../faxe/folie1.pbm"); });
                                  });
    ASSERT_EQ(status, ChildDone);
    ASSERT_TRUE(outcomes->limitReached);
    EXPECT_EQ(outcomes->write.code, 4);
    EXPECT_EQ(outcomes->write.Message(), "Zu viele geöffnete Dateien");
    EXPECT_TRUE(ReadBytes(Faxe() / "folie1.pbm") == previous) << "the old foil was replaced";
    EXPECT_EQ(Listing(Faxe()), listing) << "no temporary file may stay";
}

// With two descriptors free (a write's content and the copy by which it
// asks whether the content was taken), every step still works as long as
// each one gives its descriptors back, also when it fails.
TEST_F(TooManyOpenFiles, TwoFreeDescriptorsAreEnoughBecauseFailedStepsCloseTheirFile)
{
    WriteTestShare(Share(1).string(), 1);
    WriteBytes(Share(2), "P1\r\n152 112\r\n0101\r\n");
    WriteBytes(Share(3), "P1\r\n# comment\r\n");

    struct Counts {
        int good = 0, truncated = 0, invalid = 0, written = 0, other = 0;
        bool limitReached = false;
    };
    Shared<Counts> counts;
    const int status =
        RunInChild([] { return true; },
                   [&] {
                       const int spare = ::open(".", O_RDONLY | O_DIRECTORY);
                       const std::vector<int> taken = TakeAllDescriptors();
                       counts->limitReached = spare >= 0 && !taken.empty();
                       ::close(spare);
                       if (!taken.empty())
                           ::close(taken.back());
                       auto store = std::make_unique<FaxStore>();
                       store->FaxWidth = MaxPixelCols;
                       store->FaxHeight = MaxPixelRows;
                       for (int round = 0; round < 3 * int(DescriptorLimit); ++round) {
                           Outcome outcome;
                           Record(outcome, [&] { ReadShareFile(*store, ShareFileName(1 + round % 3), 1); });
                           switch (outcome.code) {
                           case 0:
                               ++counts->good;
                               break;
                           case 100:
                               ++counts->truncated;
                               break;
                           case 106:
                               ++counts->invalid;
                               break;
                           default:
                               ++counts->other;
                           }
                           store->FaxWidth = MaxPixelCols;
                           store->FaxHeight = MaxPixelRows;
                           Outcome write;
                           Record(write, [&] { WriteFolieFile(*store, "../faxe/folie1.pbm"); });
                           counts->written += write.code == 0;
                           counts->other += write.code != 0;
                       }
                   });
    ASSERT_EQ(status, ChildDone);
    ASSERT_TRUE(counts->limitReached);
    EXPECT_EQ(counts->good, int(DescriptorLimit));
    EXPECT_EQ(counts->truncated, int(DescriptorLimit));
    EXPECT_EQ(counts->invalid, int(DescriptorLimit));
    EXPECT_EQ(counts->written, 3 * int(DescriptorLimit));
    EXPECT_EQ(counts->other, 0);
}

// Files written together hold a descriptor each until they take their
// places: with the two descriptors free that one write takes, they still all
// go in, one after another.
TEST_F(TooManyOpenFiles, WhatOneWriteTakesIsEnoughForFilesWrittenTogether)
{
    std::vector<FileToWrite> files;
    for (const char* name : {"a.png", "b.png", "c.png"}) {
        WriteBytes(Faxe() / name, std::string("old ") + name);
        files.push_back({std::string("../faxe/") + name, std::string("new ") + name, NameFrom::Program});
    }
    struct Result {
        bool limitReached = false;
        Outcome write;
    };
    Shared<Result> result;
    const int status = RunInChild([] { return true; }, [&] {
        const std::vector<int> taken = TakeAllDescriptors();
        result->limitReached = taken.size() >= 2;
        if (result->limitReached) {
            ::close(taken[taken.size() - 1]);
            ::close(taken[taken.size() - 2]);
        }
        Record(result->write, [&] { ReplaceEach(files); });
    });
    ASSERT_EQ(status, ChildDone);
    ASSERT_TRUE(result->limitReached);
    EXPECT_EQ(result->write.code, 0) << result->write.Message();
    for (const FileToWrite& file : files)
        EXPECT_EQ(ReadBytes(Faxe() / fs::path(file.Path).filename()), file.Bytes);
    EXPECT_EQ(Listing(Faxe()), (std::set<std::string>{"a.png", "b.png", "c.png"})) << "no temporary may stay";
}

} // namespace
