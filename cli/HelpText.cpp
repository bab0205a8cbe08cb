#include "HelpText.h"

std::string_view HelpText()
{
    return R"HELP(Usage: faxkey COMMAND [OPTIONS]

Recovers the key reused for six visual-cryptography faxes, without a window.
The shares are crypt1_fax.pbm to crypt6_fax.pbm in ../faxe, as for the window.

Commands:
  analyse [--faxe DIR] [--ref N | --all] [--png DIR]
      Runs "Differenzen", "Und Vkn (alle)" and "Folie erstellen" for
      reference share N (1 to 6, default 1), or for every reference in turn
      with --all, writes the foil folie<N>.pbm next to the shares and prints
      "folie<N>.pbm <blocks the foil flips>" per reference.
      --png DIR also writes pictures into DIR (a folder ref<N> per reference
      with --all): share<k>.png, diff<k>.png, and.png, folie.png,
      overlay<k>.png (foil laid on share k), xor<k>.png (share k's message)
      and count.png (how many other shares differ, with a legend).
  check [--faxe DIR]
      Lists every block that is not one of the two diagonal patterns, as
      FILE:LINE:COLUMN of its top-left subpixel, and shares whose sizes
      differ. Prints nothing when all is well.
  sample DIR
      Writes the generated sample set, six shares of one key, into DIR.

Options:
  --faxe DIR   read the shares from DIR (and write foils there) instead of ../faxe
  -h, --help   show this text
  --version    show the version

Exit status: 0 success, 1 a file step failed (its message on stderr) or check
found problems, 2 the command line is wrong.
)HELP";
}
