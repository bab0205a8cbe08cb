/*
 * Makes sets of six page images of a chosen kind, with a key, and encrypts them. MakeForeignSet
 * seeds one Draw, has MessageOf paint a page for each share, then adds the key and calls
 * EncryptKnownSet. Text goes through one shared Typesetter, whose font must be chosen with Use
 * before it measures or sets anything; digits are drawn from pen paths and pictures from installed
 * icons. Since one random state runs through a whole set, an added, dropped or moved draw changes
 * what comes after it. The pages also depend on which fonts and icons the machine has.
 */
#include "ForeignSets.h"

#include "SampleFaxes.h"
#include "SplitMix64.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int Cols = MaxBlockCols;
constexpr int Rows = MaxBlockRows;

// The random source of one set. It is passed by reference so that the calls continue one sequence;
// a copy would repeat the same numbers.
class Draw {
public:
    explicit Draw(std::uint64_t seed)
        : state_(seed)
    {
    }
    // Both ends can come up: Between(2, 5) takes the remainder by 4 and adds 0 to 3. `high` must
    // not be below `low`, since high = low - 1 would divide by zero; that is why callers wrap
    // computed limits in std::max.
    int Between(int low, int high) { return low + int(NextRandom(state_) % std::uint64_t(high - low + 1)); }
    double Uniform(double low, double high)
    {
        // Keeps the upper 53 bits, as many as a double holds exactly, so the fraction lies from 0
        // to just below 1.
        return low + (high - low) * double(NextRandom(state_) >> 11) / double(1ULL << 53);
    }
    bool OneIn(int n) { return Between(1, n) == 1; }

private:
    std::uint64_t state_;
};

// `ending` is compared with the end of the path, while the `leaveOut` parts are searched for in
// the whole path, folder names included.
std::vector<std::string> FilesUnder(const std::vector<std::string>& folders, std::string_view ending,
                                    const std::vector<std::string_view>& leaveOut)
{
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        // With an error code, a folder that cannot be opened gives an empty range instead of an
        // exception; the callers then notice by counting the files.
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            const std::string path = entry.path().string();
            if (!entry.is_regular_file() || !path.ends_with(ending))
                continue;
            if (std::none_of(leaveOut.begin(), leaveOut.end(),
                             [&](std::string_view part) { return path.find(part) != std::string::npos; }))
                files.push_back(path);
        }
    }
    // Directories list their entries in no fixed order. Sorting makes a drawn index mean the same
    // file in each run on the same installation.
    std::sort(files.begin(), files.end());
    return files;
}

// Text typefaces only: no symbol, dingbat or mathematics fonts.
const std::vector<std::string>& Fonts()
{
    // Built on the first call and kept. If it throws, the list stays unbuilt and the next call
    // searches again.
    static const std::vector<std::string> fonts = [] {
        std::vector<std::string> all =
            FilesUnder({"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation2",
                        "/usr/share/fonts/truetype/freefont"},
                       ".ttf", {"Math", "Symbol"});
        const std::vector<std::string> urw =
            FilesUnder({"/usr/share/fonts/opentype/urw-base35"}, ".otf", {"Dingbats", "StandardSymbols"});
        all.insert(all.end(), urw.begin(), urw.end());
        if (all.size() < 10)
            throw std::runtime_error("too few fonts: install fonts-dejavu-core fonts-liberation2 fonts-freefont-ttf "
                                     "fonts-urw-base35");
        return all;
    }();
    return fonts;
}

const std::vector<std::string>& Icons()
{
    static const std::vector<std::string> icons = [] {
        std::vector<std::string> all = FilesUnder({"/usr/share/icons/Adwaita/96x96"}, ".png", {});
        if (all.size() < 100)
            throw std::runtime_error("too few icons: install adwaita-icon-theme");
        return all;
    }();
    return icons;
}

