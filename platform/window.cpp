// Window handles over QObject: each live handle maps to a window procedure and a QObject
// that receives posted messages as queued events on the main thread.
#include "platform/window.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <memory>
#include <unordered_map>

#include "platform/window_table.h"

namespace {

// Maps each live handle to a message_target, which holds the window's procedure and, for a widget,
// a pointer to it. SendMessage looks up the procedure and calls it at once, while PostMessage
// queues an event on the target, whose event() makes the same call later. Widgets find their
// handle through a property that is checked against the table. Unregistering a window destroys its
// target.
const QEvent::Type window_message_type = static_cast<QEvent::Type>(QEvent::registerEventType());
const char* const handle_property = "vornel_hwnd";

struct window_message : QEvent {
    window_message(UINT message, WPARAM w, LPARAM l) : QEvent(window_message_type), msg(message), wParam(w), lParam(l) {}
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

// The procedure is read at delivery, so a message posted before replace_window_procedure goes to
// the new one. The target does not own the procedure, which must outlive the table entry. The
// QPointer turns null when the widget is destroyed first.
class message_target : public QObject {
public:
    message_target(window_procedure* procedure, QObject* widget) : procedure_(procedure), widget_(widget) {}

    bool event(QEvent* e) override {
        if (e->type() != window_message_type) return QObject::event(e);
        const auto* m = static_cast<window_message*>(e);
        procedure_->WindowProc(m->msg, m->wParam, m->lParam);
        return true;
    }

    window_procedure* procedure_;
    QPointer<QObject> widget_;
};

// Handles are numbers handed out once, so a stale handle never reaches a new window.
// The table is never destroyed, so windows that live in other statics can still leave it at exit.
std::unordered_map<HWND, std::unique_ptr<message_target>>& window_table() {
    static auto& table = *new std::unordered_map<HWND, std::unique_ptr<message_target>>;
    return table;
}

// Starts at 1 so that a null handle never names a window.
std::uintptr_t next_handle = 1;

message_target* find_window(HWND hWnd) {
    const auto it = window_table().find(hWnd);
    return it == window_table().end() ? nullptr : it->second.get();
}

}  // namespace

HWND register_window(window_procedure* procedure, QObject* widget) {
    const HWND handle = reinterpret_cast<HWND>(next_handle++);
    window_table().emplace(handle, std::make_unique<message_target>(procedure, widget));
    if (widget) widget->setProperty(handle_property, QVariant::fromValue(reinterpret_cast<quintptr>(handle)));
    return handle;
}

bool unregister_window(HWND hWnd) { return window_table().erase(hWnd) != 0; }

// The previous procedure is returned so that the new one can pass messages on to it. Null means
// that the handle names no window and nothing was replaced.
window_procedure* replace_window_procedure(HWND hWnd, window_procedure* procedure) {
    message_target* target = find_window(hWnd);
    if (!target) return nullptr;
    window_procedure* previous = target->procedure_;
    target->procedure_ = procedure;
    return previous;
}

window_procedure* find_window_procedure(HWND hWnd) {
    message_target* target = find_window(hWnd);
    return target ? target->procedure_ : nullptr;
}

QObject* window_object(HWND hWnd) {
    message_target* target = find_window(hWnd);
    return target ? target->widget_.data() : nullptr;
}

// The property stays on the object after its window is unregistered, so the number alone proves
// nothing. An object registered as 7 and then unregistered still says 7, but the table no longer
// has it and the answer is null.
HWND window_handle(const QObject* widget) {
    const QVariant value = widget ? widget->property(handle_property) : QVariant();
    const HWND handle = value.isValid() ? reinterpret_cast<HWND>(value.value<quintptr>()) : nullptr;
    return find_window(handle) ? handle : nullptr;
}

CWindowImplRoot::~CWindowImplRoot() {
    // The object may outlive the event loop; its table entry must not.
    if (m_hWnd) unregister_window(m_hWnd);
}

HWND CWindowImplRoot::Create(HWND, const RECT&, const wchar_t*, DWORD, DWORD, UINT, void*) {
    // A second Create on a live window fails and leaves the first handle in place.
    if (!QCoreApplication::instance() || m_hWnd) return nullptr;
    m_hWnd = register_window(this);
    return m_hWnd;
}

BOOL CWindowImplRoot::DestroyWindow() {
    const HWND handle = m_hWnd;
    if (!handle || !unregister_window(handle)) return FALSE;  // queued messages go with the target
    m_hWnd = nullptr;
    // The old handle is passed along because m_hWnd is already null. No member is used after this
    // call, so an override may delete the object.
    OnFinalMessage(handle);
    return TRUE;
}

LRESULT CWindowImplRoot::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

void CWindowImplRoot::OnFinalMessage(HWND) {}

LRESULT CWindowImplRoot::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!ProcessWindowMessage(m_hWnd, uMsg, wParam, lParam, result, 0)) result = DefWindowProc(uMsg, wParam, lParam);
    return result;
}

BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    message_target* target = find_window(hWnd);
    if (!target) return FALSE;
    // Qt takes ownership of the event and deletes it after delivery, or along with the target.
    QCoreApplication::postEvent(target, new window_message(Msg, wParam, lParam));
    return TRUE;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    window_procedure* procedure = find_window_procedure(hWnd);
    return procedure ? procedure->WindowProc(Msg, wParam, lParam) : 0;
}

BOOL IsWindow(HWND hWnd) { return find_window(hWnd) != nullptr; }
