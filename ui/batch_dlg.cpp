// The batch dialog: fields, a live preview of the plan, and the paced run with its outcomes.
#include "ui/batch_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "l10n/translations.h"
#include "provisioning/messages.h"
#include "ui/message_box.h"
#include "ui/window_writes.h"

namespace {

// Few enough that a cancel still saves most of a long batch from being sent.
constexpr std::size_t in_flight = 8;

// A label's words as its field's name for screen readers: no mnemonic, no colon.
QString field_name(const wchar_t* label) {
    QString name = message_text(label);
    // The bracketed mnemonic goes first and whole: "地址(&I):" becomes "地址:" here and "地址" once the
    // colon is cut, while "&Mask:" passes untouched and loses its ampersand on the next line. With
    // the ampersand removed first, "(I)" would stay in the spoken name.
    name.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    name.remove(QLatin1Char('&'));
    while (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name;
}

QString ip(const ipv4_bytes& address) { return QString::fromStdWString(ip_to_text(address.data())); }

// "before → after", or the value alone when it stays.
QString change(const QString& before, const QString& after) {
    // A planned address going from .10 to .20 shows both with the arrow between them. refresh_plan
    // passes the same value twice when there is no usable plan, which leaves the plain value.
    return before == after ? before : before + QStringLiteral(" → ") + after;
}

// A non-zero byte counts as on, as it does for the checkbox the constructor fills.
QString dhcp_text(std::uint8_t dhcp) { return message_text(dhcp ? messages::batch_on : messages::batch_off); }

// The order is that of the header labels and of the cells refresh_plan builds, so a new column has
// to be added in all three. columns comes last and is therefore their number; state_column stands
// just before it and takes the stretched width.
enum column { id_column, ip_column, mask_column, gateway_column, dhcp_column, state_column, columns };

}  // namespace

batch_dlg::batch_dlg(std::vector<const device_info*> listed, std::vector<std::size_t> selected, QWidget* parent)
    : QDialog(parent),
      m_startIp(new QLineEdit(this)),
      m_mask(new QLineEdit(this)),
      m_gateway(new QLineEdit(this)),
      m_dhcp(new QCheckBox(message_text(messages::batch_dhcp), this)),
      m_startId(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_preview(new QTableWidget(0, columns, this)),
      m_progress(new QProgressBar(this)),
      m_note(new QLabel(this)),
      listed(std::move(listed)),
      selected(std::move(selected)) {
    setWindowTitle(message_text(messages::batch_title));
    auto* form = new QFormLayout;
    // Each text field goes through here, so none can miss its accessible name or its link to
    // refresh_plan. Typing a password makes the plan again as well, with the same result, because
    // settings() does not read it.
    const auto field = [&](const wchar_t* label, QLineEdit* edit) {
        form->addRow(message_text(label), edit);  // the label is the field's buddy
        edit->setAccessibleName(field_name(label));
        connect(edit, &QLineEdit::textChanged, this, &batch_dlg::refresh_plan);
    };
    field(messages::batch_start_ip, m_startIp);
    field(messages::batch_mask, m_mask);
    field(messages::batch_gateway, m_gateway);
    form->addRow(QString(), m_dhcp);
    m_dhcp->setAccessibleName(field_name(messages::batch_dhcp));
    connect(m_dhcp, &QCheckBox::toggled, this, &batch_dlg::refresh_plan);
    field(messages::batch_start_id, m_startId);
    field(messages::batch_password, m_password);
    m_password->setEchoMode(QLineEdit::Password);
    m_startIp->setPlaceholderText(message_text(messages::batch_start_ip_hint));
    m_startId->setPlaceholderText(message_text(messages::batch_start_id_hint));

    auto* preview_label = new QLabel(message_text(messages::batch_preview), this);
    preview_label->setBuddy(m_preview);
    m_preview->setAccessibleName(field_name(messages::batch_preview));
    m_preview->setHorizontalHeaderLabels({message_text(messages::batch_column_id), message_text(messages::batch_column_ip),
                                          message_text(messages::batch_column_mask), message_text(messages::batch_column_gateway),
                                          message_text(messages::batch_column_dhcp), message_text(messages::batch_column_state)});
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setTabKeyNavigation(false);  // Tab leaves the table for the buttons
    m_preview->verticalHeader()->hide();
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_progress->setAccessibleName(message_text(messages::batch_progress));
    m_note->setAccessibleName(message_text(messages::batch_state_name));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(message_text(messages::batch_apply), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(message_text(messages::batch_cancel), QDialogButtonBox::RejectRole);
    m_apply->setDefault(true);
    // The buttons are connected one by one and the box's accepted signal is not used: Apply must
    // leave the dialog open to show the outcomes, and closing goes through reject.
    connect(m_apply, &QPushButton::clicked, this, &batch_dlg::apply);
    connect(m_cancel, &QPushButton::clicked, this, &batch_dlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(preview_label);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    resize(720, 480);

    // The first selected printer's settings to start from: it keeps its address.
    if (!this->selected.empty()) {
        // The constructor's parameters have the members' names and were moved from in the
        // initializer list, so the body has to say this-> to reach the filled vectors.
        const device_info& first = *this->listed[this->selected.front()];
        // Without the blockers each of the four assignments below would run refresh_plan on
        // half-filled entries. The single call at the end of the constructor makes the first plan
        // from all of them.
        const QSignalBlocker quiet_ip(m_startIp), quiet_mask(m_mask), quiet_gateway(m_gateway), quiet_dhcp(m_dhcp);
        m_startIp->setText(ip(first.ip));
        m_mask->setText(ip(first.mask));
        m_gateway->setText(ip(first.gateway));
        m_dhcp->setChecked(first.dhcp != 0);
    }
    m_progress->setRange(0, static_cast<int>(this->selected.size()));
    m_progress->setValue(0);
    refresh_plan();
}

// finish wipes the password after a run that ended; this covers a dialog destroyed while its run
// is still going.
batch_dlg::~batch_dlg() { wipe(password); }

batch_settings batch_dlg::settings() const {
    // The values are matched by position, so their order has to follow the members of
    // batch_settings.
    return {m_startIp->text().trimmed().toStdWString(), m_mask->text().toStdWString(),
            m_gateway->text().toStdWString(), m_dhcp->isChecked() ? 1 : 0, m_startId->text().trimmed().toStdWString()};
}

// Makes the plan anew from the entries and rebuilds the whole table, one row for each selected
// printer in the order of selected. Nothing resets run once apply has set it, so after a run the
// table keeps its outcomes and the dialog serves one run only.
void batch_dlg::refresh_plan() {
    if (run) return;  // the fields are locked while a plan is sent
    plan = plan_batch(listed, selected, settings());
    m_preview->setRowCount(static_cast<int>(selected.size()));
    for (std::size_t k = 0; k < selected.size(); ++k) {
        const device_info& before = *listed[selected[k]];
        // A plan with a problem is not asked for its rows. Each printer then stands as its own
        // "after", so the cells show present values without an arrow, and the state column stays
        // blank.
        const device_info& after = plan.problem ? before : plan.rows[k].after;
        const QString cells[columns] = {
            change(QString::number(before.id), QString::number(after.id)), change(ip(before.ip), ip(after.ip)),
            change(ip(before.mask), ip(after.mask)), change(ip(before.gateway), ip(after.gateway)),
            change(dhcp_text(before.dhcp), dhcp_text(after.dhcp)), QString()};
        // The table owns its items and deletes the one a new item replaces, so rebuilding on each
        // keystroke leaves nothing behind.
        for (int c = 0; c < columns; ++c) m_preview->setItem(static_cast<int>(k), c, new QTableWidgetItem(cells[c]));
        if (!plan.problem) show_state(k);
    }
    // An entry's problem comes before conflicts, since without a usable plan there is nothing to
    // compare; with neither, the note is cleared.
    m_note->setText(plan.problem ? message_text(plan.problem->message.c_str())
                    : plan.any_conflict() ? message_text(messages::batch_has_conflicts)
                                          : QString());
}

// Words the state column from the plan until a run exists, and from the run afterwards. The row
// number means the same printer in plan.rows, in the run and in the table.
void batch_dlg::show_state(std::size_t row) {
    const batch_row& planned = plan.rows[row];
    QString state;
    if (!run) {
        QStringList conflicts;
        if (planned.ip_conflict) conflicts << message_text(messages::batch_ip_conflict);
        if (planned.id_conflict) conflicts << message_text(messages::batch_id_conflict);
        // Conflicts win over "will change", and a row with both kinds names both.
        state = !conflicts.isEmpty() ? conflicts.join(QStringLiteral("，"))
                : planned.changed()  ? message_text(messages::batch_will_change)
                                     : message_text(messages::batch_unchanged);
    } else {
        switch (run->state(row)) {
        case batch_state::unchanged: state = message_text(messages::batch_unchanged); break;
        case batch_state::waiting: state = message_text(messages::batch_waiting); break;
        case batch_state::in_flight: state = message_text(messages::batch_sent); break;
        case batch_state::changed: state = message_text(messages::batch_changed); break;
        case batch_state::refused:
            // The refusal's text may be broken over lines for a message box; a table row has one,
            // so the breaks become spaces.
            state = QString::fromStdWString(status_message(run->status(row), planned.before.id, wide_message_text))
                        .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            break;
        case batch_state::not_answered: state = message_text(messages::batch_not_answered); break;
        case batch_state::not_sent: state = message_text(messages::batch_not_sent); break;
        }
    }
    auto* cell = new QTableWidgetItem(state);
    cell->setToolTip(state);  // a refusal's words may be wider than the column
    m_preview->setItem(static_cast<int>(row), state_column, cell);
}

// Checks in turn the plan, its conflicts, whether there is anything to change, and the password,
// and stops at the first that fails with nothing sent. Only then does it set up the run and lock
// the entries.
void batch_dlg::apply() {
    if (run) return;
    std::wstring typed = m_password->text().toStdWString();
    // Wipes the local copy of the password before the modal box opens, so that it does not linger
    // for as long as the box is up. The focus then goes to the entry to correct, if there is one.
    const auto refuse = [&](const std::wstring& message, QWidget* field) {
        wipe(typed);
        show_message_box(this, message_text(message.c_str()), box_icon::exclamation);
        if (field) field->setFocus();
    };
    if (plan.problem) {
        // Problems of fields not named here lead to the start address.
        QWidget* field = plan.problem->field == entry_field::id     ? m_startId
                         : plan.problem->field == entry_field::mask ? m_mask
                         : plan.problem->field == entry_field::gateway ? m_gateway
                                                                       : m_startIp;
        return refuse(plan.problem->message, field);
    }
    if (plan.any_conflict()) return refuse(messages::batch_has_conflicts, m_startIp);
    // Unchanged rows stay in the list as false instead of being left out, which keeps row numbers
    // the same everywhere: with rows 0 and 2 changing, the run gets true, false, true.
    std::vector<bool> to_send;
    for (const batch_row& row : plan.rows) to_send.push_back(row.changed());
    if (std::find(to_send.begin(), to_send.end(), true) == to_send.end())
        return refuse(messages::batch_nothing_to_change, nullptr);
    if (const auto problem = password_error(typed)) return refuse(problem->message, m_password);

    // Later batches are sent from settled, after this call has returned, so the password has to
    // live in the dialog until finish wipes it.
    password = std::move(typed);
    wipe(typed);
    // From here on refresh_plan and a second apply return at once, and show_state reads the run.
    // It has to come before the rows are shown again below.
    run.emplace(to_send, in_flight);
    for (QWidget* entry : std::initializer_list<QWidget*>{m_startIp, m_mask, m_gateway, m_dhcp, m_startId, m_password})
        entry->setEnabled(false);
    m_apply->setEnabled(false);
    for (std::size_t row = 0; row < plan.rows.size(); ++row) show_state(row);
    send_next();
}

// Sends the rows the run hands out now. Each outcome comes back through settled, which calls this
// again, so the batch goes forward as answers arrive until the run is finished.
void batch_dlg::send_next() {
    // Set once the writes refuse a row. The rows already taken in this round still have to be
    // settled: if 0, 1 and 2 were taken and 1 is refused, 0 is on its way and both 1 and 2 end as
    // not sent.
    bool stopped = false;
    for (const std::size_t row : run->take_next()) {
        if (stopped) {
            run->settle(row, batch_state::not_sent);
            continue;
        }
        const batch_row& planned = plan.rows[row];
        // The registry's own record, so that the writes know which listed printer it is.
        const QPointer<batch_dlg> alive(this);
        // The outcome may arrive after the dialog is gone, hence the guarded pointer in the
        // callback. The row travels with it, because answers need not come in the order of
        // sending.
        const auto refused = window_writes::instance().set_parameters(
            *listed[planned.printer], planned.after, password, 0, [alive, row](const write_outcome& outcome) {
                if (alive) alive->settled(row, outcome);
            });
        // A refusal here means the write was not taken on at all, so no callback is awaited for
        // this row. The whole run is cancelled, not just the row, and the note keeps the reason
        // for finish.
        if (refused) {
            run->settle(row, batch_state::not_sent);
            run->cancel();
            m_note->setText(not_journalled_message(*refused));
            stopped = true;
        }
    }
    // All rows are redrawn, not only those just taken, because a cancel can change the state of
    // rows that were still waiting.
    for (std::size_t row = 0; row < plan.rows.size(); ++row) show_state(row);
    m_progress->setValue(static_cast<int>(run->ended()));
    if (run->finished()) finish();
}

void batch_dlg::settled(std::size_t row, const write_outcome& outcome) {
    // The writes' six states fold into four of the run's: a failed send counts as not sent, and a
    // request still pending as not answered. Only a refusal carries a status, which show_state
    // turns into words.
    switch (outcome.state) {
    case request_state::confirmed: run->settle(row, batch_state::changed); break;
    case request_state::refused: run->settle(row, batch_state::refused, outcome.status); break;
    case request_state::send_failed:
    case request_state::not_sent: run->settle(row, batch_state::not_sent); break;
    case request_state::unanswered:
    case request_state::pending: run->settle(row, batch_state::not_answered); break;
    }
    send_next();
}

// While sending, Cancel and Escape stop what is not sent yet; the dialog closes once the run has ended.
void batch_dlg::reject() {
    // Closes before a run or after it has ended; in between it only cancels.
    if (!run || run->finished()) return QDialog::reject();
    // The disabled button does not stop Escape, which still arrives here, so a second press has to
    // be ignored.
    if (run->cancelled()) return;
    run->cancel();
    m_cancel->setEnabled(false);
    // A note already on show, such as a journal's refusal, is not overwritten.
    if (m_note->text().isEmpty()) m_note->setText(message_text(messages::batch_cancelling));
    // Shows the rows the cancel has changed, and finishes straight away if no answer is awaited.
    send_next();
}

void batch_dlg::finish() {
    wipe(password);
    const QString summary = formatted_message(
        messages::batch_summary, static_cast<int>(run->count(batch_state::changed)),
        static_cast<int>(run->count(batch_state::refused)), static_cast<int>(run->count(batch_state::not_answered)),
        static_cast<int>(run->count(batch_state::not_sent)));
    // The note has to be read before it is replaced. Only one that begins with the not_journalled
    // words is kept; others, such as the cancelling note, give way to the counts.
    const QString reason = m_note->text();
    // A journal's refusal stays on show above the counts.
    const bool stopped = reason.startsWith(message_text(messages::not_journalled));
    m_note->setText(stopped ? reason + QStringLiteral("\n") + summary : summary);
    // The same button now closes the dialog, as reject finds the run finished. It may have been
    // disabled by a cancel, so it is enabled before it takes the focus.
    m_cancel->setText(message_text(messages::batch_close));
    m_cancel->setEnabled(true);
    m_cancel->setDefault(true);
    m_cancel->setFocus();
}
