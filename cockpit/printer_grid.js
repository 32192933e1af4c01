// The printer list as a WAI-ARIA grid that puts only the rows in view into the page, so that
// tens of thousands of printers scroll as smoothly as ten. One cell is the grid's tab stop;
// the arrow keys, Home, End, Page Up and Page Down move it, Space selects, Enter sorts (on a
// heading) or opens the row (on_open, where the page offers changes).
import { _, format } from "./texts.js";
import { element } from "./elements.js";

export const columns = [
    { key: "id", title: "打印机ID" },
    { key: "ip", title: "IP地址" },
    { key: "mac", title: "MAC地址" },
    { key: "mask", title: "子网掩码" },
    { key: "gateway", title: "网关" },
    { key: "dhcp", title: "DHCP" },
    { key: "first_seen", title: "首次发现" },
    { key: "last_seen", title: "最近发现" },
    { key: "state", title: "状态" },
    { key: "conflicts", title: "冲突" },
];

// Rows drawn beyond the view on each side, so that a scroll shows no empty band.
const overscan = 8;
// The header row is row -1 of the focus, and column 0 the selection's.
const header = -1;
// Marks a row with no tab stop.
const no_row = -2;
const column_count = columns.length + 1;

export class printer_grid {
    // grid: the element with role=grid; on_sort(column) when a header asks; on_selection()
    // when the selection changed.
    constructor(grid, { on_sort, on_selection }) {
        this.grid = grid;
        this.on_sort = on_sort;
        this.on_selection = on_selection;
        this.rows = [];
        this.selected = new Set();
        this.focus_row = header;
        this.focus_column = 1;
        this.anchor_row = null;
        this.drawn = new Map();
        this.grid.setAttribute("aria-colcount", String(column_count));
        this.head = element("div", { role: "rowgroup", class: "grid-head" });
        this.header_row = element("div", { role: "row", "aria-rowindex": "1", class: "grid-row" });
        this.select_all = element("input", { type: "checkbox", tabindex: "-1", "aria-label": _("选择所有显示的打印机") });
        const select_cell = element("div", { role: "columnheader", "aria-colindex": "1", class: "grid-cell select" });
        select_cell.append(this.select_all);
        this.header_row.append(select_cell);
        this.header_cells = columns.map((column, number) => {
            const cell = element("div", { role: "columnheader", "aria-colindex": String(number + 2), class: "grid-cell",
                "data-column": column.key }, _(column.title));
            this.header_row.append(cell);
            return cell;
        });
        this.head.append(this.header_row);
        this.body = element("div", { role: "rowgroup", class: "grid-body" });
        this.grid.append(this.head, this.body);
        this.row_height = this.measure_row_height();
        this.grid.addEventListener("scroll", () => this.schedule_draw());
        window.addEventListener("resize", () => this.schedule_draw());
        this.grid.addEventListener("keydown", (event) => this.key_down(event));
        this.grid.addEventListener("click", (event) => this.clicked(event));
        this.grid.addEventListener("focusin", (event) => this.focused(event));
        this.grid.addEventListener("dblclick", (event) => {
            const drawn = event.target.closest(".grid-body [role=row]");
            if (drawn) this.on_open?.(this.rows[Number(drawn.dataset.row)]);
        });
        this.draw_header();
    }

    measure_row_height() {
        const probe = element("div", { class: "grid-row", "aria-hidden": "true" });
        probe.append(element("div", { class: "grid-cell" }, "0"));
        this.body.append(probe);
        const height = probe.getBoundingClientRect().height || 28;
        probe.remove();
        return height;
    }

    // rows: what the filter shows, in order; sort: the column and direction shown in the header.
    show(rows, sort) {
        const focused_mac = this.focus_row >= 0 ? this.rows[this.focus_row]?.mac : null;
        const had_focus = this.grid.contains(document.activeElement);
        this.rows = rows;
        this.sort = sort;
        if (focused_mac !== null) {
            const found = rows.findIndex((row) => row.mac === focused_mac);
            this.focus_row = found >= 0 ? found : Math.min(this.focus_row, rows.length - 1);
        }
        this.anchor_row = null;
        this.grid.setAttribute("aria-rowcount", String(rows.length + 1));
        this.body.style.height = `${rows.length * this.row_height}px`;
        for (const drawn of this.drawn.values()) drawn.remove();
        this.drawn.clear();
        this.draw_header();
        this.draw();
        if (had_focus) this.focus_cell();
    }

