// One change for several listed printers, as the window's batch dialog plans it: consecutive
// addresses from a start address, passing over every address another listed printer holds,
// optionally consecutive IDs, one mask, gateway and DHCP switch; and the plan as the CSV that
// `vornel-cli apply` reads, which checks every cell with the window's entry checks.
import { address_key } from "./printer_rows.js";

const dotted_quad = /^(?:(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)\.){3}(?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)$/;

function address_text(number) {
    return [24, 16, 8, 0].map((shift) => (number >>> shift) & 255).join(".");
}

// The last address a plan may hand out: the subnet's last host with DHCP off, else the last
// below the limited broadcast.
function last_address(start, mask, fixed) {
    if (!fixed) return 0xFFFFFFFE;
    const broadcast = ((start & mask) | ~mask) >>> 0;
    return (~mask >>> 0) > 1 ? broadcast - 1 : broadcast;
}

// settings: { start_ip, mask, gateway, dhcp, start_id } as typed. Returns { problem: {field,
// message} } or { rows: [{ before, after }] }, `after` holding what the CSV gives vornel-cli.
export function plan_batch(listed, selected, settings) {
    const new_addresses = !settings.dhcp || settings.start_ip !== "";
    let next = 0;
    let last = 0;
    if (new_addresses) {
        if (!dotted_quad.test(settings.start_ip)) return { problem: { field: "start_ip", message: "IP地址不合法!" } };
        if (!dotted_quad.test(settings.mask)) return { problem: { field: "mask", message: "子网掩码不合法!" } };
        next = address_key(settings.start_ip);
        last = last_address(next, address_key(settings.mask), !settings.dhcp);
    }
    let start_id = null;
    if (settings.start_id !== "") {
        if (!/^\d+$/.test(settings.start_id)) return { problem: { field: "start_id", message: "请输入一个正整数。" } };
        start_id = Number(settings.start_id);
        if (start_id === 0) return { problem: { field: "start_id", message: "ID不能为0!" } };
        if (start_id + selected.length - 1 > 0xFFFFFFFF)
            return { problem: { field: "start_id", message: "从起始ID起，没有足够的ID分配给所选的打印机!" } };
    }
    const held = new Map();
    for (const printer of listed) {
        const key = address_key(printer.ip);
        held.set(key, (held.get(key) || 0) + 1);
    }
    const rows = [];
    for (const [number, before] of selected.entries()) {
        const after = { mac: before.mac, ip: "", id: "", mask: settings.mask, gateway: settings.gateway, dhcp: settings.dhcp };
        if (new_addresses) {
            const own = address_key(before.ip);
            // Another printer's address is passed over; the printer's own is its to keep.
            while (next <= last && (held.get(next) || 0) > (next === own ? 1 : 0)) next++;
            if (next > last)
                return { problem: { field: "start_ip", message: "从起始IP地址起，子网内没有足够的空闲地址分配给所选的打印机!" } };
            after.ip = address_text(next++);
        }
        if (start_id !== null) after.id = String(start_id + number);
        rows.push({ before, after });
    }
    if (start_id !== null && shares_an_id(listed, rows))
        return { problem: { field: "start_id", message: "计划中的IP地址或ID与其他打印机冲突，请修改起始IP地址或起始ID!" } };
    return { rows };
}

// Whether a planned ID is another listed printer's, once the plan is done (addresses cannot be:
// the plan passes over those others hold).
function shares_an_id(listed, rows) {
    const planned = new Map(rows.map(({ before, after }) => [before.mac, after.id]));
    const holders = new Map();
    for (const printer of listed) {
        const id = planned.get(printer.mac) ?? String(printer.id);
        holders.set(id, (holders.get(id) || 0) + 1);
    }
    return rows.some(({ after }) => holders.get(after.id) > 1);
}

// A cell in double quotes, so that no typed text can make a cell or a row of its own.
function cell(value) {
    return `"${String(value).replaceAll('"', '""')}"`;
}

export function plan_csv(rows) {
    const lines = ["mac,id,ip,mask,gateway,dhcp"];
    for (const { after } of rows)
        lines.push([after.mac, after.id, after.ip, after.mask, after.gateway, after.dhcp ? "on" : "off"].map(cell).join(","));
    return lines.join("\n") + "\n";
}

// A plan's CSV column as the batch's field it came from.
export const plan_columns = { ip: "start_ip", id: "start_id", mask: "mask", gateway: "gateway", dhcp: "dhcp",
    password: "password" };
