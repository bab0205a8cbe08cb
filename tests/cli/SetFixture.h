#pragma once

#include "CliFixture.h"

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// A share set replaced by encrypt, and what stands in the folders after.

inline const std::vector<std::string> OldTexts{"OLD 1", "OLD 2", "OLD 3", "OLD 4", "OLD 5", "OLD 6"};
inline const std::vector<std::string> NewTexts{"NEW 1", "NEW 2", "NEW 3", "NEW 4", "NEW 5", "NEW 6"};

inline constexpr uid_t Nobody = 65534;

class SetTest : public CliTest {
protected:
    // An old set in ../set with the foils of references 1 and 4.
    void MakeOldSet()
    {
        ASSERT_EQ(Run(EncryptArgs("../set", OldTexts, {"--seed", "1"})).Status, 0);
        ASSERT_EQ(Run({"analyse", "--faxe", "../set", "--ref", "1"}).Status, 0);
        ASSERT_EQ(Run({"analyse", "--faxe", "../set", "--ref", "4"}).Status, 0);
    }

    // The files of ../set but `kept` given to user nobody, and the folders
    // above the set opened to others, whatever the umask made of them.
    void GiveSetToNobody(const std::string& kept = "") const
    {
        namespace fs = std::filesystem;
        for (const fs::path& folder : {Root().parent_path(), Root(), Root() / "work"})
            fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        for (const auto& entry : fs::directory_iterator(Root() / "set"))
            if (entry.path().filename() != kept) {
                ASSERT_EQ(::chown(entry.path().c_str(), Nobody, Nobody), 0) << entry.path();
            }
    }

    // Everything under the root but the working folder: files with their
    // bytes, folders by name.
    std::map<std::string, std::string> Tree() const
    {
        namespace fs = std::filesystem;
        std::map<std::string, std::string> tree;
        for (const auto& entry : fs::recursive_directory_iterator(Root())) {
            const std::string name = fs::relative(entry.path(), Root()).string();
            if (name != "work")
                tree[name] = entry.is_directory() ? "folder" : ReadBytes(entry.path());
        }
        return tree;
    }
};

// The tests of one behaviour share the fixture under their own name.
class EncryptSetTest : public SetTest { };
