// The page's words: the window's Chinese texts, put into English by Cockpit's translation of
// its language (po.en.js, which Cockpit serves as po.js to a browser set to English).
const { cockpit } = window;

export const _ = cockpit.gettext;

// The window's rule: English for an English language, Chinese for every other. Cockpit's own
// language stays "en" without a translation, so what the translation holds decides.
export const in_english = _("打印机列表") !== "打印机列表";
export const locale = in_english ? "en" : "zh-CN";

// The window's printf forms (%d, %lld, %ls), so that the same texts serve both.
export function format(text, ...values) {
    let next = 0;
    return text.replace(/%(?:d|lld|ls)/g, () => String(values[next++]));
}

// The page's fixed words, and its language for the browser.
export function translate_page() {
    document.documentElement.lang = locale;
    cockpit.translate();
}

// Made when the first time is shown: making it loads the language's calendar data, which would
// lengthen the page's first task past 50 ms.
let time_form = null;

// A time of vornel-cli's (UTC, ISO 8601) in the browser's own time zone.
export function local_time(iso) {
    if (!iso) return "";
    time_form ??= new Intl.DateTimeFormat(locale, {
        year: "numeric",
        month: "2-digit",
        day: "2-digit",
        hour: "2-digit",
        minute: "2-digit",
        second: "2-digit",
        hourCycle: "h23",
    });
    return time_form.format(new Date(iso));
}

// The window's texts carry their keyboard accelerators ("更改(&C)", "&Changes"); the page's none.
export function without_accelerator(text) {
    return text.replace(/\(&.\)/, "").replace("&", "");
}
