// One printer's password, as the window's password dialog: the current password and the new
// one twice, confirmed once more before `vornel-cli passwd` sends it; both go on standard input
// (current, then new), never on a command line, and are cleared when the dialog closes.
import { _, format } from "./texts.js";
import { change_form } from "./change_form.js";
import { element } from "./elements.js";
import { run_change } from "./change_command.js";
import { outcome_text } from "./change_preview.js";

// vornel-cli's field names, as this dialog's.
const fields = { password: "current", new_password: "next", confirm_password: "confirm" };

export class password_dialog {
    constructor(on_changed) {
        this.on_changed = on_changed;
        this.form = new change_form("修改密码");
        const form = this.form;
        form.field("current", "原密码：", { type: "password" });
        form.field("next", "新密码：", { type: "password" });
        form.field("confirm", "新密码确认：", { type: "password" });
        this.preview = element("p", { class: "status", role: "status" });
        [this.check_button, this.apply_button] = form.steps({ preview: this.preview, check: () => this.check(),
            apply: () => this.apply(), forget: () => this.forget_preview() });
    }

    open(row) {
        this.row = row;
        this.forget_preview();
        this.form.open();
    }

    forget_preview() {
        this.confirmed = false;
        this.preview.textContent = "";
        this.apply_button.disabled = true;
    }

    // The window's own check of the two new entries; vornel-cli checks the rest before it sends.
    check() {
        const form = this.form;
        if (form.fields.get("next").input.value !== form.fields.get("confirm").input.value) {
            form.say_problems(_("确认密码输入错误!"), "confirm");
            return;
        }
        form.say_problems(null);
        this.preview.textContent = format(_("将更改打印机：%d（%ls）的密码"), this.row.id, `${this.row.ip}, ${this.row.mac}`);
        this.confirmed = true;
        this.apply_button.disabled = false;
        this.apply_button.focus();
    }

    async apply() {
        if (!this.confirmed) return;
        const inputs = this.form.fields;
        const typed = `${inputs.get("current").input.value}\n${inputs.get("next").input.value}\n`;
        this.check_button.disabled = true;
        this.apply_button.disabled = true;
        this.confirmed = false;
        try {
            const answer = await run_change(["passwd", this.row.mac, "--json"], typed).done;
            if (answer.status === "changed") {
                this.form.close();
                this.on_changed();
            } else {
                this.form.say_problems(outcome_text(answer), fields[answer.field] ?? null);
            }
        } catch (error) {
            this.form.say_problems(error.message);
        } finally {
            this.check_button.disabled = false;
        }
    }
}
