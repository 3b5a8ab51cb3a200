// The clock of the peers' key bench: a real X key press (the XTest event xdotool sends)
// to the window that has the focus, timed until the pixels on the screen show it. Between
// keys it waits until the whole window has been still for a while.
//
//   DISPLAY=:N ./bench_keyclock ROUNDS [line|window|screen]
//
// What the clock watches:
//   line    (default) a piece of the screen of the same size for every editor, around the
//           line the typed characters appear on: found before the rounds by typing a
//           character and taking it back. Reading the screen takes time in proportion to
//           what is read, and the X server serves the editor's drawing only between two
//           readings, so a clock that reads more sees every change later: a window of
//           1920x1080 is read in about three times as long as one of 1090x615.
//   window  the whole window that has the focus;
//   screen  the whole screen (to see what reading more costs the same editor).
//
// Each round types a short statement and takes it back with BackSpace; per round it
// prints one line: "round R: ms ms ms ..." (one figure per key, -1 when nothing changed
// within two seconds). A change no wider than a caret (the caret blinking) is not taken
// for the key's.

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window's area of the root window, read through shared memory.
class Grabber
{
public:
    Grabber(Display *display, int x, int y, int width, int height)
        : m_display(display),
          m_x(x),
          m_y(y)
    {
        const int screen = DefaultScreen(display);
        m_image = XShmCreateImage(display, DefaultVisual(display, screen),
                                  unsigned(DefaultDepth(display, screen)), ZPixmap, nullptr, &m_shm,
                                  unsigned(width), unsigned(height));
        m_shm.shmid =
            shmget(IPC_PRIVATE, std::size_t(m_image->bytes_per_line) * std::size_t(height),
                   IPC_CREAT | 0600);
        m_shm.shmaddr = m_image->data = static_cast<char *>(shmat(m_shm.shmid, nullptr, 0));
        m_shm.readOnly = False;
        XShmAttach(display, &m_shm);
        XSync(display, False);
        shmctl(m_shm.shmid, IPC_RMID, nullptr);
    }
    ~Grabber()
    {
        XShmDetach(m_display, &m_shm);
        XDestroyImage(m_image);
        shmdt(m_shm.shmaddr);
    }
    std::size_t size() const
    {
        return std::size_t(m_image->bytes_per_line) * std::size_t(m_image->height);
    }
    const char *grab()
    {
        XShmGetImage(m_display, DefaultRootWindow(m_display), m_image, m_x, m_y, AllPlanes);
        return m_image->data;
    }
    int width() const { return m_image->width; }
    int height() const { return m_image->height; }
    int x() const { return m_x; }
    int y() const { return m_y; }
    // Whether `now` differs from `before` by more than a caret's width.
    bool changed(const char *before, const char *now) const
    {
        if (std::memcmp(before, now, size()) == 0)
            return false;
        const Box box = topChange(before, now);
        return box.right - box.left >= 4;
    }
    // Where `now` differs from `before` in the topmost band of changed rows.
    struct Box
    {
        int left = 0, right = -1, top = -1, bottom = -1;
    };
    Box topChange(const char *before, const char *now) const
    {
        Box box;
        box.left = m_image->width;
        const int stride = m_image->bytes_per_line;
        for (int row = 0; row < m_image->height; ++row) {
            const auto *a = reinterpret_cast<const std::uint32_t *>(before + row * stride);
            const auto *b = reinterpret_cast<const std::uint32_t *>(now + row * stride);
            if (std::memcmp(a, b, std::size_t(m_image->width) * 4) == 0) {
                if (box.top >= 0 && box.right - box.left >= 4)
                    break; // the band ends; whatever changed below it is another widget
                continue;
            }
            for (int col = 0; col < m_image->width; ++col) {
                if (a[col] != b[col]) {
                    box.left = std::min(box.left, col);
                    box.right = std::max(box.right, col);
                }
            }
            if (box.top < 0)
                box.top = row;
            box.bottom = row;
        }
        return box;
    }

private:
    Display *m_display;
    int m_x, m_y;
    XImage *m_image = nullptr;
    XShmSegmentInfo m_shm{};
};

void press(Display *display, KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(display, sym);
    const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != sym;
    const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (shifted)
        XTestFakeKeyEvent(display, shift, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shifted)
        XTestFakeKeyEvent(display, shift, False, CurrentTime);
    XFlush(display);
}

