// Runs the built program in a real X server (Xvfb) from a temporary working
// folder, clicks through its commands with xdotool as a user would, and
// compares what the screen shows with WindowModel.

#include "Foil.h"
#include "PixelFileWriter.h"
#include "ShareReader.h"
#include "SampleFaxes.h"
#include "WindowModel.h"
#include "WorkFolders.h"

#include <QImage>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Last: Xlib defines macros such as Status and None.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A child process, killed when the test lets go of it still running.
class Process {
public:
    // Starts `argv` in `folder` with exactly the environment `env`; its
    // standard output and error go to `log`. `keepFd` stays open in the child.
    Process(const std::vector<std::string>& argv, const fs::path& folder, const std::vector<std::string>& env,
            const fs::path& log, int keepFd = -1)
    {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        std::vector<char*> environment;
        for (const std::string& entry : env)
            environment.push_back(const_cast<char*>(entry.c_str()));
        environment.push_back(nullptr);

        Pid = fork();
        if (Pid == 0) {
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out, 1);
            dup2(out, 2);
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keepFd)
                    close(fd);
            execvpe(args[0], args.data(), environment.data());
            _exit(127);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process()
    {
        if (Running()) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }

    bool Running() const { return Pid > 0 && !ExitStatus; }

    // The exit status once the process has ended within `timeout`.
    std::optional<int> Wait(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Running()) {
            int status = 0;
            if (waitpid(Pid, &status, WNOHANG) == Pid)
                ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            else if (std::chrono::steady_clock::now() > end)
                return std::nullopt;
            else
                std::this_thread::sleep_for(10ms);
        }
        return ExitStatus;
    }

    pid_t Pid = -1;

private:
    std::optional<int> ExitStatus;
};

// How long a test waits for what a user would see (a window mapped, a file
// written, a program ended): far longer than it ever takes, so that only what
// never comes fails, also on a loaded machine.
constexpr std::chrono::milliseconds Patience = 60s;

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout = Patience)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Whether a menu (a window the window manager never sees) is up.
bool MenuShown(Display* connection)
{
    Window rootWindow = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (!XQueryTree(connection, DefaultRootWindow(connection), &rootWindow, &parent, &children, &count))
        return false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XWindowAttributes attributes;
        shown = XGetWindowAttributes(connection, children[i], &attributes) && attributes.override_redirect &&
                attributes.map_state == IsViewable;
    }
    if (children)
        XFree(children);
    return shown;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Rgb {
    int R = 0, G = 0, B = 0;
    bool operator==(const Rgb&) const = default;
};

std::string Describe(Rgb colour)
{
    return "(" + std::to_string(colour.R) + "," + std::to_string(colour.G) + "," + std::to_string(colour.B) + ")";
}

struct Screenshot {
    int Width = 0, Height = 0;
    std::vector<Rgb> Pixels;
    Rgb At(int x, int y) const { return Pixels[std::size_t(y) * Width + x]; }
};

struct ViewPlace {
    int Left, Top;
};
// Where the six views stand in the window's client area.
constexpr std::array<ViewPlace, FaxCount> ViewPlaces{{{8, 56}, {176, 56}, {344, 56}, {8, 184}, {176, 184}, {344, 184}}};

// A window that XQueryTree lists may be gone by the time it is asked about (a
// dialog or menu that just closed): the server then answers BadWindow, which
// Xlib's default handler turns into the end of the test program. Such a
// window is simply no longer there, and the query that asked reports failure.
XErrorHandler DefaultXErrorHandler = nullptr;

int IgnoreVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    return DefaultXErrorHandler(display, error);
}

