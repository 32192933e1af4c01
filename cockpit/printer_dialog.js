// One printer's parameters, as the window's parameter dialog: the entries checked and the
// change previewed by `vornel-cli set --dry-run`, sent by `vornel-cli set` only once the preview
// is confirmed. The printer's current password is typed each time and goes on standard input.
import { _ } from "./texts.js";
import { change_form } from "./change_form.js";
import { element } from "./elements.js";
import { run_change } from "./change_command.js";
import { changed_fields, outcome_text } from "./change_preview.js";

export class printer_dialog {
    constructor(on_changed) {
        this.on_changed = on_changed;
        this.form = new change_form("参数设置");
        const form = this.form;
        form.field("id", "设备ID：", { inputmode: "numeric" });
        form.field("ip", "IP地址：");
        form.field("mask", "子网掩码：");
        form.field("gateway", "网关：");
        form.field("mac", "MAC地址：");
        form.field("dhcp", "使用DHCP分配IP", { type: "checkbox" });
        form.field("password", "打印机当前的密码:", { type: "password", autocomplete: "off" });
        this.preview = element("ul", { class: "change-preview", "aria-live": "polite" });
        [this.check_button, this.apply_button] = form.steps({ preview: this.preview, check: () => this.check(),
            apply: () => this.apply(), forget: () => this.forget_preview() });
    }

    open(row) {
        this.printer = row.mac;
        const values = { id: String(row.id), ip: row.ip, mask: row.mask, gateway: row.gateway, mac: row.mac };
        for (const [key, value] of Object.entries(values)) this.form.fields.get(key).input.value = value;
        this.form.fields.get("dhcp").input.checked = Boolean(row.dhcp);
        this.forget_preview();
        this.form.open();
    }

    forget_preview() {
        this.previewed = null;
        this.preview.replaceChildren();
        this.apply_button.disabled = true;
    }

    args() {
        const form = this.form;
        return ["set", this.printer, "--id", form.value("id"), "--ip", form.value("ip"), "--mask", form.value("mask"),
            "--gateway", form.value("gateway"), "--mac", form.value("mac"), "--dhcp", form.value("dhcp") ? "on" : "off",
            "--json"];
    }

    async run(args) {
        this.check_button.disabled = true;
        this.apply_button.disabled = true;
        try {
            return await run_change(args, this.form.fields.get("password").input.value + "\n").done;
        } catch (error) {
            this.form.say_problems(error.message);
            return null;
        } finally {
            this.check_button.disabled = false;
        }
    }

    async check() {
        const args = this.args();
        const answer = await this.run([...args, "--dry-run"]);
        if (!answer) return;
        if (answer.status !== "would change") {
            this.form.say_problems(outcome_text(answer), answer.field);
            return;
        }
        this.form.say_problems(null);
        this.preview.replaceChildren(...changed_fields(answer.printer, answer.result).map((line) => element("li", {}, line)));
        this.previewed = args.join("\n");
        this.apply_button.disabled = false;
        this.apply_button.focus();
    }

    async apply() {
        const args = this.args();
        // What is sent is what was previewed: any edit since asks for a new preview.
        if (this.previewed !== args.join("\n")) return;
        const answer = await this.run(args);
        this.previewed = null;
        if (!answer) return;
        if (answer.status === "changed") {
            this.form.close();
            this.on_changed();
            return;
        }
        this.form.say_problems(outcome_text(answer), answer.field);
    }
}
