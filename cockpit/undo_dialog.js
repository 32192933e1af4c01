// Undoing a journalled change: the printer's current password, typed for this undo alone, then
// what vornel-cli would send back (`undo ENTRY --dry-run`, which sends no change) or why it will
// not, and only on confirmation the undo itself. The password goes to vornel-cli on its
// standard input and leaves the page's field when the dialog closes.
import { _, format, without_accelerator } from "./texts.js";
import { element } from "./elements.js";
import { differences, printer_text } from "./history_rows.js";
import { refusal_text } from "./undo_refusals.js";
import { run_change } from "./change_command.js";

// vornel-cli's JSON answer, whether it ended in success or not (a refusal is JSON too), run as
// every change is.
function undo_command(entry, password, dry_run) {
    return run_change(["undo", String(entry), ...(dry_run ? ["--dry-run"] : []), "--format", "json"],
        `${password}\n`).done;
}

export class undo_dialog {
    // on_done() after an undo was sent, so that the history shows its entry.
    constructor(parent, on_done) {
        this.on_done = on_done;
        this.dialog = element("dialog", { class: "undo-dialog", "aria-labelledby": "undo-title" });
        this.title = element("h2", { id: "undo-title" });
        this.about = element("p", { id: "undo-about" });
        const label = element("label", { for: "undo-password" }, _("打印机当前的密码:"));
        this.password = element("input", { type: "password", id: "undo-password", autocomplete: "off",
            spellcheck: "false" });
        this.preview = element("p", { id: "undo-preview", role: "status" });
        this.refusal = element("p", { id: "undo-refusal", class: "problem", role: "alert", hidden: "" });
        this.confirm = element("button", { type: "button", id: "undo-confirm" });
        const cancel = element("button", { type: "button", id: "undo-cancel" }, _("取消"));
        const buttons = element("div", { class: "dialog-buttons" });
        buttons.append(this.confirm, cancel);
        this.dialog.append(this.title, this.about, label, this.password, this.preview, this.refusal, buttons);
        parent.append(this.dialog);
        this.back_to_password();
        this.password.addEventListener("input", () => this.back_to_password());
        this.password.addEventListener("keydown", (event) => {
            if (event.key === "Enter") {
                event.preventDefault();
                this.confirmed();
            }
        });
        this.confirm.addEventListener("click", () => this.confirmed());
        cancel.addEventListener("click", () => this.dialog.close());
        this.dialog.addEventListener("close", () => {
            this.password.value = "";
        });
    }

    // entry: its number; printer and change: the history's words for them.
    open(entry, printer, change) {
        this.entry = entry;
        this.title.textContent = format(_("撤销更改 %d"), entry);
        this.about.textContent = `${printer}: ${change}`;
        this.password.value = "";
        this.back_to_password();
        this.dialog.showModal();
        this.password.focus();
    }

    // Any new password is checked with a new preview before anything is sent.
    back_to_password() {
        this.planned = false;
        this.preview.textContent = "";
        this.say_refusal("");
        this.confirm.textContent = _("确定");
        this.confirm.disabled = false;
    }

    say_refusal(text) {
        this.refusal.textContent = text;
        this.refusal.hidden = !text;
    }

    confirmed() {
        if (this.confirm.disabled) return;
        this.confirm.disabled = true;
        const sending = this.planned;
        undo_command(this.entry, this.password.value, !sending)
            .then((answer) => (sending ? this.sent(answer) : this.previewed(answer)))
            .catch((problem) => this.say_refusal(problem.message))
            .finally(() => {
                this.confirm.disabled = false;
            });
    }

    previewed(answer) {
        if (answer.status === "unchanged") {
            this.say_refusal(_("这次更改没有改变任何设置，无需撤销!"));
        } else if (answer.status === "would change") {
            this.preview.textContent = `${_("将更改")}: ${printer_text(answer.printer)}: ` +
                differences(answer.printer, answer.result);
            this.planned = true;
            this.confirm.textContent = without_accelerator(_("撤销(&U)"));
        } else {
            this.say_refusal(refusal_text(answer));
        }
    }

    sent(answer) {
        this.on_done();
        if (answer.status === "changed") {
            this.dialog.close();
            return;
        }
        this.planned = false;
        this.confirm.textContent = _("确定");
        this.say_refusal(refusal_text(answer));
    }
}
