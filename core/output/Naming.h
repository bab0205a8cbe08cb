#pragma once

// What became of giving new content a name.
enum class Naming {
    // It has the name now.
    Named,
    // Something stands at the name already.
    NameTaken,
    // Unnamed content cannot be named here: the file system has no unnamed
    // files, or there is neither /proc nor the right to link by descriptor,
    // or the folder is gone. The content is to be written under the
    // temporary name from the start (TemporaryFile::WriteNamed).
    NotOffered,
};