// One virtual X server for all tests of the suite, on a display number it
// picks itself.
class RealWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Scratch = fs::temp_directory_path() / ("faxe-xvfb-" + std::to_string(getpid()));
        fs::create_directories(Scratch / "runtime");
        fs::permissions(Scratch / "runtime", fs::perms::owner_all);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        Server = new Process({"Xvfb", "-displayfd", std::to_string(pipeFds[1]), "-screen", "0", "800x600x24",
                              "-nolisten", "tcp", "-noreset"},
                             Scratch, {"PATH=" + std::string(std::getenv("PATH"))}, Scratch / "xvfb.log", pipeFds[1]);
        close(pipeFds[1]);
        std::string number;
        pollfd ready{pipeFds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, int(Patience.count())) == 1 && read(pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(pipeFds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << ReadText(Scratch / "xvfb.log");
        DisplayName = ":" + number;
        Connection = XOpenDisplay(DisplayName.c_str());
        ASSERT_NE(Connection, nullptr) << "cannot connect to " << DisplayName;
        DefaultXErrorHandler = XSetErrorHandler(IgnoreVanishedWindows);
    }

    static void TearDownTestSuite()
    {
        if (Connection)
            XCloseDisplay(Connection);
        Connection = nullptr;
        if (Server)
            kill(Server->Pid, SIGTERM);
        delete Server;
        Server = nullptr;
        fs::remove_all(Scratch);
    }

    void SetUp() override
    {
        ASSERT_NE(Connection, nullptr);
        Folders.emplace(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Root = Folders->Root();
    }

    void TearDown() override { Folders.reset(); }

    std::vector<std::string> Environment() const
    {
        // No session bus, and none started (dbus-x11 would start one that
        // writes into the home folder).
        return {"DISPLAY=" + DisplayName,
                "PATH=" + std::string(std::getenv("PATH")),
                "HOME=" + Root.string(),
                "XDG_RUNTIME_DIR=" + (Scratch / "runtime").string(),
                "DBUS_SESSION_BUS_ADDRESS=unix:path=" + (Scratch / "runtime" / "no-session-bus").string(),
                "LSAN_OPTIONS=suppressions=" LSAN_SUPPRESSIONS};
    }

    // Writes the sample shares into ../faxe, leaving out share `missing`.
    PerShare<std::optional<ShareFileContent>> WriteSamples(int missing = 0) const
    {
        return WriteSamplesInto(Folders->Faxe(), missing, false);
    }

    // Writes the sample shares into `folder`, leaving out share `missing`;
    // `reversed`, share k holds sample 7 - k.
    static PerShare<std::optional<ShareFileContent>> WriteSamplesInto(const fs::path& folder, int missing,
                                                                      bool reversed)
    {
        fs::create_directories(folder);
        const SampleSet samples = MakeSampleSet();
        PerShare<std::optional<ShareFileContent>> files;
        for (int share = 1; share <= FaxCount; ++share) {
            if (share == missing)
                continue;
            const PixelGrid& pixels = samples.Shares[reversed ? FaxCount + 1 - share : share];
            files[share] = ShareFileContent{pixels, MaxPixelCols, MaxPixelRows};
            WritePixelFile((folder / ShareName(share)).string(), pixels, MaxPixelCols, MaxPixelRows);
        }
        return files;
    }

    std::unique_ptr<Process> StartFaxe() const
    {
        return std::make_unique<Process>(std::vector<std::string>{FAXE_EXECUTABLE}, Folders->Work(), Environment(),
                                         Root / "faxe.log");
    }

    // Clicks "Folie erstellen" and waits for the foil of the model's
    // reference in `folder`.
    ::testing::AssertionResult WritesTheFoil(Window window, const WindowModel& model, const fs::path& folder) const
    {
        Click(window, 416 + 37, 16 + 12);
        const fs::path foilFile = folder / ("folie" + std::to_string(model.Ref) + ".pbm");
        const PixelGrid foil = model.Folie();
        const bool written = WaitFor([&] {
            if (!fs::exists(foilFile))
                return false;
            FaxStore read;
            ReadShareFile(read, foilFile.string(), 1);
            return read.FaxPixels[1] == foil;
        });
        if (!written)
            return ::testing::AssertionFailure() << foilFile << " does not hold the expected foil";
        return ::testing::AssertionSuccess();
    }

    // The viewable top-level window with this title, if there is one.
    static std::optional<Window> FindWindow(const std::string& title)
    {
        return FindWindowNamed([&title](const std::string& name) { return name == title; });
    }

    static std::optional<Window> FindWindowNamed(const std::function<bool(const std::string&)>& wanted)
    {
        const Atom netName = XInternAtom(Connection, "_NET_WM_NAME", False);
        const Atom utf8 = XInternAtom(Connection, "UTF8_STRING", False);
        Window rootWindow = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        std::optional<Window> found;
        if (!XQueryTree(Connection, DefaultRootWindow(Connection), &rootWindow, &parent, &children, &count))
            return found;
        for (unsigned i = 0; i < count && !found; ++i) {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(Connection, children[i], &attributes) || attributes.map_state != IsViewable)
                continue;
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* name = nullptr;
            if (XGetWindowProperty(Connection, children[i], netName, 0, 256, False, utf8, &type, &format, &items,
                                   &after, &name) == Success &&
                name) {
                if (wanted(std::string(reinterpret_cast<char*>(name), items)))
                    found = children[i];
                XFree(name);
            }
        }
        if (children)
            XFree(children);
        return found;
    }

    static std::pair<int, int> Origin(Window window)
    {
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(Connection, window, DefaultRootWindow(Connection), 0, 0, &x, &y, &child);
        return {x, y};
    }

    static Screenshot Capture(Window window)
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(Connection, window, &attributes);
        const auto [left, top] = Origin(window);
        // Only what is on the screen: a scaled window may reach past it.
        const int width = std::min(attributes.width, DisplayWidth(Connection, DefaultScreen(Connection)) - left);
        const int height = std::min(attributes.height, DisplayHeight(Connection, DefaultScreen(Connection)) - top);
        XImage* image = XGetImage(Connection, DefaultRootWindow(Connection), left, top, unsigned(width),
                                  unsigned(height), AllPlanes, ZPixmap);
        Screenshot shot{width, height, {}};
        for (int y = 0; y < shot.Height; ++y)
            for (int x = 0; x < shot.Width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                shot.Pixels.push_back({int((pixel & image->red_mask) >> 16), int((pixel & image->green_mask) >> 8),
                                       int(pixel & image->blue_mask)});
            }
        XDestroyImage(image);
        return shot;
    }

    // Empty when every view shows what the model says, filling its place
    // scaled by `scale` (device pixel x of a view w pixels wide shows picture
    // column x * 152 / w, rounded down); the window's background stands where
    // a view has no picture yet.
    static std::string Mismatch(const Screenshot& shot, const WindowModel& model, double scale = 1,
                                const std::vector<int>& shares = {1, 2, 3, 4, 5, 6})
    {
        const Rgb background = shot.At(2, 50);
        const int width = int(std::lround(ViewPicture::Width * scale));
        const int height = int(std::lround(ViewPicture::Height * scale));
        for (const int share : shares) {
            const ViewPicture& view = model.Views[share];
            const int left = int(std::lround(ViewPlaces[share - 1].Left * scale));
            const int top = int(std::lround(ViewPlaces[share - 1].Top * scale));
            if (left + width > shot.Width || top + height > shot.Height)
                return "view " + std::to_string(share) + " is not wholly on the screen";
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const Rgb want = !view.Exists ? background
                                     : view.BlackAt(x * ViewPicture::Width / width, y * ViewPicture::Height / height)
                                         ? Rgb{0, 0, 0}
                                         : Rgb{255, 255, 255};
                    const Rgb shown = shot.At(left + x, top + y);
                    if (shown != want)
                        return "view " + std::to_string(share) + " at (" + std::to_string(x) + ", " +
                               std::to_string(y) + ") shows " + Describe(shown) + ", expected " + Describe(want);
                }
        }
        return {};
    }

    // Empty when every view, having no picture, shows text on the window's
    // background: how to open a folder.
    static std::string HintMismatch(const Screenshot& shot)
    {
        const Rgb background = shot.At(2, 50);
        for (int share = 1; share <= 6; ++share) {
            int plain = 0;
            int marked = 0;
            for (int y = 0; y < ViewPicture::Height; ++y)
                for (int x = 0; x < ViewPicture::Width; ++x)
                    ++(shot.At(ViewPlaces[share - 1].Left + x, ViewPlaces[share - 1].Top + y) == background ? plain
                                                                                                            : marked);
            // The hint's lines take far less than half of the view.
            if (marked == 0 || plain < marked)
                return "view " + std::to_string(share) + " shows no hint on the background";
        }
        return {};
    }

    // Waits for the screen to catch up with the model.
    static std::string AwaitViews(Window window, const WindowModel& model, double scale = 1,
                                  const std::vector<int>& shares = {1, 2, 3, 4, 5, 6})
    {
        std::string last;
        WaitFor([&] {
            last = Mismatch(Capture(window), model, scale, shares);
            return last.empty();
        });
        return last;
    }

    void Run(const std::vector<std::string>& args) const
    {
        std::vector<std::string> argv{"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        Process tool(argv, Root, Environment(), Root / "xdotool.log");
        ASSERT_EQ(tool.Wait(Patience), 0) << ReadText(Root / "xdotool.log");
    }

    // A left click at (x, y) of the window's client area.
    void Click(Window window, int x, int y) const
    {
        const auto [left, top] = Origin(window);
        // No --sync: it waits for a motion that never comes when the pointer
        // already stands there. The server handles the motion before the click.
        Run({"mousemove", std::to_string(left + x), std::to_string(top + y), "click", "1"});
    }

    // What a window manager sends when the user closes the window.
    static void Close(Window window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(Connection, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(Connection, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(Connection, window, False, NoEventMask, &event);
        XFlush(Connection);
    }

    static inline fs::path Scratch;
    static inline Process* Server = nullptr;
    static inline std::string DisplayName;
    static inline Display* Connection = nullptr;
    std::optional<WorkFolders> Folders;
    fs::path Root;
};

const std::string Caption = "Fax (qel 05)";

TEST_F(RealWindowTest, ClicksThroughTheCommandsAsAUserWould)
{
    WindowModel model;
    model.Start(WriteSamples());
    const auto faxe = StartFaxe();
    std::optional<Window> window;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");
    EXPECT_EQ(Origin(*window), std::make_pair(198, 118));
    XWindowAttributes attributes;
    XGetWindowAttributes(Connection, *window, &attributes);
    EXPECT_EQ(attributes.width, 505);
    EXPECT_EQ(attributes.height, 314);
    EXPECT_EQ(AwaitViews(*window, model), "") << "at start";

    Click(*window, 264 + 33, 16 + 12); // "Differenzen"
    model.Differenzen();
    EXPECT_EQ(AwaitViews(*window, model), "") << "after Differenzen";
    const Screenshot shot = Capture(*window);
    QImage picture(shot.Width, shot.Height, QImage::Format_RGB32);
    for (int y = 0; y < shot.Height; ++y)
        for (int x = 0; x < shot.Width; ++x)
            picture.setPixel(x, y, qRgb(shot.At(x, y).R, shot.At(x, y).G, shot.At(x, y).B));
    EXPECT_TRUE(picture.save(QString::fromStdString(SCREENSHOT_FOLDER "/window-differenzen.png")));

    Click(*window, 56 + 8 + 2 * 31 + 8, 8 + 19); // item "3" of "Referenz-Fax"
    model.Select(3);
    EXPECT_EQ(AwaitViews(*window, model), "") << "after choosing reference 3";

    Click(*window, 336 + 36, 16 + 12); // "Und Vkn (alle)"
    model.UndVkn();
    EXPECT_EQ(AwaitViews(*window, model), "") << "after Und Vkn (alle)";

    Click(*window, 416 + 37, 16 + 12); // "Folie erstellen"
    const fs::path foilFile = Folders->Faxe() / "folie3.pbm";
    const PixelGrid foil = model.Folie();
    FaxStore written;
    EXPECT_TRUE(WaitFor([&] {
        if (!fs::exists(foilFile))
            return false;
        written = FaxStore{};
        ReadShareFile(written, foilFile.string(), 1);
        return written.FaxPixels[1] == foil;
    })) << "the foil file does not hold the expected foil";
    EXPECT_EQ(AwaitViews(*window, model), "") << "after Folie erstellen";

    Click(*window, 8 + 20, 16 + 12); // "Reset"
    model.Reset();
    EXPECT_EQ(AwaitViews(*window, model), "") << "after Reset";

    Close(*window);
    EXPECT_EQ(faxe->Wait(Patience), 0) << ReadText(Root / "faxe.log");
}

// A desktop groups the running window with its launcher by the window's
// class, which the desktop entry names.
TEST_F(RealWindowTest, WindowClassIsTheOneTheDesktopEntryAnnounces)
{
    std::string announced;
    std::ifstream entry(FAXE_DESKTOP_ENTRY);
    for (std::string line; std::getline(entry, line);)
        if (line.starts_with("StartupWMClass="))
            announced = line.substr(line.find('=') + 1);
    EXPECT_NE(announced, "") << FAXE_DESKTOP_ENTRY " has no StartupWMClass";

    WriteSamples();
    const auto faxe = StartFaxe();
    std::optional<Window> window;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");
    XClassHint hint{};
    ASSERT_NE(XGetClassHint(Connection, *window, &hint), 0);
    const std::string windowClass = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_EQ(windowClass, announced);

    Close(*window);
    EXPECT_EQ(faxe->Wait(10s), 0) << ReadText(Root / "faxe.log");
}

TEST_F(RealWindowTest, ShowsALoadingErrorBeforeTheWindow)
{
    WindowModel model;
    model.Start(WriteSamples(1));
    const auto faxe = StartFaxe();
    std::optional<Window> box;
    ASSERT_TRUE(WaitFor([&] { return (box = FindWindow("Faxe")).has_value(); })) << ReadText(Root / "faxe.log");
    EXPECT_FALSE(FindWindow(Caption).has_value()) << "the window is up before the error box is closed";

    // OK is the box's focused button.
    Run({"windowfocus", "--sync", std::to_string(*box), "key", "--clearmodifiers", "Return"});
    std::optional<Window> window;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); }));
    EXPECT_FALSE(FindWindow("Faxe").has_value());
    // No view has been drawn: the background shows through all six.
    EXPECT_EQ(AwaitViews(*window, model), "") << "after the error box";

    Click(*window, 8 + 20, 16 + 12); // "Reset"
    model.Reset();
    EXPECT_EQ(AwaitViews(*window, model), "") << "after Reset";

    Close(*window);
    EXPECT_EQ(faxe->Wait(Patience), 0) << ReadText(Root / "faxe.log");
}

