// The batch dialog: fields, a live preview of the plan, and the paced run with its outcomes.
#include "ui/batch_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>

#include "protocol/secrets.h"
#include "protocol/text_forms.h"
#include "l10n/translations.h"
#include "link/address_check.h"
#include "ui/message_box.h"
#include "ui/change_runner.h"
#include "ui/label_name.h"
#include "ui/namespace.h"
#include "ui/window_texts.h"

namespace vornel::ui {

namespace {

// Turns the typed fields into a plan, and the plan into a run that change_runner carries out. Each
// edit goes through refresh_plan, which replans and redraws; after a pause a check asks who holds
// the newly planned addresses, and its answer leads back to refresh_plan. apply() hands the plan
// over and sets `started`; from then on the runner's callbacks fill `outcomes`, and the table
// shows those instead. `run` is set only while a run is going, whereas `started` stays true after
// it ends, so a finished plan cannot be sent again. Row k is the same printer in `selected`,
// plan.rows, `outcomes` and the table.
QString ip(const ipv4_bytes& address) { return QString::fromStdWString(ip_to_text(address.data())); }

// "before → after", or the value alone when it stays.
QString change(const QString& before, const QString& after) {
    return before == after ? before : before + QStringLiteral(" → ") + after;
}

QString dhcp_text(std::uint8_t dhcp) { return message_text(dhcp ? window_texts::batch_on : window_texts::batch_off); }

// `columns` comes last and so is the count; it sizes the table and the cell array in refresh_plan.
// The header labels and that array follow this order.
enum column { id_column, ip_column, mask_column, gateway_column, dhcp_column, state_column, columns };

}  // namespace

// `listed` holds bare pointers that refresh_plan and the address check read again and again, so
// the records must outlive the dialog. `rows` holds indexes into it.
batch_dialog::batch_dialog(std::vector<const device_info*> records, std::vector<std::size_t> rows, QWidget* parent)
    : QDialog(parent),
      m_start_ip(new QLineEdit(this)),
      m_mask(new QLineEdit(this)),
      m_gateway(new QLineEdit(this)),
      m_dhcp(new QCheckBox(message_text(window_texts::batch_dhcp), this)),
      m_start_id(new QLineEdit(this)),
      m_password(new QLineEdit(this)),
      m_preview(new QTableWidget(0, columns, this)),
      m_progress(new QProgressBar(this)),
      m_note(new QLabel(this)),
      listed(std::move(records)),
      selected(std::move(rows)),
      check_delay(new QTimer(this)) {
    setWindowTitle(message_text(window_texts::batch_title));
    auto* form = new QFormLayout;
    const auto field = [&](const wchar_t* label, QLineEdit* edit) {
        form->addRow(message_text(label), edit);  // the label is the field's buddy
        edit->setAccessibleName(label_name(message_text(label)));
        connect(edit, &QLineEdit::textChanged, this, &batch_dialog::refresh_plan);
    };
    field(window_texts::batch_start_ip, m_start_ip);
    field(window_texts::batch_mask, m_mask);
    field(window_texts::batch_gateway, m_gateway);
    form->addRow(QString(), m_dhcp);
    m_dhcp->setAccessibleName(label_name(message_text(window_texts::batch_dhcp)));
    connect(m_dhcp, &QCheckBox::toggled, this, &batch_dialog::refresh_plan);
    field(window_texts::batch_start_id, m_start_id);
    field(window_texts::batch_password, m_password);
    m_password->setEchoMode(QLineEdit::Password);
    m_start_ip->setPlaceholderText(message_text(window_texts::batch_start_ip_hint));
    m_start_id->setPlaceholderText(message_text(window_texts::batch_start_id_hint));

    auto* preview_label = new QLabel(message_text(window_texts::batch_preview), this);
    preview_label->setBuddy(m_preview);
    m_preview->setAccessibleName(label_name(message_text(window_texts::batch_preview)));
    m_preview->setHorizontalHeaderLabels(
        {message_text(window_texts::batch_column_id), message_text(window_texts::batch_column_ip),
         message_text(window_texts::batch_column_mask), message_text(window_texts::batch_column_gateway),
         message_text(window_texts::batch_column_dhcp), message_text(window_texts::batch_column_state)});
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setTabKeyNavigation(false);  // Tab leaves the table for the buttons
    m_preview->verticalHeader()->hide();
    // Values as wide as they are; the outcome takes the rest of the width and wraps.
    m_preview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_preview->horizontalHeader()->setSectionResizeMode(state_column, QHeaderView::Stretch);
    m_preview->setWordWrap(true);
    m_progress->setAccessibleName(message_text(window_texts::batch_progress));
    m_note->setWordWrap(true);
    m_note->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    m_apply = buttons->addButton(message_text(window_texts::batch_apply), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(message_text(window_texts::batch_cancel), QDialogButtonBox::RejectRole);
    m_apply->setDefault(true);
    // Wired to the click and not to accept(), so the dialog stays open to show the outcomes.
    connect(m_apply, &QPushButton::clicked, this, &batch_dialog::apply);
    connect(m_cancel, &QPushButton::clicked, this, &batch_dialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(preview_label);
    layout->addWidget(m_preview, 1);
    layout->addWidget(m_progress);
    layout->addWidget(m_note);
    layout->addWidget(buttons);
    resize(720, 480);

    // The first selected printer's settings to start from: it keeps its address.
    if (!selected.empty()) {
        const device_info& first = *listed[selected.front()];
        // Without the blockers each setText would run refresh_plan with the fields only half
        // filled; the single call at the end of the constructor does it once.
        const QSignalBlocker quiet_ip(m_start_ip), quiet_mask(m_mask), quiet_gateway(m_gateway), quiet_dhcp(m_dhcp);
        m_start_ip->setText(ip(first.ip));
        m_mask->setText(ip(first.mask));
        m_gateway->setText(ip(first.gateway));
        m_dhcp->setChecked(first.dhcp != 0);
    }
    constexpr int typing_pause_ms = 400;
    // Each refresh_plan restarts this one timer, so a burst of typing leads to one address check,
    // 400 ms after the last edit.
    check_delay->setSingleShot(true);
    check_delay->setInterval(typing_pause_ms);
    connect(check_delay, &QTimer::timeout, this, &batch_dialog::check_planned_addresses);
    m_progress->setRange(0, static_cast<int>(selected.size()));
    m_progress->setValue(0);
    // Comes after the timer is set up, because a plan without a problem starts it.
    refresh_plan();
}

batch_dialog::~batch_dialog() {
    // finish() and not_started() clear `run`, so closing the dialog after a run has ended stops
    // nothing.
    if (run) change_runner::instance().stop(*run);  // its outcomes are journalled; nobody here hears them
}

// The password is not part of the plan; apply() reads and checks it separately.
batch_settings batch_dialog::settings() const {
    return {m_start_ip->text().trimmed().toStdWString(), m_mask->text().toStdWString(),
            m_gateway->text().toStdWString(), m_dhcp->isChecked() ? 1 : 0, m_start_id->text().trimmed().toStdWString()};
}

void batch_dialog::refresh_plan() {
    if (started) return;  // the fields are locked while a plan is sent
    plan = plan_batch(listed, selected, settings());
    m_preview->setRowCount(static_cast<int>(selected.size()));
    for (std::size_t k = 0; k < selected.size(); ++k) {
        const device_info& before = *listed[selected[k]];
        // plan.rows is read only when the plan has no problem. Otherwise both sides are the
        // present record, so change() shows plain values without arrows, and the state column
        // stays blank.
        const device_info& after = plan.problem ? before : plan.rows[k].after;
        const QString cells[columns] = {change(QString::number(before.id), QString::number(after.id)),
                                        change(ip(before.ip), ip(after.ip)),
                                        change(ip(before.mask), ip(after.mask)),
                                        change(ip(before.gateway), ip(after.gateway)),
                                        change(dhcp_text(before.dhcp), dhcp_text(after.dhcp)),
                                        QString()};
        for (int c = 0; c < columns; ++c) set_cell(k, c, cells[c]);
        if (!plan.problem) show_state(k);
    }
    // The first match wins: a problem in the fields, then conflicts within the plan, then
    // addresses held by others. apply() refuses in the same order.
    show_note(plan.problem          ? message_text(plan.problem->message.c_str())
              : plan.any_conflict() ? message_text(window_texts::batch_has_conflicts)
              : any_held()          ? message_text(window_texts::batch_has_held)
                                    : QString());
    // The check ends by calling refresh_plan, which starts the timer again. The cycle stops
    // because check_planned_addresses returns at once when no address is left to ask about.
    if (!plan.problem) check_delay->start();
}

void batch_dialog::check_planned_addresses() {
    // One check at a time: `checking` is set for as long as one is under way, and addresses
    // planned meanwhile wait for the next round.
    if (started || checking) return;
    std::set<ipv4_bytes> fresh;  // a plan of thousands of rows: each address once, without a search of the list
    // Rows that keep their address or use DHCP are skipped, just as held_by() ignores them.
    // `checked` keeps earlier answers, so going back to an address already asked about starts no
    // new check.
    for (const batch_row& row : plan.rows)
        if (row.after.ip != row.before.ip && !row.after.dhcp && !checked.contains(row.after.ip))
            fresh.insert(row.after.ip);
    const std::vector<ipv4_bytes> unasked(fresh.begin(), fresh.end());
    if (unasked.empty()) return;
    checking = std::make_unique<address_check>(unasked, [this, unasked](const std::vector<neighbour_entry>& holders) {
        // Every address asked about gets an entry, empty at first, so one that nobody holds also
        // counts as answered. The loop below then fills in the holders.
        for (const ipv4_bytes& address : unasked) checked.try_emplace(address);
        for (const neighbour_entry& holder : holders) {
            // A listed printer at a planned address is the plan's conflict to show, not a stranger.
            const bool listed_printer = std::any_of(listed.begin(), listed.end(), [&](const device_info* printer) {
                return printer->mac == holder.mac || printer->frame_mac == holder.mac;
            });
            if (!listed_printer) checked[holder.address] = holder.mac;
        }
        checking.reset();
        if (!started) refresh_plan();  // asks again for what was typed meanwhile
    });
}

// Empty can mean that the row needs no check, that the address has not been asked about yet, or
// that no stranger was found there. Callers cannot tell these apart, so apply() does not wait for
// a check still under way.
std::optional<mac_bytes> batch_dialog::held_by(const batch_row& row) const {
    if (row.after.ip == row.before.ip || row.after.dhcp) return std::nullopt;
    const auto found = checked.find(row.after.ip);
    return found == checked.end() ? std::nullopt : found->second;
}

bool batch_dialog::any_held() const {
    return std::any_of(plan.rows.begin(), plan.rows.end(),
                       [this](const batch_row& row) { return held_by(row).has_value(); });
}

// Before the start the text comes from the plan, afterwards from `outcomes`, which must by then
// have an entry for each row.
void batch_dialog::show_state(std::size_t row) {
    const batch_row& planned = plan.rows[row];
    QString state;
    if (!started) {
        QStringList conflicts;
        if (planned.ip_conflict) conflicts << message_text(window_texts::batch_ip_conflict);
        if (planned.id_conflict) conflicts << message_text(window_texts::batch_id_conflict);
        if (const auto holder = held_by(planned))
            conflicts << formatted_message(window_texts::batch_held, mac_to_text(holder->data()).c_str());
        // Conflicts hide the other two texts. One row can show up to three of them: address, ID
        // and a holder outside the list.
        state = !conflicts.isEmpty() ? conflicts.join(QStringLiteral("，"))
                : planned.changed()  ? message_text(window_texts::batch_will_change)
                                     : message_text(window_texts::batch_unchanged);
    } else if (!outcomes[row]) {
        // sent_shown counts the rows from the top that show_sent has passed: at 3, rows 0 to 2
        // without an outcome read as sent and row 3 as waiting.
        state = message_text(row < sent_shown ? window_texts::batch_sent : window_texts::batch_waiting);
    } else {
        switch (outcomes[row]->status) {
        case outcome_status::unchanged: state = message_text(window_texts::batch_unchanged); break;
        case outcome_status::changed: state = message_text(window_texts::batch_changed); break;
        case outcome_status::not_verified: state = message_text(window_texts::batch_not_verified); break;
        case outcome_status::refused:
            // The message's own line breaks become spaces, so the text wraps to the column's
            // width. It names the printer by the ID from before the change.
            state =
                QString::fromStdWString(status_message(outcomes[row]->refusal, planned.before.id, wide_message_text))
                    .replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            break;
        case outcome_status::not_answered: state = message_text(window_texts::batch_not_answered); break;
        // Takes in send_failed, not_found and ambiguous besides not_sent, the four that finish()
        // adds up as one number.
        default: state = message_text(window_texts::batch_not_sent); break;
        }
    }
    set_cell(row, state_column, state);
    m_preview->resizeRowToContents(static_cast<int>(row));  // a refusal wraps onto more lines
}

void batch_dialog::set_cell(std::size_t row, int column, const QString& text) {
    // The table owns its items and deletes the one that setItem replaces, so no pointer to a cell
    // may be kept across a refresh.
    auto* cell = new QTableWidgetItem(text);
    cell->setToolTip(text);  // whole, should the dialog be narrower than the values
    m_preview->setItem(static_cast<int>(row), column, cell);
}

// The note's words are its name for screen readers, which hear each change; "状态" names it while empty.
void batch_dialog::show_note(const QString& text) {
    m_note->setText(text);
    m_note->setAccessibleName(text.isEmpty() ? message_text(window_texts::batch_state_name) : text);
}

void batch_dialog::apply() {
    if (started) return;
    // This copy of the password is wiped on each return path: by `refuse` below, or right after
    // the run has been handed over.
    std::wstring typed = m_password->text().toStdWString();
    // Wipes before the box is shown, so the copy does not last as long as the box stays open.
    const auto refuse = [&](const QString& message, QWidget* field) {
        wipe(typed);
        show_message_box(this, message, box_icon::exclamation);
        if (field) field->setFocus();
    };
    if (plan.problem) {
        // Picks the entry to focus; a problem in any field not named here goes to the start
        // address.
        QWidget* field = plan.problem->field == entry_field::id        ? m_start_id
                         : plan.problem->field == entry_field::mask    ? m_mask
                         : plan.problem->field == entry_field::gateway ? m_gateway
                                                                       : m_start_ip;
        return refuse(message_text(plan.problem->message.c_str()), field);
    }
    if (plan.any_conflict()) return refuse(message_text(window_texts::batch_has_conflicts), m_start_ip);
    if (any_held()) return refuse(message_text(window_texts::batch_has_held), m_start_ip);
    // At least one row must change something. No single field is to blame, so the focus is left
    // alone.
    if (std::none_of(plan.rows.begin(), plan.rows.end(), [](const batch_row& row) { return row.changed(); }))
        return refuse(message_text(window_texts::batch_nothing_to_change), nullptr);
    if (const auto problem = password_error(typed)) return refuse(message_text(problem->message.c_str()), m_password);

    // Every selected printer is a row, so that row k is the plan's; those that keep their
    // settings end "unchanged" without a send.
    change_runner& writes = change_runner::instance();
    change_options options = writes.run_options(true, false);
    // The run gets copies of all listed records, not just the selected ones, and so does not
    // depend on the pointers in `listed`.
    std::vector<device_info> printers;
    printers.reserve(listed.size());
    for (const device_info* record : listed) printers.push_back(*record);
    options.listed = std::move(printers);
    std::vector<change_row> rows;
    rows.reserve(plan.rows.size());
    for (const batch_row& planned : plan.rows)
        rows.push_back({0, {planned.before.mac}, settings_of(planned.after), {}, planned.printer});
    auto started_run =
        std::make_unique<change_run>(std::move(rows), typed, std::move(options), std::chrono::steady_clock::now());
    // Taken before the move below empties started_run. The dialog does not own the run; it uses
    // this pointer to ask about rows, to cancel and to stop.
    const change_run* starting = started_run.get();
    // Becomes null when the dialog is destroyed, so a callback that comes later does nothing.
    const QPointer<batch_dialog> alive(this);
    // A refusal can arrive in two ways, as the return value here or later through `refused`; both
    // end in not_started().
    const auto refused =
        writes.start(std::move(started_run), {.refused =
                                                  [alive](const run_problem& problem) {
                                                      if (alive) alive->not_started(problem);
                                                  },
                                              .settled =
                                                  [alive](std::size_t row, const row_outcome& outcome) {
                                                      if (alive) alive->settled(row, outcome);
                                                  },
                                              .ended =
                                                  [alive](const change_run& ended) {
                                                      if (alive) alive->finish(ended);
                                                  }});
    wipe(typed);
    if (refused) return not_started(*refused);
    run = starting;
    started = true;
    // settled() indexes this vector, so it has to be sized before the first outcome arrives.
    outcomes.assign(plan.rows.size(), std::nullopt);
    lock_entries(true);
    show_note(QString());
    // Redraws each row now that `started` is set, which replaces the plan's texts with waiting;
    // show_sent then marks the rows already handed out.
    for (std::size_t row = 0; row < plan.rows.size(); ++row) show_state(row);
    show_sent();
}

// Cancel is left out on purpose of use: it has to work while the fields are locked.
void batch_dialog::lock_entries(bool locked) {
    for (QWidget* entry :
         std::initializer_list<QWidget*>{m_start_ip, m_mask, m_gateway, m_dhcp, m_start_id, m_password})
        entry->setEnabled(!locked);
    m_apply->setEnabled(!locked);
}

// Nothing was sent: the plan is on show again, ready for another try, and the note says why.
void batch_dialog::not_started(const run_problem& problem) {
    run = nullptr;
    // Must be cleared before refresh_plan, which returns at once while `started` is set.
    started = cancelled = false;
    sent_shown = 0;
    lock_entries(false);
    m_cancel->setEnabled(true);
    m_progress->setValue(0);
    refresh_plan();
    // Comes after refresh_plan, which writes a note of its own and would replace this one.
    show_note(run_problem_text(problem));
}

// Moves on from where it last stopped to the first row that is neither settled nor handed out.
// With row 0 settled, rows 1 and 2 handed out and row 3 not, sent_shown goes from 0 to 3 and only
// rows 1 and 2 are redrawn.
void batch_dialog::show_sent() {
    while (run && sent_shown < plan.rows.size() && (outcomes[sent_shown] || run->handed_out(sent_shown))) {
        // Advanced before show_state, which compares the row with sent_shown to choose between
        // sent and waiting.
        const std::size_t row = sent_shown++;
        if (!outcomes[row]) show_state(row);
    }
}

void batch_dialog::settled(std::size_t row, const row_outcome& outcome) {
    outcomes[row] = outcome;
    show_state(row);
    show_sent();
    // Counted afresh instead of incremented, so a row reported twice moves the bar only once.
    m_progress->setValue(static_cast<int>(
        std::count_if(outcomes.begin(), outcomes.end(), [](const auto& known) { return known.has_value(); })));
}

// While sending, Cancel and Escape stop what is not sent yet; the dialog closes once the run has ended.
void batch_dialog::reject() {
    // Without a run, before the start or after the end, this is an ordinary close.
    if (!run) return QDialog::reject();
    if (cancelled) return;
    cancelled = true;
    // Only asks for the cancellation. `run` stays set and the dialog stays open until the runner
    // calls finish() or not_started().
    change_runner::instance().cancel(*run);
    m_cancel->setEnabled(false);
    show_note(message_text(window_texts::batch_cancelling));
}

void batch_dialog::finish(const change_run& ended) {
    // From here on reject() closes the dialog, and show_sent no longer touches the run.
    run = nullptr;
    // What each row showed as it settled was what was known then; the verification may have said more.
    const std::vector<row_outcome> final_outcomes = ended.outcomes();
    for (std::size_t row = 0; row < outcomes.size() && row < final_outcomes.size(); ++row) {
        outcomes[row] = final_outcomes[row];
        show_state(row);
    }
    const auto count = [&](std::initializer_list<outcome_status> statuses) {
        return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(), [&](const auto& known) {
            return known && std::find(statuses.begin(), statuses.end(), known->status) != statuses.end();
        }));
    };
    // Unchanged rows are in none of the numbers: with 2 changed, 1 unchanged, 1 refused and 1 not
    // found, the counts are 2, 0, 1, 0 and 1, which add up to 4 of 5 rows.
    QString summary = formatted_message(window_texts::batch_summary, count({outcome_status::changed}),
                                        count({outcome_status::not_verified}), count({outcome_status::refused}),
                                        count({outcome_status::not_answered}),
                                        count({outcome_status::not_sent, outcome_status::send_failed,
                                               outcome_status::not_found, outcome_status::ambiguous}));
    // A journal problem goes above the counts and does not replace them.
    if (const auto& reason = ended.journal_problem())
        summary = message_text(window_texts::not_settled) + QStringLiteral("\n") +
                  QString::fromLocal8Bit(reason->c_str()) + QStringLiteral("\n") + summary;
    show_note(summary);
    // The bar is filled even if some rows were never sent, for instance after a cancellation.
    m_progress->setValue(static_cast<int>(plan.rows.size()));
    // The same button and slot as before: with `run` cleared, reject() now closes. Apply and the
    // fields stay locked.
    m_cancel->setText(message_text(window_texts::batch_close));
    m_cancel->setEnabled(true);
    m_cancel->setDefault(true);
    m_cancel->setFocus();
}

}  // namespace vornel::ui
