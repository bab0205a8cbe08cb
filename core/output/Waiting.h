#pragma once

// Whether writing an output may wait: on a FIFO until a reader opens it and
// while the reader is behind, on a device until it takes the bytes.
enum class Waiting {
    // As `cat > path` would: the command line's way, so that
    // `faxkey analyse --pdf /dev/stdout | lp` works.
    Allowed,
    // Never, for the window, whose event loop must not stop: a FIFO without
    // a reader, a FIFO whose pipe cannot take the whole content at once, and
    // a device that would have to wait are refused at once (ENXIO, EAGAIN),
    // before a byte goes to a FIFO.
    Never,
};