TEST_F(RealWindowTest, OpensTheFolderGivenOnTheCommandLine)
{
    struct Start {
        std::vector<std::string> Args;
        fs::path WorkingFolder;
        fs::path Shares;
    };
    const fs::path other = Root / "Faxe vom Über-Amt";
    const std::vector<Start> starts{
        {{other.string()}, "/", other},
        {{"--", "-faxe/crypt2_fax.pbm"}, Root, Root / "-faxe"},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.Args.back());
        // The designed folder holds other shares, which must not be read.
        WriteSamples();
        WindowModel model;
        model.Start(WriteSamplesInto(start.Shares, 0, true));
        std::vector<std::string> argv{FAXE_EXECUTABLE};
        argv.insert(argv.end(), start.Args.begin(), start.Args.end());
        Process faxe(argv, start.WorkingFolder, Environment(), Root / "faxe.log");
        std::optional<Window> window;
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");
        EXPECT_EQ(AwaitViews(*window, model), "") << "at start";
        EXPECT_TRUE(WritesTheFoil(*window, model, start.Shares));
        EXPECT_FALSE(fs::exists(Folders->Faxe() / "folie1.pbm"));
        Close(*window);
        EXPECT_EQ(faxe.Wait(Patience), 0) << ReadText(Root / "faxe.log");
    }
}

