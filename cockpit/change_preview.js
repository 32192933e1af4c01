// A change's preview, before → after, from vornel-cli's records ({id, ip, mask, gateway, mac, dhcp}).
import { _ } from "./texts.js";

export const record_fields = [
    ["id", "打印机ID"], ["ip", "IP地址"], ["mask", "子网掩码"], ["gateway", "网关"], ["mac", "MAC地址"], ["dhcp", "DHCP"],
];

export function field_text(record, key) {
    if (!record) return "";
    if (key === "dhcp") return record.dhcp ? _("开") : _("关");
    return String(record[key]);
}

// Each field the change alters, as its title, the value before and the value after.
export function changed_fields(before, after) {
    return record_fields.filter(([key]) => before && after && field_text(before, key) !== field_text(after, key))
        .map(([key, title]) => `${_(title)} ${field_text(before, key)} → ${field_text(after, key)}`);
}

// The outcome in the page's language: the window's word for what went as planned or was never
// sent, vornel-cli's message (a refusal's words, already in the program's language) for anything
// else.
const status_words = {
    "would change": "将更改",
    unchanged: "无需更改",
    changed: "已更改",
    "not answered": "没有回应",
    "not sent": "未发送",
    "not verified": "已确认，但搜索未见新设置",
};
const worded = new Set(["would change", "unchanged", "changed", "not sent"]);

export function outcome_text(outcome) {
    const word = status_words[outcome.status] ? _(status_words[outcome.status]) : outcome.status;
    return worded.has(outcome.status) || !outcome.message ? word : outcome.message;
}
