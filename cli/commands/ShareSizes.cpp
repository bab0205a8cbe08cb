#include "ShareSizes.h"

#include "FaxeFileNames.h"
#include "Quoting.h"
#include "ShareLoading.h"
#include "Translation.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Size = std::pair<std::int32_t, std::int32_t>;

std::string Shown(Size size)
{
    return std::to_string(size.first) + " x " + std::to_string(size.second);
}

} // namespace

namespace {

// Runs `load`, which reads the six shares into `store` and calls the function
// it is given after each, then warns of the odd ones.
void LoadAndWarn(const std::function<void(const std::function<void()>&)>& load, const FaxStore& store,
                 const std::string& folder, Output& output)
{
    // The store keeps one size, the last share's; each share's is taken as
    // it is read.
    std::vector<Size> sizes;
    load([&] { sizes.emplace_back(store.FaxWidth, store.FaxHeight); });
    // The size most shares have, the earliest of equally many.
    Size usual = sizes.front();
    long most = 0;
    for (const Size& size : sizes)
        if (const long count = std::count(sizes.begin(), sizes.end(), size); count > most) {
            most = count;
            usual = size;
        }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string shown = ShownPath(ShareFileName(int(i) + 1, folder)) + ": " + Tr("warning: ");
        if (sizes[i] == Size{0, 0})
            output.Error(shown + Tr("reads as 0 x 0 subpixels, no picture"));
        else if (sizes[i] != usual)
            output.Error(shown + Tr("is ") + Shown(sizes[i]) + Tr(" subpixels, the other shares ") + Shown(usual));
    }
}

} // namespace

void LoadSetAndWarn(ShareSet& shares, Output& output)
{
    LoadAndWarn([&](const std::function<void()>& each) { shares.Load(each); }, shares.Store(), shares.Folder(), output);
}