    draw_header() {
        for (const [number, column] of columns.entries()) {
            const cell = this.header_cells[number];
            if (this.sort?.column === column.key)
                cell.setAttribute("aria-sort", this.sort.descending ? "descending" : "ascending");
            else cell.removeAttribute("aria-sort");
        }
        const shown_selected = this.rows.filter((row) => this.selected.has(row.mac)).length;
        this.select_all.checked = this.rows.length > 0 && shown_selected === this.rows.length;
        this.select_all.indeterminate = shown_selected > 0 && shown_selected < this.rows.length;
        this.mark_tab_stop(this.header_row, header);
    }

    schedule_draw() {
        if (this.draw_pending) return;
        this.draw_pending = true;
        requestAnimationFrame(() => {
            this.draw_pending = false;
            this.draw();
        });
    }

    // The rows in view (and the focused one, wherever it is) in the page; the others out of it.
    draw() {
        const top = this.grid.scrollTop;
        const first = Math.max(0, Math.floor(top / this.row_height) - overscan);
        const last = Math.min(this.rows.length - 1,
            Math.ceil((top + this.grid.clientHeight) / this.row_height) + overscan);
        for (const [number, drawn] of this.drawn) {
            if ((number < first || number > last) && number !== this.focus_row) {
                drawn.remove();
                this.drawn.delete(number);
            }
        }
        for (let number = first; number <= last; number++) {
            if (!this.drawn.has(number)) {
                const drawn = this.make_row(number);
                this.drawn.set(number, drawn);
                this.body.append(drawn);
            }
        }
    }

    make_row(number) {
        const row = this.rows[number];
        const drawn = element("div", { role: "row", "aria-rowindex": String(number + 2), class: "grid-row",
            "aria-selected": String(this.selected.has(row.mac)) });
        drawn.style.transform = `translateY(${number * this.row_height}px)`;
        drawn.dataset.row = String(number);
        if (row.gone) drawn.classList.add("gone");
        if (row.conflicts.length) drawn.classList.add("conflict");
        const select_cell = element("div", { role: "gridcell", "aria-colindex": "1", class: "grid-cell select" });
        const box = element("input", { type: "checkbox", tabindex: "-1",
            "aria-label": format(_("选择打印机 %ls"), row.mac) });
        box.checked = this.selected.has(row.mac);
        select_cell.append(box);
        drawn.append(select_cell);
        for (const [column_number, column] of columns.entries()) {
            const cell = element("div", { role: "gridcell", "aria-colindex": String(column_number + 2),
                class: `grid-cell ${column.key}` }, row.texts[column.key]);
            if (column.key === "state" && row.texts.state) cell.classList.add(row.gone ? "mark-gone" : "mark-state");
            if (column.key === "conflicts" && row.texts.conflicts) {
                cell.classList.add("mark-conflict");
                cell.title = row.texts.conflicts;  // the column cuts a long list of others short
            }
            drawn.append(cell);
        }
        this.mark_tab_stop(drawn, number);
        return drawn;
    }

    mark_tab_stop(drawn, number) {
        for (const cell of drawn.children) {
            const column = Number(cell.getAttribute("aria-colindex")) - 1;
            cell.tabIndex = number === this.focus_row && column === this.focus_column ? 0 : -1;
        }
    }

    row_element(number) {
        return number === header ? this.header_row : this.drawn.get(number);
    }

    // Moves the tab stop to a cell, scrolls it into view and gives it the keyboard.
    move_focus(row, column) {
        const old = this.row_element(this.focus_row);
        this.focus_row = Math.max(header, Math.min(row, this.rows.length - 1));
        this.focus_column = Math.max(0, Math.min(column, column_count - 1));
        if (old) this.mark_tab_stop(old, no_row);
        this.scroll_to(this.focus_row);
        this.draw();
        this.focus_cell();
    }

    scroll_to(number) {
        if (number === header) return;
        const head = this.head.offsetHeight;
        const top = number * this.row_height;
        const view = this.grid.clientHeight - head;
        if (top < this.grid.scrollTop) this.grid.scrollTop = top;
        else if (top + this.row_height > this.grid.scrollTop + view) this.grid.scrollTop = top + this.row_height - view;
    }