// From the keyboard alone, on a real X server: Alt+3 opens view 3's menu,
// Return enlarges the view, Escape closes that window, Ctrl+Q the main one.
TEST_F(RealWindowTest, KeyboardAloneReachesAViewsMenuAndCloses)
{
    WindowModel model;
    model.Start(WriteSamples());
    const auto faxe = StartFaxe();
    std::optional<Window> window;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");
    EXPECT_EQ(AwaitViews(*window, model), "") << "at start";
    const auto enlarged = [] {
        return FindWindowNamed([](const std::string& name) { return name.starts_with("Fax 3 – "); });
    };
    // A key sent before a window takes the keyboard is lost on a loaded
    // machine: each is sent again until what it does is seen. Alt+3 until
    // the menu is up, then Return until it takes it (a Return before that
    // runs "Differenzen", which has the focus; harmless).
    std::optional<Window> zoom;
    bool chosen = false;
    int looks = 0;
    ASSERT_TRUE(WaitFor([&] {
        if ((zoom = enlarged()).has_value())
            return true;
        if (MenuShown(Connection)) {
            Run({"key", "--clearmodifiers", "Return"});
            chosen = true;
        } else if (!chosen && looks++ % 50 == 0) {
            Run({"windowfocus", "--sync", std::to_string(*window), "key", "--clearmodifiers", "alt+3"});
        }
        return false;
    })) << "view 3 was not enlarged";
    looks = 0;
    EXPECT_TRUE(WaitFor([&] {
        if (!enlarged().has_value())
            return true;
        if (looks++ % 50 == 0)
            Run({"windowfocus", "--sync", std::to_string(*zoom), "key", "--clearmodifiers", "Escape"});
        return false;
    }));
    Run({"windowfocus", "--sync", std::to_string(*window), "key", "--clearmodifiers", "ctrl+q"});
    EXPECT_EQ(faxe->Wait(10s), 0) << ReadText(Root / "faxe.log");
}

