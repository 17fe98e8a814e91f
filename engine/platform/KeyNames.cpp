/*
 * Turns SDL key and pad button codes into lower-case names by scanning two small tables, with
 * printable keys handled apart since their name is their own character. Several codes may share a
 * name (the escape key, the Android back key and pad B), so a name can't be mapped back to one
 * code. IsKnown compares exactly, so hand-written names must pass through LowerCase first:
 * "Escape" fails, "escape" is found.
 */
#include "engine/platform/KeyNames.h"

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>

namespace {
// Keys that are not a single printable character. The Android back key reads as escape, the
// key desktop players use for "back".
const std::pair<SDL_Keycode, const char*> namedKeys[] = {
    {SDLK_ESCAPE, "escape"},
    {SDLK_AC_BACK, "escape"},
    {SDLK_SPACE, "space"},
    {SDLK_RETURN, "return"},
    {SDLK_KP_ENTER, "enter"},
    {SDLK_BACKSPACE, "backspace"},
    {SDLK_TAB, "tab"},
    {SDLK_DELETE, "delete"},
    {SDLK_INSERT, "insert"},
    {SDLK_HOME, "home"},
    {SDLK_END, "end"},
    {SDLK_PAGEUP, "page up"},
    {SDLK_PAGEDOWN, "page down"},
    {SDLK_UP, "up"},
    {SDLK_DOWN, "down"},
    {SDLK_LEFT, "left"},
    {SDLK_RIGHT, "right"},
    {SDLK_LSHIFT, "left shift"},
    {SDLK_RSHIFT, "right shift"},
    {SDLK_LCTRL, "left ctrl"},
    {SDLK_RCTRL, "right ctrl"},
    {SDLK_LALT, "left alt"},
    {SDLK_RALT, "right alt"},
    {SDLK_F1, "f1"},
    {SDLK_F2, "f2"},
    {SDLK_F3, "f3"},
    {SDLK_F4, "f4"},
    {SDLK_F5, "f5"},
    {SDLK_F6, "f6"},
    {SDLK_F7, "f7"},
    {SDLK_F8, "f8"},
    {SDLK_F9, "f9"},
    {SDLK_F10, "f10"},
    {SDLK_F11, "f11"},
    {SDLK_F12, "f12"},
};

const std::pair<int, const char*> padButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "pad a"},       {SDL_CONTROLLER_BUTTON_B, "escape"},
    {SDL_CONTROLLER_BUTTON_X, "pad x"},       {SDL_CONTROLLER_BUTTON_Y, "pad y"},
    {SDL_CONTROLLER_BUTTON_BACK, "pad back"}, {SDL_CONTROLLER_BUTTON_START, "pad start"},
};

// Linear search where the first matching entry wins; a code not in the table gives an empty
// string.
template <class Table, class Code>
std::string NameIn(const Table& table, Code code) {
    auto it =
        std::find_if(std::begin(table), std::end(table), [code](const auto& entry) { return entry.first == code; });
    return it == std::end(table) ? std::string() : it->second;
}

template <class Table>
bool Names(const Table& table, const std::string& name) {
    return std::any_of(std::begin(table), std::end(table), [&name](const auto& entry) { return name == entry.second; });
}

// Printable keys are named by their character.
constexpr const char* printableKeys = "abcdefghijklmnopqrstuvwxyz0123456789-=,./;'[]\\`";

// The bounds matter because strchr narrows its argument to a char and also finds the terminator: 0
// would match the string's end, and caps lock (0x40000039) would narrow to 0x39 and read as "9".
bool IsPrintableKey(int keycode) {
    return keycode > 0 && keycode < 128 && std::strchr(printableKeys, keycode) != nullptr;
}
}  // namespace

std::string KeyNames::FromSdl(int keycode) {
    if (IsPrintableKey(keycode)) return std::string(1, static_cast<char>(keycode));
    return NameIn(namedKeys, keycode);
}

std::string KeyNames::FromPadButton(int button) { return NameIn(padButtons, button); }

bool KeyNames::IsKnown(const std::string& name) {
    // Table names are all longer than one character, so the printable set alone decides here.
    if (name.size() == 1) return IsPrintableKey(static_cast<unsigned char>(name[0]));
    return Names(namedKeys, name) || Names(padButtons, name);
}

std::string KeyNames::LowerCase(std::string name) {
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}
