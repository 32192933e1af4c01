// The list's rows from vornel-cli's JSON: the watch's stored list with a search's answers over
// it, each printer's state and the values it shares with others, and the order and filter.
import { _, format, local_time } from "./texts.js";

// As the window's list: at most three others named in a conflict, then how many more.
const conflicts_named = 3;

const conflict_headings = {
    id: "打印机ID与其他打印机相同：",
    ip: "IP地址与其他打印机相同：",
    mac: "MAC地址与其他打印机相同：",
};

// An IPv4 address as one number, so that 10.77.0.99 comes before 10.77.0.100.
export function address_key(text) {
    const bytes = String(text || "").split(".");
    if (bytes.length !== 4) return -1;
    return bytes.reduce((key, byte) => key * 256 + (Number(byte) & 255), 0);
}

// vornel-cli writes MAC addresses in one fixed-width form, so their text orders as their bytes.
function mac_key(text) {
    return String(text || "").toUpperCase();
}

// The stored list (`printers`) with the last search's answers (`search`) over it, until the
// watch has searched again since (its stored time is no longer the one it had when the search
// began): no clocks of two machines are compared. `back` holds the printers seen gone before.
export function merged_printers(stored, search, back) {
    const by_mac = new Map();
    for (const printer of stored?.printers || []) by_mac.set(printer.mac, { ...printer, back: back.has(printer.mac) });
    if (!search || (stored?.searched ?? null) !== search.stored_searched) return [...by_mac.values()];
    for (const found of search.printers) {
        const known = by_mac.get(found.mac);
        by_mac.set(found.mac, {
            ...found,
            first_seen: known ? known.first_seen : search.time,
            last_seen: search.time,
            missed: 0,
            gone: false,
            back: known ? known.gone || known.back : false,
        });
    }
    return [...by_mac.values()];
}

// Each time as the page shows it, formatted once: a search gives thousands of printers the same
// last-seen time, and formatting is most of what a refresh of 20,000 rows costs.
const shown_times = new Map();
function shown_time(iso) {
    let text = shown_times.get(iso);
    if (text === undefined) {
        text = local_time(iso);
        shown_times.set(iso, text);
    }
    return text;
}

function state_text(printer) {
    if (printer.gone) return _("已消失");
    if (printer.back) return _("又出现");
    if (printer.missed > 0) return format(_("未应答 %d 次"), printer.missed);
    return "";
}

// How a state sorts: answering first, then missing, back, gone.
function state_rank(printer) {
    if (printer.gone) return 3;
    if (printer.back) return 2;
    return printer.missed > 0 ? 1 : 0;
}

// For each printer still answering, the values it shares with other such printers, the others
// named. A group is made only for a value a second printer has: nearly every value is one
// printer's, and a list for each of 20,000 would keep the collector busy past 50 ms.
function shared_values(rows) {
    const answering = rows.filter((row) => !row.gone);
    for (const field of ["id", "ip", "mac"]) {
        const first_holder = new Map();
        const shared = new Map();
        for (const row of answering) {
            const value = row[field];
            const first = first_holder.get(value);
            if (first === undefined) {
                first_holder.set(value, row);
                continue;
            }
            const group = shared.get(value);
            if (group) group.push(row);
            else shared.set(value, [first, row]);
        }
        for (const group of shared.values())
            for (const row of group) row.conflicts.push({ field, others: group.filter((other) => other !== row) });
    }
}

function conflict_text(conflict) {
    const words = [_(conflict_headings[conflict.field])];
    for (const other of conflict.others.slice(0, conflicts_named))
        words.push(format(_("打印机：%d（%ls）"), other.id, `${other.ip}, ${other.mac}`));
    if (conflict.others.length > conflicts_named)
        words.push(format(_("另有 %d 台"), conflict.others.length - conflicts_named));
    return words.join(" ");
}

// A row of the grid: the printer, its sort keys, and its texts, made the first time something
// shows or filters it: of 20,000 rows a grid shows a few dozen.
class printer_row {
    constructor(printer) {
        Object.assign(this, printer);
        this.conflicts = [];
    }

    get texts() {
        this.made_texts ??= {
            id: String(this.id),
            ip: this.ip,
            mac: this.mac,
            mask: this.mask,
            gateway: this.gateway,
            dhcp: this.dhcp ? _("开") : _("关"),
            first_seen: shown_time(this.first_seen),
            last_seen: shown_time(this.last_seen),
            state: state_text(this),
            conflicts: this.conflicts.map(conflict_text).join(" "),
        };
        return this.made_texts;
    }

    get filter_text() {
        this.made_filter_text ??= Object.values(this.texts).join("\n").toLowerCase();
        return this.made_filter_text;
    }
}

// Rows made between two looks at the browser's own work (input, painting): a slice of 20,000
// printers' rows in one go would hold the page for well over 50 ms.
const rows_a_slice = 4000;

// Lets the browser handle what waits (a key, a paint) before the work goes on.
function next_task() {
    return new Promise((resolve) => setTimeout(resolve, 0));
}

function sort_keys(row) {
    return {
        id: Number(row.id),
        ip: address_key(row.ip),
        mac: mac_key(row.mac),
        mask: address_key(row.mask),
        gateway: address_key(row.gateway),
        dhcp: row.dhcp ? 1 : 0,
        first_seen: row.first_seen || "",
        last_seen: row.last_seen || "",
        state: state_rank(row),
        conflicts: row.conflicts.length,
    };
}

// The rows the grid shows: each printer with its sort keys, its texts when asked for; made in
// slices, the browser free between them.
export async function printer_rows(printers) {
    const rows = [];
    for (let start = 0; start < printers.length; start += rows_a_slice) {
        if (start > 0) await next_task();
        for (const printer of printers.slice(start, start + rows_a_slice)) rows.push(new printer_row(printer));
    }
    await next_task();
    shared_values(rows);
    for (let start = 0; start < rows.length; start += rows_a_slice) {
        await next_task();
        for (const row of rows.slice(start, start + rows_a_slice)) row.keys = sort_keys(row);
    }
    return rows;
}

function compare_keys(a, b) {
    if (a < b) return -1;
    return a > b ? 1 : 0;
}

// The rows that contain the filter's text in any column, in the column's order (the MAC
// address breaking ties, so that the order holds from one refresh to the next).
export function shown_rows(rows, filter, column, descending) {
    const needle = filter.trim().toLowerCase();
    const shown = needle ? rows.filter((row) => row.filter_text.includes(needle)) : rows.slice();
    const direction = descending ? -1 : 1;
    shown.sort((a, b) => direction * compare_keys(a.keys[column], b.keys[column]) ||
        compare_keys(a.keys.mac, b.keys.mac));
    return shown;
}