TEST_F(RealWindowTest, CtrlOOpensTheFolderChosenInTheDialog)
{
    WindowModel model;
    model.Start(WriteSamples());
    const fs::path other = Root / "andere Faxe";
    const auto otherFiles = WriteSamplesInto(other, 0, true);
    const auto faxe = StartFaxe();
    std::optional<Window> window;
    ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");
    EXPECT_EQ(AwaitViews(*window, model), "") << "at start";

    Run({"windowfocus", "--sync", std::to_string(*window), "key", "--clearmodifiers", "ctrl+o"});
    std::optional<Window> dialog;
    ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindow("Faxordner öffnen")).has_value(); }));
    Run({"windowfocus", "--sync", std::to_string(*dialog), "type", "--delay", "5", other.string()});
    Run({"windowfocus", "--sync", std::to_string(*dialog), "key", "--clearmodifiers", "Return"});
    EXPECT_TRUE(WaitFor([&] { return !FindWindow("Faxordner öffnen").has_value(); }));

    model = WindowModel{};
    model.Start(otherFiles);
    EXPECT_EQ(AwaitViews(*window, model), "") << "after opening " << other;
    EXPECT_TRUE(WritesTheFoil(*window, model, other));
    EXPECT_FALSE(fs::exists(Folders->Faxe() / "folie1.pbm"));
    Close(*window);
    EXPECT_EQ(faxe->Wait(Patience), 0) << ReadText(Root / "faxe.log");
    // Nothing of the dialog was kept in the user's settings.
    EXPECT_FALSE(fs::exists(Root / ".config")) << "the dialog wrote settings";
}

// On a scaled screen, through Qt's X11 platform: the window grows by the
// factor and every view is filled by its picture, crisp.
TEST_F(RealWindowTest, ViewsFillTheirPlaceOnAScaledScreen)
{
    // The test's screen is 800 x 600: at 2 the window, moved to the top
    // left corner, shows views 1, 2, 4 and 5 whole.
    const std::vector<std::pair<const char*, std::vector<int>>> factors{{"2", {1, 2, 4, 5}},
                                                                        {"1.5", {1, 2, 3, 4, 5, 6}}};
    for (const auto& [factor, shares] : factors) {
        SCOPED_TRACE(std::string("QT_SCALE_FACTOR=") + factor);
        const double scale = std::stod(factor);
        WindowModel model;
        model.Start(WriteSamples());
        std::vector<std::string> environment = Environment();
        environment.push_back(std::string("QT_SCALE_FACTOR=") + factor);
        Process faxe({FAXE_EXECUTABLE}, Folders->Work(), environment, Root / "faxe.log");
        std::optional<Window> window;
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");
        XWindowAttributes attributes;
        XGetWindowAttributes(Connection, *window, &attributes);
        EXPECT_EQ(attributes.width, std::lround(505 * scale));
        EXPECT_EQ(attributes.height, std::lround(314 * scale));
        Run({"windowmove", "--sync", std::to_string(*window), "0", "0"});
        EXPECT_EQ(AwaitViews(*window, model, scale, shares), "") << "at start";
        Click(*window, int((264 + 33) * scale), int((16 + 12) * scale)); // "Differenzen"
        model.Differenzen();
        EXPECT_EQ(AwaitViews(*window, model, scale, shares), "") << "after Differenzen";
        Close(*window);
        EXPECT_EQ(faxe.Wait(Patience), 0) << ReadText(Root / "faxe.log");
    }
}

