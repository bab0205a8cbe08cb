/*
 * Keeps the whole help text as one string literal and hands out a view of it. Nothing is put
 * together at run time, so numbers and names that the program also holds as constants are repeated
 * here by hand. The limit of 76 x 56 pixels, for instance, has to agree with MaxBlockCols and
 * MaxBlockRows, and the default subpixel size with DefaultSubpixelMm. A changed limit, option or
 * file name therefore needs a change in this text too, as the compiler does not notice when they
 * drift apart.
 */
#include "HelpText.h"

// The view points at a literal, which lives as long as the program, so a caller may keep it
// without copying and nothing has to be freed.
std::string_view HelpText()
{
    // The HELP delimiter is needed because the text itself contains a closing parenthesis followed
    // by a quote, in "Und Vkn (alle)"; with an empty delimiter the literal would end there. Inside
    // it, quotes and line breaks stand for themselves, so the lines must stay at the left margin:
    // indenting them to match the code would indent the printed help. The text starts right after
    // the opening parenthesis, which avoids an empty first line, and the break before the closing
    // one ends the output with a newline.
    return R"HELP(Usage: faxkey COMMAND [OPTIONS]

Recovers the key reused for six visual-cryptography faxes, without a window.
The shares are crypt1_fax.pbm to crypt6_fax.pbm in ../faxe, as for the window.

Commands:
  analyse [--faxe DIR]... [--ref N | --all] [--png DIR] [--pdf FILE [--subpixel MM]]
      Runs "Differenzen", "Und Vkn (alle)" and "Folie erstellen" for
      reference share N (1 to 6, default 1), or for every reference in turn
      with --all, writes the foil folie<N>.pbm next to the shares and prints
      "folie<N>.pbm <blocks the foil flips>" per reference.
      Several --faxe analyse each share set in turn in one run: each line
      then names the foil with its folder ("DIR/folie<N>.pbm <blocks>"), a
      set that fails is reported on stderr as "faxkey: FILE: <message>"
      and the others still run; the exit status is 1 if any set failed.
      --png DIR also writes pictures into DIR (a folder ref<N> per reference
      with --all): share<k>.png, diff<k>.png, and.png, folie.png,
      overlay<k>.png (foil laid on share k), xor<k>.png (share k's message)
      and count.png (how many other shares differ, with a legend); with a
      single --faxe only.
      --pdf FILE also writes the pages to print, at true size, into FILE:
      per reference the six shares, the foil, the foil laid on each share
      as on paper and then cleanly, as the window prints them. Each
      subpixel is MM millimetres square (--subpixel, 0.1 to 1.2, default
      0.5), so a foil printed on a transparency lies exactly on its share;
      with a single --faxe only. --subpixel only with --pdf.
      An output that is a share being read, or another output of the run
      (by any name: a link, "..", a doubled slash), is refused with exit
      status 2 before anything is written.
  check [--faxe DIR]
      Lists every block that is not one of the two diagonal patterns, as
      FILE:LINE:COLUMN of its top-left subpixel, and shares whose sizes
      differ. Prints nothing when all is well.
  sample DIR
      Writes the generated sample set, six shares of one key, into DIR.
  encrypt DIR MESSAGE1 ... MESSAGE6 [--seed N] [--key FILE] [--answers DIR]
      Writes six shares crypt1_fax.pbm to crypt6_fax.pbm of six messages,
      all under one random key, into DIR, made like the sample set. A
      message ending in .pbm or .png is a picture file: plain or raw PBM, or
      PNG (darker than 50 % grey is black), at most 76 x 56 pixels, one
      pixel per block, placed at the top left. Any other message is a text:
      lines separated by "|" or a line break, A to Z, 0 to 9, space and
      . , ! ? - : / +, small letters drawn as capitals, at most 12
      characters a line; the first line is drawn large when it has at most
      6 characters, as on the sample set. Put "--" before messages that
      begin with "-". A picture must be a regular file (not a FIFO, device
      or folder).
      The shares, the key and the answers are written as one set: every
      place is checked and every file written complete before any takes
      its place, so a failure leaves the earlier files as they were. The
      foils folie<N>.pbm of a set it replaces are removed, each named on
      stdout ("removed the old foil DIR/folie<N>.pbm"). An output that is
      a message picture or another output is refused with exit status 2.
      --seed N       the key from the number N (0 to 2^64 - 1): the same
                     seed and messages give the same files; without it the
                     key comes from the system's random source
      --key FILE     also writes the key as a PBM, one pixel per block,
                     black where the key's block is the anti-diagonal
      --answers DIR  also writes the messages as message1.png to
                     message6.png, one pixel per block

Options:
  --faxe DIR   read the shares from DIR (and write foils there) instead of ../faxe;
               analyse takes it more than once
  -h, --help   show this text
  --version    show the version

Errors go to stderr as "faxkey: FILE: <message>", the message being the one
the window's error box shows; encrypt names a message picture as
"faxkey: message N: FILE: ...".

Exit status: 0 success, 1 a file step failed or check found problems, 2 the
command line or a message of encrypt is wrong.
)HELP";
}