// Waits until the window has not changed for `quietMs`.
void settle(Grabber &grabber, std::vector<char> &last, double quietMs)
{
    auto still = Clock::now();
    std::memcpy(last.data(), grabber.grab(), last.size());
    const auto start = Clock::now();
    while (msSince(still) < quietMs && msSince(start) < 3000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const char *now = grabber.grab();
        if (grabber.changed(last.data(), now)) {
            std::memcpy(last.data(), now, last.size());
            still = Clock::now();
        }
    }
}

// The piece of the screen the "line" clock watches: a line of text with room above and
// below it, and room for the statement typed.
constexpr int LineWidth = 640;
constexpr int LineHeight = 96;

// Where a character typed at the caret shows in the window: a character is typed and
// taken back twice (the first time may also mark the file changed somewhere else) and
// the topmost band of pixels the second one changed is taken.
Grabber::Box typedLine(Display *display, Grabber &window, std::vector<char> &still)
{
    Grabber::Box box;
    std::vector<char> typed(window.size());
    for (int i = 0; i < 2; ++i) {
        settle(window, still, 150);
        press(display, XK_x);
        settle(window, typed, 150);
        box = window.topChange(still.data(), typed.data());
        press(display, XK_BackSpace);
    }
    settle(window, still, 150);
    return box;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    Display *display = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)
        || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "keyclock: needs an X display with XTest and MIT-SHM\n");
        return 1;
    }
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The top-level window that holds the focus, and where it is on the screen.
    Window root = DefaultRootWindow(display), top = focus, parent = 0, *children = nullptr;
    unsigned count = 0;
    for (Window w = focus; w && w != root;) {
        top = w;
        if (!XQueryTree(display, w, &root, &parent, &children, &count))
            break;
        if (children)
            XFree(children);
        w = parent;
    }
    XWindowAttributes attributes;
    int x = 0, y = 0;
    Window child = 0;
    if (top == root || !XGetWindowAttributes(display, top, &attributes)
        || !XTranslateCoordinates(display, top, root, 0, 0, &x, &y, &child)) {
        std::fprintf(stderr, "keyclock: no window has the focus\n");
        return 1;
    }
    const int screenW = DisplayWidth(display, DefaultScreen(display));
    const int screenH = DisplayHeight(display, DefaultScreen(display));
    const int width = std::min(attributes.width, screenW - std::max(x, 0));
    const int height = std::min(attributes.height, screenH - std::max(y, 0));
    Grabber window(display, std::max(x, 0), std::max(y, 0), width, height);
    std::vector<char> still(window.size());

    const std::string watch = argc > 2 ? argv[2] : "line";
    std::unique_ptr<Grabber> watched;
    if (watch == "screen") {
        watched = std::make_unique<Grabber>(display, 0, 0, screenW, screenH);
    } else if (watch == "line") {
        const Grabber::Box box = typedLine(display, window, still);
        if (box.top < 0) {
            std::fprintf(stderr, "keyclock: a typed character did not show\n");
            return 1;
        }
        const int w = std::min(LineWidth, width);
        const int h = std::min(LineHeight, height);
        const int left = std::clamp(box.left - 32, 0, width - w);
        const int top = std::clamp(box.top - 24, 0, height - h);
        watched = std::make_unique<Grabber>(display, window.x() + left, window.y() + top, w, h);
    } else if (watch != "window") {
        std::fprintf(stderr, "keyclock: watch line, window or screen, not %s\n", watch.c_str());
        return 2;
    }
    Grabber &clock = watched ? *watched : window;
    std::vector<char> before(clock.size());

    std::vector<KeySym> keys;
    for (const char *c = "toplam = sayi * 2"; *c; ++c)
        keys.push_back(*c == ' '   ? XK_space
                       : *c == '=' ? XK_equal
                       : *c == '*' ? XK_asterisk
                                   : KeySym(*c));
    const std::size_t typed = keys.size();
    keys.insert(keys.end(), typed, XK_BackSpace);

    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d:", round + 1);
        for (KeySym key : keys) {
            settle(window, still, 60);
            std::memcpy(before.data(), clock.grab(), before.size());
            const auto start = Clock::now();
            press(display, key);
            double ms = -1;
            while (msSince(start) < 2000) {
                if (clock.changed(before.data(), clock.grab())) {
                    ms = msSince(start);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            std::printf(" %.3f", ms);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    XCloseDisplay(display);
    return 0;
}