// The desktop menu's start: no ../faxe beside the working folder, yet no
// error box; the window and at once the folder dialog. Cancelled, the window
// stays empty but for the hint in its views; a second start chooses a folder
// and reads it.
TEST_F(RealWindowTest, ChoosingStartAsksForTheFolderInsteadOfAnError)
{
    const fs::path other = Root / "andere Faxe";
    const auto otherFiles = WriteSamplesInto(other, 0, true);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "folder chosen");
        Process faxe({FAXE_EXECUTABLE, "--choose"}, Folders->Work(), Environment(), Root / "faxe.log");
        std::optional<Window> dialog;
        ASSERT_TRUE(WaitFor([&] { return (dialog = FindWindow("Faxordner öffnen")).has_value(); }))
            << ReadText(Root / "faxe.log");
        const std::optional<Window> window = FindWindow(Caption);
        ASSERT_TRUE(window.has_value()) << "the dialog came without the window";
        if (cancel) {
            Run({"windowfocus", "--sync", std::to_string(*dialog), "key", "--clearmodifiers", "Escape"});
        } else {
            Run({"windowfocus", "--sync", std::to_string(*dialog), "type", "--delay", "5", other.string()});
            Run({"windowfocus", "--sync", std::to_string(*dialog), "key", "--clearmodifiers", "Return"});
        }
        EXPECT_TRUE(WaitFor([&] { return !FindWindow("Faxordner öffnen").has_value(); }));
        WindowModel model;
        model.Start({});
        if (!cancel) {
            model.Start(otherFiles);
            EXPECT_EQ(AwaitViews(*window, model), "");
        } else {
            // Empty, the views say how to open a folder.
            std::string last;
            EXPECT_TRUE(WaitFor([&] { return (last = HintMismatch(Capture(*window))).empty(); })) << last;
        }
        EXPECT_FALSE(FindWindow("Faxe").has_value()) << "an error box is up";
        Close(*window);
        EXPECT_EQ(faxe.Wait(Patience), 0) << ReadText(Root / "faxe.log");
    }
}

TEST_F(RealWindowTest, AnswersHelpAndVersionWithoutADisplay)
{
    for (const std::string option : {"--help", "--version"}) {
        Process faxe({FAXE_EXECUTABLE, option}, Folders->Work(), {"PATH=" + std::string(std::getenv("PATH"))},
                     Root / (option + ".log"));
        EXPECT_EQ(faxe.Wait(Patience), 0);
        const std::string said = ReadText(Root / (option + ".log"));
        EXPECT_TRUE(said.starts_with(option == "--help" ? "Usage: Faxe " : "Faxe ")) << said;
    }
}

