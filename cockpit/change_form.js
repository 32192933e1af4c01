// What the change dialogs share: a native modal <dialog> (the browser keeps the focus in it;
// the focus goes back where it was when it closes), labelled fields, and vornel-cli's problems
// said next to the field they name.
import { _ } from "./texts.js";
import { element } from "./elements.js";

let made = 0;

// The window's labels carry their keyboard shortcuts ("网关(&G):", "&Gateway:"); a page has none.
export function label_text(text) {
    return _(text).replace(/\(&.\)/, "").replace("&", "");
}

// The same for a button or a heading, which has no colon.
export function heading_text(text) {
    return label_text(text).replace(/[:：]$/, "");
}

export class change_form {
    constructor(title) {
        this.dialog = element("dialog", { class: "change-dialog", "aria-labelledby": `change-title-${++made}` });
        this.dialog.append(element("h2", { id: `change-title-${made}` }, label_text(title)));
        this.form = element("form", { method: "dialog", novalidate: "" });
        this.fields = new Map();
        this.problem = element("p", { class: "problem", role: "alert", hidden: "" });
        this.dialog.append(this.form);
        this.dialog.addEventListener("close", () => this.closed());
        // Escape is the dialog's Cancel button, which a running change uses to stop it.
        this.dialog.addEventListener("cancel", (event) => {
            if (!this.on_escape) return;
            event.preventDefault();
            this.on_escape();
        });
        document.body.append(this.dialog);
    }

    // A labelled input named `key`; `hint` says what an empty entry means.
    field(key, title, attributes = {}, hint = null) {
        const id = `change-${made}-${key}`;
        const row = element("div", { class: "change-field" });
        const input = element("input", { id, name: key, autocomplete: "off", spellcheck: "false", ...attributes });
        const said = element("span", { class: "field-problem", id: `${id}-problem`, role: "alert", hidden: "" });
        const described = [said.id];
        const checkbox = attributes.type === "checkbox";
        const label = element("label", { for: id }, label_text(title));
        row.append(...(checkbox ? [input, label] : [label, input]));
        if (hint) {
            const hint_element = element("span", { class: "field-hint", id: `${id}-hint` }, label_text(hint));
            described.push(hint_element.id);
            row.append(hint_element);
        }
        input.setAttribute("aria-describedby", described.join(" "));
        row.append(said);
        this.form.append(row);
        this.fields.set(key, { input, said });
        return input;
    }

    value(key) {
        const { input } = this.fields.get(key);
        return input.type === "checkbox" ? input.checked : input.value.trim();
    }

    // Buttons at the foot: each { text, action, primary }.
    buttons(list) {
        const bar = element("div", { class: "change-buttons" });
        const made_buttons = list.map(({ text, action, primary }) => {
            const button = element("button", { type: primary ? "submit" : "button" }, heading_text(text));
            if (primary) this.form.addEventListener("submit", (event) => {
                event.preventDefault();
                action();
            });
            else button.addEventListener("click", action);
            bar.append(button);
            return button;
        });
        this.form.append(this.problem, bar);
        return made_buttons;
    }

    // The steps every change dialog takes: the preview (shown in `preview`), "apply" for what it
    // showed, and cancel (`cancel`, else closing). Any edit, and closing, forget the preview.
    steps({ preview, check, apply, forget, cancel = () => this.close() }) {
        this.form.append(preview);
        this.form.addEventListener("input", forget);
        this.on_close = forget;
        return this.buttons([
            { text: "更改预览(&V):", primary: true, action: check },
            { text: "应用(&A)", action: apply },
            { text: "取消", action: cancel },
        ]);
    }

    open() {
        this.returns_to = document.activeElement;
        this.say_problems(null);
        this.dialog.showModal();
        this.form.querySelector("input")?.focus();
    }

    close() {
        this.dialog.close();
    }

    closed() {
        for (const { input } of this.fields.values()) if (input.type === "password") input.value = "";
        // The list may have drawn its rows anew meanwhile: then the focus goes where the page says.
        if (this.returns_to?.isConnected) this.returns_to.focus();
        else this.focus_elsewhere?.();
        this.on_close?.();
    }

    // vornel-cli's words (a refusal's, invalid input's) next to the field it names, else under
    // the form; null clears them all.
    say_problems(message, field = null) {
        for (const { input, said } of this.fields.values()) {
            said.hidden = true;
            said.textContent = "";
            input.removeAttribute("aria-invalid");
        }
        const named = field && this.fields.get(field);
        if (named && message) {
            named.said.textContent = message;
            named.said.hidden = false;
            named.input.setAttribute("aria-invalid", "true");
            named.input.focus();
        }
        this.problem.textContent = named ? "" : message || "";
        this.problem.hidden = named || !message;
    }
}
