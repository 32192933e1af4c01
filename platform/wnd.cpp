// CWnd over the handle table: message-map lookup, reflection to child controls, and the
// few window operations the dialogs call, mapped onto the window's QWidget.
#include "platform/wnd.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/widget_window.h"
#include "platform/win_app.h"
#include "platform/window_table.h"

namespace {

// Style and control identifier live as dynamic properties on the QWidget itself, so they stay
// readable through the handle whichever procedure is in front.
const char* const style_property = "vornel_style";
const char* const control_id_property = "vornel_control_id";

}  // namespace

// qobject_cast passes null through, so a hidden window gives null here, and callers need a single
// test for "no widget".
QWidget* widget_of(HWND hWnd) { return qobject_cast<QWidget*>(window_object(hWnd)); }

// The properties are set before the handle exists, so GetDlgItem and GetStyle give right answers
// from the handle's first use.
HWND register_control(QWidget* widget, window_procedure* procedure, int id, DWORD style) {
    widget->setProperty(control_id_property, id);
    widget->setProperty(style_property, static_cast<uint>(style));
    return register_window(procedure, widget);
}

plain_control_procedure* plain_control_procedure::instance() {
    static plain_control_procedure procedure;
    return &procedure;
}

CWnd::~CWnd() {
    delete m_systemMenu;
    // An object that dies before its window gives the handle back to the earlier procedure, or the
    // table would keep a pointer to a destroyed object. After destroy_window_tree both pointers
    // are null and nothing is restored.
    if (m_hWnd && m_pfnSuper) replace_window_procedure(m_hWnd, m_pfnSuper);
}

// Looks only at the procedure in front: a plain procedure fails the cast and gives null, and a
// CWnd with another procedure placed over it is not found.
CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return dynamic_cast<CWnd*>(find_window_procedure(hWnd)); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const current_message outer = m_current;  // handlers may send messages of their own
    m_current = {message, wParam, lParam};
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    // Without this, a handler that calls Default() after sending this object another message would
    // pass on the inner message instead of its own.
    m_current = outer;
    return result;
}

// Calls the earlier procedure directly. Sending through the handle would reach this object again
// and recurse.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return m_pfnSuper ? m_pfnSuper->WindowProc(message, wParam, lParam) : 0;
}

LRESULT CWnd::Default() { return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam); }

// Root of every map chain: the null base ends the search loop in OnWndMsg.
const message_map* CWnd::GetMessageMap() const {
    static const message_map map{nullptr, {}};
    return &map;
}

// Commands and notifications must match in code and identifier as well as message number. A
// WM_COMMAND with wParam 0x000103EA has code 1 and identifier 1002, and only an entry with both is
// called.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    UINT code = 0;
    UINT id = 0;
    const bool keyed = message == WM_COMMAND || message == WM_NOTIFY;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
    } else if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        code = header->code;
        id = static_cast<UINT>(header->idFrom);
    }
    // The search starts at the most derived class's map and stops at the first match, so a derived
    // entry hides a base entry for the same message.
    for (const message_map* map = GetMessageMap(); map; map = map->base) {
        for (const message_entry& entry : map->entries) {
            if (entry.message != message || (keyed && (entry.code != code || entry.id != id))) continue;
            *pResult = entry.handler(*this, wParam, lParam);
            return TRUE;
        }
    }
    // Drawing and measuring requests concern the control that sent them.
    if (message == WM_DRAWITEM || message == WM_MEASUREITEM) {
        // Reached only when this window's own maps have no entry. If there is no such child, or
        // its maps have none either, FALSE sends the message on to DefWindowProc.
        CWnd* child = FromHandlePermanent(GetDlgItem(m_hWnd, static_cast<int>(wParam)));
        if (child && child->OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    }
    return FALSE;
}

// The offset keeps a message handed back by the parent apart from the same message sent by this
// control's own children, so the two can have separate map entries.
BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // One object serves one window at a time: a second attachment would overwrite m_pfnSuper and
    // lose the first window's procedure.
    if (m_hWnd || !IsWindow(hWnd)) return FALSE;
    // Set before the hook so that PreSubclassWindow can already use the window operations.
    // Messages sent from the hook still go to the old procedure, since this object is put in front
    // only afterwards.
    m_hWnd = hWnd;
    PreSubclassWindow();
    m_pfnSuper = replace_window_procedure(hWnd, this);
    return TRUE;
}

void CWnd::PreSubclassWindow() {}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    QWidget* widget = widget_of(m_hWnd);
    if (!widget) return FALSE;
    // Bits are removed first, so a bit named in both masks ends up set: style 5 with remove 1 and
    // add 2 gives 6.
    const DWORD style = (GetStyle() & ~remove) | add;
    widget->setProperty(style_property, static_cast<uint>(style));
    // Sent after the new style is stored, so a handler that calls GetStyle sees the new value.
    SendMessage(WM_STYLECHANGED, 0, static_cast<LPARAM>(style));
    return TRUE;
}

