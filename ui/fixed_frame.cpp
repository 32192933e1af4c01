// Qt's X11 plugin always offers resizing in a window's Motif hints, whatever its size
// limits, so window managers show maximise and resize handles on fixed-size dialogs. The
// hints are written again here: move and close only, border, title and system menu.
#include "ui/fixed_frame.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ui/namespace.h"

namespace vornel::ui {

namespace {

constexpr std::uint32_t hints_functions = 1, hints_decorations = 2;
constexpr std::uint32_t function_move = 4, function_close = 32;
constexpr std::uint32_t decoration_border = 2, decoration_title = 8, decoration_menu = 16;

}  // namespace

void ask_for_fixed_frame(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    if (!atom) return;
    const std::uint32_t hints[5] = {hints_functions | hints_decorations, function_move | function_close,
                                    decoration_border | decoration_title | decoration_menu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        atom->atom, 32, 5, hints);
    xcb_flush(connection);
    std::free(atom);
}

}  // namespace vornel::ui
