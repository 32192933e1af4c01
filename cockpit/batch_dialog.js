// The batch over the selected printers, as the window's batch dialog: the plan previewed before
// → after by `vornel-cli apply PLAN --dry-run`, applied by `vornel-cli apply PLAN --progress`
// only once the preview is confirmed, each printer's outcome shown as it comes, and a cancel that
// ends the run (vornel-cli stops sending on SIGTERM and still says how each printer ended). The
// plan goes to a file of its own, since the password takes standard input.
import { _, format } from "./texts.js";
import { change_form, heading_text } from "./change_form.js";
import { change_not_started, run_change } from "./change_command.js";
import { changed_fields, outcome_text } from "./change_preview.js";
import { plan_batch, plan_columns, plan_csv } from "./batch_plan.js";
import { element } from "./elements.js";

const { cockpit } = window;

export class batch_dialog {
    constructor(on_changed) {
        this.on_changed = on_changed;
        this.form = new change_form("批量设置");
        const form = this.form;
        form.field("start_ip", "起始IP地址(&I):", {}, "DHCP开启时留空：各打印机保留原IP地址");
        form.field("mask", "子网掩码(&M):");
        form.field("gateway", "网关(&G):");
        form.field("dhcp", "DHCP(&D)", { type: "checkbox" });
        form.field("start_id", "起始ID(&N):", { inputmode: "numeric" }, "留空：各打印机保留原ID");
        form.field("password", "密码(&P):", { type: "password", autocomplete: "off" });
        this.progress = element("p", { class: "status", role: "status" });
        this.meter = element("progress", { "aria-label": _("进度"), hidden: "" });
        this.table = element("table", { class: "change-preview", "aria-label": heading_text("更改预览(&V):") });
        form.form.append(this.progress, this.meter);
        [this.check_button, this.apply_button] = form.steps({ preview: this.table, check: () => this.check(),
            apply: () => this.apply(), forget: () => this.forget_preview(), cancel: () => this.cancel() });
        form.on_escape = () => this.cancel();
    }

    open(listed, selected) {
        this.listed = listed;
        this.selected = selected;
        const first = selected[0];
        const values = { start_ip: first.ip, mask: first.mask, gateway: first.gateway, start_id: "" };
        for (const [key, value] of Object.entries(values)) this.form.fields.get(key).input.value = value;
        this.form.fields.get("dhcp").input.checked = Boolean(first.dhcp);
        this.forget_preview();
        this.form.open();
    }

    forget_preview() {
        if (this.applying) return;
        this.previewed = null;
        this.table.replaceChildren();
        this.progress.textContent = "";
        this.apply_button.disabled = true;
    }

    settings() {
        const form = this.form;
        return { start_ip: form.value("start_ip"), mask: form.value("mask"), gateway: form.value("gateway"),
            dhcp: form.value("dhcp"), start_id: form.value("start_id") };
    }

    // Runs `vornel-cli apply` over the plan's CSV, in a file that is removed afterwards.
    async run_plan(csv, extra, on_settled) {
        const path = (await cockpit.spawn(["mktemp", "--tmpdir", "vornel-plan-XXXXXXXX.csv"])).trim();
        const file = cockpit.file(path);
        try {
            await file.replace(csv);
            this.running = run_change(["apply", path, "--json", ...extra],
                this.form.fields.get("password").input.value + "\n", on_settled);
            if (this.cancelled) this.running.cancel();
            return await this.running.done;
        } finally {
            this.running = null;
            await file.replace(null).catch(() => {});
            file.close();
        }
    }

