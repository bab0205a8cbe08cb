/*
 * Fills the sample folder: the set is generated in memory, then written to disk, where the
 * benchmarked code finds it.
 */
#include "SampleFolder.h"

#include <fstream>
#include <iterator>

SampleFolder::SampleFolder()
    : set_(std::make_unique<SampleSet>(MakeSampleSet()))
{
    std::filesystem::create_directories(Faxe());
    WriteSampleSet(*set_, Faxe().string());
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
