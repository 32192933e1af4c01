// Dialogs from templates: controls in dialog units, labels tied to their fields, typed field
// reads and writes, a fixed frame, and the window's menu.
#include "ui/template_dialog.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlatformSurfaceEvent>
#include <QPushButton>

#include <algorithm>

#include "controls/printer_list_view.h"
#include "l10n/translations.h"
#include "protocol/text_forms.h"
#include "provisioning/messages.h"
#include "res/resource.h"
#include "ui/app_icon.h"
#include "ui/dialog_units.h"
#include "ui/fixed_frame.h"
#include "ui/label_name.h"
#include "ui/message_box.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

// Builds a dialog from a numbered template and gives subclasses access to its controls by ID. The
// constructor sets frame, font and size, makes the controls in template order, and then widens
// translated texts where there is room. exec calls the subclass's prepare before the modal loop,
// so fields are filled by the time the user can act. The menu is made when first asked for.
constexpr int icon_size = 32;
// In dialog units: the least room a widened text leaves before the next control or the edge.
constexpr int text_gap = 4;

// CustomizeWindowHint drops Qt's default title bar buttons, so just the hints named here apply.
Qt::WindowFlags frame_flags(const dialog_template& layout) {
    return (layout.app_window ? Qt::Window : Qt::Dialog) | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace

template_dialog::template_dialog(unsigned template_id, QWidget* parent) : QDialog(parent) {
    // `template_id` must name a template the lookup finds, since its layout is read at once.
    const dialog_template& layout = *find_dialog_template(template_id);
    setWindowFlags(frame_flags(layout));
    QFont font(QString::fromWCharArray(layout.font));
    font.setPointSize(layout.point_size);
    setFont(font);
    setWindowTitle(resource_text(layout.caption));
    setWindowIcon(app_icon());
    // Modal from the start: prepare may show the window before the loop runs.
    setWindowModality(Qt::ApplicationModal);
    // Measured from the template's font, so the dialog and its controls scale with it.
    const QSize base = dialog_base_units(font);
    setFixedSize(to_pixels(0, 0, layout.cx, layout.cy, base).size());
    QWidget* pending_label = nullptr;
    for (int i = 0; i < layout.item_count; ++i) add_control(layout.items[i], base, pending_label);
    fit_translated_texts(base);
}

// `pending_label` carries the previous item from call to call when that was a label, and is null
// otherwise. This is how a field finds its caption.
void template_dialog::add_control(const dialog_item& item, QSize base_units, QWidget*& pending_label) {
    const QString text = item.text ? resource_text(item.text) : QString();
    QWidget* control = nullptr;
    QLabel* label = nullptr;
    switch (item.kind) {
    case control_kind::push_button:
    case control_kind::default_button: {
        auto* button = new QPushButton(text, this);
        // Enter presses the focused button, or the default one when no button has the focus.
        button->setAutoDefault(true);
        button->setDefault(item.kind == control_kind::default_button);
        // accept is virtual, so the click reaches a subclass's override, such as the one that
        // checks the fields before closing.
        if (item.id == IDOK) connect(button, &QPushButton::clicked, this, &QDialog::accept);
        if (item.id == IDCANCEL) connect(button, &QPushButton::clicked, this, &QDialog::reject);
        control = button;
        break;
    }
    case control_kind::check_box: control = new QCheckBox(text, this); break;
    case control_kind::edit:
    case control_kind::password_edit: {
        auto* edit = new QLineEdit(this);
        if (item.kind == control_kind::password_edit) edit->setEchoMode(QLineEdit::Password);
        if (auto* caption = qobject_cast<QLabel*>(pending_label)) {
            // The buddy lets the caption's shortcut key move the focus to the field.
            caption->setBuddy(edit);
            edit->setAccessibleName(label_name(caption->text()));
        }
        control = edit;
        break;
    }
    case control_kind::icon:
        label = new QLabel(this);
        label->setPixmap(app_icon().pixmap(icon_size, icon_size));
        control = label;
        break;
    case control_kind::label:
        label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        control = label;
        break;
    case control_kind::list: control = new printer_list_view(this); break;
    }
    // Only texts that differ from the template's are candidates for widening; the others keep the
    // width they were designed with.
    if (item.text && text != QString::fromWCharArray(item.text)) translated.push_back(control);
    // Any other kind clears it, so with a label followed by two edits only the first edit gets the
    // caption.
    pending_label = item.kind == control_kind::label ? control : nullptr;
    QRect geometry = to_pixels(item.x, item.y, item.cx, item.cy, base_units);
    if (item.kind == control_kind::icon) geometry.setSize({icon_size, icon_size});  // an icon keeps its own size
    control->setGeometry(geometry);
    control->setObjectName(QString::number(item.id));
    control->setFocusPolicy(item.tab_stop ? Qt::StrongFocus : Qt::NoFocus);
    // Template order decides which control exec focuses.
    if (item.tab_stop && !first_tab_stop) first_tab_stop = control;
}

// A translated text wider than its control takes the free room to its right, up to the next
// control on its line or the dialog's edge; what still does not fit is cut as before.
void template_dialog::fit_translated_texts(QSize base_units) {
    const int gap = to_pixels(0, 0, text_gap, 0, base_units).width();
    for (QWidget* control : translated) {
        const QRect place = control->geometry();
        if (control->sizeHint().width() <= place.width()) continue;
        // Starts from the dialog's right edge; the loop lowers it to the nearest control that
        // starts further right and shares at least one pixel row.
        int limit = width() - gap;
        for (QWidget* other : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect there = other->geometry();
            if (other != control && there.left() > place.left() && there.top() <= place.bottom() &&
                there.bottom() >= place.top())
                limit = std::min(limit, there.left() - gap);
        }
        // For a control at 10, 60 wide, whose text needs 120, with a neighbour at 100 and a gap of
        // 6, the limit is 94 and the width becomes 84.
        const int wanted = std::min(control->sizeHint().width(), limit - place.left());
        // Never narrows: where the neighbour is too close, the template's width stays.
        if (wanted > place.width()) control->resize(wanted, place.height());
    }
}

int template_dialog::exec() {
    // A false from prepare only skips setting the focus; the loop runs either way.
    if (prepare() && first_tab_stop) first_tab_stop->setFocus();
    return QDialog::exec();
}

// Gives an empty string when the ID isn't a line edit's.
std::wstring template_dialog::text_of(int id) const {
    const auto* edit = control<QLineEdit>(id);
    return edit ? edit->text().toStdWString() : std::wstring();
}

void template_dialog::set_text(int id, const std::wstring& text) {
    if (auto* edit = control<QLineEdit>(id)) edit->setText(QString::fromStdWString(text));
}

// 0 is unchecked, 1 checked, 2 partly checked; a missing box also reads 0. set_check_state takes
// the same numbers and treats others as unchecked.
int template_dialog::check_state(int id) const {
    const auto* box = control<QCheckBox>(id);
    if (!box) return 0;
    return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
}

void template_dialog::set_check_state(int id, int state) {
    if (auto* box = control<QCheckBox>(id))
        box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

std::optional<std::uint32_t> template_dialog::number_of(int id) {
    if (const auto number = text_to_unsigned(text_of(id))) return number;
    // The box comes before the focus change, so once it closes the user is back in the field with
    // the bad text selected, ready to be typed over.
    show_message_box(this, message_text(messages::positive_integer), box_icon::exclamation);
    if (auto* edit = control<QLineEdit>(id)) {
        edit->setFocus();
        edit->selectAll();
    }
    return std::nullopt;
}

// Found again by its object name, so items added by a subclass remain for later openings.
// Searching direct children only keeps a child dialog's menu of the same name from being taken for
// this one.
QMenu* template_dialog::system_menu() {
    if (auto* menu = findChild<QMenu*>(QStringLiteral("system_menu"), Qt::FindDirectChildrenOnly)) return menu;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("system_menu"));
    menu->addAction(message_text(window_texts::close_item), this, &QWidget::close);
    return menu;
}

// Every template asks for a fixed frame without minimise or maximise.
bool template_dialog::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // The native window exists only once its surface is created, and Qt may create it anew, so the
    // frame is asked for each time.
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() == QPlatformSurfaceEvent::SurfaceCreated)
        ask_for_fixed_frame(this);
    return handled;
}

// Shift+F10 opens the menu as the Menu key does.
void template_dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The menu opens at the left edge of the focused control, halfway down: 15 pixels below
        // the top of one 30 high. Without a focused control the dialog itself is measured.
        QWidget* focus = focusWidget() ? focusWidget() : this;
        system_menu()->exec(focus->mapToGlobal(QPoint(0, focus->height() / 2)));
        return;
    }
    // Leaves QDialog its own handling of Enter and Escape.
    QDialog::keyPressEvent(event);
}

void template_dialog::contextMenuEvent(QContextMenuEvent* event) { system_menu()->exec(event->globalPos()); }

}  // namespace vornel::ui
