// Plays mouse and keyboard input into the X display, as a person at the screen would, so that
// scripts can drive the real program under Xvfb. Keys go to the window under the pointer.
//
// usage: ui-input STEP...
//   move:X,Y   click   rclick   key:[ctrl+][shift+]NAME   text:STRING   sleep:MS
// NAME is a letter or digit, or one of return, escape, tab, down, up, delete.
#include <cstdio>
#include <map>
#include <string>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace
{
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
                                                     {"up", WXK_UP},         {"delete", WXK_DELETE}};
    if (auto found = named.find(key); found != named.end())
        keycode = found->second;
    else if (key.size() == 1)
        keycode = static_cast<unsigned char>(key[0]);
    else
        return false;
    return true;
}

bool Play(wxUIActionSimulator& input, const std::string& step)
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
        return ParseKey(argument, keycode, modifiers) && input.Char(keycode, modifiers);
    }
    if (verb == "text")
        return input.Text(argument.c_str());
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
        for (int i = 1; i < argc && status == 0; ++i)
            if (!Play(input, argv[i]))
            {
                std::fprintf(stderr, "ui-input: cannot play '%s'\n", argv[i]);
                status = 1;
            }
    }
    wxEntryCleanup();
    return status;
}
