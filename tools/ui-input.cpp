// Plays mouse and keyboard input into the X display, as a person at the screen would, so that
// scripts can drive the real program under Xvfb. Keys go to the window under the pointer.
//
// usage: ui-input STEP...
//   move:X,Y   click   rclick   key:[ctrl+][shift+]NAME   text:STRING   sleep:MS
//   watch:X,Y,W,H   settled:MS
// NAME is a letter or digit, or one of return, escape, tab, down, up, delete, backspace.
// watch remembers what the screen shows in that rectangle; settled waits until it shows
// something else and then stays so for MS milliseconds, and prints the milliseconds from the
// last key (or text) to the last change, as a person sees the window answer.
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
using Clock = std::chrono::steady_clock;

// The screen rectangle that watch and settled look at, read straight from the X server every
// few milliseconds (a read takes one or two), so the answer is timed to within a few.
struct Watched
{
    ~Watched()
    {
        if (display)
            XCloseDisplay(display);
    }

    Display* display = nullptr;
    wxRect area;
    std::vector<char> before;
    Clock::time_point lastInput = Clock::now();
};

std::vector<char> Pixels(Watched& watched)
{
    if (!watched.display && !(watched.display = XOpenDisplay(nullptr)))
        return {};
    const wxRect& area = watched.area;
    XImage* image = XGetImage(watched.display, DefaultRootWindow(watched.display), area.x, area.y,
                              static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), AllPlanes,
                              ZPixmap);
    if (!image)
        return {};
    std::vector<char> bytes(image->data, image->data + static_cast<size_t>(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return bytes;
}

bool Settle(Watched& watched, long quietMs)
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::vector<char> shown = watched.before;
    Clock::time_point lastChange{};
    for (;;)
    {
        const auto now = Clock::now();
        if (now > deadline)
            return false;
        if (lastChange != Clock::time_point{} && now - lastChange > std::chrono::milliseconds(quietMs))
            break;
        std::vector<char> pixels = Pixels(watched);
        if (pixels != shown)
        {
            lastChange = Clock::now();
            shown.swap(pixels);
        }
        // Leaves the server to the program being watched between reads.
        wxMilliSleep(2);
    }
    watched.before = shown;
    std::printf("%ld\n", static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                lastChange - watched.lastInput)
                                                .count()));
    std::fflush(stdout);
    return true;
}

bool ParseKey(std::string key, int& keycode, int& modifiers)
{
    modifiers = wxMOD_NONE;
    for (const auto& [prefix, modifier] :
         {std::pair<std::string, int>{"ctrl+", wxMOD_CONTROL}, {"shift+", wxMOD_SHIFT}})
        if (key.rfind(prefix, 0) == 0)
        {
            modifiers |= modifier;
            key.erase(0, prefix.size());
        }
    static const std::map<std::string, int> named = {{"return", WXK_RETURN}, {"escape", WXK_ESCAPE},
                                                     {"tab", WXK_TAB},       {"down", WXK_DOWN},
                                                     {"up", WXK_UP},         {"delete", WXK_DELETE},
                                                     {"backspace", WXK_BACK}};
    if (auto found = named.find(key); found != named.end())
        keycode = found->second;
    else if (key.size() == 1)
        keycode = static_cast<unsigned char>(key[0]);
    else
        return false;
    return true;
}

bool Play(wxUIActionSimulator& input, Watched& watched, const std::string& step)
{
    const size_t colon = step.find(':');
    const std::string verb = step.substr(0, colon);
    const std::string argument = colon == std::string::npos ? std::string() : step.substr(colon + 1);
    if (verb == "move")
    {
        int x = 0, y = 0;
        return std::sscanf(argument.c_str(), "%d,%d", &x, &y) == 2 && input.MouseMove(x, y);
    }
    if (verb == "click" || verb == "rclick")
        return input.MouseClick(verb == "click" ? wxMOUSE_BTN_LEFT : wxMOUSE_BTN_RIGHT);
    if (verb == "key")
    {
        int keycode = 0, modifiers = 0;
        const bool played = ParseKey(argument, keycode, modifiers) && input.Char(keycode, modifiers);
        watched.lastInput = Clock::now();
        return played;
    }
    if (verb == "text")
    {
        const bool played = input.Text(argument.c_str());
        watched.lastInput = Clock::now();
        return played;
    }
    if (verb == "watch")
    {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(argument.c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
            return false;
        watched.area = wxRect(x, y, w, h);
        watched.before = Pixels(watched);
        return !watched.before.empty();
    }
    if (verb == "settled")
        return !watched.area.IsEmpty() && Settle(watched, std::stol(argument));
    if (verb == "sleep")
    {
        wxMilliSleep(std::stoul(argument));
        return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "ui-input: no display\n");
        return 2;
    }
    int status = 0;
    {
        wxUIActionSimulator input;
        Watched watched;
        for (int i = 1; i < argc && status == 0; ++i)
            if (!Play(input, watched, argv[i]))
            {
                std::fprintf(stderr, "ui-input: cannot play '%s'\n", argv[i]);
                status = 1;
            }
    }
    wxEntryCleanup();
    return status;
}
