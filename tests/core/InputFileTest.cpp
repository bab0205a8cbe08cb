#include "InputFile.h"
#include "TestSupport.h"

#include <array>
#include <fstream>
#include <string>

namespace {

class InputFileTest : public WorkingFolder { };

std::string ReadAll(InputFile& file)
{
    const ByteSource source = file.Source();
    std::string bytes;
    std::array<char, 64> buffer;
    while (const std::size_t got = source(buffer.data(), buffer.size()))
        bytes.append(buffer.data(), got);
    return bytes;
}

// A file is read as it was when opened: its size then tells where it ends,
// so bytes added later are not read.
TEST_F(InputFileTest, EndsAtTheSizeTheFileHadWhenOpened)
{
    const std::string path = (Faxe() / "share.pbm").string();
    const std::string first(100, '1'); // more than one read of the buffer below
    WriteBytes(path, first);
    InputFile file(path);
    const ByteSource source = file.Source();
    std::array<char, 64> buffer;
    ASSERT_EQ(source(buffer.data(), buffer.size()), 64u);
    std::ofstream(path, std::ios::binary | std::ios::app) << "0000";
    EXPECT_EQ(source(buffer.data(), buffer.size()), 36u);
    EXPECT_EQ(source(buffer.data(), buffer.size()), 0u);
    file.Close();
}

// Files whose size says nothing, as those under /proc (size 0), are read
// until a read returns nothing; so is an empty file.
TEST_F(InputFileTest, ReadsFilesWithoutASizeToTheirEnd)
{
    InputFile status("/proc/self/status");
    const std::string text = ReadAll(status);
    EXPECT_NE(text.find("Pid:"), std::string::npos);
    EXPECT_GT(text.size(), 64u);

    const std::string path = (Faxe() / "empty.pbm").string();
    WriteBytes(path, "");
    InputFile empty(path);
    EXPECT_EQ(ReadAll(empty), "");
}

} // namespace
