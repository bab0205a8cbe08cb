#include "FaxFolder.h"

#include "Folie.h"
#include "PlainBitmapFile.h"
#include "ShareLoading.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The names come from the core's own, so that both programs agree on them.
std::string InFolder(const std::string& folder, const std::string& windowName)
{
    return folder + "/" + fs::path(windowName).filename().string();
}

} // namespace

std::string WindowFaxeFolder() { return fs::path(ShareFileName(1)).parent_path().string(); }

std::string ShareFilePath(const std::string& folder, int share) { return InFolder(folder, ShareFileName(share)); }

std::string FolieFilePath(const std::string& folder, int refFax) { return InFolder(folder, FolieFileName(refFax)); }

void LoadSharesFrom(FaxStore& store, const std::string& folder)
{
    // The window's folder goes through the window's own loading; another
    // folder takes the same steps, as the core names its files only in
    // "../faxe".
    if (folder == WindowFaxeFolder()) {
        LoadShares(store, [] {});
        return;
    }
    for (int share = 1; share <= FaxCount; ++share) {
        ReadShareFile(store, ShareFilePath(folder, share), share);
        store.BlockRows = store.FaxHeight / 2;
        store.BlockCols = store.FaxWidth / 2;
        ExtractBlocks(store, share);
    }
}
