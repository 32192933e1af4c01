// The history's rows from vornel-cli's JSON: the journal's changes (`history --json`) and the
// watch's events (`history --events --json`), each cell in the words the window's history shows.
import { _, format, local_time } from "./texts.js";

// vornel-cli's record fields in its order, with DHCP as its table writes it.
const record_fields = ["id", "ip", "mac", "mask", "gateway", "dhcp"];

function field_text(record, field) {
    if (field === "dhcp") return record.dhcp ? "on" : "off";
    return String(record[field]);
}

// "ip 10.77.0.5 -> 10.77.0.9, dhcp off -> on": what differs from one record to the other, as
// vornel-cli and the window write it.
export function differences(before, after) {
    return record_fields.filter((field) => field_text(before, field) !== field_text(after, field))
        .map((field) => `${field} ${field_text(before, field)} -> ${field_text(after, field)}`)
        .join(", ");
}

// The window's "MAC, ID, IP" of a printer.
export function printer_text(record) {
    return `${record.mac}, ${record.id}, ${record.ip}`;
}

// The printer filter's fields of a record: its ID, IP and MAC address.
function printer_fields(record) {
    return record ? [String(record.id), record.ip, record.mac] : [];
}

function any_contains(fields, needle) {
    return fields.some((field) => field.toLowerCase().includes(needle));
}

// As the window's history filters: whether the text is part of the printer's ID, IP or MAC
// address before or after the change (`needle` in lower case; empty: every entry).
export function entry_matches(entry, needle) {
    return !needle || any_contains([...printer_fields(entry.printer), ...printer_fields(entry.asked)], needle);
}

// The same for an event: its printer before or after, or a conflict's printers or shared value.
export function event_matches(event, needle) {
    if (!needle) return true;
    const fields = [...printer_fields(event.before), ...printer_fields(event.after), ...(event.printers || [])];
    if (event.field !== undefined) fields.push(String(event.value));
    return any_contains(fields, needle);
}

// The journal's outcomes by vornel-cli's names, in the window's words.
const outcomes = {
    unknown: "未知",
    confirmed: "已确认",
    verified: "已验证",
    refused: "被拒绝",
    unanswered: "无回应",
    "send failed": "发送失败",
};

function outcome_text(entry) {
    const shown = outcomes[entry.outcome] ? _(outcomes[entry.outcome]) : entry.outcome;
    return entry.undo_of ? shown + format(_("（撤销 %lld）"), entry.undo_of) : shown;
}

// The changes as vornel-cli lists them, newest first.
export function change_rows(entries) {
    return entries.map((entry) => ({
        entry: entry.entry,
        undoable: entry.kind !== "password",
        cells: [
            String(entry.entry),
            local_time(entry.time),
            `${entry.user}@${entry.host}`,
            entry.program,
            printer_text(entry.printer),
            entry.kind === "password" ? _("密码") : differences(entry.printer, entry.asked),
            outcome_text(entry),
        ],
        detail: entry.detail || "",
    }));
}

const event_kinds = {
    appeared: "出现",
    changed: "设置改变",
    gone: "消失",
    back: "重新出现",
    "conflict began": "冲突开始",
    "conflict ended": "冲突结束",
};

function event_printer_text(event) {
    if (event.field !== undefined) return (event.printers || []).join(", ");
    return printer_text(event.after || event.before);
}

function event_detail_text(event) {
    if (event.field !== undefined) return `${event.field} ${event.value}`;
    return event.before && event.after ? differences(event.before, event.after) : "";
}

// The watch's events, which vornel-cli lists oldest first, newest first as the window shows them.
export function event_rows(events) {
    return events.slice().reverse().map((event) => ({
        cells: [
            local_time(event.time),
            event_kinds[event.event] ? _(event_kinds[event.event]) : event.event,
            event_printer_text(event),
            event_detail_text(event),
        ],
    }));
}
