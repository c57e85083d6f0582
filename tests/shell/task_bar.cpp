// A desktop's task bar for the window manager tests: a dock window along one side of the
// screen that reserves its thickness (_NET_WM_STRUT_PARTIAL), so the window manager's work area
// ends beside it. It stays until it is killed or its display goes.
// Usage: task_bar SIZE [bottom|top|left|right]
#include <xcb/xcb.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}
} // namespace

int main(int argc, char** argv) {
    const int size = argc > 1 ? std::atoi(argv[1]) : 0;
    const char* side = argc > 2 ? argv[2] : "bottom";
    if (size <= 0)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const int sw = screen->width_in_pixels, sh = screen->height_in_pixels;

    // The bar's rectangle, and its strut: left, right, top, bottom, then the start and end of
    // each side's span (left, right, top, bottom).
    int x = 0, y = 0, w = sw, h = sh;
    uint32_t strut[12] = {};
    if (std::strcmp(side, "left") == 0) {
        w = size;
        strut[0] = uint32_t(size);
        strut[5] = uint32_t(sh - 1);
    } else if (std::strcmp(side, "right") == 0) {
        x = sw - size;
        w = size;
        strut[1] = uint32_t(size);
        strut[7] = uint32_t(sh - 1);
    } else if (std::strcmp(side, "top") == 0) {
        h = size;
        strut[2] = uint32_t(size);
        strut[9] = uint32_t(sw - 1);
    } else if (std::strcmp(side, "bottom") == 0) {
        y = sh - size;
        h = size;
        strut[3] = uint32_t(size);
        strut[11] = uint32_t(sw - 1);
    } else {
        return 2;
    }

    const xcb_window_t bar = xcb_generate_id(c);
    const uint32_t values[] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, bar, screen->root, int16_t(x), int16_t(y), uint16_t(w), uint16_t(h), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);

    const xcb_atom_t dock = atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, bar, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, bar, atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, strut);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, bar, atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    const uint32_t everyDesktop = 0xFFFFFFFF;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, bar, atom(c, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &everyDesktop);
    // Its place is its own, as a desktop's panel asks: not one the window manager picks.
    uint32_t hints[18] = {};
    hints[0] = 1 | 2 | 4 | 8; // USPosition, USSize, PPosition, PSize
    hints[1] = uint32_t(x);
    hints[2] = uint32_t(y);
    hints[3] = uint32_t(w);
    hints[4] = uint32_t(h);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, bar, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    const char name[] = "task bar";
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, bar, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, sizeof name - 1, name);
    xcb_map_window(c, bar);
    xcb_flush(c);

    while (xcb_generic_event_t* e = xcb_wait_for_event(c))
        std::free(e);
    xcb_disconnect(c);
    return 0;
}