// Owns the FreeType library and at most one open face. Use comes first, as the measuring and
// setting methods read the face without checking it. Copying is ruled out because two owners would
// release the same handles.
class Typesetter {
public:
    Typesetter()
    {
        if (FT_Init_FreeType(&library_) != 0)
            throw std::runtime_error("FreeType does not start");
    }
    ~Typesetter()
    {
        if (face_)
            FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    Typesetter(const Typesetter&) = delete;
    Typesetter& operator=(const Typesetter&) = delete;

    void Use(const std::string& font, int pixels)
    {
        if (face_)
            FT_Done_Face(face_);
        // Cleared so that a failure to open the next font does not leave a released face for the
        // destructor to release again.
        face_ = nullptr;
        // A width of 0 tells FreeType to use the height for both.
        if (FT_New_Face(library_, font.c_str(), 0, &face_) != 0 || FT_Set_Pixel_Sizes(face_, 0, FT_UInt(pixels)) != 0)
            throw std::runtime_error("cannot use font " + font);
    }
    // FreeType gives these metrics in 64ths of a pixel, so the shift by 6 yields whole pixels: 832
    // becomes 13.
    int LineHeight() const { return int(face_->size->metrics.height >> 6); }
    int Ascender() const { return int(face_->size->metrics.ascender >> 6); }

    // Adds up the same advances by which Set moves on, so a line can be measured before it is set.
    // A character that does not load adds nothing, just as Set skips it.
    int Width(std::string_view text)
    {
        int width = 0;
        for (const char ch : text)
            if (FT_Load_Char(face_, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_DEFAULT) == 0)
                width += int(face_->glyph->advance.x >> 6);
        return width;
    }

    // Sets `text` with its baseline at row `baseline` from column `x`,
    // grey levels from half up black.
    void Set(BlockGrid& page, std::string_view text, int x, int baseline)
    {
        for (const char ch : text) {
            if (FT_Load_Char(face_, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) != 0)
                continue;
            // The slot belongs to the face and the next FT_Load_Char overwrites it, so the glyph
            // is copied to the page before the loop goes on.
            const FT_GlyphSlot glyph = face_->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    // bitmap_left and bitmap_top place the bitmap relative to the pen; bitmap_top
                    // counts upwards while page rows count down, hence the minus. With the
                    // baseline at 20 and a bitmap_top of 9, the glyph's first row is 11. Parts
                    // outside the page are dropped below, so callers may let text run over the
                    // edge.
                    const int c = x + glyph->bitmap_left + int(col);
                    const int r = baseline - glyph->bitmap_top + int(row);
                    if (c >= 0 && r >= 0 && c < Cols && r < Rows &&
                        bitmap.buffer[row * unsigned(bitmap.pitch) + col] >= 128)
                        page(c, r) = true;
                }
            }
            // The advance, not the bitmap's width, moves the pen, so a space leaves its gap
            // although it has no black pixels.
            x += int(glyph->advance.x >> 6);
        }
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// One typesetter for the whole process, which keeps the font of the last Use. Each function that
// sets text therefore chooses its own font first.
Typesetter& Setter()
{
    static Typesetter setter;
    return setter;
}

// Words that read like words: syllables of consonant and vowel.
std::string Word(Draw& draw, int syllables, bool capital)
{
    static constexpr std::string_view Consonants = "bcdfghklmnprstvwz";
    static constexpr std::string_view Vowels = "aeiou";
    std::string word;
    for (int i = 0; i < syllables; ++i) {
        word += Consonants[std::size_t(draw.Between(0, int(Consonants.size()) - 1))];
        word += Vowels[std::size_t(draw.Between(0, int(Vowels.size()) - 1))];
        if (draw.OneIn(3))
            word += Consonants[std::size_t(draw.Between(0, int(Consonants.size()) - 1))];
    }
    // A word begins with a lower-case consonant, so this shift within ASCII is enough. It needs at
    // least one syllable, or there would be no first letter.
    if (capital)
        word[0] = char(word[0] - 'a' + 'A');
    return word;
}

// Adds words and numbers until the next one would make the line wider than `width`, then returns
// the line without it. The first word is not measured, so a long one may exceed the width; Set
// cuts it at the page edge. The setter must already have the font the line will be set in.
std::string Phrase(Draw& draw, int width, Typesetter& setter)
{
    std::string line = Word(draw, draw.Between(1, 3), true);
    for (;;) {
        std::string longer = line + (draw.OneIn(4) ? " " + std::to_string(draw.Between(1, 999))
                                                   : " " + Word(draw, draw.Between(1, 3), false));
        if (setter.Width(longer) > width)
            return line;
        line = longer;
    }
}

// Two short lines, as a note: a few words each, somewhere on the page.
void ShortWords(BlockGrid& page, Draw& draw, int top, int bottom)
{
    Typesetter& setter = Setter();
    setter.Use(Fonts()[std::size_t(draw.Between(0, int(Fonts().size()) - 1))], draw.Between(11, 17));
    const int lines = draw.Between(2, 3);
    const int width = draw.Between(30, 60);
    const int height = lines * setter.LineHeight();
    const int x = draw.Between(2, std::max(2, Cols - width - 2));
    // If the lines are higher than the space, the upper limit falls back to `top`: with top 1,
    // bottom 55 and height 60 the choice is Between(1, 1), and the lowest rows are cut off.
    const int y = draw.Between(top, std::max(top, bottom - height));
    for (int line = 0; line < lines; ++line)
        setter.Set(page, Phrase(draw, width, setter), x, y + setter.Ascender() + line * setter.LineHeight());
}

// Four lines across nearly the whole page.
void DenseText(BlockGrid& page, Draw& draw)
{
    Typesetter& setter = Setter();
    setter.Use(Fonts()[std::size_t(draw.Between(0, int(Fonts().size()) - 1))], draw.Between(10, 13));
    // Lines start at column 1 to 4, so one that keeps to this width ends at least two columns
    // before the right edge.
    const int width = Cols - 6;
    // At least 12 rows per line, so that a font with a small line height does not crowd the four
    // lines together.
    const int lineHeight = std::max(setter.LineHeight(), 12);
    const int y = draw.Between(1, std::max(1, Rows - 4 * lineHeight - 1));
    for (int line = 0; line < 4; ++line)
        setter.Set(page, Phrase(draw, width, setter), draw.Between(1, 4), y + setter.Ascender() + line * lineHeight);
}

// Digits as a hand draws them: each a pen path through points of a unit box
// (x right, y down), bent, slanted and jittered, drawn with a round pen.
using Path = std::vector<std::array<double, 2>>;

// Returns the pen strokes of one digit. Points within a path are joined by straight segments,
// while separate paths mean that the pen is lifted, as for the crossbar of the 7.
std::vector<Path> DigitPaths(int digit)
{
    // Thirteen points along an ellipse, angles in degrees. As y points down, angles grow
    // clockwise: 0 is right, 90 the bottom, 270 the top. An end beyond 360 just carries on round,
    // so 200 to 380 runs from the left over the top to the right.
    const auto arc = [](double cx, double cy, double rx, double ry, double from, double to) {
        Path path;
        for (int i = 0; i <= 12; ++i) {
            const double a = (from + (to - from) * i / 12) * 3.14159265358979 / 180;
            path.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
        return path;
    };
    switch (digit) {
    case 0:
        return {arc(0.5, 0.5, 0.4, 0.48, 0, 360)};
    case 1:
        return {{{0.25, 0.25}, {0.55, 0.02}, {0.55, 0.98}}};
    case 2: {
        Path path = arc(0.5, 0.3, 0.38, 0.28, 200, 380);
        path.push_back({0.1, 0.98});
        path.push_back({0.9, 0.98});
        return {path};
    }
    case 3: {
        // The upper bow ends at its bottom (450 is 90) and the lower one starts at its top (270),
        // so the two join in the middle as one stroke.
        Path path = arc(0.48, 0.27, 0.36, 0.25, 200, 450);
        Path lower = arc(0.48, 0.74, 0.4, 0.25, 270, 520);
        path.insert(path.end(), lower.begin(), lower.end());
        return {path};
    }
    case 4:
        return {{{0.7, 0.98}, {0.7, 0.02}, {0.08, 0.68}, {0.95, 0.68}}};
    case 5: {
        Path path{{0.85, 0.02}, {0.2, 0.02}, {0.15, 0.45}};
        Path lower = arc(0.48, 0.68, 0.38, 0.3, 220, 500);
        path.insert(path.end(), lower.begin(), lower.end());
        return {path};
    }
    case 6: {
        Path path = arc(0.55, 0.5, 0.4, 0.48, 250, 180);
        Path loop = arc(0.5, 0.7, 0.36, 0.28, 180, 540);
        Path start{{0.8, 0.05}};
        start.insert(start.end(), loop.begin(), loop.end());
        return {start, arc(0.5, 0.62, 0.4, 0.38, 170, 260)};
    }
    case 7:
        return {{{0.08, 0.05}, {0.92, 0.05}, {0.4, 0.98}}, {{0.3, 0.5}, {0.75, 0.5}}};
    case 8:
        return {arc(0.5, 0.26, 0.3, 0.24, 0, 360), arc(0.5, 0.73, 0.38, 0.26, 0, 360)};
    // Draws the 9: a closed loop that ends at its right side, from where the tail runs down.
    default: {
        Path path = arc(0.5, 0.3, 0.36, 0.28, 0, 360);
        path.push_back({0.82, 0.4});
        path.push_back({0.6, 0.98});
        return {path};
    }
    }
}

// Finds the nearest point of the segment by projecting onto its line and clamping t to the ends.
// For (13, 4) and the segment from (0, 0) to (10, 0), t is 1.3, clamped to 1, and the distance to
// (10, 0) is 5. `length` is the squared length; if it is 0, both ends coincide and the distance to
// `a` is taken.
double DistanceToSegment(double x, double y, const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length = dx * dx + dy * dy;
    const double t = length == 0 ? 0 : std::clamp(((x - a[0]) * dx + (y - a[1]) * dy) / length, 0.0, 1.0);
    const double px = a[0] + t * dx - x, py = a[1] + t * dy - y;
    return std::sqrt(px * px + py * py);
}

void Digits(BlockGrid& page, Draw& draw, int top, int bottom)
{
    const int count = draw.Between(3, 6);
    const double height = draw.Uniform(12, 22);
    const double width = height * draw.Uniform(0.5, 0.75);
    const double pen = draw.Uniform(1.2, 2.8);
    const double slant = draw.Uniform(-0.1, 0.35);
    const double gap = width * draw.Uniform(0.2, 0.5);
    const double total = count * width + (count - 1) * gap;
    // A number too wide for the page still gets a valid range, 2 to 3, and its last digits run off
    // the right edge.
    double x0 = draw.Uniform(2, std::max(3.0, Cols - total - 2));
    const double y0 = draw.Uniform(top, std::max(double(top) + 1, bottom - height - 1));
    for (int i = 0; i < count; ++i) {
        std::vector<Path> paths = DigitPaths(draw.Between(0, 9));
        const double jitter = 0.06;
        for (Path& path : paths) {
            for (auto& point : path) {
                point[0] += draw.Uniform(-jitter, jitter);
                point[1] += draw.Uniform(-jitter, jitter);
                const double y = y0 + point[1] * height;
                // The slant shifts a point by its height above the digit's foot: with height 20
                // and slant 0.2 the top moves 4 blocks to the right and the foot stays.
                point = {x0 + point[0] * width + slant * (y0 + height - y), y};
            }
        }
        // Blackens each block whose centre is within half a pen width of a segment, which gives
        // strokes round ends and joints. Only blocks of the page are visited, so no further
        // clipping is needed.
        for (int c = 0; c < Cols; ++c) {
            for (int r = 0; r < Rows; ++r) {
                for (const Path& path : paths)
                    for (std::size_t k = 1; k < path.size() && !page(c, r); ++k)
                        if (DistanceToSegment(c + 0.5, r + 0.5, path[k - 1], path[k]) <= pen / 2)
                            page(c, r) = true;
            }
        }
        x0 += width + gap + draw.Uniform(-1, 1);
    }
}

// An icon, shrunk to a size of the page by the mean of the pixels each block
// covers, black where it is dark and opaque.
void Picture(BlockGrid& page, Draw& draw)
{
    const std::string& file = Icons()[std::size_t(draw.Between(0, int(Icons().size()) - 1))];
    png_image image{};
    // libpng's simplified interface wants the structure zeroed and its version set before the
    // first call.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0)
        throw std::runtime_error("cannot read icon " + file);
    // Set between the two read calls: libpng converts to this format, two bytes per pixel (grey,
    // then alpha), and PNG_IMAGE_SIZE reckons with it.
    image.format = PNG_FORMAT_GA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
        throw std::runtime_error("cannot read icon " + file);
    const int size = draw.Between(28, 60);
    // Up to a sixth of the picture may hang over any edge: at size 30, x0 goes from -5 to Cols -
    // 25.
    const int x0 = draw.Between(-size / 6, Cols - size + size / 6);
    const int y0 = draw.Between(-size / 6, Rows - size + size / 6);
    const int threshold = draw.Between(90, 170);
    const int w = int(image.width), h = int(image.height);
    for (int bc = 0; bc < size; ++bc) {
        for (int br = 0; br < size; ++br) {
            const int c = x0 + bc, r = y0 + br;
            if (c < 0 || r < 0 || c >= Cols || r >= Rows)
                continue;
            // Means over the icon pixels under this block. A 96 pixel icon at size 60 gives block
            // 0 the column 0 and block 1 the columns 1 and 2. An icon smaller than `size` leaves
            // some blocks without pixels; n stays 0 there and the block stays white.
            double grey = 0, alpha = 0;
            int n = 0;
            for (int x = bc * w / size; x < (bc + 1) * w / size; ++x) {
                for (int y = br * h / size; y < (br + 1) * h / size; ++y) {
                    const png_byte* p = &pixels[std::size_t(y * w + x) * 2];
                    // Lays the pixel over white: grey 100 with alpha 128 counts as about 177, so
                    // faint parts come out light.
                    grey += p[0] * p[1] / 255.0 + 255.0 * (255 - p[1]) / 255.0;
                    alpha += p[1];
                    ++n;
                }
            }
            if (n > 0 && alpha / n >= 128 && grey / n < threshold)
                page(c, r) = true;
        }
    }
    png_image_free(&image);
}

// The letterhead all six share: a name in a bold face and a rule under it.
BlockGrid Letterhead(Draw& draw, int& below)
{
    BlockGrid head;
    Typesetter& setter = Setter();
    std::vector<std::string> bold;
    for (const std::string& font : Fonts())
        if (font.find("Bold") != std::string::npos)
            bold.push_back(font);
    setter.Use(bold[std::size_t(draw.Between(0, int(bold.size()) - 1))], draw.Between(11, 14));
    const std::string name = Word(draw, draw.Between(2, 3), true) + " " + Word(draw, 2, true);
    const int top = draw.Between(1, 3);
    setter.Set(head, name, draw.Between(2, 10), top + setter.Ascender());
    const int rule = top + setter.LineHeight() + 1;
    for (int c = 2; c < Cols - 2; ++c)
        head(c, rule) = true;
    // Leaves the row under the rule blank and tells the caller where the message area begins.
    below = rule + 2;
    return head;
}

// Paints one share's page. `head` and `below` matter for the Letterhead kind only. The kind Mixed
// chooses anew for each call, so one set can hold text, digits and pictures side by side.
BlockGrid MessageOf(ForeignKind kind, Draw& draw, const BlockGrid& head, int below)
{
    BlockGrid page;
    switch (kind) {
    case ForeignKind::ShortWords:
        ShortWords(page, draw, 1, Rows - 1);
        break;
    case ForeignKind::Digits:
        Digits(page, draw, 1, Rows - 1);
        break;
    case ForeignKind::Pictures:
        Picture(page, draw);
        if (draw.OneIn(3))
            Picture(page, draw);
        break;
    case ForeignKind::DenseText:
        DenseText(page, draw);
        break;
    case ForeignKind::Mixed:
        switch (draw.Between(0, 2)) {
        case 0:
            ShortWords(page, draw, 1, Rows - 1);
            break;
        case 1:
            Digits(page, draw, 1, Rows - 1);
            break;
        default:
            Picture(page, draw);
            break;
        }
        break;
    case ForeignKind::Letterhead:
        // Starts from a copy of the head, so that the shares have it in the same blocks and differ
        // only in what is added.
        page = head;
        if (draw.OneIn(2))
            ShortWords(page, draw, below, Rows - 1);
        else
            Digits(page, draw, below, Rows - 1);
        break;
    }
    return page;
}

} // namespace

std::string_view ForeignKindName(ForeignKind kind)
{
    switch (kind) {
    case ForeignKind::ShortWords:
        return "short words";
    case ForeignKind::Digits:
        return "hand-drawn digits";
    case ForeignKind::Pictures:
        return "pictures";
    case ForeignKind::DenseText:
        return "dense text";
    case ForeignKind::Mixed:
        return "mixed";
    case ForeignKind::Letterhead:
        return "letterhead";
    }
    return "";
}

ForeignSet MakeForeignSet(ForeignKind kind, std::uint64_t seed)
{
    ForeignSet set;
    // The kind goes into the seed, so that the same seed gives each kind its own sequence. The
    // product may wrap, which is well defined for unsigned numbers.
    Draw draw(seed * 0xD1B54A32D192ED03ULL + std::uint64_t(kind) + 101);
    int below = 0;
    // Made once, before the messages, because they share it; for other kinds nothing is drawn
    // here.
    const BlockGrid head = kind == ForeignKind::Letterhead ? Letterhead(draw, below) : BlockGrid{};
    for (int share = 1; share <= FaxCount; ++share)
        set.Messages[share] = MessageOf(kind, draw, head, below);
    // The key has a seed of its own, apart from the messages' sequence. Shifting the kind by 40
    // bits keeps the key seeds of different kinds distinct for set seeds below 2^40.
    set.Key = MakeSampleKey(seed * 7919 + (std::uint64_t(kind) << 40) + 3);
    // Comes last, once the messages and the key are in the set.
    EncryptKnownSet(set);
    return set;
}