    focus_cell() {
        const drawn = this.row_element(this.focus_row);
        if (!drawn) return;
        this.mark_tab_stop(drawn, this.focus_row);
        drawn.children[this.focus_column].focus({ preventScroll: true });
    }

    // A click or Tab into a cell makes it the tab stop.
    focused(event) {
        const cell = event.target.closest("[role=gridcell], [role=columnheader]");
        if (!cell) return;
        const drawn = cell.parentElement;
        const row = drawn === this.header_row ? header : Number(drawn.dataset.row);
        const column = Number(cell.getAttribute("aria-colindex")) - 1;
        if (row === this.focus_row && column === this.focus_column) return;
        const old = this.row_element(this.focus_row);
        this.focus_row = row;
        this.focus_column = column;
        if (old) this.mark_tab_stop(old, no_row);
        this.mark_tab_stop(drawn, row);
    }

    page_rows() {
        return Math.max(1, Math.floor((this.grid.clientHeight - this.head.offsetHeight) / this.row_height) - 1);
    }

    key_down(event) {
        const row = this.focus_row;
        const column = this.focus_column;
        const moves = {
            ArrowDown: () => [row + 1, column],
            ArrowUp: () => [row - 1, column],
            ArrowRight: () => [row, column + 1],
            ArrowLeft: () => [row, column - 1],
            Home: () => (event.ctrlKey ? [0, column] : [row, 0]),
            End: () => (event.ctrlKey ? [this.rows.length - 1, column] : [row, column_count - 1]),
            PageDown: () => [Math.min(this.rows.length - 1, Math.max(row, 0) + this.page_rows()), column],
            PageUp: () => [Math.max(0, row - this.page_rows()), column],
        };
        if (moves[event.key]) {
            event.preventDefault();
            const [to_row, to_column] = moves[event.key]();
            if (event.shiftKey && to_row >= 0 && row >= 0 && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
                this.anchor_row ??= row;
                this.select_range(this.anchor_row, to_row);
            }
            this.move_focus(to_row, to_column);
        } else if (event.key === " " || event.key === "Enter") {
            event.preventDefault();
            if (row === header) this.header_pressed(column);
            else if (event.key === " ") this.toggle(row);
            else this.on_open?.(this.rows[row]);
        } else if (event.key === "a" && (event.ctrlKey || event.metaKey)) {
            event.preventDefault();
            this.select_all_shown(true);
        }
    }

    header_pressed(column) {
        if (column === 0) this.select_all_shown(!this.select_all.checked);
        else this.on_sort(columns[column - 1].key);
    }

    clicked(event) {
        const cell = event.target.closest("[role=gridcell], [role=columnheader]");
        if (!cell) return;
        const column = Number(cell.getAttribute("aria-colindex")) - 1;
        if (cell.parentElement === this.header_row) {
            if (event.target === this.select_all) event.preventDefault();
            this.header_pressed(column);
            return;
        }
        const row = Number(cell.parentElement.dataset.row);
        if (event.target.type === "checkbox") event.preventDefault();
        if (event.shiftKey && this.anchor_row !== null) this.select_range(this.anchor_row, row);
        else if (column === 0 || event.ctrlKey || event.metaKey) this.toggle(row);
        else this.select_only(row);
        this.anchor_row ??= row;
        if (!event.shiftKey) this.anchor_row = row;
    }

    toggle(number) {
        const mac = this.rows[number].mac;
        if (this.selected.has(mac)) this.selected.delete(mac);
        else this.selected.add(mac);
        this.selection_changed();
    }

    select_only(number) {
        this.selected = new Set([this.rows[number].mac]);
        this.selection_changed();
    }

    select_range(from, to) {
        const [low, high] = from < to ? [from, to] : [to, from];
        for (let number = low; number <= high; number++) this.selected.add(this.rows[number].mac);
        this.selection_changed();
    }

    select_all_shown(on) {
        for (const row of this.rows) {
            if (on) this.selected.add(row.mac);
            else this.selected.delete(row.mac);
        }
        this.selection_changed();
    }

    selection_changed() {
        for (const [number, drawn] of this.drawn) {
            const on = this.selected.has(this.rows[number].mac);
            drawn.setAttribute("aria-selected", String(on));
            drawn.firstElementChild.firstElementChild.checked = on;
        }
        this.draw_header();
        this.on_selection(this.selected);
    }
}