DWORD CWnd::GetStyle() const { return window_style(m_hWnd); }

DWORD window_style(HWND hWnd) {
    const QWidget* widget = widget_of(hWnd);
    return widget ? widget->property(style_property).toUInt() : 0;
}

void CWnd::GetWindowRect(RECT* rect) const {
    const QWidget* widget = widget_of(m_hWnd);
    // Right and bottom are exclusive, hence left + width and not QRect::right(), which is one
    // less: x 10 and width 100 give 110, not 109. Without a widget all four are 0.
    const QRect r = widget ? QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()) : QRect();
    *rect = {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CWnd::GetClientRect(RECT* rect) const {
    const QWidget* widget = widget_of(m_hWnd);
    *rect = {0, 0, widget ? widget->width() : 0, widget ? widget->height() : 0};
}

CMenu* CWnd::GetSystemMenu(BOOL) {
    QWidget* widget = widget_of(m_hWnd);
    if (!widget) return nullptr;
    // Created on first use and kept, so later calls return the same object; the destructor deletes
    // it.
    if (!m_systemMenu) m_systemMenu = new CMenu(system_menu(widget));
    return m_systemMenu;
}

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

void CWnd::CenterWindow(CWnd*) {
    QWidget* widget = widget_of(m_hWnd);
    if (!widget) return;
    const QWidget* owner = widget->parentWidget();
    const QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    // The parent's frame comes first, then the screen's free area; with neither, the rectangle is
    // invalid and the window stays put. In a 1000x800 area at the origin, a 200x100 window moves
    // to (499 - 99, 399 - 49) = (400, 350).
    const QRect area = owner ? owner->frameGeometry() : screen ? screen->availableGeometry() : QRect();
    if (area.isValid()) widget->move(area.center() - widget->rect().center());
}

// Returns whether the window was visible before the call, not whether showing it worked.
BOOL CWnd::ShowWindow(int) {
    QWidget* widget = widget_of(m_hWnd);
    const BOOL was_visible = widget && widget->isVisible();
    if (widget) widget->show();
    return was_visible;
}

BOOL CWnd::IsIconic() const {
    const QWidget* widget = widget_of(m_hWnd);
    return widget && widget->isMinimized();
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) {
    return show_message_box(m_hWnd, text, caption ? std::wstring(caption) : AfxGetAppTitle(), type);
}

// Default() resends the words saved in m_current, so changing the arguments before calling one of
// these four does not change what the earlier procedure receives.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT*) { Default(); }

std::wstring GetWindowTextW(HWND hWnd) {
    const QWidget* widget = widget_of(hWnd);
    if (!widget) return {};
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text().toStdWString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text().toStdWString();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text().toStdWString();
    return widget->windowTitle().toStdWString();
}

void SetWindowTextW(HWND hWnd, const std::wstring& text) {
    QWidget* widget = widget_of(hWnd);
    const QString value = QString::fromStdWString(text);
    // A null widget makes every cast null and fails the last test too, so the call then does
    // nothing.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(value);
    else if (widget) widget->setWindowTitle(value);
}

// 0 stands both for no widget and for a widget whose identifier was never set.
int GetDlgCtrlID(HWND hWnd) {
    const QWidget* widget = widget_of(hWnd);
    return widget ? widget->property(control_id_property).toInt() : 0;
}

HWND GetParent(HWND hWnd) {
    const QWidget* widget = widget_of(hWnd);
    return widget ? window_handle(widget->parentWidget()) : nullptr;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    const QWidget* dialog = widget_of(hDlg);
    if (!dialog) return nullptr;
    // Only direct children are searched, so a control inside a nested container is not found.
    // Children without a handle are skipped, and the first match wins if identifiers repeat.
    for (const QWidget* child : dialog->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const HWND handle = window_handle(child);
        if (handle && GetDlgCtrlID(handle) == nIDDlgItem) return handle;
    }
    return nullptr;
}

// The window hears WM_DESTROY while its handle, widget and children still exist; then the children
// go the same way, and its own handle is removed last because the lookup of the attached object
// needs it.
void destroy_window_tree(HWND hWnd) {
    QWidget* widget = widget_of(hWnd);
    ::SendMessage(hWnd, WM_DESTROY, 0, 0);
    if (widget) {
        for (const QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (const HWND handle = window_handle(child)) destroy_window_tree(handle);
    }
    if (CWnd* attached = CWnd::FromHandlePermanent(hWnd)) {
        // Nothing refers to a window object once its window is gone.
        if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == attached) app->m_pMainWnd = nullptr;
        // With both pointers cleared, the object's destructor leaves the table alone, and
        // SubclassWindow will accept the object for another window.
        attached->m_hWnd = nullptr;
        attached->m_pfnSuper = nullptr;
    }
    unregister_window(hWnd);
}
