// The page's change controls: "设置打印机", "修改密码" and "批量设置" in the toolbar, Enter or a
// double click on a row for its parameters. They are made only for a user who may change (Cockpit's
// rules, change_right.js): anyone else sees the list alone.
import { _ } from "./texts.js";
import { may_change } from "./change_right.js";
import { label_text } from "./change_form.js";
import { element } from "./elements.js";
import { printer_dialog } from "./printer_dialog.js";
import { password_dialog } from "./password_dialog.js";
import { batch_dialog } from "./batch_dialog.js";

// toolbar: where the buttons go, after the search button `after`; grid: the printer_grid; listed(): every printer the list has;
// selected(): the selected ones in the list's order; say(text): the page's problem line;
// refresh(): after a change, the list and the history read again.
export async function offer_changes({ toolbar, after, grid, listed, selected, say, refresh }) {
    // Says on the toolbar, once known, whether changes are offered.
    if (!(await may_change())) {
        toolbar.dataset.changes = "none";
        return;
    }
    const settings = new printer_dialog(refresh);
    const password = new password_dialog(refresh);
    const batch = new batch_dialog(refresh);
    for (const dialog of [settings, password, batch]) dialog.form.focus_elsewhere = () => grid.focus_cell();
    // The row the focus is on, else the one selected row.
    const chosen = () => grid.rows[grid.focus_row] ?? (selected().length === 1 ? selected()[0] : null);
    const with_chosen = (dialog) => () => {
        const row = chosen();
        if (row) dialog.open(row);
        else say(_("没有选择要设置的打印机!"));
    };
    let last = after;
    const button = (id, text, action) => {
        const made = element("button", { type: "button", id }, label_text(text));
        made.addEventListener("click", action);
        last.after(made);
        last = made;
    };
    button("set-printer", "设置打印机", with_chosen(settings));
    button("change-password", "修改密码", with_chosen(password));
    button("batch", "批量设置", () => {
        const rows = selected();
        if (rows.length) batch.open(listed().filter((row) => !row.gone), rows);
        else say(_("没有选择要设置的打印机!"));
    });
    grid.on_open = (row) => settings.open(row);
    toolbar.dataset.changes = "offered";
}
