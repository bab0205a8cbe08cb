/*
 * Makes the folder first, since the set's files are written into it.
 */
#include "Sample.h"

#include "OutputFolder.h"
#include "SampleFaxes.h"

#include <memory>

void RunSample(const std::string& folder)
{
    MakeFolder(folder);
    const auto set = std::make_unique<SampleSet>(MakeSampleSet());
    WriteSampleSet(*set, folder);
}
