// make-sample-faxes DIR: writes the six sample shares into DIR, creating it
// when missing.

#include "EInOutError.h"
#include "SampleFaxes.h"

#include <filesystem>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    // Any argument count other than one leaves the folder empty, so it shares the usage exit with
    // status 2. A leading dash counts as an option: "--help" prints the usage instead of creating
    // a folder of that name.
    const std::string folder = argc == 2 ? argv[1] : "";
    if (folder.empty() || folder.front() == '-') {
        std::cerr << "usage: make-sample-faxes DIR\n"
                     "Writes crypt1_fax.pbm to crypt6_fax.pbm, six shares encrypted with one key, into DIR.\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(folder);
        // The shares are written one after another, so a failure midway leaves the earlier ones in
        // place.
        WriteSampleSet(MakeSampleSet(), folder);
    } catch (const EInOutError& error) {
        std::cerr << "make-sample-faxes: " << error.what() << " (" << error.Code() << ")\n";
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        std::cerr << "make-sample-faxes: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