    async check() {
        const plan = plan_batch(this.listed, this.selected, this.settings());
        if (plan.problem) {
            this.form.say_problems(_(plan.problem.message), plan.problem.field);
            return;
        }
        const csv = plan_csv(plan.rows);
        this.check_button.disabled = true;
        try {
            const answer = await this.run_plan(csv, ["--dry-run"]);
            if (!this.said_problem(answer)) {
                this.show_rows(answer.printers);
                this.previewed = csv;
                this.apply_button.disabled = !answer.printers.some((row) => row.status === "would change");
                if (this.apply_button.disabled) this.progress.textContent = _("所选的打印机已经是这些设置，无需更改!");
                else this.apply_button.focus();
            }
        } catch (error) {
            this.form.say_problems(error.message);
        } finally {
            this.check_button.disabled = false;
        }
    }

    // Invalid input or a refused plan: vornel-cli's words, next to the field they name.
    said_problem(answer) {
        if (Array.isArray(answer.printers)) {
            this.form.say_problems(null);
            return false;
        }
        this.form.say_problems(answer.message, plan_columns[answer.field] ?? null);
        return true;
    }

    // One printer's outcome as the run goes: its row's result, and the progress bar.
    show_settled(row) {
        const line = this.table.querySelector(`tr[data-mac="${CSS.escape(row.mac)}"]`);
        if (line && !line.dataset.settled) {
            line.dataset.settled = "yes";
            this.meter.value += 1;
        }
        if (line) line.cells[2].textContent = outcome_text(row);
    }

    show_rows(printers) {
        const head = element("tr");
        for (const title of ["MAC地址", "更改预览(&V):", "结果"])
            head.append(element("th", { scope: "col" }, heading_text(title)));
        this.table.replaceChildren(head, ...printers.map((row) => {
            const line = element("tr", { "data-mac": row.mac });
            for (const text of [row.mac, changed_fields(row.printer, row.result).join(", "), outcome_text(row)])
                line.append(element("td", {}, text));
            return line;
        }));
    }

    async apply() {
        const csv = plan_csv(plan_batch(this.listed, this.selected, this.settings()).rows ?? []);
        // What is sent is what was previewed: any edit since asks for a new preview.
        if (this.previewed !== csv) return;
        this.previewed = null;
        this.applying = true;
        this.check_button.disabled = true;
        this.apply_button.disabled = true;
        this.progress.textContent = format(_("正在向 %d 台打印机发送…"), this.selected.length);
        for (const line of this.table.querySelectorAll("tr[data-mac]")) line.cells[2].textContent = _("等待发送");
        this.meter.max = this.selected.length;
        this.meter.value = 0;
        this.meter.hidden = false;
        try {
            const answer = await this.run_plan(csv, ["--progress"], (row) => this.show_settled(row));
            if (!this.said_problem(answer)) {
                // Stopped: the rows keep their preview, since those never sent have no result.
                if (answer.status === "interrupted") {
                    for (const row of answer.printers) this.show_settled(row);
                    this.form.say_problems(_("已取消：更改记录中记有每台打印机的结果"));
                } else {
                    this.show_rows(answer.printers);
                }
                this.progress.textContent = summary(answer.printers);
            }
        } catch (error) {
            this.progress.textContent = "";
            if (error instanceof change_not_started)
                for (const line of this.table.querySelectorAll("tr[data-mac]")) line.cells[2].textContent = outcome_text({ status: "not sent" });
            this.form.say_problems(this.cancelled ? _("已取消：更改记录中记有每台打印机的结果") : error.message);
        } finally {
            this.applying = false;
            this.cancelled = false;
            this.meter.hidden = true;
            this.check_button.disabled = false;
            this.on_changed();
        }
    }

    // While the plan is applied, Cancel ends its run; else it closes the dialog.
    cancel() {
        if (!this.applying) {
            this.form.close();
            return;
        }
        this.cancelled = true;
        this.progress.textContent = _("已取消：正在等待已发送的请求…");
        this.running?.cancel();
    }
}

function summary(printers) {
    const counts = new Map();
    for (const row of printers) counts.set(row.status, (counts.get(row.status) || 0) + 1);
    return [...counts].map(([status, count]) => `${outcome_text({ status })} ${count}`).join(", ");
}
