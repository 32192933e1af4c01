// The filter under the printer list: its field, its count, and the room it takes from the list.
#include "ui/printer_filter_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "controls/printer_list_view.h"
#include "l10n/translations.h"
#include "ui/dialog_units.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

// In dialog units, as the templates place controls: a field as high as the dialogs' fields,
// the gap above it, and the count's width, room for "显示 100000 / 共 100000".
constexpr int bar_height = 14;
// Used twice: as a width between the field and the count, and as a height between the list and the
// bar.
constexpr int gap = 4;
constexpr int count_width = 100;

}  // namespace

printer_filter_bar::printer_filter_bar(printer_list_view& list, QWidget& dialog)
    : QWidget(&dialog), m_list(list), m_field(new QLineEdit(this)), m_count(new QLabel(this)) {
    const QSize base = dialog_base_units(dialog.font());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(to_pixels(0, 0, gap, 0, base).width());
    layout->addWidget(m_field, 1);
    layout->addWidget(m_count);
    m_field->setAccessibleName(message_text(window_texts::filter_name));
    m_field->setToolTip(message_text(window_texts::filter_tip));
    m_field->installEventFilter(this);
    m_count->setAccessibleName(message_text(window_texts::filter_count_name));
    m_count->setTextFormat(Qt::PlainText);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_count->setFixedWidth(to_pixels(0, 0, count_width, 0, base).width());
    hide();

    printer_list_model& model = list.model();
    connect(m_field, &QLineEdit::textChanged, &model, &printer_list_model::set_filter);
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, changed, this, &printer_filter_bar::show_count);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &printer_filter_bar::show_count);
    connect(&model, &QAbstractItemModel::modelReset, this, &printer_filter_bar::show_count);
}

void printer_filter_bar::open_filter() {
    if (is_open()) {
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
        return;
    }
    m_list_geometry = m_list.geometry();
    const QSize base = dialog_base_units(parentWidget()->font());
    const int height = to_pixels(0, 0, 0, bar_height, base).height();
    const int room = height + to_pixels(0, 0, 0, gap, base).height();
    m_list.setGeometry(m_list_geometry.adjusted(0, 0, 0, -room));
    setGeometry(m_list_geometry.left(), m_list_geometry.bottom() + 1 - height, m_list_geometry.width(), height);
    show_count();
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
}

void printer_filter_bar::close_filter() {
    if (!is_open()) return;
    if (m_field->hasFocus()) m_list.setFocus(Qt::OtherFocusReason);
    m_field->clear();
    hide();
    m_list.setGeometry(m_list_geometry);
}

// A line edit claims some of the window's keys as its own editing keys (Ctrl+E: end of line);
// the window's shortcuts win over those. Keys that are none of the window's, Ctrl+A and Ctrl+C
// among them, stay the field's.
bool printer_filter_bar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_field || event->type() != QEvent::ShortcutOverride) return QWidget::eventFilter(watched, event);
    const QKeySequence keys(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* action : parentWidget()->actions())
        for (const QKeySequence& shortcut : action->shortcuts())
            if (shortcut.matches(keys) == QKeySequence::ExactMatch) {
                event->ignore();  // not overridden: the window's shortcut fires
                return true;
            }
    return false;
}

void printer_filter_bar::show_count() {
    const printer_list_model& model = m_list.model();
    m_count->setText(formatted_message(window_texts::filter_count, model.rowCount(), model.total_count()));
    m_count->setAccessibleDescription(m_count->text());
}

}  // namespace vornel::ui
