// Message maps: each window class lists the messages it handles, with a pointer to its
// base class's list; the window procedure searches from the most derived class down.
#pragma once

#include <vector>

#include "platform/gui_types.h"

// Turns a class's message map block into a static table of entries linked to its base class's
// table. Each ON_ macro expands through VORNEL_MESSAGE_ENTRY into one entry, whose function casts
// the CWnd back to the class, unpacks wParam and lParam for the member function and returns the
// result. A search that starts at GetMessageMap() and follows base meets the most derived handlers
// first.
class CWnd;

using message_handler = LRESULT (*)(CWnd& window, WPARAM wParam, LPARAM lParam);

struct message_entry {
    UINT message;
    UINT code;  // notification code of WM_COMMAND and WM_NOTIFY entries
    UINT id;    // control or command identifier of WM_COMMAND and WM_NOTIFY entries
    message_handler handler;
};

struct message_map {
    const message_map* base;
    std::vector<message_entry> entries;
};

// Leaves the class in its protected section, so public or private members declared after it need
// their own access specifier.
#define DECLARE_MESSAGE_MAP() \
protected:                    \
    const message_map* GetMessageMap() const override;

// Opens braces that END_MESSAGE_MAP closes, so nothing but entries may stand between the two. The
// base's GetMessageMap is called by its qualified name; a virtual call would come back to this
// function. ThisClass is the name the entries use for their cast.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                    \
    const message_map* theClass::GetMessageMap() const {          \
        using ThisClass = theClass;                               \
        static const message_map map{baseClass::GetMessageMap(), {
#define END_MESSAGE_MAP() \
    }                     \
    }                     \
    ;                     \
    return &map;          \
    }

// The lambda captures nothing, which lets it convert to the plain function pointer
// message_handler. The cast is unchecked, so the entry may only be run with a window of the class
// that owns the map. `call` has to contain the return statement.
#define VORNEL_MESSAGE_ENTRY(message, code, id, call)                                        \
    message_entry{message, code, static_cast<UINT>(id), [](CWnd& w, WPARAM wParam, LPARAM lParam) -> LRESULT { \
                      auto& self = static_cast<ThisClass&>(w);                              \
                      (void)wParam;                                                         \
                      (void)lParam;                                                         \
                      call;                                                                 \
                  }},

#define ON_COMMAND(id, memberFxn) VORNEL_MESSAGE_ENTRY(WM_COMMAND, BN_CLICKED, id, (self.*(memberFxn))(); return 0)
#define ON_BN_CLICKED(id, memberFxn) ON_COMMAND(id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) \
    VORNEL_MESSAGE_ENTRY(WM_COMMAND, EN_CHANGE, id, (self.*(memberFxn))(); return 0)
// The result starts at 0, so a member function that leaves it alone answers 0.
#define ON_NOTIFY(code, id, memberFxn)                                                  \
    VORNEL_MESSAGE_ENTRY(WM_NOTIFY, code, id, LRESULT result = 0;                       \
                         (self.*(memberFxn))(reinterpret_cast<NMHDR*>(lParam), &result); \
                         return result)
#define ON_MESSAGE(message, memberFxn) \
    VORNEL_MESSAGE_ENTRY(message, 0, 0, return (self.*(memberFxn))(wParam, lParam))
#define ON_WM_SYSCOMMAND() \
    VORNEL_MESSAGE_ENTRY(WM_SYSCOMMAND, 0, 0, self.OnSysCommand(static_cast<UINT>(wParam), lParam); return 0)
#define ON_WM_PAINT() VORNEL_MESSAGE_ENTRY(WM_PAINT, 0, 0, self.OnPaint(); return 0)
#define ON_WM_QUERYDRAGICON() \
    VORNEL_MESSAGE_ENTRY(WM_QUERYDRAGICON, 0, 0, return reinterpret_cast<LRESULT>(self.OnQueryDragIcon()))
#define ON_WM_DESTROY() VORNEL_MESSAGE_ENTRY(WM_DESTROY, 0, 0, self.OnDestroy(); return 0)
#define ON_WM_MEASUREITEM()                                                                                  \
    VORNEL_MESSAGE_ENTRY(WM_MEASUREITEM, 0, 0,                                                               \
                         self.OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); \
                         return 0)
// The added base keeps a control's request to measure itself apart from the WM_MEASUREITEM that a
// parent handles for its controls.
#define ON_WM_MEASUREITEM_REFLECT()                                   \
    VORNEL_MESSAGE_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, 0, 0,      \
                         self.MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); return 0)
