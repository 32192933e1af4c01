// Builds a dialog's widgets from its template. Dialog units become pixels through the
// dialog font's average character width and height, as on Windows, so that the layout
// keeps its proportions with whatever font fontconfig picks.
#include "platform/dialog_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlatformSurfaceEvent>
#include <QPushButton>

#include <cwchar>

#include "platform/device_context.h"
#include "platform/fixed_frame.h"
#include "platform/list_view_widget.h"
#include "platform/menu.h"
#include "platform/widget_window.h"
#include "platform/window_table.h"

namespace {

// The average width of the Latin letters (rounded as Windows rounds it) and the line height.
QSize dialog_base_units(const QFont& font) {
    // The string holds all 52 letters, so dividing its width by 26 gives twice the average, and
    // adding 1 before halving rounds that to the nearest pixel. A width of 338 gives 13, then (13
    // + 1) / 2 = 7 for an average of 6.5.
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

// Four horizontal units make one base width and eight vertical units one base height; the added 2
// and 4 round to the nearest pixel. With a base of 6 by 13, a 50 by 14 button becomes 302 / 4 = 75
// by 186 / 8 = 23 pixels.
QRect to_pixels(int x, int y, int cx, int cy, QSize base) {
    const auto px = [&](int v) { return (v * base.width() + 2) / 4; };
    const auto py = [&](int v) { return (v * base.height() + 4) / 8; };
    return {px(x), py(y), px(cx), py(cy)};
}

bool is(const wchar_t* window_class, const wchar_t* name) { return std::wcscmp(window_class, name) == 0; }

// The id goes into the low word and the notification code into the high word: id 1000 with
// EN_CHANGE gives 0x030003E8. Ids above 65535 would lose their upper bits.
void send_command(QWidget* dialog, int id, UINT code, QWidget* control) {
    SendMessage(window_handle(dialog), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code)),
                reinterpret_cast<LPARAM>(window_handle(control)));
}

}  // namespace

