#include "SampleFolder.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

SampleFolder::SampleFolder()
    : set_(std::make_unique<SampleSet>(MakeSampleSet())),
      previous_(std::filesystem::current_path()),
      root_(std::filesystem::temp_directory_path() / ("faxe-bench-" + std::to_string(::getpid())))
{
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "work");
    std::filesystem::create_directories(Faxe());
    WriteSampleSet(*set_, Faxe().string());
    std::filesystem::current_path(root_ / "work");
}

SampleFolder::~SampleFolder()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(root_, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
