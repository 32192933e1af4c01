// The page's history, as the window's history dialog has it: the journal's changes and the
// watch's events in two WAI-ARIA tabs (the arrow keys, Home and End move between them), newest
// first, under one printer filter, each change with its undo for a user who may change.
import { _, format, without_accelerator } from "./texts.js";
import { element } from "./elements.js";
import { change_rows, entry_matches, event_matches, event_rows } from "./history_rows.js";
import { may_change } from "./change_right.js";
import { undo_dialog } from "./undo_dialog.js";

// The newest rows shown of each table: a watch over many printers keeps many events, and the
// page stays as quick as with a few.
const rows_shown = 500;

const change_columns = ["序号", "时间", "操作者", "程序", "打印机", "更改", "结果"];
const event_columns = ["时间", "事件", "打印机", "详情"];

function table_of(name, headings) {
    const table = element("table", { class: "history-table", "aria-label": _(name) });
    const head = element("tr");
    for (const heading of headings) head.append(element("th", { scope: "col" }, _(heading)));
    table.append(element("thead"), element("tbody"));
    table.tHead.append(head);
    return table;
}

export class history_view {
    // section: the element the history goes into; vornel_cli(...args) runs it for reading.
    constructor(section, vornel_cli) {
        this.vornel_cli = vornel_cli;
        this.may_change = false;
        this.title = element("h2", { id: "history-title" }, _("更改历史"));
        this.problem = element("p", { class: "problem", role: "alert", hidden: "" });
        const filter_row = element("div", { class: "history-filter" });
        this.filter = element("input", { type: "search", id: "history-filter", autocomplete: "off", spellcheck: "false",
            title: _("按打印机ID、IP地址或MAC地址筛选") });
        filter_row.append(element("label", { for: "history-filter" }, without_accelerator(_("打印机(&P):"))), this.filter);
        this.filter.addEventListener("input", () => {
            this.show_changes();
            this.show_events(this.held_events);
        });
        this.tabs = element("div", { role: "tablist", "aria-labelledby": "history-title" });
        this.changes_tab = this.make_tab("changes", _("更改(&C)"));
        this.events_tab = this.make_tab("events", _("监视事件(&E)"));
        this.changes_count = element("p", { class: "status", id: "changes-count" });
        this.events_count = element("p", { class: "status", id: "events-count" });
        this.changes = table_of("更改记录", change_columns);
        this.events = table_of("监视到的事件", event_columns);
        this.changes_panel = this.make_panel("changes", this.changes_count, this.changes);
        this.events_panel = this.make_panel("events", this.events_count, this.events);
        this.events_panel.hidden = true;
        section.setAttribute("aria-labelledby", "history-title");
        section.append(this.title, this.problem, filter_row, this.tabs, this.changes_panel, this.events_panel);
        this.tabs.addEventListener("keydown", (event) => this.tab_key(event));
        this.entries = [];
        this.held_events = [];
        // The undo's dialog only for a user who may change: nobody else gets its controls.
        this.dialog = null;
        may_change().then((allowed) => {
            this.may_change = allowed;
            if (allowed) this.dialog = new undo_dialog(section, () => this.read_changes());
            this.show_changes();
        });
        this.read_changes();
    }

    make_tab(name, title) {
        const tab = element("button", { type: "button", role: "tab", id: `${name}-tab`, "aria-controls": `${name}-panel` },
            without_accelerator(title));
        tab.addEventListener("click", () => this.choose(tab));
        this.tabs.append(tab);
        this.mark_tab(tab, name === "changes");
        return tab;
    }

    make_panel(name, ...contents) {
        const panel = element("div", { role: "tabpanel", id: `${name}-panel`, "aria-labelledby": `${name}-tab`,
            tabindex: "0", class: "history-panel" });
        panel.append(...contents);
        return panel;
    }

    mark_tab(tab, chosen) {
        tab.setAttribute("aria-selected", String(chosen));
        tab.tabIndex = chosen ? 0 : -1;
    }

    choose(tab) {
        const changes = tab === this.changes_tab;
        this.mark_tab(this.changes_tab, changes);
        this.mark_tab(this.events_tab, !changes);
        this.changes_panel.hidden = !changes;
        this.events_panel.hidden = changes;
        if (changes) this.read_changes();
    }

    tab_key(event) {
        const tabs = [this.changes_tab, this.events_tab];
        const at = tabs.indexOf(document.activeElement);
        const moves = { ArrowRight: at + 1, ArrowLeft: at - 1 + tabs.length, Home: 0, End: tabs.length - 1 };
        if (at < 0 || !(event.key in moves)) return;
        event.preventDefault();
        const tab = tabs[moves[event.key] % tabs.length];
        this.choose(tab);
        tab.focus();
    }

    // Said once, though the events are read again every second: an alert is announced each time.
    say_problem(text) {
        if (this.problem.textContent === text) return;
        this.problem.textContent = text;
        this.problem.hidden = !text;
    }

    read_changes() {
        this.vornel_cli("history", "--format", "json")
            .then((text) => {
                this.say_problem("");
                this.entries = JSON.parse(text).entries;
                this.show_changes();
            })
            .catch((problem) => this.say_problem(_("无法读取更改记录：") + problem.message));
    }

    count_text(shown, total) {
        return shown < total ? format(_("显示最近 %d 条，共 %d 条"), shown, total) : "";
    }

    needle() {
        return this.filter.value.trim().toLowerCase();
    }

    show_changes() {
        const needle = this.needle();
        const matching = this.entries.filter((entry) => entry_matches(entry, needle));
        const rows = change_rows(matching.slice(0, rows_shown));
        const head = this.changes.tHead.rows[0];
        const undo_heading = without_accelerator(_("撤销(&U)"));
        if (this.may_change && head.cells.length === change_columns.length)
            head.append(element("th", { scope: "col" }, undo_heading));
        const body = element("tbody");
        for (const row of rows) {
            const line = element("tr");
            for (const [column, text] of row.cells.entries()) {
                const cell = element("td", {}, text);
                if (column === row.cells.length - 1 && row.detail) cell.title = row.detail;
                line.append(cell);
            }
            if (this.may_change) {
                const cell = element("td");
                if (row.undoable) {
                    const button = element("button", { type: "button", class: "undo" }, undo_heading);
                    button.setAttribute("aria-label", format(_("撤销更改 %d"), row.entry));
                    button.addEventListener("click", () => this.dialog.open(row.entry, row.cells[4], row.cells[5]));
                    cell.append(button);
                }
                line.append(cell);
            }
            body.append(line);
        }
        this.changes.tBodies[0].replaceWith(body);
        this.changes_count.textContent = this.count_text(rows.length, matching.length);
    }

    // events: every event the watch kept, oldest first.
    show_events(events) {
        this.held_events = events;
        const needle = this.needle();
        const matching = needle ? events.filter((event) => event_matches(event, needle)) : events;
        const rows = event_rows(matching.slice(-rows_shown));
        const body = element("tbody");
        for (const row of rows) {
            const line = element("tr");
            for (const text of row.cells) line.append(element("td", {}, text));
            body.append(line);
        }
        this.events.tBodies[0].replaceWith(body);
        this.events_count.textContent = this.count_text(rows.length, matching.length);
    }
}