// CustomizeWindowHint switches off Qt's default decorations, so the window gets just the title,
// system menu and close button listed after it.
dialog_window::dialog_window(const dialog_template& layout, QWidget* owner)
    : QDialog(owner, (layout.ex_style & WS_EX_APPWINDOW ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    QFont font(QString::fromWCharArray(layout.font));
    font.setPointSize(layout.point_size);
    setFont(font);
    setWindowTitle(QString::fromWCharArray(layout.caption));
    // Modal from the start: OnInitDialog may show the window before the modal loop runs.
    setWindowModality(Qt::ApplicationModal);
    // Measured from the same font that the controls inherit through setFont, so the text and the
    // boxes around it scale together.
    const QSize base = dialog_base_units(font);
    setFixedSize(to_pixels(0, 0, layout.cx, layout.cy, base).size());
    // The dialog is its own window procedure. m_handle has no value before this line, so nothing
    // that sends messages to the dialog may run earlier.
    m_handle = register_control(this, this, 0, layout.style);
    // Template order matters: Qt's default tab order is the order of creation, and the first tab
    // stop met becomes m_firstTabStop.
    for (const dialog_item& item : layout.items) add_control(item, base);
}

dialog_window::~dialog_window() { unregister_window(m_handle); }

// Every template asks for a modal frame: fixed size, no minimise or maximise box.
bool dialog_window::event(QEvent* event) {
    // The base class sees the event first. The frame request has to wait for SurfaceCreated
    // because there is no native window before it, and it is repeated if Qt creates the surface
    // again.
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
        ask_for_fixed_frame(this);
    return handled;
}

// Picks a Qt widget from the item's class and style, then applies what the kinds have in common:
// geometry, focus, visibility and a handle. An item of an unknown class is skipped and gets
// neither widget nor handle.
void dialog_window::add_control(const dialog_item& item, QSize base_units) {
    QWidget* control = nullptr;
    // Plain controls share one procedure object; the list view replaces it with itself.
    window_procedure* procedure = plain_control_procedure::instance();
    const bool icon = is(item.window_class, L"Static") && (item.style & SS_TYPEMASK) == SS_ICON;
    const QString text = QString::fromWCharArray(item.text ? item.text : L"");
    // Check boxes have the class "Button" too, so this test must come before the general button
    // branch.
    if (is(item.window_class, L"Button") && (item.style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        auto* box = new QCheckBox(text, this);
        // The id is captured by value because the lambda outlives the reference to the item. The
        // clicked signal comes from a click and not from setChecked, so setting the box from code
        // sends no command.
        connect(box, &QCheckBox::clicked, this, [this, box, id = item.id] { send_command(this, id, BN_CLICKED, box); });
        control = box;
    } else if (is(item.window_class, L"Button")) {
        auto* button = new QPushButton(text, this);
        // An auto-default button that has the focus is the one Enter presses; otherwise Enter goes
        // to the button marked as default.
        button->setAutoDefault(true);
        button->setDefault((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        connect(button, &QPushButton::clicked, this,
                [this, button, id = item.id] { send_command(this, id, BN_CLICKED, button); });
        control = button;
    } else if (is(item.window_class, L"Edit")) {
        auto* edit = new QLineEdit(this);
        if (item.style & ES_PASSWORD) edit->setEchoMode(QLineEdit::Password);
        // textChanged also fires when code sets the text, so a handler of EN_CHANGE must expect it
        // outside of typing.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, id = item.id] { send_command(this, id, EN_CHANGE, edit); });
        control = edit;
    } else if (icon) {
        auto* label = new QLabel(this);
        const int size = GetSystemMetrics(SM_CXICON);  // an icon control takes the icon's size
        label->setPixmap(qicon_of(load_icon_resource(item.icon)).pixmap(size, size));
        control = label;
    } else if (is(item.window_class, L"Static")) {
        auto* label = new QLabel(text, this);
        // Without this Qt would guess the format and could render a text with tags as rich text.
        label->setTextFormat(Qt::PlainText);
        control = label;
    } else if (is(item.window_class, L"SysListView32")) {
        auto* list = new list_view_widget(this);
        procedure = list;
        control = list;
    }
    if (!control) return;
    QRect geometry = to_pixels(item.x, item.y, item.cx, item.cy, base_units);
    // An icon keeps its template position but takes the system icon size, whatever extents the
    // template gives.
    if (icon) geometry.setSize({GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)});
    control->setGeometry(geometry);
    control->setObjectName(QString::number(item.id));
    const bool tab_stop = item.style & WS_TABSTOP;
    // NoFocus also stops a mouse click from giving the focus to a control without WS_TABSTOP.
    control->setFocusPolicy(tab_stop ? Qt::StrongFocus : Qt::NoFocus);
    if (tab_stop && !m_firstTabStop) m_firstTabStop = control;
    // An explicit hide lasts when the dialog is shown later; a visible control appears together
    // with its parent.
    control->setVisible(item.style & WS_VISIBLE);
    const HWND handle = register_control(control, procedure, item.id, item.style);
    if (auto* list = dynamic_cast<list_view_widget*>(control)) list->attach(handle);
}

// Ends the close path: the close box sends WM_SYSCOMMAND with SC_CLOSE, that becomes WM_CLOSE, and
// that becomes the IDCANCEL command. Each step is a message of its own, so the dialog's class can
// act at any of them.
LRESULT dialog_window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETICON:
        // wParam is not looked at, so the small and the big icon set the same window icon and the
        // last one sent stays.
        setWindowIcon(qicon_of(reinterpret_cast<HICON>(lParam)));
        return 0;
    case WM_CLOSE:
        send_command(this, IDCANCEL, BN_CLICKED, nullptr);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are not part of its number: 0xF063 still counts as
        // SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessage(m_handle, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}

// Escape.
void dialog_window::reject() { send_command(this, IDCANCEL, BN_CLICKED, nullptr); }

// The close box.
void dialog_window::closeEvent(QCloseEvent* event) {
    // Qt must not close the window by itself; whether it closes is up to whoever handles the
    // IDCANCEL command.
    event->ignore();
    SendMessage(m_handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// WM_PAINT is sent from inside the paint event because Qt allows a QPainter on a widget only
// there, and after the base class so that the handler draws on top.
void dialog_window::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    SendMessage(m_handle, WM_PAINT, 0, 0);
}

void dialog_window::contextMenuEvent(QContextMenuEvent* event) { system_menu(this)->exec(event->globalPos()); }
