#pragma once

#include "os/KeyboardHook.h"

class MainForm;

// Takes the phone's Talk and End keys over, whatever application is in
// front: Talk brings the finder to the front, or reaches its main form when
// it is in front already; End reaches the main form only while it wants it.
// The phone application keeps its Talk key.
class KeyboardHookSkinner : public KeyboardHook {
public:
    // Not owned; until it is set every key is passed on.
    MainForm* form = nullptr;

    bool OnKeyboardEvent(unsigned virtual_key, bool key_down) override;

    // Whether the path's file name is the phone application's, "cprog.exe",
    // in any case.
    static bool is_phone_application(const wchar_t* path);

private:
    bool on_talk(bool key_down);
    bool on_end(bool key_down);
    // As the key's own message would say it: a press of a key already down
    // is an auto-repeat.
    void post_key(unsigned virtual_key, bool key_down);

    // The hook sees every press and release, whatever is in front; the
    // form may not.
    bool talk_down_ = false;
    bool end_down_ = false;
    // Whether the event being handled repeats a press.
    bool repeat_ = false;
};