TEST_F(RealWindowTest, SaysInOneLineThatThereIsNoDisplay)
{
    const fs::path noSockets = Root / "empty runtime";
    fs::create_directories(noSockets);
    fs::permissions(noSockets, fs::perms::owner_all);
    // No display named at all; one named where no X server runs; a Wayland
    // display whose socket is not there; a platform whose plugin is missing.
    const std::vector<std::vector<std::string>> environments{
        {},
        {"DISPLAY=:" + std::to_string(700 + ::getpid() % 200)},
        {"WAYLAND_DISPLAY=wayland-0", "XDG_RUNTIME_DIR=" + noSockets.string()},
        {"DISPLAY=" + DisplayName, "QT_QPA_PLATFORM=no-such-platform"},
    };
    for (std::size_t i = 0; i < environments.size(); ++i) {
        std::vector<std::string> variables = environments[i];
        variables.push_back("PATH=" + std::string(std::getenv("PATH")));
        SCOPED_TRACE(variables.front());
        const fs::path log = Root / ("faxe-" + std::to_string(i) + ".log");
        Process faxe({FAXE_EXECUTABLE}, Folders->Work(), variables, log);
        const std::optional<int> status = faxe.Wait(Patience);
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 1);
        const std::string said = ReadText(log);
        EXPECT_NE(said.find("no display"), std::string::npos) << said;
        EXPECT_NE(said.find("xvfb-run"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(RealWindowTest, DialogsLeaveNothingInHomeConfigCacheOrTemporaryFolder)
{
    // Each folder something could be kept in, the run's own and empty.
    const std::vector<std::pair<std::string, fs::path>> places{
        {"HOME", Root / "home"},
        {"XDG_CONFIG_HOME", Root / "config"},
        {"XDG_CACHE_HOME", Root / "cache"},
        {"TMPDIR", Root / "tmp"},
    };
    std::vector<std::string> environment = Environment();
    std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("HOME="); });
    for (const auto& [name, folder] : places) {
        fs::create_directories(folder);
        environment.push_back(name + "=" + folder.string());
    }
    const auto leftovers = [&places] {
        std::string found;
        for (const auto& [name, folder] : places)
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                found += name + ": " + entry.path().string() + "\n";
        return found;
    };
    WriteSamples();
    const fs::path other = Root / "andere Faxe";
    WriteSamplesInto(other, 0, false);
    // Out of the way of the views, whose tool tips are windows too.
    Run({"mousemove", "0", "0"});

    const auto key = [this](Window window, const std::string& keys) {
        Run({"windowfocus", "--sync", std::to_string(window), "key", "--clearmodifiers", keys});
    };
    const auto awaitDialog = [](const std::string& title, std::optional<Window> not_ = std::nullopt) {
        std::optional<Window> dialog;
        const bool up = WaitFor([&] {
            dialog = FindWindow(title);
            return dialog.has_value() && dialog != not_;
        });
        return up ? dialog : std::nullopt;
    };
    {
        Process faxe({FAXE_EXECUTABLE}, Folders->Work(), environment, Root / "faxe.log");
        std::optional<Window> window;
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");

        // Another folder opened with Ctrl+O.
        key(*window, "ctrl+o");
        std::optional<Window> dialog = awaitDialog("Faxordner öffnen");
        ASSERT_TRUE(dialog);
        Run({"windowfocus", "--sync", std::to_string(*dialog), "type", "--delay", "5", other.string()});
        key(*dialog, "Return");
        ASSERT_TRUE(WaitFor([&] { return !FindWindow("Faxordner öffnen").has_value(); }));

        // Each dialog of the reference view's menu, cancelled: the menu opens
        // on its first item, "Folie auflegen" is disabled without a foil,
        // the key from all six shares comes next.
        const std::vector<std::pair<int, std::string>> items{
            {2, "Bild speichern"},
            {3, "Drucken"},
            {4, "Als PDF speichern"},
        };
        for (const auto& item : items) {
            const int downs = item.first;
            const std::string& title = item.second;
            SCOPED_TRACE(title);
            key(*window, "shift+F10");
            ASSERT_TRUE(WaitFor([] { return MenuShown(Connection); }));
            std::vector<std::string> keys{"key", "--clearmodifiers"};
            keys.insert(keys.end(), std::size_t(downs), "Down");
            keys.push_back("Return");
            Run(keys);
            dialog = awaitDialog(title);
            ASSERT_TRUE(dialog);
            if (title == "Als PDF speichern") {
                // The subpixel size first, then the file under the same title.
                key(*dialog, "Return");
                dialog = awaitDialog(title, dialog);
                ASSERT_TRUE(dialog);
            }
            key(*dialog, "Escape");
            ASSERT_TRUE(WaitFor([&] { return !FindWindow(title).has_value(); }));
        }
        // Ctrl+O once more, cancelled.
        key(*window, "ctrl+o");
        dialog = awaitDialog("Faxordner öffnen");
        ASSERT_TRUE(dialog);
        key(*dialog, "Escape");
        ASSERT_TRUE(WaitFor([&] { return !FindWindow("Faxordner öffnen").has_value(); }));
        Close(*window);
        EXPECT_EQ(faxe.Wait(Patience), 0) << ReadText(Root / "faxe.log");
    }
    EXPECT_EQ(leftovers(), "") << "after a run through every dialog";

    {
        // Killed while the folder dialog is open.
        Process faxe({FAXE_EXECUTABLE}, Folders->Work(), environment, Root / "faxe.log");
        std::optional<Window> window;
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); }));
        key(*window, "ctrl+o");
        ASSERT_TRUE(awaitDialog("Faxordner öffnen"));
        kill(faxe.Pid, SIGKILL);
        EXPECT_EQ(faxe.Wait(Patience), 128 + SIGKILL);
    }
    EXPECT_EQ(leftovers(), "") << "after a run killed with a dialog open";
}

// A Unix socket listening where a session bus would be: whoever connects
// to it is looking for the bus.
class BusStandIn {
public:
    explicit BusStandIn(const fs::path& path)
        : Fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        Listening = Fd >= 0 && path.string().size() < sizeof address.sun_path &&
                    ::bind(Fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                    ::listen(Fd, 4) == 0;
    }
    ~BusStandIn()
    {
        if (Fd >= 0)
            ::close(Fd);
    }
    BusStandIn(const BusStandIn&) = delete;
    BusStandIn& operator=(const BusStandIn&) = delete;

