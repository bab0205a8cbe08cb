#pragma once

// Who chose an output's name. Only a name the user gave may lead into a
// stream: `--pdf /dev/stdout` is asked for, but a foil or share name that a
// folder's owner made a link to a terminal, a FIFO or another process's open
// file would turn the program against whoever runs it.
enum class NameFrom {
    // Given on the command line or chosen in a dialog: written into as
    // `cat > path` would where it is a device, a FIFO or an open file.
    User,
    // Picked by the program (folie<N>.pbm, the shares, pictures in a folder):
    // a regular file or nothing, anything else refused.
    Program,
};