    // Whether a program connected within `timeout`. The connection is closed
    // at once, so that the program's bus library gives up rather than wait
    // for an answer.
    bool Connected(std::chrono::milliseconds timeout) const
    {
        pollfd ready{Fd, POLLIN, 0};
        if (::poll(&ready, 1, int(timeout.count())) != 1)
            return false;
        const int connection = ::accept4(Fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return false;
        ::close(connection);
        return true;
    }

    int Fd;
    bool Listening = false;
};

// In a mount namespace of the test's own, a stand-in for dbus-launch over
// /usr/bin, where libdbus runs it to start a session bus when it finds none:
// it notes each run in `Runs`. /usr/bin itself is left as it is (an overlay
// on a tmpfs of the test's own), and the mounts go with the test.
class DbusLaunchStandIn {
public:
    explicit DbusLaunchStandIn(const fs::path& scratch)
        : Runs(scratch / "dbus-launch-runs")
    {
        const fs::path layers = scratch / "layers";
        fs::create_directories(layers);
        if (::geteuid() != 0) {
            Unavailable = "putting a program over /usr/bin needs root";
            return;
        }
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            Unavailable = std::string("no mount namespace of our own: ") + std::strerror(errno);
            return;
        }
        if (::mount("tmpfs", layers.c_str(), "tmpfs", 0, "size=1m") != 0) {
            Unavailable = std::string("no tmpfs: ") + std::strerror(errno);
            return;
        }
        Layers = layers;
        fs::create_directories(layers / "upper");
        fs::create_directories(layers / "work");
        const std::string options =
            "lowerdir=/usr/bin,upperdir=" + (layers / "upper").string() + ",workdir=" + (layers / "work").string();
        if (::mount("overlay", "/usr/bin", "overlay", 0, options.c_str()) != 0) {
            Unavailable = std::string("no overlay over /usr/bin: ") + std::strerror(errno);
            return;
        }
        Mounted = true;
        std::ofstream("/usr/bin/dbus-launch") << "#!/bin/sh\necho \"$*\" >>'" << Runs.string() << "'\nexit 1\n";
        fs::permissions("/usr/bin/dbus-launch", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                    fs::perms::others_read | fs::perms::others_exec);
    }
    ~DbusLaunchStandIn()
    {
        if (Mounted)
            ::umount2("/usr/bin", MNT_DETACH);
        if (!Layers.empty())
            ::umount2(Layers.c_str(), MNT_DETACH);
    }
    DbusLaunchStandIn(const DbusLaunchStandIn&) = delete;
    DbusLaunchStandIn& operator=(const DbusLaunchStandIn&) = delete;

    fs::path Runs;
    std::string Unavailable; // why there is no stand-in, if there is none
    fs::path Layers;
    bool Mounted = false;
};

// Started without a session bus, the program starts none of its own, which
// would write into the home folder and outlive it; one that is there, at
// libdbus's usual place or named, it still uses (accessibility and the
// desktop's services come through it).
TEST_F(RealWindowTest, StartsNoSessionBusButUsesTheOneThereIs)
{
    WriteSamples();
    const fs::path home = Root / "home";
    // Below the suite's scratch folder, whose path is short: a socket's may
    // not be longer than 107 bytes.
    const fs::path runtime = Scratch / "bus-runtime";
    const fs::path named = Scratch / "named-bus";
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    std::vector<std::string> environment = Environment();
    // The program's own choice is watched: no address the other tests give.
    std::erase_if(environment, [](const std::string& entry) {
        return entry.starts_with("HOME=") || entry.starts_with("XDG_RUNTIME_DIR=") ||
               entry.starts_with("DBUS_SESSION_BUS_ADDRESS=");
    });
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    // Runs the program until its window is up, then closes it and waits for
    // its end: by then it has done all it does at start.
    const auto runOnce = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> variables = environment;
        variables.insert(variables.end(), extra.begin(), extra.end());
        Process faxe({FAXE_EXECUTABLE}, Folders->Work(), variables, Root / "faxe.log");
        std::optional<Window> window;
        ASSERT_TRUE(WaitFor([&] { return (window = FindWindow(Caption)).has_value(); })) << ReadText(Root / "faxe.log");
        Close(*window);
        EXPECT_EQ(faxe.Wait(Patience), 0) << ReadText(Root / "faxe.log");
    };

    {
        SCOPED_TRACE("no bus named, none in the runtime folder");
        const DbusLaunchStandIn dbusLaunch(Root);
        if (!dbusLaunch.Unavailable.empty())
            std::cout << "Only the home folder is looked at, dbus-launch cannot be watched: " << dbusLaunch.Unavailable
                      << std::endl;
        runOnce({});
        EXPECT_FALSE(fs::exists(dbusLaunch.Runs)) << "dbus-launch was run: " << ReadText(dbusLaunch.Runs);
        std::string kept;
        for (const auto& entry : fs::recursive_directory_iterator(home))
            kept += entry.path().string() + "\n";
        EXPECT_EQ(kept, "") << "in the home folder";
    }
    {
        SCOPED_TRACE("a bus in the runtime folder");
        const BusStandIn bus(runtime / "bus");
        ASSERT_TRUE(bus.Listening) << std::strerror(errno);
        std::thread run([&] { runOnce({}); });
        EXPECT_TRUE(bus.Connected(Patience)) << "the program did not look for the bus";
        run.join();
    }
    {
        SCOPED_TRACE("a bus named in DBUS_SESSION_BUS_ADDRESS");
        const BusStandIn bus(named);
        ASSERT_TRUE(bus.Listening) << std::strerror(errno);
        std::thread run([&] { runOnce({"DBUS_SESSION_BUS_ADDRESS=unix:path=" + named.string()}); });
        EXPECT_TRUE(bus.Connected(Patience)) << "the program did not look for the bus";
        run.join();
    }
    fs::remove_all(runtime);
    fs::remove(named);
}

} // namespace
